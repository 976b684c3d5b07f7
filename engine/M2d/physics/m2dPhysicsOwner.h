#pragma once
// What a body needs of the scene object that owns it. The scene object implements
// this; a body without an owner (or with an owner id only) does without.
#include "platform/types.h"

struct m2dCollisionStatus;

class m2dPhysicsOwner
{
public:
   /// Whether the owner's scene lets physics move, respond and collide with it.
   virtual bool isPhysicsAllowed() = 0;
   /// Deletes the owner once its scene is done with it (never while the response that
   /// asks for it still runs).
   virtual void safeDelete() = 0;
   /// The CUSTOM detection mode: the owner tests the status's pair itself.
   virtual bool customCollisionDetection(F32 elapsed, m2dCollisionStatus& status) = 0;
   /// The CUSTOM response mode.
   virtual void customCollisionResponse(m2dCollisionStatus& status) = 0;

protected:
   ~m2dPhysicsOwner() = default;
};
