#pragma once
// m2dPoolAIDatablock: the settings of the computer opponent: its power range, the
// weights of its shot ranking, its aim offsets and mojo spread, the largest cut angle
// it records and its shot delay. Shared by every opponent that names it; the
// opponent's setter methods write into it.
#include "M2d/scene/m2dSceneObjectDatablock.h"
#include "math/mPoint.h"

class m2dPoolAIDatablock : public m2dSceneObjectDatablock
{
   typedef m2dSceneObjectDatablock Parent;

public:
   static void initPersistFields();
   /// A setting read as an integer: truncated, kept in the S32 range, 0 for no number.
   static S32 asInteger(F32 value);

   Point2F mPower = {0.5f, 1.0f};
   Point2F mBaseAccuracy = {0.0f, 0.5f};
   Point2F mPowerDistance = {40.0f, 140.0f};
   F32 mPowerRating = 115.0f;
   F32 mPowerAdjust = 1.0f;
   F32 mPowerAdjustProbability = 1.0f;
   F32 mSkill = 1.0f;
   F32 mAccuracy = 0.0f;
   F32 mAngle = 1.0f;
   F32 mDistance = 1.0f;
   F32 mShotType = 1.0f;
   F32 mComboShotType = 1.0f;
   F32 mShotDelay = 2800.0f;
   F32 mMaxCutAngle = 85.0f;
   F32 mMojoEffect = 0.0f;
   F32 mMojoAccuracyModifier = 1.0f;
   F32 mMojoThreshold = 5.0f;
   bool mEnableComboShots = false;
   bool mDebug = false;

   DECLARE_CONOBJECT(m2dPoolAIDatablock);
};
