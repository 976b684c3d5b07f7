#pragma once
// The geometry of a scroll view: where the content area, the bars, their arrows,
// tracks and thumbs lie for a view extent and a child, which part of a bar a point
// hits, and the offsets that scrolling, paging and thumb drags lead to. It keeps no
// control pointers, so the view's behaviour can be checked without a canvas.
#include "math/mPoint.h"
#include "math/mRect.h"
#include "platform/types.h"

/// When a bar takes space.
enum ScrollBarPolicy : S32
{
   ScrollBarAlwaysOn = 0,
   ScrollBarAlwaysOff = 1,
   ScrollBarDynamic = 2, ///< only while the child does not fit
};

/// The parts of the bars a point can hit; the numbers are also the repeat classes
/// (0-3 arrows, 4-7 page regions).
enum ScrollRegion : S32
{
   ScrollUpArrow = 0,
   ScrollDownArrow = 1,
   ScrollLeftArrow = 2,
   ScrollRightArrow = 3,
   ScrollPageUp = 4,
   ScrollPageDown = 5,
   ScrollPageLeft = 6,
   ScrollPageRight = 7,
   ScrollVertThumb = 8,
   ScrollHorizThumb = 9,
   ScrollNoRegion = 10,
};

struct ScrollLayout
{
   // ---- Settings (the view fills these) ----
   Point2I extent = {200, 200};
   S32 border = 1;
   Point2I margin = {0, 0};
   S32 barThickness = 16;
   S32 arrowLength = 16;
   S32 minThumbSize = 0;
   S32 hPolicy = ScrollBarAlwaysOn;
   S32 vPolicy = ScrollBarAlwaysOn;
   bool constantThumbSize = false;

   // ---- Results ----
   Point2I contentPos;
   Point2I contentExt;
   bool hShown = false;
   bool vShown = false;
   bool hActive = false;
   bool vActive = false;
   Point2I childPos; ///< of the first child, in view coordinates
   Point2I childExt;
   Point2I scrollOffset; ///< contentPos - childPos
   RectI upArrow, downArrow, leftArrow, rightArrow;
   RectI hTrack, vTrack;
   S32 hThumbPos = 0, hThumbSize = 0;
   S32 vThumbPos = 0, vThumbSize = 0;

   /// Lays the content area and the bars out around the child at childPos/childExt
   /// (hasChild false: bars by policy only). Returns how far every child must move so
   /// that no gap opens at the content's right or bottom; childPos already includes it.
   Point2I layout(bool hasChild);

   /// Offset clamped to what the child can scroll (0 for a child that fits).
   Point2I clampOffset(Point2I offset) const;
   /// Moves to the clamped offset; returns the change (children move by minus it).
   Point2I scrollTo(Point2I offset);
   /// The offset delta away, saturated to the integer range before clamping.
   Point2I offsetBy(Point2I delta) const;
   /// The least delta that shows the rectangle (child coordinates).
   Point2I deltaToShow(const RectI& rect) const;

   /// Page sizes from the child's line sizes: content minus one line, else 1.
   S32 pageHeight(S32 rowHeight) const;
   S32 pageWidth(S32 columnWidth) const;
   /// The delta of one step of an arrow or page region on an active bar; 0 otherwise.
   Point2I stepDelta(ScrollRegion region, S32 rowHeight, S32 columnWidth) const;

   ScrollRegion regionAt(Point2I point) const;

   /// Where a drag of the thumb (grabbed grabOffset pixels below or right of its
   /// start) to point scrolls: the anchor outside the tolerance band around the
   /// track, the offset at the new thumb position inside it. False when nothing
   /// changes (thumb in place, or a track no longer than its thumb).
   bool thumbDragOffset(ScrollRegion thumb, Point2I point, S32 grabOffset, Point2I anchor, Point2I* out) const;

   void computeBarRects();
   void computeThumbs();
};
