// The aiming guide's drawing worked out without GL: arrow geometry from a path (head,
// plain and rounded bends, the vertex array's bound) and the pulses (births, deaths,
// where one stands, when a cue pulse is skipped).
#include "pool/guide/m2dPoolArrow.h"
#include "pool/guide/m2dPoolPulse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace
{
/// The datablock's defaults but a tolerance of 0.1.
const m2dPoolArrowShape Shape = {0.5f, 1.0f, 2.4f, 0.1f};

std::unique_ptr<m2dPoolPath> pathThrough(std::initializer_list<m2dVector> points, std::initializer_list<F32> times = {})
{
   auto path = std::make_unique<m2dPoolPath>();
   auto time = times.begin();
   for (const m2dVector& point : points)
      path->add(point, time != times.end() ? *time++ : 0.0f);
   return path;
}

/// A path from (0, 0) ten units along +x, then ten units along a direction whose dot
/// product with +x is `dot` (turning left).
std::unique_ptr<m2dPoolPath> bentPath(F32 dot)
{
   const F32 sine = std::sqrt(1.0f - dot * dot);
   return pathThrough({m2dVector(0, 0), m2dVector(10, 0), m2dVector(10 + 10 * dot, 10 * sine)});
}

void expectNear(const Point2F& actual, const m2dVector& expected, const char* what)
{
   EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
   EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}
} // namespace

TEST(M2dPoolArrowTest, PathsTooShortForTheHeadHaveNoArrow)
{
   auto single = pathThrough({m2dVector(0, 0)});
   EXPECT_FALSE(m2dBuildPoolArrow(*single, Shape));
   auto shortPath = pathThrough({m2dVector(0, 0), m2dVector(1, 0), m2dVector(1, 1.4f)});
   shortPath->vertexCount = 7;
   EXPECT_FALSE(m2dBuildPoolArrow(*shortPath, Shape)) << "2.4 long: no longer than the head";
   EXPECT_EQ(shortPath->vertexCount, 0);
}

TEST(M2dPoolArrowTest, BendsAreRoundedBelowDot09UnlessNearlyReversed)
{
   struct Case
   {
      F32 dot;
      S32 vertices;
   };
   // Head 5, the base's pair, then the bend (a pair, or nine rounded) and the start.
   // (−0.99 itself falls either side of the bound by the rounding of the directions.)
   const Case cases[] = {{1.0f, 11}, {0.9f, 11}, {0.89f, 27}, {0.0f, 27}, {-0.985f, 27}, {-0.995f, 11}};
   for (const Case& c : cases)
   {
      auto path = bentPath(c.dot);
      ASSERT_TRUE(m2dBuildPoolArrow(*path, Shape));
      EXPECT_EQ(path->vertexCount, c.vertices) << c.dot;
   }
}

TEST(M2dPoolArrowTest, AThreePointBentPathHasItsHeadShaftAndRoundedCorner)
{
   // East, then north: a left turn whose outer side is the right.
   auto path = pathThrough({m2dVector(0, 0), m2dVector(10, 0), m2dVector(10, 10)});
   ASSERT_TRUE(m2dBuildPoolArrow(*path, Shape));
   ASSERT_EQ(path->vertexCount, 27);
   const Point2F* v = path->vertices;
   // The tip, then the base 2.4 back from it, across the path's normal (−1, 0).
   expectNear(v[0], m2dVector(10, 10), "tip");
   expectNear(v[1], m2dVector(9, 7.6f), "head left");
   expectNear(v[2], m2dVector(9.5f, 7.6f), "shaft left at the base");
   expectNear(v[3], m2dVector(10.5f, 7.6f), "shaft right at the base");
   expectNear(v[4], m2dVector(11, 7.6f), "head right");
   expectNear(v[5], m2dVector(9.5f, 7.6f), "strip left");
   expectNear(v[6], m2dVector(10.5f, 7.6f), "strip right");
   // The corner: the inner side where the two left edges meet, repeated; the outer
   // side an arc of radius 0.5 from the north leg's edge to the east leg's.
   for (S32 i = 0; i < 9; ++i)
   {
      expectNear(v[7 + 2 * i], m2dVector(9.5f, 0.5f), "inner corner");
      const m2dVector arc = m2dVector(v[8 + 2 * i]) - m2dVector(10, 0);
      EXPECT_NEAR(arc.len(), 0.5f, 1e-4) << i;
      // Monotonic from east (0°) clockwise to south (−90°) in 11.25° steps.
      EXPECT_NEAR(std::atan2(arc.y, arc.x) * 180.0f / 3.14159265f, -11.25f * i, 1e-2) << i;
   }
   expectNear(v[25], m2dVector(0, 0.5f), "start left");
   expectNear(v[26], m2dVector(0, -0.5f), "start right");
}

TEST(M2dPoolArrowTest, ABaseWithinTheToleranceOfAPointTakesThePoint)
{
   // The head's length ends 0.05 from (10, 0): the base is that point and the shaft
   // goes on from the one before.
   auto path = pathThrough({m2dVector(0, 0), m2dVector(10, 0), m2dVector(12.45f, 0)});
   ASSERT_TRUE(m2dBuildPoolArrow(*path, Shape));
   EXPECT_EQ(path->vertexCount, 9);
   expectNear(path->vertices[2], m2dVector(10, 0.5f), "base");
   expectNear(path->vertices[7], m2dVector(0, 0.5f), "start");
}

TEST(M2dPoolArrowTest, AZigzagOfRoundedJointsStaysWithinTheVertexArray)
{
   auto path = std::make_unique<m2dPoolPath>();
   for (S32 i = 0; i < m2dPoolPath::MaxPoints; ++i)
      path->add(Point2F(F32(i), (i % 2) ? 1.0f : 0.0f), 0.0f);
   ASSERT_TRUE(m2dBuildPoolArrow(*path, Shape));
   EXPECT_LE(path->vertexCount, m2dPoolPath::MaxVertices);
   EXPECT_GE(path->vertexCount, m2dPoolPath::MaxVertices - 1) << "filled to the last whole pair";
   EXPECT_EQ((path->vertexCount - m2dPoolArrowHeadVertexCount) % 2, 0);
}

TEST(M2dPoolPulseTest, PulsesAreBornOncePerPulseSecond)
{
   struct Case
   {
      F32 t;
      size_t alive;
   };
   // One second apart: the second pulse is born only once more than a second passed;
   // a frame at the same time changes nothing.
   const Case cases[] = {{0.0f, 1}, {0.5f, 1}, {1.0f, 1}, {1.2f, 2}, {1.2f, 2}, {2.2f, 2}, {2.3f, 3}};
   Vector<F32> starts;
   for (const Case& c : cases)
   {
      m2dAdvancePoolPulses(starts, c.t, 10.0f);
      EXPECT_EQ(starts.size(), c.alive) << c.t;
   }
   EXPECT_EQ(std::vector<F32>(starts.begin(), starts.end()), (std::vector<F32>{0.0f, 1.2f, 2.3f}));
}

TEST(M2dPoolPulseTest, PulsesDieAfterPassingTheLongerPathUnlessYoungest)
{
   Vector<F32> starts;
   starts.push_back(0.0f);
   starts.push_back(1.5f);
   m2dAdvancePoolPulses(starts, 2.05f, 2.0f);
   EXPECT_EQ(std::vector<F32>(starts.begin(), starts.end()), (std::vector<F32>{0.0f, 1.5f})) << "not 0.1 past yet";
   m2dAdvancePoolPulses(starts, 2.15f, 2.0f);
   EXPECT_EQ(std::vector<F32>(starts.begin(), starts.end()), (std::vector<F32>{1.5f}));
   // The only pulse stays however old it is.
   Vector<F32> alone;
   alone.push_back(0.0f);
   m2dAdvancePoolPulses(alone, 0.9f, 0.1f);
   EXPECT_EQ(alone.size(), 1u);
}

TEST(M2dPoolPulseTest, APulseStandsWhereItsAgeFallsOnThePath)
{
   auto straight = pathThrough({m2dVector(0, 0), m2dVector(10, 0), m2dVector(20, 0)}, {0.0f, 1.0f, 2.0f});
   m2dVector quad[4];
   // Half way along the first leg, along +x: the quad reaches size × 0.5 each way.
   ASSERT_TRUE(m2dPlacePoolPulse(*straight, 0.5f, 2.0f, 0.5f, quad));
   EXPECT_NEAR(quad[0].x, 4.0f, 1e-5);
   EXPECT_NEAR(quad[0].y, -1.0f, 1e-5);
   EXPECT_NEAR(quad[2].x, 6.0f, 1e-5);
   EXPECT_NEAR(quad[2].y, 1.0f, 1e-5);
   // Three quarters along the second leg of a bent path.
   auto path = pathThrough({m2dVector(0, 0), m2dVector(10, 0), m2dVector(10, 10)}, {0.0f, 1.0f, 2.0f});
   ASSERT_TRUE(m2dPlacePoolPulse(*path, 1.75f, 2.0f, 0.5f, quad));
   const m2dVector centre = (quad[0] + quad[1] + quad[2] + quad[3]) * 0.25f;
   EXPECT_NEAR(centre.x, 10.0f, 1e-5);
   EXPECT_NEAR(centre.y, 7.5f, 1e-5);

   struct Case
   {
      const char* name;
      F32 age;
   };
   const Case offPath[] = {{"not started", -0.1f}, {"at the end", 2.0f}, {"past the end", 3.0f}};
   for (const Case& c : offPath)
      EXPECT_FALSE(m2dPlacePoolPulse(*path, c.age, 2.0f, 0.5f, quad)) << c.name;
   auto linear = pathThrough({m2dVector(0, 0), m2dVector(10, 0)});
   EXPECT_FALSE(m2dPlacePoolPulse(*linear, 0.0f, 2.0f, 0.5f, quad)) << "a linear prediction's times are all 0";
   auto single = pathThrough({m2dVector(0, 0)}, {0.0f});
   EXPECT_FALSE(m2dPlacePoolPulse(*single, 0.0f, 2.0f, 0.5f, quad));
}

TEST(M2dPoolPulseTest, ASinglePulseStopsAtTheFirstBallNotAtACushion)
{
   struct Case
   {
      const char* name;
      bool single;
      F32 age;
      bool ball;
      bool shown;
   };
   const Case cases[] = {
      {"before the hit", true, 0.5f, true, true},
      {"past the hit, a ball", true, 1.5f, true, false},
      {"past the hit, a cushion", true, 1.5f, false, true},
      {"many pulses", false, 1.5f, true, true},
   };
   for (const Case& c : cases)
      EXPECT_EQ(m2dIsCuePulseShown(c.single, c.age, 1.0f, c.ball), c.shown) << c.name;
}
