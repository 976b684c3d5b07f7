#pragma once
// m2dCollisionMaterialDatablock: a set of material values (friction, restitution,
// mass and the like) that scene objects copy into their bodies with
// setCollisionMaterial. Objects keep what they copied when the datablock changes.
#include "M2d/scene/m2dBaseDatablock.h"

class m2dCollisionMaterialDatablock : public m2dBaseDatablock
{
   typedef m2dBaseDatablock Parent;

public:
   m2dCollisionMaterialDatablock() : m2dBaseDatablock(true) {}

   static void initPersistFields();

   F32 mFriction = 0.3f;
   F32 mRestitution = 0.2f;
   F32 mRelaxation = 0.5f;
   F32 mDensity = 0.01f;
   F32 mMass = 1.0f;
   F32 mInertialMoment = 16.6f;
   F32 mForceScale = 1.0f;
   F32 mDamping = 0.0f;
   bool mAutoMassInertia = true;
   bool mImmovable = false;

   DECLARE_CONOBJECT(m2dCollisionMaterialDatablock);
};
