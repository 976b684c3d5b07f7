/*
 * Checks the scroll geometry as plain arithmetic, without a canvas or controls. A layout is filled
 * in with policies and the child's rectangle, layout() derives the content area, bars and thumbs
 * from them, and scrolling then moves the child's position and the thumbs. The inputs must be set
 * before layout() runs, and changing the thumb settings later needs computeThumbs() again.
 * Expected values are often left as formulas so that the integer division shows.
 */
#include "gui/containers/scrollLayout.h"

#include <gtest/gtest.h>

namespace
{
/// A 200 x 200 view, border 1, both bars dynamic, child at the content corner.
ScrollLayout dynamicView(Point2I child)
{
   // The extent is not set here; the 200 x 200 view is the layout's default.
   ScrollLayout l;
   l.hPolicy = l.vPolicy = ScrollBarDynamic;
   l.minThumbSize = 12;
   l.childPos.set(1, 1);
   l.childExt = child;
   l.layout(true);
   return l;
}
} // namespace

// The content is 200 less two borders, 198, and a shown bar takes 16 more, leaving 182. In the
// second row the height of 400 brings in the vertical bar, which cuts the width to 182; 190 then
// no longer fits, so the horizontal bar follows.
TEST(ScrollLayout, DynamicBarsShowWhereTheChildDoesNotFit)
{
   const struct
   {
      Point2I child, content;
      bool hShown, vShown, hActive, vActive;
   } cases[] = {
      {{300, 100}, {198, 182}, true, false, true, false},
      {{190, 400}, {182, 182}, true, true, true, true}, // the vertical bar squeezes the width below 190
      {{100, 100}, {198, 198}, false, false, false, false},
   };
   for (const auto& c : cases)
   {
      const ScrollLayout l = dynamicView(c.child);
      SCOPED_TRACE(testing::Message() << c.child.x << "x" << c.child.y);
      EXPECT_EQ(l.contentPos, Point2I(1, 1));
      EXPECT_EQ(l.contentExt, c.content);
      EXPECT_EQ(l.hShown, c.hShown);
      EXPECT_EQ(l.vShown, c.vShown);
      EXPECT_EQ(l.hActive, c.hActive);
      EXPECT_EQ(l.vActive, c.vActive);
   }
}

// Thumb sizes are track * page / child, rounded down: 149 * 182 / 400 = 67 and 150 * 182 / 300 =
// 91.
TEST(ScrollLayout, BarRectanglesAndThumbs)
{
   ScrollLayout l = dynamicView({300, 400});
   EXPECT_EQ(l.leftArrow, RectI(1, 182, 16, 16));
   EXPECT_EQ(l.rightArrow, RectI(167, 182, 16, 16));
   EXPECT_EQ(l.hTrack, RectI(17, 182, 150, 16));
   EXPECT_EQ(l.upArrow, RectI(183, 1, 16, 16));
   EXPECT_EQ(l.downArrow, RectI(183, 166, 16, 16));
   EXPECT_EQ(l.vTrack, RectI(183, 17, 16, 149));
   EXPECT_EQ(l.vThumbSize, 149 * 182 / 400);
   EXPECT_EQ(l.hThumbSize, 150 * 182 / 300);
   EXPECT_EQ(l.vThumbPos, 17);

   l.scrollTo({0, 100});
   // The thumb travels 149 - 67 = 82 pixels over a scroll range of 400 - 182 = 218, so an offset
   // of 100 puts it at 17 + 37 = 54.
   EXPECT_EQ(l.vThumbPos, 17 + (149 - 67) * 100 / 218);

   l.constantThumbSize = true;
   l.computeThumbs();
   EXPECT_EQ(l.vThumbSize, 12);
   EXPECT_EQ(l.hThumbSize, 12);
}

// The horizontal thumb is unscrolled and covers x 17 to 107, so x 20 hits it and 120 pages right.
TEST(ScrollLayout, RegionsUnderPoints)
{
   ScrollLayout l = dynamicView({300, 400});
   l.scrollTo({0, 100}); // vertical thumb spans 54..120
   const struct
   {
      Point2I p;
      ScrollRegion region;
   } cases[] = {
      {{190, 10}, ScrollUpArrow},    {{190, 30}, ScrollPageUp},      {{190, 60}, ScrollVertThumb},
      {{190, 150}, ScrollPageDown},  {{190, 170}, ScrollDownArrow},  {{5, 190}, ScrollLeftArrow},
      {{20, 190}, ScrollHorizThumb}, {{120, 190}, ScrollPageRight},  {{170, 190}, ScrollRightArrow},
      {{100, 100}, ScrollNoRegion},  {{190, 190}, ScrollNoRegion}, // the corner
   };
   for (const auto& c : cases)
      EXPECT_EQ(l.regionAt(c.p), c.region) << c.p.x << "," << c.p.y;

   // An inactive bar has no regions even where it is drawn.
   const ScrollLayout fits = [] {
      // A 50 x 50 child fits both ways, so neither bar is active.
      ScrollLayout f;
      f.childExt.set(50, 50);
      f.layout(true);
      return f;
   }();
   EXPECT_EQ(fits.regionAt({190, 10}), ScrollNoRegion);
   EXPECT_EQ(fits.regionAt({5, 190}), ScrollNoRegion);
}

// A child that fits has a range of 0, so both components clamp to 0. For the 300 x 400 child the
// vertical limit is 218, and the child's position is the content corner less the offset.
TEST(ScrollLayout, OffsetsClampToTheScrollableRange)
{
   ScrollLayout small = dynamicView({50, 50});
   EXPECT_EQ(small.scrollTo({-5, 50}), Point2I(0, 0));
   EXPECT_EQ(small.scrollOffset, Point2I(0, 0));

   ScrollLayout big = dynamicView({300, 400});
   EXPECT_EQ(big.scrollTo({0, 2147483647}), Point2I(0, 218));
   EXPECT_EQ(big.childPos, Point2I(1, 1 - 218));
   // Deltas beyond the integer range saturate instead of wrapping.
   EXPECT_EQ(big.clampOffset(big.offsetBy({0, 2147483647})), Point2I(0, 218));
   // The y delta of 0 keeps the 218 reached above, which shows that offsetBy starts from the
   // current offset.
   EXPECT_EQ(big.clampOffset(big.offsetBy({-2147483647, 0})), Point2I(0, 218));
}

// At the bottom of a 198-high page the 400-high child has offset 202, so its top is at -201.
// Shrunk to 350 it ends at 149, leaving a gap of 50 up to 199. The 230-high child has an offset of
// only 32, and moving it further would pull its top below the content corner.
TEST(ScrollLayout, ShrinkingChildAtTheBottomMovesDown)
{
   const struct
   {
      S32 height, shrunk, expectedMove;
   } cases[] = {
      {400, 350, 50}, // the gap below
      {230, 180, 32}, // the whole offset, which is smaller
   };
   for (const auto& c : cases)
   {
      ScrollLayout l;
      l.hPolicy = ScrollBarAlwaysOff;
      l.vPolicy = ScrollBarDynamic;
      l.childPos.set(1, 1);
      l.childExt.set(100, c.height);
      l.layout(true);
      l.scrollTo({0, 2147483647});
      l.childExt.y = c.shrunk;
      EXPECT_EQ(l.layout(true), Point2I(0, c.expectedMove)) << c.height;
      EXPECT_EQ(l.childPos.y + l.childExt.y, std::min(l.contentPos.y + l.contentExt.y, 1 + c.shrunk));
   }
}

// A page step is the page less one row, so that a row stays in view, and at least 1: 8 - 5 = 3,
// but 8 - 10 gives 1. The bars are switched off, yet the vertical steps still work because the
// child is taller than the page.
TEST(ScrollLayout, StepsAndPages)
{
   ScrollLayout l;
   l.extent.set(200, 10);
   l.hPolicy = l.vPolicy = ScrollBarAlwaysOff;
   l.childPos.set(1, 1);
   l.childExt.set(100, 100);
   l.layout(true);
   ASSERT_EQ(l.contentExt.y, 8);
   EXPECT_EQ(l.stepDelta(ScrollPageDown, 10, 30), Point2I(0, 1)); // a row taller than the page
   EXPECT_EQ(l.stepDelta(ScrollPageUp, 5, 30), Point2I(0, -3));
   EXPECT_EQ(l.stepDelta(ScrollDownArrow, 10, 30), Point2I(0, 10));
   EXPECT_EQ(l.stepDelta(ScrollPageUp, -1, 30), Point2I(0, -1)); // compared as unsigned
   // The horizontal bar is inactive: its regions do nothing.
   EXPECT_EQ(l.stepDelta(ScrollRightArrow, 10, 30), Point2I(0, 0));

   // Showing a rectangle below the page aligns its bottom: 20 + 5 - 8 = 17. One above the page
   // aligns its top: 30 - 40 = -10.
   EXPECT_EQ(l.deltaToShow(RectI(0, 20, 10, 5)), Point2I(0, 17));
   l.scrollTo({0, 40});
   EXPECT_EQ(l.deltaToShow(RectI(0, 30, 10, 5)), Point2I(0, -10));
   EXPECT_EQ(l.deltaToShow(RectI(0, 40, 10, 50)), Point2I(0, 0)); // height cut to the page
}

TEST(ScrollLayout, ThumbDragFollowsInsideTheBandAndSnapsBackOutside)
{
   ScrollLayout l = dynamicView({300, 400});
   const Point2I anchor(0, 0);
   Point2I out;
   // Grabbed 3 pixels below the thumb's top; track 17..165, travel 149 - 67.
   ASSERT_TRUE(l.thumbDragOffset(ScrollVertThumb, {190, 60}, 3, anchor, &out));
   // The thumb's top goes to 60 - 3 = 57, which is 40 into the track, giving 218 * 40 / 82 = 106.
   EXPECT_EQ(out, Point2I(0, 218 * 40 / 82));
   ASSERT_TRUE(l.thumbDragOffset(ScrollVertThumb, {168, 60}, 3, anchor, &out)); // just inside the band
   EXPECT_EQ(out, Point2I(0, 218 * 40 / 82));
   ASSERT_TRUE(l.thumbDragOffset(ScrollVertThumb, {166, 60}, 3, {0, 7}, &out)); // outside: anchor
   EXPECT_EQ(out, Point2I(0, 7));
   // The top would be 20 - 3 = 17, where the thumb already is, so there is nothing to scroll.
   EXPECT_FALSE(l.thumbDragOffset(ScrollVertThumb, {190, 20}, 3, anchor, &out)); // thumb in place

   ASSERT_TRUE(l.thumbDragOffset(ScrollHorizThumb, {37, 190}, 0, {0, 5}, &out));
   // Only the dragged axis is computed, 118 * 20 / 59 = 40; the other comes from the anchor.
   EXPECT_EQ(out, Point2I(118 * 20 / (150 - 91), 5));

   // A thumb as long as its track keeps the offset.
   l.constantThumbSize = true;
   // Equal to the vertical track's length, this leaves a travel of 0, which must not be used as a
   // divisor.
   l.minThumbSize = 149;
   l.computeThumbs();
   EXPECT_FALSE(l.thumbDragOffset(ScrollVertThumb, {190, 60}, 3, anchor, &out));
}
