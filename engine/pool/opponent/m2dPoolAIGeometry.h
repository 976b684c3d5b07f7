#pragma once
// The table geometry of the computer opponent's shot search: headings (degrees, 0 up
// the screen, growing clockwise), ghost-ball aim points, cut angles and aim points
// mirrored across the four fixed bank lines of the table.
#include "M2d/scene/m2dVector.h"

/// An aim point mirrored across a bank line, and the heading a ball has after it
/// rebounds from that line.
struct PoolAIBankPoint
{
   F32 x = 0.0f;
   F32 y = 0.0f;
   F32 heading = 0.0f;
};

namespace m2dPoolAIGeometry
{
/// The bank lines in the order the search tries them.
enum BankLine : U32
{
   LeftBank,
   RightBank,
   BottomBank,
   TopBank,
   BankLineCount,
};

/// Heading from `from` toward `to`, in [0, 360).
F32 computeHeading(const m2dVector& from, const m2dVector& to);
/// The unit vector a heading moves along: (sin h, −cos h).
m2dVector headingDirection(F32 heading);
/// The point `distance` behind `ball` on the line from `target` through it: the
/// ghost position when the distance is the cue ball's width.
m2dVector computeAimPoint(const m2dVector& ball, const m2dVector& target, F32 distance);
/// The angle between two headings, negative when it is above `maxAngle`; `debug`
/// prints the working.
F32 sideCheck(F32 a, F32 b, F32 maxAngle, bool debug);
/// The heading after a rebound from the line of a ball that arrived along `heading`.
F32 reboundHeading(BankLine line, F32 heading);
/// `aim` mirrored across the line, with the rebound heading of a ball at `ball`
/// aimed at the mirror point.
PoolAIBankPoint mirrorAcross(BankLine line, const m2dVector& ball, const m2dVector& aim);
/// A heading above 360 taken modulo 360, then a negative one raised by 360 once.
F32 wrapHeading(F32 heading);
} // namespace m2dPoolAIGeometry
