// The animated sprite's script methods.
#include "M2d/sprites/m2dAnimatedSprite.h"
#include "console/console.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

// Gives script access to the animated sprite. Each method converts its string arguments and passes
// them to the sprite, or reads a value from the sprite's controller, and keeps no state of its
// own. The first script argument is argv[2], and argc tells which optional ones were given.
ConsoleMethod(m2dAnimatedSprite, playDynamicAnimation, bool, 5, 8,
              "( imageMap, frames, animationTime, [looping], [randomStart], [autorestore] ) - Plays an animation.")
{
   // With only the three required arguments argc is 5, so looping and auto-restore become true and
   // random start false.
   const bool looping = argc > 5 ? Platform::strToBool(argv[5]) : true;
   const bool randomStart = argc > 6 && Platform::strToBool(argv[6]);
   const bool autoRestore = argc > 7 ? Platform::strToBool(argv[7]) : true;
   return object->playDynamicAnimation(argv[2], argv[3], F32(scriptAtof(argv[4])), looping, randomStart,
                                       autoRestore);
}

ConsoleMethod(m2dAnimatedSprite, getIsAnimationFinished, bool, 2, 2, "Checks animation status.")
{
   return object->getController().isFinished();
}

ConsoleMethod(m2dAnimatedSprite, getAnimationName, const char*, 2, 2, "Gets current animation name.")
{
   return object->getController().getCurrentAnimationName();
}

ConsoleMethod(m2dAnimatedSprite, getAnimationFrame, S32, 2, 2, "Gets current animation frame.")
{
   // This is the position in the frame list: while the list "4 7 9" shows 7, the result is 1.
   return S32(object->getController().getFrameIndex());
}

ConsoleMethod(m2dAnimatedSprite, playAnimation, bool, 3, 4, "(animationName$, [autoRestore?]) - Plays an animation.")
{
   // Left out, auto-restore is false here, unlike in playDynamicAnimation.
   return object->playAnimation(argv[2], argc > 3 && Platform::strToBool(argv[3]));
}

ConsoleMethod(m2dAnimatedSprite, stopAnimation, void, 2, 2, "Stops an animation.")
{
   object->stopAnimation();
}
