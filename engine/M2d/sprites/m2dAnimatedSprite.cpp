// The animated sprite's configuration, its start, and the animation advancing with the
// scene until its end is reported.
#include "M2d/sprites/m2dAnimatedSprite.h"

#include "console/console.h"
#include "console/consoleTypes.h"

IMPLEMENT_CO_DATABLOCK_V1(m2dAnimatedSpriteDatablock);
IMPLEMENT_CONOBJECT(m2dAnimatedSprite);

void m2dAnimatedSpriteDatablock::initPersistFields()
{
   Parent::initPersistFields();
   addField("startAnimation", TypeString, Offset(mStartAnimation, m2dAnimatedSpriteDatablock));
}

bool m2dAnimatedSprite::onAdd()
{
   if (!Parent::onAdd())
      return false;
   const auto* config = dynamic_cast<const m2dAnimatedSpriteDatablock*>(getConfigDatablock());
   if (!config)
      return true;
   if (config->isValid())
      playAnimation(config->mStartAnimation, false);
   else
      Con::warnf("m2dAnimatedSprite::onAdd() - m2dAnimatedSprite Datablock is invalid! (%s)", getIdString());
   return true;
}

bool m2dAnimatedSprite::playAnimation(const char* name, bool autoRestore)
{
   mEndReported = false;
   return mController.playAnimation(name, autoRestore);
}

bool m2dAnimatedSprite::playDynamicAnimation(const char* imageMapName, const char* frameList, F32 animationTime,
                                             bool cycle, bool randomStart, bool autoRestore)
{
   mEndReported = false;
   return mController.playDynamicAnimation(imageMapName, frameList, animationTime, cycle, randomStart, autoRestore);
}

void m2dAnimatedSprite::updateObject(F32 sceneTime, F32 elapsed, m2dSceneStats& stats)
{
   Parent::updateObject(sceneTime, elapsed, stats);
   // The end is seen before the advance: it is reported on the update after the one in
   // which the animation ran out.
   if (!mController.isFinished())
      mController.updateAnimation(elapsed);
   else if (!mEndReported)
   {
      mEndReported = true;
      postStepCallback("onAnimationEnd", {});
   }
}
