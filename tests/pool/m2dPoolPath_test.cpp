// The aiming guide's path list: points at the running time, repeats skipped, and a
// list that keeps its first points once full.
#include "pool/guide/m2dPoolPath.h"

#include <gtest/gtest.h>

#include <memory>

TEST(M2dPoolPath, RecordsAtTheRunningTimeAndSkipsRepeats)
{
   auto path = std::make_unique<m2dPoolPath>();
   path->runningTime = 0.5f;
   path->record(Point2F(1.0f, 2.0f));
   path->runningTime = 0.75f;
   path->record(Point2F(1.000005f, 2.000005f));
   path->record(Point2F(1.0f, 2.5f));
   ASSERT_EQ(path->count, 2);
   EXPECT_EQ(path->times[0], 0.5f);
   EXPECT_EQ(path->points[1], Point2F(1.0f, 2.5f));
   EXPECT_EQ(path->times[1], 0.75f);
}

TEST(M2dPoolPath, KeepsItsFirstPointsOnceFull)
{
   auto path = std::make_unique<m2dPoolPath>();
   for (S32 i = 0; i < 2000; ++i)
      path->record(Point2F(F32(i), 0.0f));
   ASSERT_EQ(path->count, m2dPoolPath::MaxPoints);
   EXPECT_EQ(path->points[m2dPoolPath::MaxPoints - 1], Point2F(F32(m2dPoolPath::MaxPoints - 1), 0.0f));
}
