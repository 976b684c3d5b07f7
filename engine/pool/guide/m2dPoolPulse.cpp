/*
 * Keeps the list of pulse birth times and turns a pulse's age into a quad on a path. Ages are
 * compared with the times recorded at the path's points, so both must use the same clock. The
 * functions keep no state of their own: the caller owns the start list and passes it in again.
 */
#include "pool/guide/m2dPoolPulse.h"

#include <algorithm>

namespace
{
/// How long a pulse outlives the end of the longer path, and the pulse period.
constexpr F32 PulseAfterlife = 0.1f;
constexpr F32 PulsePeriod = 1.0f;

} // namespace

void m2dAdvancePoolPulses(Vector<F32>& starts, F32 t, F32 longestPathTime)
{
   if (starts.size() >= 2)
   {
      // The youngest always stays.
      U32 kept = 0;
      // Survivors move down in place; kept never passes i, so no unread start is overwritten. With
      // a longest path of 2.0, a start at 5.0 goes once t exceeds 7.1.
      for (U32 i = 0; i < starts.size(); ++i)
         if (i + 1 == starts.size() || !(t > starts[i] + longestPathTime + PulseAfterlife))
            starts[kept++] = starts[i];
      starts.setSize(kept);
   }
   // At most one birth per call, stamped t, so a long gap is not filled with missed pulses.
   if (starts.empty() || t > starts.last() + PulsePeriod)
      starts.push_back(t);
}

bool m2dPlacePoolPulse(const m2dPoolPath& path, F32 age, F32 size, F32 arrowHalfThickness, m2dVector quad[4])
{
   const S32 count = path.count;
   if (count < 2)
      return false;
   S32 i = 0;
   while (i < count && !(path.times[i] > age))
      ++i;
   // i is the first point later than the age. None means the pulse has run off the end, 0 that it
   // has not reached the first point.
   if (i == count || i == 0)
      return false;

   // The divisor is above zero because times[i - 1] <= age < times[i]. Times 1.0 and 1.5 with age
   // 1.2 give f = 0.4.
   const F32 f = (age - path.times[i - 1]) / (path.times[i] - path.times[i - 1]);
   const m2dVector from = path.points[i - 1];
   const m2dVector to = path.points[i];
   const m2dVector at = from * (1.0f - f) + to * f;
   // The direction eases from the segment before to the one after.
   const m2dVector before = (to - m2dVector(path.points[std::max(i - 2, 0)])).unit();
   // At either end of the path the clamped index falls back to the current segment's own
   // direction.
   const m2dVector after = (m2dVector(path.points[std::min(i + 1, count - 1)]) - from).unit();
   const F32 scale = size * arrowHalfThickness;
   const m2dVector along = (before * (1.0f - f) + after * f).unit() * scale;
   const m2dVector side = m2dVector(-along.y, along.x);
   // The corners lie one scale either way from the centre: size 1 and half thickness 1.1 give a
   // square 2.2 wide.
   quad[0] = at - along - side;
   quad[1] = at + along - side;
   quad[2] = at + along + side;
   quad[3] = at - along + side;
   return true;
}

bool m2dIsCuePulseShown(bool singlePulse, F32 age, F32 cueHitTime, bool hitObjectIsBall)
{
   return !(singlePulse && age > cueHitTime && hitObjectIsBall);
}
