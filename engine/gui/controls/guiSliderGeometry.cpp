/*
 * Converts between slider values, thumb rectangles and pixel offsets, holding no state of its own.
 * thumbRect goes from a value to pixels through trackPosition and valueAt goes back from a point,
 * while markOffset expects the count that markCount returned.
 */
#include "gui/controls/guiSliderGeometry.h"

#include "platform/scriptConversions.h"

namespace GuiSliderGeometry
{
namespace
{
/// Truncated position along a track of the given length, kept on the track when the
/// range is empty, reversed or so wide that the arithmetic leaves the finite numbers.
S32 trackPosition(F32 value, const Point2F& range, S32 length)
{
   const F32 span = range.y - range.x;
   if (span == 0.0f)
      return 0;
   const F32 p = (value - range.x) * F32(length) / span;
   const S32 low = length < 0 ? length : 0;
   const S32 high = length < 0 ? 0 : length;
   // The negated test also sends NaN to the low end, so the conversion below gets only a number
   // within the track.
   if (!(p >= F32(low)))
      return low;
   if (p > F32(high))
      return high;
   return scriptFloatToS32(p);
}
} // namespace

F32 clampToRange(F32 value, const Point2F& range)
{
   if (value < range.x)
      return range.x;
   if (value > range.y)
      return range.y;
   return value;
}

RectI thumbRect(F32 value, const Point2F& range, const Point2I& extent, bool showValue)
{
   const S32 trackLength = extent.x - (TrackShortening + ThumbThickness) / 2;
   if (isHorizontal(extent))
   {
      const S32 p = trackPosition(value, range, trackLength);
      const S32 across = showValue ? ThumbLength / 2 : extent.y / 2;
      // The rectangle is centred on the position: a position of 50 gives a left edge of 46 with a
      // thumb 8 thick.
      return RectI(p - ThumbThickness / 2, across - ThumbLength / 2, ThumbThickness, ThumbLength);
   }
   const S32 p = trackPosition(value, range, extent.y);
   return RectI(trackLength / 2 - ThumbLength / 2, p - ThumbThickness / 2, ThumbLength, ThumbThickness);
}

F32 valueAt(const Point2I& local, const Point2F& range, const Point2I& extent)
{
   // A track with no length maps every point to its start.
   const S32 length = isHorizontal(extent) ? extent.x - TrackShortening : extent.y;
   const S32 along = isHorizontal(extent) ? local.x - TrackInset : local.y;
   const F32 fraction = length == 0 ? 0.0f : F32(along) / F32(length);
   return range.x + fraction * (range.y - range.x);
}

F32 snapToTicks(F32 value, const Point2F& range, S32 ticks)
{
   if (ticks <= 2)
      return value;
   // The sum is done in 64 bits so that the largest tick count cannot overflow. With range 0 to
   // 100 and 3 ticks the step is 25, and 40 gives 1.6 + 0.5, index 2, value 50.
   const F32 step = (range.y - range.x) / F32(S64(ticks) + 1);
   if (step == 0.0f)
      return value;
   const S32 index = scriptFloatToS32((value - range.x) / step + 0.5f);
   return range.x + step * F32(index);
}

S32 markCount(S32 ticks, S32 trackPixels)
{
   const S64 wanted = ticks < 0 ? 2 : S64(ticks) + 2;
   const S64 most = trackPixels > 2 ? trackPixels : 2;
   return S32(wanted < most ? wanted : most);
}

S32 markOffset(S32 i, S32 count, S32 trackPixels)
{
   // The last mark lands on the last pixel: 12 marks on 100 pixels are 9 apart and end at 99. The
   // count must be at least 2, which markCount guarantees, or this divides by zero.
   return scriptFloatToS32(F32(trackPixels - 1) / F32(count - 1) * F32(i));
}
} // namespace GuiSliderGeometry
