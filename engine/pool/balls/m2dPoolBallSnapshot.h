#pragma once
// m2dPoolBallSnapshot: everything a trial run of a pool ball changes (place,
// velocities, 3D ball state, collision group mask), kept to put the ball back exactly
// as it was. The aiming guide runs real balls through the motion model to predict a
// shot; a ball that script deleted meanwhile is simply not put back.
#include "pool/balls/m2dPoolBall.h"

class m2dPoolBallSnapshot
{
public:
   m2dPoolBallSnapshot() = default;
   explicit m2dPoolBallSnapshot(m2dPoolBall* ball) { capture(ball); }

   void capture(m2dPoolBall* ball)
   {
      mBall = ball;
      if (!ball)
         return;
      const m2dPhysics& body = ball->getPhysics();
      mPosition = body.getPosition();
      mVelocity = body.getLinearVelocity();
      mAngularVelocity = body.getAngularVelocity();
      mMaxAngularVelocity = body.getMaxAngularVelocity();
      mSpin = ball->getSpin();
      mEnglish = ball->getEnglish();
      mMotionState = ball->getMotionState();
      mOrientation = ball->getOrientation();
      mGroupMask = ball->getCollisionGroupMask();
   }

   /// Puts the ball back and lets its scene's container know the place again.
   void restore() const
   {
      m2dPoolBall* ball = mBall;
      if (!ball)
         return;
      m2dPhysics& body = ball->getPhysics();
      ball->setPosition(mPosition);
      body.setLinearVelocity(mVelocity);
      // The turning limit first: the motion model sets it to 0, which would clamp.
      body.setMaxAngularVelocity(mMaxAngularVelocity);
      body.setAngularVelocity(mAngularVelocity);
      ball->setSpin(mSpin);
      ball->setEnglishVector(mEnglish);
      ball->setMotionState(mMotionState);
      ball->setOrientation(mOrientation);
      ball->setCollisionMasks(mGroupMask, ball->getCollisionLayerMask());
      ball->updateSpatialConfig(false);
   }

   m2dPoolBall* getBall() const { return mBall; }
   const m2dVector& getPosition() const { return mPosition; }

private:
   SimObjectPtr<m2dPoolBall> mBall;
   m2dVector mPosition;
   m2dVector mVelocity;
   F32 mAngularVelocity = 0.0f;
   F32 mMaxAngularVelocity = 0.0f;
   Point3F mSpin = {0.0f, 0.0f, 0.0f};
   Point3F mEnglish = {0.0f, 0.0f, 0.0f};
   S32 mMotionState = 0;
   QuatF mOrientation;
   U32 mGroupMask = 0;
};
