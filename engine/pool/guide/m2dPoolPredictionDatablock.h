#pragma once
// m2dPoolPredictionDatablock: the configuration of the aiming guide: the layers and
// alphas its two arrows are drawn with, the arrows' shape, how long the linear guess
// makes a path, and the pulses that run along the arrows.
#include "M2d/scene/m2dBaseDatablock.h"
#include "M2d/scene/m2dDatablockLock.h"
#include "M2d/sprites/m2dImageMapDatablock.h"

class m2dPoolPredictionDatablock : public m2dBaseDatablock
{
   typedef m2dBaseDatablock Parent;

public:
   m2dPoolPredictionDatablock() : m2dBaseDatablock(false) {}

   /// Locks both pulse image maps, then counts as valid.
   bool onAdd() override;
   static void initPersistFields();

   /// Registered, accepted, and really a guide configuration.
   bool isUsable() const { return isValid() && mCheckWord == CheckWord; }
   /// The pulse image maps when set and usable, else null.
   m2dImageMapDatablock* getCuePulseImage() const;
   m2dImageMapDatablock* getTargetPulseImage() const;

   S32 mCueballLayer = 13;
   S32 mTargetLayer = 11;
   F32 mCueballLayerAlpha = 0.35f;
   F32 mTargetLayerAlpha = 0.65f;
   F32 mArrowHalfThickness = 1.1f;
   F32 mArrowHeadHalfThickness = 2.0f;
   F32 mArrowHeadLength = 2.4f;
   F32 mArrowHeadTolerance = 0.2f;
   F32 mArrowMinLength = 0.0f;
   F32 mArrowLengthPastBallCollision = 0.0f;
   F32 mPredictedShotLengthCoeff = 0.8f;
   F32 mPredictionSampleLength = 2.0f;
   F32 mPredictionMinSampleLength = 4.0f;
   bool mUseSampleLength = false;
   bool mUsePrevHitOnCollision = false;
   bool mDebugShowInputPoints = false;
   bool mSinglePulse = false;
   F32 mPulseTimeScale = 1.0f;
   F32 mCuePulseSize = 1.0f;
   F32 mTargetPulseSize = 1.0f;

   DECLARE_CONOBJECT(m2dPoolPredictionDatablock);

private:
   static constexpr U32 CheckWord = 0x9E7D1C7Au;
   U32 mCheckWord = CheckWord;

   // Script-visible image map fields and the locks onAdd takes on them.
   SimObjectPtr<m2dBaseDatablock> mCuePulseImage;
   SimObjectPtr<m2dBaseDatablock> mTargetPulseImage;
   m2dDatablockLock<m2dImageMapDatablock> mCuePulseLock;
   m2dDatablockLock<m2dImageMapDatablock> mTargetPulseLock;
};
