/*
 * Publishes the opponent's settings as named fields, each tied by its offset to a member of the
 * datablock, and converts float settings to integers for callers that need them.
 */
#include "pool/opponent/m2dPoolAIDatablock.h"

#include "console/consoleTypes.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CO_DATABLOCK_V1(m2dPoolAIDatablock);

void m2dPoolAIDatablock::initPersistFields()
{
   Parent::initPersistFields();
   typedef m2dPoolAIDatablock Self;
   addField("power", TypePoint2F, Offset(mPower, Self));
   addField("baseAccuracy", TypePoint2F, Offset(mBaseAccuracy, Self));
   addField("powerDistance", TypePoint2F, Offset(mPowerDistance, Self));
   addField("powerRating", TypeF32, Offset(mPowerRating, Self));
   addField("powerAdjust", TypeF32, Offset(mPowerAdjust, Self));
   addField("powerAdjustProbability", TypeF32, Offset(mPowerAdjustProbability, Self));
   addField("skill", TypeF32, Offset(mSkill, Self));
   addField("accuracy", TypeF32, Offset(mAccuracy, Self));
   addField("angle", TypeF32, Offset(mAngle, Self));
   addField("distance", TypeF32, Offset(mDistance, Self));
   addField("shotType", TypeF32, Offset(mShotType, Self));
   addField("comboShotType", TypeF32, Offset(mComboShotType, Self));
   addField("shotDelay", TypeF32, Offset(mShotDelay, Self));
   addField("maxCutAngle", TypeF32, Offset(mMaxCutAngle, Self));
   addField("mojoEffect", TypeF32, Offset(mMojoEffect, Self));
   addField("mojoAccuracyModifier", TypeF32, Offset(mMojoAccuracyModifier, Self));
   addField("mojoThreshold", TypeF32, Offset(mMojoThreshold, Self));
   addField("enableComboShots", TypeBool, Offset(mEnableComboShots, Self));
   addField("debug", TypeBool, Offset(mDebug, Self));
}

S32 m2dPoolAIDatablock::asInteger(F32 value)
{
   // Must come first: std::clamp passes NaN through, and converting NaN to an integer is
   // undefined.
   if (std::isnan(value))
      return 0;
   // Clamped in F64 because F32 cannot hold 2147483647 and would round it up to 2147483648, which
   // overflows the conversion. 2800.9 gives 2800 and 3e9 gives 2147483647.
   return S32(std::clamp(F64(value), F64(S32_MIN), F64(S32_MAX)));
}
