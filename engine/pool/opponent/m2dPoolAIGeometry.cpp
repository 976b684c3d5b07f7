/*
 * Converts between points and headings and works out where a ball must be aimed, without touching
 * the scene or keeping state. computeHeading and headingDirection undo each other, so their signs
 * must stay matched, with y growing down the screen. mirrorAcross combines computeHeading and
 * reboundHeading to turn a one-rail shot into a straight one at a mirrored point.
 */
#include "pool/opponent/m2dPoolAIGeometry.h"

#include "M2d/scene/m2dMath.h"
#include "console/console.h"

#include <algorithm>
#include <cmath>

namespace m2dPoolAIGeometry
{
namespace
{
// The bank lines are fixed table coordinates (the two vertical ones are not exact
// negatives of each other as floats).
constexpr F32 LeftBankX = -40.34951f;
constexpr F32 RightBankX = 40.34950f;
constexpr F32 BottomBankY = 18.487f;
constexpr F32 TopBankY = -29.103f;
} // namespace

F32 computeHeading(const m2dVector& from, const m2dVector& to)
{
   // From (0, 0) to (1, 0) this is -atan2(-1, 0) = 90, and two equal points give 0.
   F32 heading = -m2dRadiansToDegrees(std::atan2(from.x - to.x, from.y - to.y));
   if (heading < 0.0f)
      heading += 360.0f;
   return heading;
}

m2dVector headingDirection(F32 heading)
{
   const F32 radians = m2dDegreesToRadians(heading);
   return m2dVector(std::sin(radians), -std::cos(radians));
}

m2dVector computeAimPoint(const m2dVector& ball, const m2dVector& target, F32 distance)
{
   m2dVector toTarget = target - ball;
   toTarget.normalise();
   return ball - toTarget * distance;
}

F32 sideCheck(F32 a, F32 b, F32 maxAngle, bool debug)
{
   const m2dVector u = headingDirection(a);
   const m2dVector v = headingDirection(b);
   // Rounding can take the cosine of two equal headings just past 1, where acos has
   // no value.
   const F32 cosine = std::clamp((u.x * v.x + u.y * v.y) / (u.len() * v.len()), -1.0f, 1.0f);
   const F32 angle = m2dRadiansToDegrees(std::acos(cosine));
   if (debug)
   {
      Con::printf("shot angle: %f pocket angle: %f", a, b);
      Con::printf("angle = %f", angle);
      Con::printf(angle <= maxAngle ? "sideCheck result: angle less than or equal to maxAngle"
                                    : "sideCheck result: angle greater than maxAngle");
   }
   return angle <= maxAngle ? angle : -angle;
}

F32 reboundHeading(BankLine line, F32 heading)
{
   // A vertical bank flips x, so 90 becomes 270. A horizontal one flips y: 30 becomes 150, and 330
   // becomes 540 - 330 = 210 instead of going negative.
   if (line == LeftBank || line == RightBank)
      return 360.0f - heading;
   return heading <= 180.0f ? 180.0f - heading : 540.0f - heading;
}

PoolAIBankPoint mirrorAcross(BankLine line, const m2dVector& ball, const m2dVector& aim)
{
   m2dVector mirror = aim;
   // With aim.x = 10 the right bank gives 80.699 - 10 = 70.699, as far beyond the line as the aim
   // is before it.
   switch (line)
   {
   case LeftBank: mirror.x = 2.0f * LeftBankX - aim.x; break;
   case RightBank: mirror.x = 2.0f * RightBankX - aim.x; break;
   case BottomBank: mirror.y = 2.0f * BottomBankY - aim.y; break;
   default: mirror.y = 2.0f * TopBankY - aim.y; break;
   }
   return {mirror.x, mirror.y, reboundHeading(line, computeHeading(ball, mirror))};
}

F32 wrapHeading(F32 heading)
{
   if (heading > 360.0f)
      heading = std::fmod(heading, 360.0f);
   if (heading < 0.0f)
      heading += 360.0f;
   return heading;
}
} // namespace m2dPoolAIGeometry
