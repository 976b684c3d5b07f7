/*
 * Exposes the guide's settings to script and keeps its two pulse images held while they are in
 * use. Script values reach the members through the registered fields; onAdd then resolves the
 * image fields, hands the results to the locks and marks the datablock valid. The getters do the
 * resolving, both for onAdd and for later callers, so the type and usability check is in one
 * place.
 */
#include "pool/guide/m2dPoolPredictionDatablock.h"

#include "console/consoleTypes.h"

IMPLEMENT_CO_DATABLOCK_V1(m2dPoolPredictionDatablock);

void m2dPoolPredictionDatablock::initPersistFields()
{
   Parent::initPersistFields();
   typedef m2dPoolPredictionDatablock Self;
   // The console writes through the member's offset, so the type given in an entry has to match
   // the member's C++ type.
   addField("cueballLayer", TypeS32, Offset(mCueballLayer, Self));
   addField("targetLayer", TypeS32, Offset(mTargetLayer, Self));
   addField("cueballLayerAlpha", TypeF32, Offset(mCueballLayerAlpha, Self));
   addField("targetLayerAlpha", TypeF32, Offset(mTargetLayerAlpha, Self));
   // Listed twice in the field list; both records are the same field.
   addField("arrowHalfThickness", TypeF32, Offset(mArrowHalfThickness, Self));
   addField("arrowHalfThickness", TypeF32, Offset(mArrowHalfThickness, Self));
   addField("arrowHeadHalfThickness", TypeF32, Offset(mArrowHeadHalfThickness, Self));
   addField("arrowHeadLength", TypeF32, Offset(mArrowHeadLength, Self));
   addField("arrowHeadTolerance", TypeF32, Offset(mArrowHeadTolerance, Self));
   addField("arrowMinLength", TypeF32, Offset(mArrowMinLength, Self));
   addField("arrowLengthPastBallCollision", TypeF32, Offset(mArrowLengthPastBallCollision, Self));
   addField("predictedShotLengthCoeff", TypeF32, Offset(mPredictedShotLengthCoeff, Self));
   addField("predictionSampleLength", TypeF32, Offset(mPredictionSampleLength, Self));
   addField("predictionMinSampleLength", TypeF32, Offset(mPredictionMinSampleLength, Self));
   addField("useSampleLength", TypeBool, Offset(mUseSampleLength, Self));
   addField("usePrevHitOnCollision", TypeBool, Offset(mUsePrevHitOnCollision, Self));
   addField("debugShowInputPoints", TypeBool, Offset(mDebugShowInputPoints, Self));
   addField("singlePulse", TypeBool, Offset(mSinglePulse, Self));
   addField("pulseTimeScale", TypeF32, Offset(mPulseTimeScale, Self));
   addField("cuePulseSize", TypeF32, Offset(mCuePulseSize, Self));
   // Both image fields use the general datablock type; the getters below narrow them to image
   // maps.
   addField("cuePulseImage", Typem2dDatablockPtr, Offset(mCuePulseImage, Self));
   addField("targetPulseSize", TypeF32, Offset(mTargetPulseSize, Self));
   addField("targetPulseImage", Typem2dDatablockPtr, Offset(mTargetPulseImage, Self));
}

bool m2dPoolPredictionDatablock::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // The locks take whatever the image fields hold at registration, so the images must be set by
   // then.
   mCuePulseLock.hold(getCuePulseImage());
   mTargetPulseLock.hold(getTargetPulseImage());
   // Reached only after the parent has registered and both locks have been given their images; a
   // failed parent returns earlier, without this mark.
   setValid(true);
   return true;
}

m2dImageMapDatablock* m2dPoolPredictionDatablock::getCuePulseImage() const
{
   return m2dUsableDatablock<m2dImageMapDatablock>(mCuePulseImage);
}

m2dImageMapDatablock* m2dPoolPredictionDatablock::getTargetPulseImage() const
{
   return m2dUsableDatablock<m2dImageMapDatablock>(mTargetPulseImage);
}
