// The aiming guide's arrows and pulses: the guide's state handed to the drawing
// (m2dPoolGuideDrawing.cpp) after each layer of its scene.
#include "pool/guide/m2dPoolPrediction.h"

#include "pool/balls/m2dPoolBall.h"
#include "pool/guide/m2dPoolGuideDrawing.h"

// Gathers configuration and prediction state into a view that lasts for this call. The pulse start
// times go along separately, as they are not part of the view.
void m2dPoolPrediction::render(const RectF&, U32 layer, m2dSceneStats&, F32 sceneTime)
{
   const m2dPoolPredictionDatablock* config = getUsableConfig();
   if (!config)
      return;
   m2dPoolGuideView guide;
   // The drawn paths are the guide's own; the drawing keeps their arrow geometry.
   guide.cuePath = mDrawnCuePath ? &mCuePath : nullptr;
   // Null marks a path that is not to be drawn. Otherwise the view points at this object's own
   // path and must not outlive it.
   guide.targetPath = mDrawnTargetPath ? &mTargetPath : nullptr;
   guide.drawCueArrow = mDrawCueArrow;
   guide.drawTargetArrow = mDrawTargetArrow;
   guide.arrowColor = mArrowColor;
   // The configured layers are signed: -1 would become 4294967295 here. drawsAfterLayer converts
   // them the same way, so both must change together.
   guide.cueballLayer = U32(config->mCueballLayer);
   guide.targetLayer = U32(config->mTargetLayer);
   guide.cueballLayerAlpha = config->mCueballLayerAlpha;
   guide.targetLayerAlpha = config->mTargetLayerAlpha;
   guide.arrow = m2dPoolArrowShape{config->mArrowHalfThickness, config->mArrowHeadHalfThickness,
                                   config->mArrowHeadLength, config->mArrowHeadTolerance};
   guide.debugShowInputPoints = config->mDebugShowInputPoints;
   guide.singlePulse = config->mSinglePulse;
   guide.pulseTimeScale = config->mPulseTimeScale;
   guide.cuePulseSize = config->mCuePulseSize;
   guide.cuePulseImage = config->getCuePulseImage();
   guide.targetPulseSize = config->mTargetPulseSize;
   guide.targetPulseImage = config->getTargetPulseImage();
   // With no hit object the cast gives null, so this is false, just as it is for a cushion.
   guide.hitObjectIsBall = dynamic_cast<m2dPoolBall*>(getHitObject()) != nullptr;
   guide.cueHitTime = mCueHitTime;
   m2dRenderPoolGuide(guide, layer, sceneTime, mPulseStartTimes);
}

bool m2dPoolPrediction::drawsAfterLayer(U32 layer) const
{
   const m2dPoolPredictionDatablock* config = getUsableConfig();
   // With the default layers this holds for 13 and 11. Without a usable configuration it is false
   // for every layer, as render would draw nothing.
   return config && (layer == U32(config->mCueballLayer) || layer == U32(config->mTargetLayer));
}
