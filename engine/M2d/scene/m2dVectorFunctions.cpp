// Script functions of the scene engine: its version, and 2D vectors given as texts
// "x y" (further numbers are ignored). Arithmetic is single precision; vector results
// are written "%f %f".
#include "M2d/scene/m2dStringElements.h"
#include "M2d/scene/m2dVector.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "math/mathScriptText.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

#include <algorithm>
#include <initializer_list>

namespace
{
/// 1/π as the angle functions use it.
constexpr F32 InversePi = 0.3183098861837907f;

/// The vectors of the texts; false, with the function's warning, when a text holds
/// fewer than two elements.
bool readVectors(const char* function, std::initializer_list<const char*> texts, m2dVector* vectors)
{
   // All texts are checked before the first is read, so a failure leaves the caller's vectors as
   // they were.
   for (const char* text : texts)
   {
      if (m2dGetStringElementCount(text) < 2)
      {
         Con::warnf("%s() - Invalid number of parameters!", function);
         return false;
      }
   }
   // Writes one vector for each text, so the caller's array needs room for as many as it passes
   // texts.
   for (const char* text : texts)
   {
      F32 xy[2] = {0.0f, 0.0f};
      MathText::scan(text, xy, 2);
      *vectors++ = m2dVector(xy[0], xy[1]);
   }
   return true;
}

const char* formatVector(const m2dVector& v)
{
   // The return buffer belongs to the console, so the text is still there after this function has
   // returned; a local array would not be.
   char* text = Con::getReturnBuffer(MathText::ResultSize);
   Platform::sprintf(text, MathText::ResultSize, "%f %f", v.x, v.y);
   return text;
}

F32 degreesFromRadians(F32 radians)
{
   // Multiplies from left to right in single precision; another order could change the last
   // digits. A quarter turn, about 1.5708, gives about 90.
   return radians * 180.0f * InversePi;
}
} // namespace

ConsoleFunctionGroupBegin(m2dUtility, "M2D Utility functions.");

ConsoleFunction(getM2DVersion, const char*, 1, 1, "Returns M2D Version")
{
   return "v1.1.0";
}

ConsoleFunctionGroupEnd(m2dUtility);

ConsoleFunctionGroupBegin(m2dVectorMath, "M2D Vector manipulation functions.");

ConsoleFunction(m2dVectorAdd, const char*, 3, 3, "(m2dVector v1$, m2dVector v2$) - Returns v1+v2.")
{
   m2dVector v[2];
   if (!readVectors("m2dVectorAdd", {argv[1], argv[2]}, v))
      return "";
   return formatVector(v[0] + v[1]);
}

ConsoleFunction(m2dVectorSub, const char*, 3, 3, "(m2dVector v1$, m2dVector v2$) - Returns v1-v2.")
{
   m2dVector v[2];
   if (!readVectors("m2dVectorSub", {argv[1], argv[2]}, v))
      return "";
   return formatVector(v[0] - v[1]);
}

ConsoleFunction(m2dVectorMult, const char*, 3, 3, "(m2dVector v1$, m2dVector v2$) - Returns v1 mult v2.")
{
   m2dVector v[2];
   if (!readVectors("m2dVectorMult", {argv[1], argv[2]}, v))
      return "";
   // Multiplies component by component: "2 3" and "4 5" give 8 and 15. The single-number product
   // is m2dVectorDot.
   return formatVector(m2dVector(v[0].x * v[1].x, v[0].y * v[1].y));
}

ConsoleFunction(m2dVectorScale, const char*, 3, 3, "(m2dVector v1$, scale) - Returns v1 scaled by scale.")
{
   m2dVector v;
   if (!readVectors("m2dVectorScale", {argv[1]}, &v))
      return "";
   // The scale is a plain number outside the check of readVectors. "1 2" scaled by 3 gives
   // "3.000000 6.000000".
   return formatVector(v * F32(scriptAtof(argv[2])));
}

ConsoleFunction(m2dVectorNormalise, const char*, 2, 2, "(m2dVector v1$) - Returns normalised v1.")
{
   m2dVector v;
   if (!readVectors("m2dVectorNormalise", {argv[1]}, &v))
      return "";
   Point2F p = v;
   // A vector of length 0 has no direction, so it is returned unchanged. "3 4" has length 5 and
   // gives "0.600000 0.800000".
   if (p.len() > 0.0f)
      p.normalize();
   return formatVector(p);
}

ConsoleFunction(m2dVectorDot, F32, 3, 3, "(m2dVector v1$, m2dVector v2$) - Returns dot-product of v1 and v2.")
{
   m2dVector v[2];
   // Bad input gives 0, which is also the answer for perpendicular vectors, so only the console
   // warning tells the two apart.
   return readVectors("m2dVectorDot", {argv[1], argv[2]}, v) ? v[0].dot(v[1]) : 0.0f;
}

ConsoleFunction(m2dVectorDistance, F32, 3, 3,
                "(m2dVector v1$, m2dVector v2$) - Returns the distance between v1 and v2.")
{
   m2dVector v[2];
   // "1 1" and "4 5" differ by (-3, -4), which gives 5. Bad input gives 0, as two equal points do.
   return readVectors("m2dVectorDistance", {argv[1], argv[2]}, v) ? (v[0] - v[1]).len() : 0.0f;
}

ConsoleFunction(m2dAngleBetween, F32, 3, 3, "(m2dVector v1$, m2dVector v2$) - Returns the angle between v1 and v2.")
{
   // The direction from v1 to v2, clockwise from up on the screen (y grows downwards).
   m2dVector v[2];
   if (!readVectors("m2dAngleBetween", {argv[1], argv[2]}, v))
      return 0.0f;
   // Passing x before y to atan2, with y turned round, puts 0 at up instead of right. From "0 0",
   // the point "1 0" gives atan2(1, 0), or 90, "0 1" below it gives 180, and "-1 0" gives -90.
   // Results lie between -180 and 180.
   return degreesFromRadians(std::atan2(v[1].x - v[0].x, v[0].y - v[1].y));
}

ConsoleFunction(m2dAngleBetween2, F32, 3, 3, "(m2dVector v1$, m2dVector v2$) - Returns the angle between v1 and v2.")
{
   // The turn from the direction v1 to the direction v2, clockwise on the screen.
   m2dVector v[2];
   if (!readVectors("m2dAngleBetween", {argv[1], argv[2]}, v))
      return 0.0f;
   // Cross and dot product both grow with the two lengths, so the vectors need not be normalised.
   // From "1 0" to "0 1" the cross product is 1 and the dot product 0, which gives 90; the other
   // way round gives -90.
   return degreesFromRadians(std::atan2(v[0].cross(v[1]), v[0].dot(v[1])));
}

ConsoleFunction(m2dVectorLength, F32, 2, 2, "(m2dVector v1$) - Returns the length of v1.")
{
   m2dVector v;
   // As with the other numeric functions here, 0 stands for bad input as well as for a zero
   // vector.
   return readVectors("m2dVectorLength", {argv[1]}, &v) ? v.len() : 0.0f;
}

ConsoleFunction(m2dRectNormalise, const char*, 3, 3,
                "(m2dVector v1$, m2dVector v2$) - Returns normalise rectangle of v1 and v2.")
{
   m2dVector v[2];
   if (!readVectors("m2dRectNormalise", {argv[1], argv[2]}, v))
      return "";
   char* text = Con::getReturnBuffer(MathText::ResultSize);
   // Takes any two opposite corners and writes the smaller x and y first, then the larger. "5 1"
   // and "2 7" give 2, 1, 5 and 7, a mix of both corners.
   Platform::sprintf(text, MathText::ResultSize, "%f %f %f %f", std::min(v[0].x, v[1].x), std::min(v[0].y, v[1].y),
                     std::max(v[0].x, v[1].x), std::max(v[0].y, v[1].y));
   return text;
}

ConsoleFunctionGroupEnd(m2dVectorMath);
