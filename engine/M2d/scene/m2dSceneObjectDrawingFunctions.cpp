// The scene object's script methods of blending and debug drawing.
#include "M2d/scene/m2dBlendFactors.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dStringElements.h"
#include "console/console.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

namespace
{
/// A colour component as a byte: its low byte, as the colour's wire form keeps it.
U8 lowByte(S32 value)
{
   // Going through U32 makes negative input well defined. Values wrap and are not clamped: 256
   // becomes 0, 300 becomes 44 and -1 becomes 255.
   return U8(U32(value) & 0xFFu);
}
} // namespace

ConsoleMethod(m2dSceneObject, setBlending, void, 3, 5,
              "(blendStatus?, [srcBlendFactor], [dstBlendFactor]) - Sets the Rendering Blend Options.")
{
   // Factors that are left out take the usual alpha blending pair, so a script can switch blending
   // on or off with one argument. Doing so also resets any factors set earlier.
   const char* srcName = argc > 3 ? argv[3] : "SRC_ALPHA";
   const char* dstName = argc > 4 ? argv[4] : "ONE_MINUS_SRC_ALPHA";
   // A negative result means the table has no such name. The call still goes ahead with the
   // default, so a misspelt factor does not lose the blend status.
   S32 src = m2dBlendFactorFromName(m2dSrcBlendFactorTable, srcName);
   if (src < 0)
   {
      Con::warnf("m2dSceneObject::setBlending() - Invalid srcBlendFactor '%s', defaulting to SRC_ALPHA!", srcName);
      src = 770;
   }
   // The destination name is checked on its own, so one bad name does not discard a good one.
   S32 dst = m2dBlendFactorFromName(m2dDstBlendFactorTable, dstName);
   if (dst < 0)
   {
      Con::warnf("m2dSceneObject::setBlending() - Invalid dstBlendFactor '%s', defaulting to ONE_MINUS_SRC_ALPHA!",
                 dstName);
      dst = 771;
   }
   object->setBlending(Platform::strToBool(argv[2]), src, dst);
}

ConsoleMethod(m2dSceneObject, getBlending, const char*, 2, 2, "Gets the Rendering Blend Options.")
{
   char* text = Con::getReturnBuffer(128);
   // The result is one string of three words, with the status as 1 or 0, such as "1 SRC_ALPHA
   // ONE_MINUS_SRC_ALPHA". setBlending takes the same three as separate arguments, so a script has
   // to split the string first.
   Platform::sprintf(text, 128, "%d %s %s", object->getBlending() ? 1 : 0,
                     m2dBlendFactorToName(m2dSrcBlendFactorTable, object->getSrcBlendFactor()),
                     m2dBlendFactorToName(m2dDstBlendFactorTable, object->getDstBlendFactor()));
   return text;
}

ConsoleMethod(m2dSceneObject, setBlendColour, void, 3, 3,
              "(blend R / G / B / [A]) - Sets the Rendering Blend Colour.")
{
   const U32 count = m2dGetStringElementCount(argv[2]);
   // Red, green and blue are required; elements after the fourth are ignored.
   if (count < 3)
   {
      Con::warnf("m2dSceneGraph::setBlendColour - Invalid Number of Elements! (%s)", argv[2]);
      return;
   }
   const auto element = [&](U32 i) { return lowByte(scriptAtoi(m2dGetStringElement(argv[2], i))); };
   // Alpha defaults to 255, fully opaque, when only three elements are given.
   object->setBlendColour(ColorI(element(0), element(1), element(2), count > 3 ? element(3) : 255));
}

ConsoleMethod(m2dSceneObject, getBlendColour, const char*, 2, 2, "Gets the Rendering Blend Colour.")
{
   const ColorF& colour = object->getBlendColour();
   // The colour is held as floats from 0 to 1. Adding 0.5 rounds to the nearest byte: 0.5 becomes
   // 127.5, then 128. Components above 1 wrap as in lowByte.
   const auto component = [](F32 value) { return S32(lowByte(scriptFloatToS32(value * 255.0f + 0.5f))); };
   char* text = Con::getReturnBuffer(64);
   Platform::sprintf(text, 64, "%d %d %d %d", component(colour.red), component(colour.green), component(colour.blue),
                     component(colour.alpha));
   return text;
}

ConsoleMethod(m2dSceneObject, setDebugOn, void, 3, 3, "(debugMask) - Sets Debug On Mode(s).")
{
   // The argument is a set of bits, so several modes can be named at once: 5 names bits 0 and 2.
   // Conversion to unsigned lets -1 stand for all 32.
   object->setDebugOn(U32(scriptAtoi(argv[2])));
}

ConsoleMethod(m2dSceneObject, setDebugOff, void, 3, 3, "(debugMask) - Sets Debug Off Mask.")
{
   object->setDebugOff(U32(scriptAtoi(argv[2])));
}
