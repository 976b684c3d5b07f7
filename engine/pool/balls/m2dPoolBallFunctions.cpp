// The pool ball's script methods.
#include "pool/balls/m2dPoolBall.h"
#include "M2d/scene/m2dStringElements.h"
#include "audio/audioProfile.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

#include <cmath>

namespace
{
/// The three elements of an "x y z" argument; false (with the method's warning) when
/// it has fewer.
bool readTriple(const char* text, const char* method, Point3F& out)
{
   // Only too few elements are refused. A fourth element or more is ignored, and on failure `out`
   // keeps what it held, so callers must not use it.
   if (m2dGetStringElementCount(text) < 3)
   {
      Con::warnf("m2dPoolBall::%s - Invalid number of parameters!", method);
      return false;
   }
   out = Point3F(m2dGetStringElementF32(text, 0), m2dGetStringElementF32(text, 1), m2dGetStringElementF32(text, 2));
   return true;
}

F32 argF32(const char* text)
{
   return F32(scriptAtof(text));
}
} // namespace

// As in every method here, argv[2] is the first script argument, since the method name and the
// object take the first two places. The argument counts in the declarations include those two, so
// 3 means one argument.
ConsoleMethod(m2dPoolBall, setBallPocketed, void, 3, 3, "")
{
   object->setPocketed(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dPoolBall, getBallPocketed, bool, 2, 2, "")
{
   return object->isPocketed();
}

// In the motion model, natural roll sets the spin to speed / radius times this scale. At speed 50
// and radius 5, a scale of 1 gives a spin of 10 and a scale of 2 gives 20.
ConsoleMethod(m2dPoolBall, setRollScale, void, 3, 3,
              "scales the amount the balls rolls in proportion to the balls linear velocity")
{
   object->setRollScale(argF32(argv[2]));
}

ConsoleMethod(m2dPoolBall, setSlideFriction, void, 3, 3, "sets the ball's slide friction")
{
   object->setSlideFriction(argF32(argv[2]));
}

ConsoleMethod(m2dPoolBall, setRollFriction, void, 3, 3, "sets the ball's roll friction")
{
   object->setRollFriction(argF32(argv[2]));
}

ConsoleMethod(m2dPoolBall, setBumperRestitution, void, 3, 3, "sets the bumper restitution")
{
   object->setBumperRestitution(argF32(argv[2]));
}

ConsoleMethod(m2dPoolBall, setBallRestitution, void, 3, 3, "sets the ball restitution")
{
   object->setBallRestitution(argF32(argv[2]));
}

ConsoleMethod(m2dPoolBall, resetBall, void, 2, 2, "resets the ball")
{
   object->resetBallMotion();
}

ConsoleMethod(m2dPoolBall, setBallRotation, void, 3, 3, "Sets Balls Rotation by Degrees.")
{
   Point3F degrees;
   // A short argument leaves the ball's rotation as it was; only the warning shows that the call
   // did nothing.
   if (!readTriple(argv[2], "setBallRotation", degrees))
      return;
   object->setRotation(Point3F(m2dDegreesToRadians(degrees.x), m2dDegreesToRadians(degrees.y),
                               m2dDegreesToRadians(degrees.z)));
}

ConsoleMethod(m2dPoolBall, setBallEnglish, void, 4, 4, "Sets the English Values for the Ball (angle, length) .")
{
   // fmod keeps the sign of its first operand, so 725 becomes 5 and -450 becomes -90. Whole turns
   // are dropped before the conversion to radians; the length is passed on as given.
   const F32 degrees = std::fmod(argF32(argv[2]), 360.0f);
   object->setEnglish(m2dDegreesToRadians(degrees), argF32(argv[3]));
}

ConsoleMethod(m2dPoolBall, setBallAngularVelocity, void, 3, 3, "Sets Balls Angular Velocity.")
{
   Point3F spin;
   // Unlike the angles of setBallRotation, the three values are handed over without a conversion
   // from degrees.
   if (readTriple(argv[2], "setBallAngularVelocity", spin))
      object->setSpin(spin);
}

ConsoleMethod(m2dPoolBall, setSkin, void, 4, 4, "Changes the skin to the specified texture")
{
   object->setSkinTexture(argv[2], argv[3]);
}

// Ends the pocketing state, sets the render scale back to 1 and restores the collision group bit
// that startPocketing cleared.
ConsoleMethod(m2dPoolBall, clearPocketAnimation, void, 2, 2, "Stop pocketing animation")
{
   object->clearPocketAnimation();
}

ConsoleMethod(m2dPoolBall, setRollSound, void, 3, 3, "(profile)")
{
   // The cast gives null both for an unknown object and for one of another class. The ball then
   // keeps its current profile, and no warning is given.
   if (AudioProfile* profile = dynamic_cast<AudioProfile*>(Sim::findObject(argv[2])))
      object->setRollProfile(profile);
}

ConsoleMethod(m2dPoolBall, setShadowOverlay, void, 3, 3, "Enables/disables shadow overlay")
{
   // Enabling is not enough to make the layer appear: m2dIsBallLayerDrawn also asks for an image
   // map and an alpha above 0.001.
   object->setLayerEnabled(m2dPoolBall::ShadowLayer, Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dPoolBall, setNumberOverlay, void, 3, 3, "Enables/disables number overlay")
{
   object->setLayerEnabled(m2dPoolBall::NumberLayer, Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dPoolBall, setBallNumberImage, void, 4, 4, "Sets ball number overlay")
{
   object->setLayerImageMap(m2dPoolBall::NumberLayer, argv[2], Platform::atoi(argv[3]));
}
