/*
 * Registers the pool ball configuration with the console and binds its script field names to the
 * members whose defaults the class declaration sets, so a script need only name the values it
 * changes.
 */
#include "pool/balls/m2dPoolBallDatablock.h"

#include "console/console.h"
#include "console/consoleTypes.h"

IMPLEMENT_CO_DATABLOCK_V1(m2dPoolBallDatablock);

// One value shared by every configuration, not a field of each; it stays at zero until something
// sets it.
F32 m2dPoolBallDatablock::smNumberOverlayAlpha = 0.0f;

void m2dPoolBallDatablock::initPersistFields()
{
   // Only the object's own fields: a ball configuration has none of the scene object
   // configuration's fields.
   SimObject::initPersistFields();
   // The console reaches a member through its offset, so the type given here has to match the
   // member's declared type.
   addField("lightSource", TypePoint2F, Offset(mLightSource, m2dPoolBallDatablock));
   addField("lightSize", TypePoint2F, Offset(mLightSize, m2dPoolBallDatablock));
   addField("ballSize", TypeF32, Offset(mBallSize, m2dPoolBallDatablock));
   addField("shadowMaxStretch", TypeF32, Offset(mShadowMaxStretch, m2dPoolBallDatablock));
   addField("shadowSize", TypeF32, Offset(mShadowSize, m2dPoolBallDatablock));
   addField("shadowAlphaMax", TypeS32, Offset(mShadowAlphaMax, m2dPoolBallDatablock));
   addField("shadowAlphaMin", TypeS32, Offset(mShadowAlphaMin, m2dPoolBallDatablock));
   addField("shadingSize", TypeF32, Offset(mShadingSize, m2dPoolBallDatablock));
   addField("shadingAlphaMax", TypeS32, Offset(mShadingAlphaMax, m2dPoolBallDatablock));
   addField("shadingAlphaMin", TypeS32, Offset(mShadingAlphaMin, m2dPoolBallDatablock));
   addField("alphaRampConstant", TypeF32, Offset(mAlphaRampConstant, m2dPoolBallDatablock));
   addField("specularSize", TypeF32, Offset(mSpecularSize, m2dPoolBallDatablock));
   addField("envOverlaySize", TypeF32, Offset(mEnvOverlaySize, m2dPoolBallDatablock));
   addField("pocketingSize", TypeF32, Offset(mPocketingSize, m2dPoolBallDatablock));
   addField("numberOverlaySize", TypeF32, Offset(mNumberOverlaySize, m2dPoolBallDatablock));
   // The script name differs from the member's; renaming either string would cut off scripts that
   // set it.
   addField("englishTopMaxMorvelRatio", TypeF32, Offset(mEnglishTopMaxRatio, m2dPoolBallDatablock));
   addField("englishSideMaxMorvelRatio", TypeF32, Offset(mEnglishSideMaxRatio, m2dPoolBallDatablock));
   addField("englishMaxRollingVelocity", TypeF32, Offset(mEnglishMaxRollingVelocity, m2dPoolBallDatablock));
   // Scales the mean english passed to the struck ball: with 0.7, englishes of 1 and 0 have mean
   // 0.5 and leave it -0.35.
   addField("englishBallBallRest", TypeF32, Offset(mEnglishBallBallRest, m2dPoolBallDatablock));
   // The four factors below are what remains after one contact: a top rest of 0.25 keeps a
   // quarter, a side rest of 1 keeps all.
   addField("englishTopBallRest", TypeF32, Offset(mEnglishTopBallRest, m2dPoolBallDatablock));
   addField("englishTopRailRest", TypeF32, Offset(mEnglishTopRailRest, m2dPoolBallDatablock));
   addField("englishSideBallRest", TypeF32, Offset(mEnglishSideBallRest, m2dPoolBallDatablock));
   addField("englishSideRailRest", TypeF32, Offset(mEnglishSideRailRest, m2dPoolBallDatablock));
   addField("pocketingAnimationScaleChange", TypeF32, Offset(mPocketingAnimationScaleChange, m2dPoolBallDatablock));
   Con::addVariable("Game::ballNumberOverlayAlpha", TypeF32, &smNumberOverlayAlpha);
}
