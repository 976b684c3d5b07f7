/*
 * Checks point containment and clipping for rectangles held as a corner and an extent. The far
 * edges are excluded: x 10 with width 5 covers 10 to 14.
 */
#include "math/mRect.h"

#include <gtest/gtest.h>

TEST(Rect, ContainsIsInclusiveAtTheTopLeftOnly)
{
   const RectI r(10, 20, 5, 3);
   const struct
   {
      Point2I p;
      bool inside;
   } cases[] = {
      {{10, 20}, true}, {{14, 22}, true}, {{15, 22}, false}, {{14, 23}, false}, {{9, 20}, false}, {{10, 19}, false},
   };
   for (const auto& c : cases)
      EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
   EXPECT_FALSE(RectI(0, 0, 0, 5).contains(Point2I(0, 0)));
   // Far edges beyond the S32 range do not wrap.
   EXPECT_TRUE(RectI(S32_MAX - 1, 0, 10, 10).contains(Point2I(S32_MAX, 5)));

   EXPECT_TRUE(RectF(0, 0, 1, 1).contains(Point2F(0, 0.5f)));
   EXPECT_FALSE(RectF(0, 0, 1, 1).contains(Point2F(1, 0.5f)));
}

TEST(Rect, IntersectClipsWithInclusiveEdges)
{
   const struct
   {
      // The result is compared even without an overlap, because intersect still stores what it
      // computed: 0..10 clipped by a rectangle starting at x 20 leaves a width of 10 - 20 = -10.
      // The extent has meaning as an area only when the return value is true.
      RectI a, b, result;
      bool overlaps;
   } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, true},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true},     // inside
      {{0, 0, 10, 10}, {9, 9, 5, 5}, {9, 9, 1, 1}, true},     // one shared pixel
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}, false},  // touching edges share nothing
      {{0, 0, 10, 10}, {20, 30, 5, 5}, {20, 30, -10, -20}, false},
      {{0, 0, 10, 10}, {3, 3, 0, 4}, {3, 3, 0, 4}, false},    // empty clipper
   };
   for (const auto& c : cases)
   {
      RectI r = c.a;
      EXPECT_EQ(r.intersect(c.b), c.overlaps);
      EXPECT_EQ(r, c.result) << r.point.x << " " << r.point.y << " " << r.extent.x << " " << r.extent.y;
   }
}
