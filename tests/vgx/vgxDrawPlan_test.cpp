// The draw plan: which pass each draw goes in, so that draws of a kind go together and
// draws that meet keep their order.
#include "vgx/vgxDrawPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// The box from (from, 0) to (to, 1).
VgxDrawBox span(F32 from, F32 to)
{
   VgxDrawBox box;
   box.include(from, 0.0f);
   box.include(to, 1.0f);
   return box;
}

/// The unit box at (x, 0).
VgxDrawBox unitAt(F32 x)
{
   return span(x, x + 1.0f);
}

TEST(VgxDrawPlanTest, DrawsOfAKindGoTogetherUnlessADrawBetweenMeetsThem)
{
   struct Draw
   {
      U32 kind;
      F32 x;
   };
   const struct
   {
      const char* what;
      std::vector<Draw> draws;
      std::vector<U32> passes;
   } cases[] = {
      {"a kind apart from the other draws", {{1, 0}, {2, 2}, {1, 4}}, {0, 1, 0}},
      {"a draw between meets the last", {{1, 0}, {2, 4}, {1, 4.5f}}, {0, 1, 2}},
      {"touching counts", {{1, 0}, {2, 1}, {1, 2}}, {0, 1, 2}},
      {"a draw meeting one of its kind joins its pass after it", {{1, 0}, {1, 0.5f}, {2, 3}}, {0, 0, 1}},
      {"the first later pass of the kind", {{1, 0}, {2, 0}, {1, 0}, {2, 9}, {1, 9}}, {0, 1, 2, 1, 2}},
      {"a kind that never shares", {{VgxDrawPlan::AloneKind, 0}, {VgxDrawPlan::AloneKind, 4}}, {0, 1}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.what);
      VgxDrawPlan plan;
      std::vector<U32> passes;
      for (const Draw& draw : c.draws)
         passes.push_back(plan.place(draw.kind, unitAt(draw.x)));
      EXPECT_EQ(passes, c.passes);
      for (size_t i = 0; i < c.draws.size(); ++i)
         EXPECT_EQ(plan.passKind(passes[i]), c.draws[i].kind);
   }
}

TEST(VgxDrawPlanTest, MarginsFinerTestsAndALowerBoundPlaceADraw)
{
   VgxDrawPlan plan;
   ASSERT_EQ(plan.place(1, unitAt(0)), 0u);
   ASSERT_EQ(plan.place(2, unitAt(1.5f), 0.0f), 1u);
   // Half a unit from the draw between: within a margin of one it meets it.
   EXPECT_EQ(plan.place(1, unitAt(3.0f), 1.0f), 2u);
   // The larger margin of the two counts.
   EXPECT_EQ(plan.place(2, unitAt(4.5f), 0.0f), 3u);
   // The boxes meet those of the first two, but the finer test says the draws do not.
   std::vector<U32> asked;
   EXPECT_EQ(plan.place(1, unitAt(0.5f), 0.0f, 0, [&](U32 i) {
      asked.push_back(i);
      return false;
   }),
             0u);
   // Draw 0 lies in the pass the draw could take anyway: only draw 1 is asked.
   EXPECT_EQ(asked, (std::vector<U32>{1}));
   // Never before the lower bound.
   EXPECT_EQ(plan.place(2, unitAt(20), 0.0f, 2), 3u);
   EXPECT_EQ(plan.passCount(), 4u);
   plan.clear();
   EXPECT_EQ(plan.passCount(), 0u);
   EXPECT_EQ(plan.place(3, unitAt(0)), 0u);
}

TEST(VgxDrawPlanTest, GroupedDrawsArePlacedAsUngroupedOnes)
{
   // Groups of three draws of three kinds scattered along a line, some far apart (a
   // group's box holding neither end) and some over each other; a draw between the
   // parts of a group meets its box but none of its draws.
   const F32 xs[] = {0, 2, 40, 4, 44, 6, 1, 3, 41, 20, 2.5f, 42, 8, 9, 10, 43, 5, 7};
   VgxDrawPlan grouped;
   VgxDrawPlan ungrouped;
   for (U32 i = 0; i < std::size(xs); ++i)
   {
      SCOPED_TRACE(i);
      if (i % 3 == 0)
         grouped.startGroup();
      const U32 kind = i % 3 + 1;
      const F32 margin = i % 2 ? 0.25f : 0.0f;
      EXPECT_EQ(grouped.place(kind, unitAt(xs[i]), margin), ungrouped.place(kind, unitAt(xs[i]), margin));
   }
   EXPECT_EQ(grouped.passCount(), ungrouped.passCount());
}
TEST(VgxDrawPlanTest, SettlingMovesDrawsOnIntoTheLastPassOfTheirKindThatKeepsTheirOrder)
{
   // Three groups, left to right, of three draws that follow each other: the wide
   // second draw of each meets the first of the next group, which must follow it; the
   // third ones meet no other group's draws and settle together in the last pass.
   struct Draw
   {
      U32 kind;
      F32 from;
      F32 to;
   };
   const Draw draws[] = {{1, 0, 1}, {2, 0, 2.5f}, {3, 0, 1}, {1, 2, 3}, {2, 2, 4.5f},
                         {3, 2, 3}, {1, 4, 5}, {2, 4, 5},    {3, 4, 5}};
   const auto placed = [&] {
      VgxDrawPlan plan;
      U32 next = 0;
      for (U32 i = 0; i < std::size(draws); ++i)
      {
         if (i % 3 == 0)
         {
            plan.startGroup();
            next = 0;
         }
         next = plan.place(draws[i].kind, span(draws[i].from, draws[i].to), 0.0f, next) + 1;
      }
      return plan;
   };
   const auto passesOf = [&](const VgxDrawPlan& plan) {
      std::vector<U32> passes, kinds;
      for (U32 i = 0; i < std::size(draws); ++i)
         passes.push_back(plan.passOf(i));
      for (U32 pass = 0; pass < plan.passCount(); ++pass)
         kinds.push_back(plan.passKind(pass));
      return std::make_pair(passes, kinds);
   };

   VgxDrawPlan plan = placed();
   EXPECT_EQ(passesOf(plan).second, (std::vector<U32>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
   std::vector<std::pair<U32, U32>> asked;
   plan.settle([&](U32 i, U32 j) {
      asked.emplace_back(i, j);
      return true;
   });
   EXPECT_EQ(passesOf(plan), std::make_pair(std::vector<U32>{0, 1, 6, 2, 3, 6, 4, 5, 6},
                                            std::vector<U32>{1, 2, 1, 2, 1, 2, 3}));
   // Only draws whose boxes meet a later one in an earlier pass are asked about.
   EXPECT_EQ(asked, (std::vector<std::pair<U32, U32>>{{4, 6}, {1, 3}}));

   // The finer test parts the first group's wide draw from the next group's first: it
   // joins the next wide draw, which it meets, and the first draw follows it on.
   plan = placed();
   plan.settle([](U32 i, U32 j) { return !(i == 1 && j == 3); });
   EXPECT_EQ(passesOf(plan), std::make_pair(std::vector<U32>{0, 1, 4, 0, 1, 4, 2, 3, 4},
                                            std::vector<U32>{1, 2, 1, 2, 3}));
}

TEST(VgxDrawPlanTest, SettlingKeepsAGroupsDrawsOfAKindTogetherInTheirPass)
{
   // Three groups of a draw of kind 1 and two of kind 2, each placed no earlier than
   // the group's draw before it: the two of kind 2 share a pass, drawn in their order.
   // The first group's wide draw meets the second group's first, which follows it; the
   // third group meets nothing, and its pair moves on together into the last pass of
   // their kind, as does the first group's last draw, which meets nothing later.
   struct Draw
   {
      U32 kind;
      F32 from;
      F32 to;
   };
   const Draw draws[] = {{1, 0, 1},   {2, 0, 2.5f}, {2, 0, 1},   {1, 2, 3},  {2, 2, 3},
                         {2, 2, 3}, {1, 10, 11},  {2, 10, 11}, {2, 10, 11}};
   VgxDrawPlan plan;
   std::vector<U32> placed;
   U32 notBefore = 0;
   for (U32 i = 0; i < std::size(draws); ++i)
   {
      if (i % 3 == 0)
      {
         plan.startGroup();
         notBefore = 0;
      }
      notBefore = plan.place(draws[i].kind, span(draws[i].from, draws[i].to), 0.0f, notBefore);
      placed.push_back(notBefore);
   }
   EXPECT_EQ(placed, (std::vector<U32>{0, 1, 1, 2, 3, 3, 0, 1, 1}));
   plan.settle([](U32, U32) { return true; });
   std::vector<U32> passes;
   for (U32 i = 0; i < std::size(draws); ++i)
      passes.push_back(plan.passOf(i));
   EXPECT_EQ(passes, (std::vector<U32>{0, 1, 3, 2, 3, 3, 2, 3, 3}));
   EXPECT_EQ(plan.passCount(), 4u);
}
} // namespace
