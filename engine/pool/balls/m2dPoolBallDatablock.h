#pragma once
// m2dPoolBallDatablock: the configuration of pool balls: the light and overlay sizes
// and alphas of their drawing, and the english constants of their contacts.
#include "M2d/scene/m2dSceneObjectDatablock.h"
#include "math/mPoint.h"

/// A scene object configuration whose own fields are not offered to script: a ball
/// takes the scene object defaults and is placed and sized by script.
class m2dPoolBallDatablock : public m2dSceneObjectDatablock
{
   typedef m2dSceneObjectDatablock Parent;

public:

   static void initPersistFields();

   /// Registered, accepted, and really a pool-ball configuration.
   bool isUsable() const { return isValid() && mCheckWord == CheckWord; }

   Point2F mLightSource = {0.0f, 0.0f};
   Point2F mLightSize = {0.0f, 0.0f};
   F32 mBallSize = 0.0f;
   F32 mShadowMaxStretch = 0.0f;
   F32 mShadowSize = 0.0f;
   S32 mShadowAlphaMax = 255;
   S32 mShadowAlphaMin = 0;
   S32 mShadingAlphaMax = 255;
   S32 mShadingAlphaMin = 0;
   F32 mShadingSize = 0.0f;
   F32 mSpecularSize = 0.0f;
   F32 mEnvOverlaySize = 0.0f;
   F32 mPocketingSize = 0.0f;
   F32 mNumberOverlaySize = 0.0f;
   F32 mAlphaRampConstant = 6.0f;
   F32 mEnglishTopMaxRatio = 0.3f;
   F32 mEnglishSideMaxRatio = 0.2f;
   F32 mEnglishMaxRollingVelocity = 20.0f;
   F32 mEnglishBallBallRest = 0.7f;
   F32 mEnglishTopBallRest = 0.25f;
   F32 mEnglishTopRailRest = 0.25f;
   F32 mEnglishSideBallRest = 1.0f;
   F32 mEnglishSideRailRest = 0.5f;
   F32 mPocketingAnimationScaleChange = 0.25f;

   /// $Game::ballNumberOverlayAlpha: the alpha of every ball's number layer.
   static F32 smNumberOverlayAlpha;

   DECLARE_CONOBJECT(m2dPoolBallDatablock);

private:
   static constexpr U32 CheckWord = 0x50B0A11u;
   U32 mCheckWord = CheckWord;
};
