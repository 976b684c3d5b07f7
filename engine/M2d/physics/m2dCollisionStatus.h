#pragma once
// The record of one collision test between a moving source body and a target body:
// whether and when they meet, the normal, and up to two contact points per side.
#include "M2d/scene/m2dVector.h"

class m2dPhysics;
class m2dSceneObject;

struct m2dCollisionStatus
{
   enum : U32
   {
      MaxContacts = 2,
   };

   bool handled = false;  ///< a response moved a body or changed a velocity
   bool collided = false; ///< a test found a collision
   /// The response moved the source up to the impact: what remains of its step starts
   /// at the collision time.
   bool sourceAdvanced = false;
   bool sourceReceives = false;
   bool targetReceives = false;
   m2dSceneObject* sourceObject = nullptr;
   m2dSceneObject* targetObject = nullptr;
   m2dPhysics* sourcePhysics = nullptr;
   m2dPhysics* targetPhysics = nullptr;
   /// Unit normal pointing from the target towards the source.
   m2dVector normal;
   /// Seconds from the start of the step to the impact (0 to elapsed); negative when
   /// the bodies overlap at the start (−elapsed, or the overlap depth for two polygons).
   F32 time = 0.0f;
   F32 elapsed = 0.0f;
   U32 contactCount = 0;
   m2dVector sourceContacts[MaxContacts];
   m2dVector targetContacts[MaxContacts];
   /// The target contacts were found with the target moved on to the collision time
   /// (the polygon test moves both bodies); else where the target stands.
   bool targetContactsAdvanced = false;

   /// Two contacts per side become their midpoints.
   void mergeContacts();
   /// The target's view of a status, for the target's own collision callback: bodies,
   /// objects and contacts exchanged, normal and time as they are. The handled and
   /// receives flags and the elapsed time of `to` are left as they are.
   static void swapView(const m2dCollisionStatus& from, m2dCollisionStatus& to);
};
