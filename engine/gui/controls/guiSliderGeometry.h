#pragma once
// The arithmetic of a slider: where its thumb sits for a value, which value a
// point on the track stands for, snapping to tick marks and where the marks go.
// Kept apart from the control so every degenerate range (minimum equal to maximum,
// negative tick counts, controls narrower than the track margins) stays finite.
#include "math/mPoint.h"
#include "math/mRect.h"
#include "platform/types.h"

namespace GuiSliderGeometry
{
/// Fixed sizes of the slider's parts.
static constexpr S32 ThumbThickness = 8; ///< along the track
static constexpr S32 ThumbLength = 20;   ///< across the track
static constexpr S32 TrackInset = 5;     ///< track start; also half a tick mark
static constexpr S32 TrackShortening = 10;

/// Horizontal when at least as wide as tall.
inline bool isHorizontal(const Point2I& extent)
{
   return extent.x >= extent.y;
}

/// The value clamped to the range (minimum first, then maximum).
F32 clampToRange(F32 value, const Point2F& range);

/// The thumb rectangle relative to the track origin for a value inside the range.
/// A range whose minimum equals its maximum puts the thumb at the track start.
RectI thumbRect(F32 value, const Point2F& range, const Point2I& extent, bool showValue);

/// The value under a point in local coordinates (not clamped).
F32 valueAt(const Point2I& local, const Point2F& range, const Point2I& extent);

/// The value moved to the nearest of ticks + 2 evenly spaced marks; only more than
/// two ticks snap, and an empty range never does.
F32 snapToTicks(F32 value, const Point2F& range, S32 ticks);

/// How many marks are drawn along a track of the given pixel length: both ends and
/// the ticks between them (none when negative), never more than one per pixel.
S32 markCount(S32 ticks, S32 trackPixels);

/// Offset of mark i of count along a track of the given pixel length.
S32 markOffset(S32 i, S32 count, S32 trackPixels);
} // namespace GuiSliderGeometry
