// The aiming guide's script methods.
#include "pool/guide/m2dPoolPrediction.h"

#include "M2d/scene/m2dSceneObject.h"
#include "console/console.h"
#include "platform/platform.h"

#include <cstdio>

ConsoleMethod(m2dPoolPrediction, isShotPredictionActive, bool, 2, 2, "true if shot prediction active")
{
   // Both switches must be on: enableShotPrediction sets the first, activateShotPrediction the
   // second.
   return object->isEnabled() && object->isActive();
}

ConsoleMethod(m2dPoolPrediction, enableShotPrediction, void, 3, 3,
              "(enabled) - enable shot prediction (feature on/off).")
{
   object->setEnabled(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dPoolPrediction, activateShotPrediction, void, 3, 3,
              "(active) - activate shot prediction (when players turn...).")
{
   object->setActive(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dPoolPrediction, setLinearPrediction, void, 3, 3, "(linear) - if true use LINEAR prediction")
{
   object->setLinear(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dPoolPrediction, getHitPosition, const char*, 2, 2,
              "Gets position of cueball when predicted to hit something")
{
   constexpr U32 Size = 256;
   char* text = Con::getReturnBuffer(Size);
   // Without a hit object the stored position is not read, and the script gets "-1000.000000
   // -1000.000000" as its sign that nothing is hit.
   const Point2F position = object->getHitObject() ? object->getHitPosition() : Point2F(-1000.0f, -1000.0f);
   // snprintf stops at Size, so the text cannot run past the return buffer.
   std::snprintf(text, Size, "%f %f", position.x, position.y);
   return text;
}

ConsoleMethod(m2dPoolPrediction, getHitObject, S32, 2, 2, "Gets id of object predicted to be first hit by cueball")
{
   const m2dSceneObject* hit = object->getHitObject();
   // -1 tells the script that no hit is predicted, matching the far-off position getHitPosition
   // gives in that case.
   return hit ? S32(hit->getId()) : -1;
}

ConsoleMethod(m2dPoolPrediction, setDrawArrows, void, 5, 5,
              "Sets cueball, cueball rebound, and target arrow to visible basd on passed values.")
{
   // The three flags go by place, cue ball, rebound, target. One call sets them together, so a
   // script changing one must pass the other two again.
   object->setDrawArrows(Platform::strToBool(argv[2]), Platform::strToBool(argv[3]), Platform::strToBool(argv[4]));
}
