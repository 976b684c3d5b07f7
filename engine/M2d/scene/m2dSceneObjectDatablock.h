#pragma once
// m2dSceneObjectDatablock: the configuration a script declares once and many scene
// objects name in their "config" field. An object copies the settings into itself
// when it registers and again whenever a field of the datablock is changed
// (m2dSceneObject::applyDatablock). The datablocks of the derived scene classes derive
// from this one.
#include "M2d/scene/m2dBaseDatablock.h"
#include "core/color.h"
#include "math/mPoint.h"

class m2dSceneObjectDatablock : public m2dBaseDatablock
{
   typedef m2dBaseDatablock Parent;

public:
   m2dSceneObjectDatablock() : m2dBaseDatablock(true) {}

   static void initPersistFields();

   bool mEnabled = true;
   bool mVisible = true;
   Point2F mPosition;
   /// Kept for scripts that read it back; objects do not take it.
   F32 mRotation = 0.0f;
   F32 mMountRotation = 0.0f;
   bool mFlipX = false;
   bool mFlipY = false;
   Point2F mSize{10.0f, 10.0f};
   S32 mLayer = 0;
   S32 mGroup = 0;
   S32 mWorldLimitMode = 0;
   Point2F mWorldLimitMin;
   Point2F mWorldLimitMax;
   bool mWorldLimitCallback = false;
   F32 mLifetime = 0.0f;
   F32 mAutoRotation = 0.0f;
   F32 mAutoMountRotation = 0.0f;
   bool mCollisionActiveSend = false;
   bool mCollisionActiveReceive = false;
   bool mCollisionPhysicsSend = false;
   bool mCollisionPhysicsReceive = false;
   S32 mCollisionLayerMask = -1;
   S32 mCollisionGroupMask = -1;
   S32 mCollisionDetectionMode = 2;
   S32 mCollisionResponseMode = 3;
   bool mCollisionCallback = false;
   bool mCollisionSuppress = false;
   Point2F mCollisionPolyScale{1.0f, 1.0f};
   Point2F mCollisionEllipseScale{1.0f, 1.0f};
   /// As a body's own default.
   bool mCollisionEllipseSuperscribed = true;
   F32 mMinLinearVelocity = 0.0f;
   F32 mMinAngularVelocity = 0.0f;
   F32 mMaxLinearVelocity = 2500.0f;
   F32 mMaxAngularVelocity = 2500.0f;
   Point2F mConstantForce;
   bool mGraviticConstantForce = false;
   bool mBlending = true;
   S32 mSrcBlendFactor = 770;
   S32 mDstBlendFactor = 771;
   ColorI mBlendColour = ColorI(255, 255, 255, 255);
   bool mUseMouseEvents = false;

   DECLARE_CONOBJECT(m2dSceneObjectDatablock);
};
