/*
 * Computes scroll view geometry from plain settings and a child rectangle. layout() settles the
 * content area and the visible bars, re-anchors the child, then derives the bar rectangles and
 * last the thumbs, each step reading the results before it. scrollTo() afterwards changes just the
 * offset, the child position and the thumbs, keeping scrollOffset equal to contentPos - childPos.
 * The hit tests and delta functions are const and read the stored results, so call layout() again
 * after changing a setting or childExt.
 */
#include "gui/containers/scrollLayout.h"

#include <algorithm>
#include <limits>

namespace
{
/// How far one axis of the child moves so that its near edge does not lie inside the
/// content and, when it ends short of the content's far edge, so that it ends there
/// (never past its near edge).
S32 reanchor(S32 childPos, S32 childExt, S32 contentPos, S32 contentExt)
{
   if (childPos > contentPos)
      return contentPos - childPos;
   // With content from 1 to 101 and a child at -50, a child 120 long ends at 70 and moves by the
   // whole gap of 31. One 80 long ends at 30, and its gap of 71 is cut to 51, which puts its near
   // edge at 1.
   const S32 gap = (contentPos + contentExt) - (childPos + childExt);
   if (gap > 0)
      return std::min(gap, contentPos - childPos);
   return 0;
}

S32 thumbSize(bool constant, S32 minSize, S32 trackLength, S32 contentExt, S32 childExt)
{
   if (constant)
      return minSize;
   // The product is taken in 64 bits because track length times content can exceed S32. A track of
   // 200 with content 100 and child 400 gives a thumb of 50. The minimum can make the thumb longer
   // than its track.
   return std::max(S32(S64(trackLength) * contentExt / childExt), minSize);
}

S32 thumbPos(S32 trackStart, S32 trackLength, S32 size, S32 offset, S32 contentExt, S32 childExt)
{
   // Offset 0 puts the thumb at the track start and the largest offset puts its end at the track
   // end. With start 17, length 200, size 50, and offset 150 of 300, it lies at 17 + 75 = 92. The
   // divisor must not be 0, so call this for an active axis, whose child is longer than the
   // content.
   return trackStart + S32(S64(trackLength - size) * offset / (childExt - contentExt));
}

S32 saturate(S64 value)
{
   return S32(std::clamp<S64>(value, std::numeric_limits<S32>::min(), std::numeric_limits<S32>::max()));
}

/// The smallest delta that brings [start, start + length) inside [offset, offset + view).
S32 deltaToShowSpan(S32 start, S32 length, S32 offset, S32 view)
{
   // A span longer than the view is cut to the view's length, so its start is what gets shown:
   // start 50, length 300, offset 0 and view 100 give a delta of 50.
   length = std::min(length, view);
   if (start < offset)
      return start - offset;
   if (S64(start) + length > S64(offset) + view)
      return saturate(S64(start) + length - (S64(offset) + view));
   return 0;
}

/// Inside the track grown by `grow` pixels on every side.
bool inBand(const RectI& track, S32 grow, Point2I p)
{
   // Both ends are inclusive, hence the - 1: a track at 10 that is 16 wide, grown by 16, covers -6
   // to 41.
   return p.x >= track.point.x - grow && p.x <= track.point.x + track.extent.x + grow - 1 &&
          p.y >= track.point.y - grow && p.y <= track.point.y + track.extent.y + grow - 1;
}
} // namespace

Point2I ScrollLayout::layout(bool hasChild)
{
   contentPos.set(border + margin.x, border + margin.y);
   contentExt.set(extent.x - 2 * margin.x - 2 * border, extent.y - 2 * margin.y - 2 * border);
   vShown = vPolicy == ScrollBarAlwaysOn;
   hShown = hPolicy == ScrollBarAlwaysOn;
   // Shown and active are separate: an always-on bar over a child that fits is shown but inactive,
   // while an always-off axis is active when the child is too long.
   hActive = vActive = false;

   Point2I delta(0, 0);
   // Without a child, the content area is not reduced by the bars, and childPos and scrollOffset
   // keep their former values.
   if (hasChild)
   {
      if (vShown)
         contentExt.x -= barThickness;
      if (hShown)
         contentExt.y -= barThickness;
      if (childExt.x > contentExt.x && hPolicy == ScrollBarDynamic)
      {
         hShown = true;
         contentExt.y -= barThickness;
      }
      if (childExt.y > contentExt.y && vPolicy == ScrollBarDynamic)
      {
         vShown = true;
         contentExt.x -= barThickness;
         // The vertical bar has just narrowed the content, so a child that fitted in width may no
         // longer fit. With content 198 x 198, bars of 16 and a child of 190 x 300, the vertical
         // bar leaves 182, which is less than 190, so the horizontal bar appears too. No third
         // pass is needed, as both bars are then shown.
         if (childExt.x > contentExt.x && !hShown && hPolicy == ScrollBarDynamic)
         {
            hShown = true;
            contentExt.y -= barThickness;
         }
      }
      // This needs the final content extent; run before the bars are settled, it would measure the
      // gap at the wrong far edge.
      delta.set(reanchor(childPos.x, childExt.x, contentPos.x, contentExt.x),
                reanchor(childPos.y, childExt.y, contentPos.y, contentExt.y));
      childPos += delta;
      hActive = childExt.x > contentExt.x;
      vActive = childExt.y > contentExt.y;
      scrollOffset = contentPos - childPos;
   }
   // The thumbs are placed inside the tracks, so the bar rectangles must come first.
   computeBarRects();
   computeThumbs();
   return delta;
}

// The rectangles of a hidden bar keep their old values, so check hShown or vShown before using
// them, as regionAt() does.
void ScrollLayout::computeBarRects()
{
   const S32 b = border, t = barThickness, a = arrowLength;
   if (hShown)
   {
      // The extra 1 leaves a free pixel row above the border. At height 200, thickness 16 and
      // border 1, the bar starts at 182; the t + 1 in downArrow makes that arrow end exactly
      // there.
      const S32 y = extent.y - t - b - 1;
      leftArrow.set(b, y, a, t);
      rightArrow.set(extent.x - a - (vShown ? t : 0) - b, y, a, t);
      hTrack.set(b + a, y, rightArrow.point.x - b - a, t);
   }
   if (vShown)
   {
      const S32 x = extent.x - t - b;
      upArrow.set(x, b, t, a);
      downArrow.set(x, extent.y - a - (hShown ? t + 1 : 0) - b, t, a);
      vTrack.set(x, b + a, t, downArrow.point.y - b - a);
   }
}

void ScrollLayout::computeThumbs()
{
   if (hActive)
   {
      hThumbSize = thumbSize(constantThumbSize, minThumbSize, hTrack.extent.x, contentExt.x, childExt.x);
      hThumbPos = thumbPos(hTrack.point.x, hTrack.extent.x, hThumbSize, scrollOffset.x, contentExt.x, childExt.x);
   }
   if (vActive)
   {
      vThumbSize = thumbSize(constantThumbSize, minThumbSize, vTrack.extent.y, contentExt.y, childExt.y);
      vThumbPos = thumbPos(vTrack.point.y, vTrack.extent.y, vThumbSize, scrollOffset.y, contentExt.y, childExt.y);
   }
}

Point2I ScrollLayout::clampOffset(Point2I offset) const
{
   // Taking the maximum with 0 last handles a child that fits: child 80 in content 100 has a limit
   // of -20 and still gives 0.
   offset.x = std::max(std::min(offset.x, childExt.x - contentExt.x), 0);
   offset.y = std::max(std::min(offset.y, childExt.y - contentExt.y), 0);
   return offset;
}

Point2I ScrollLayout::scrollTo(Point2I offset)
{
   // The delta is taken after clamping, so a request for 500 with a limit of 300, starting from 0,
   // returns 300, and a request beyond the end while already there returns 0.
   const Point2I delta = clampOffset(offset) - scrollOffset;
   scrollOffset += delta;
   childPos -= delta;
   computeThumbs();
   return delta;
}

Point2I ScrollLayout::offsetBy(Point2I delta) const
{
   // The result is not limited to the child's range; scrollTo() does that. Saturating lets a huge
   // delta mean "to the end" instead of wrapping round to the other side.
   return Point2I(saturate(S64(scrollOffset.x) + delta.x), saturate(S64(scrollOffset.y) + delta.y));
}

Point2I ScrollLayout::deltaToShow(const RectI& rect) const
{
   return Point2I(deltaToShowSpan(rect.point.x, rect.extent.x, scrollOffset.x, contentExt.x),
                  deltaToShowSpan(rect.point.y, rect.extent.y, scrollOffset.y, contentExt.y));
}

S32 ScrollLayout::pageHeight(S32 rowHeight) const
{
   // One line of the old page stays in view: content 182 with rows of 20 gives 162. The unsigned
   // comparison also sends a negative row height, which becomes a huge value, to the result 1.
   return U32(rowHeight) < U32(contentExt.y) ? contentExt.y - rowHeight : 1;
}

S32 ScrollLayout::pageWidth(S32 columnWidth) const
{
   return U32(columnWidth) < U32(contentExt.x) ? contentExt.x - columnWidth : 1;
}

// The delta is not clamped to the scroll range. Regions of the other axis fall through the first
// switch, and thumbs or ScrollNoRegion reach the final zero.
Point2I ScrollLayout::stepDelta(ScrollRegion region, S32 rowHeight, S32 columnWidth) const
{
   if (vActive)
   {
      switch (region)
      {
      case ScrollUpArrow: return Point2I(0, -rowHeight);
      case ScrollDownArrow: return Point2I(0, rowHeight);
      case ScrollPageUp: return Point2I(0, -pageHeight(rowHeight));
      case ScrollPageDown: return Point2I(0, pageHeight(rowHeight));
      default: break;
      }
   }
   if (hActive)
   {
      switch (region)
      {
      case ScrollLeftArrow: return Point2I(-columnWidth, 0);
      case ScrollRightArrow: return Point2I(columnWidth, 0);
      case ScrollPageLeft: return Point2I(-pageWidth(columnWidth), 0);
      case ScrollPageRight: return Point2I(pageWidth(columnWidth), 0);
      default: break;
      }
   }
   return Point2I(0, 0);
}

ScrollRegion ScrollLayout::regionAt(Point2I p) const
{
   // The bar must be both shown and active, so a visible bar over a child that fits reports no
   // region.
   if (vActive && vShown)
   {
      if (upArrow.contains(p))
         return ScrollUpArrow;
      if (downArrow.contains(p))
         return ScrollDownArrow;
      if (vTrack.contains(p))
      {
         if (p.y < vThumbPos)
            return ScrollPageUp;
         return p.y < vThumbPos + vThumbSize ? ScrollVertThumb : ScrollPageDown;
      }
   }
   if (!hActive || !hShown)
      return ScrollNoRegion;
   if (leftArrow.contains(p))
      return ScrollLeftArrow;
   if (rightArrow.contains(p))
      return ScrollRightArrow;
   if (hTrack.contains(p))
   {
      if (p.x < hThumbPos)
         return ScrollPageLeft;
      return p.x < hThumbPos + hThumbSize ? ScrollHorizThumb : ScrollPageRight;
   }
   return ScrollNoRegion;
}

bool ScrollLayout::thumbDragOffset(ScrollRegion thumb, Point2I point, S32 grabOffset, Point2I anchor,
                                   Point2I* out) const
{
   const bool vertical = thumb == ScrollVertThumb;
   const RectI& track = vertical ? vTrack : hTrack;
   // The band reaches one bar thickness beyond the track. Leaving it sends the view back to the
   // anchor, and re-entering resumes the drag from the point.
   if (!inBand(track, barThickness, point))
   {
      *out = anchor;
      return true;
   }
   // Subtracting the grab offset keeps the grabbed pixel of the thumb under the pointer instead of
   // jumping the thumb's start to it.
   const S32 newPos = (vertical ? point.y : point.x) - grabOffset;
   const S32 curPos = vertical ? vThumbPos : hThumbPos;
   const S32 travel = vertical ? track.extent.y - vThumbSize : track.extent.x - hThumbSize;
   // A track no longer than its thumb gives no travel to map onto the offset.
   if (newPos == curPos || travel <= 0)
      return false;
   const S32 range = vertical ? childExt.y - contentExt.y : childExt.x - contentExt.x;
   const S32 trackStart = vertical ? track.point.y : track.point.x;
   // This inverts thumbPos(): with start 17, travel 150 and range 300, a thumb at 92 gives 300 *
   // 75 / 150 = 150. A position before the track gives a negative offset, so the result still
   // needs clamping.
   const S32 offset = saturate(S64(range) * (newPos - trackStart) / travel);
   *out = vertical ? Point2I(anchor.x, offset) : Point2I(offset, anchor.y);
   return true;
}
