// The swept tests against brute force: thousands of random convex pairs, apart at the
// start, stepped in small time slices in double precision. The time of impact must
// agree with the first overlap the slices find; a hit the slices did not see must be a
// touch at the time reported. And fast bodies never pass through a thin wall.
#include "harness/consoleHarness.h"
#include "m2dRandomBodies.h"
#include "m2dTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

using m2dTest::body;
using m2dTest::pairOf;

namespace
{
constexpr F32 Elapsed = 0.016f;
constexpr U32 Pairs = 2000;
constexpr U32 Slices = 100;

struct Point
{
   double x, y;
};

/// A body's polygon in the world after `time` seconds, in double precision from the
/// body's own single-precision vertices and matrix.
void worldPolygon(const m2dPhysics& body, double time, std::vector<Point>& points)
{
   const m2dRotationMatrix& m = body.getRotationMatrix();
   const m2dVector& p = body.getPosition();
   const m2dVector& v = body.getLinearVelocity();
   points.clear();
   for (const m2dVector& local : body.getCollisionPolyLocal())
      points.push_back({double(local.x) * m.m0 + double(local.y) * m.m1 + p.x + v.x * time,
                        double(local.x) * m.m2 + double(local.y) * m.m3 + p.y + v.y * time});
}

Point centroid(const std::vector<Point>& points)
{
   Point sum{0.0, 0.0};
   for (const Point& q : points)
      sum = {sum.x + q.x / points.size(), sum.y + q.y / points.size()};
   return sum;
}

/// The distance that keeps two convex polygons apart (negative: how deep they overlap).
double separation(const std::vector<Point>& a, const std::vector<Point>& b)
{
   double best = -1e30;
   for (const std::vector<Point>* polygon : {&a, &b})
   {
      const std::vector<Point>& edges = *polygon;
      for (size_t i = 0; i < edges.size(); ++i)
      {
         const Point& from = edges[(i + edges.size() - 1) % edges.size()];
         const Point& to = edges[i];
         const double nx = to.y - from.y, ny = from.x - to.x, length = std::hypot(nx, ny);
         if (length == 0.0)
            continue;
         double minA = 1e30, maxA = -1e30, minB = 1e30, maxB = -1e30;
         for (const Point& q : a)
         {
            minA = std::min(minA, (q.x * nx + q.y * ny) / length);
            maxA = std::max(maxA, (q.x * nx + q.y * ny) / length);
         }
         for (const Point& q : b)
         {
            minB = std::min(minB, (q.x * nx + q.y * ny) / length);
            maxB = std::max(maxB, (q.x * nx + q.y * ny) / length);
         }
         best = std::max(best, std::max(minA - maxB, minB - maxA));
      }
   }
   return best;
}

/// Two polygons both moving: how far apart they are after a time.
struct PolygonGap
{
   PolygonGap(const m2dPhysics& first, const m2dPhysics& second) : a(first), b(second) {}
   const m2dPhysics& a;
   const m2dPhysics& b;
   std::vector<Point> pointsA, pointsB;

   double operator()(double time)
   {
      worldPolygon(a, time, pointsA);
      worldPolygon(b, time, pointsB);
      return separation(pointsA, pointsB);
   }
   /// From the inside of the target to the inside of the source.
   Point targetToSource(double time)
   {
      worldPolygon(a, time, pointsA);
      worldPolygon(b, time, pointsB);
      const Point from = centroid(pointsB), to = centroid(pointsA);
      return {to.x - from.x, to.y - from.y};
   }
};

/// An ellipse moving against a polygon standing still: how far the unit circle of the
/// ellipse's space lies from the polygon in that space (negative: overlapping).
struct EllipseGap
{
   EllipseGap(const m2dPhysics& moving, const m2dPhysics& still) : ellipse(moving), polygon(still) {}
   const m2dPhysics& ellipse;
   const m2dPhysics& polygon;
   std::vector<Point> world, unit;

   double operator()(double time);
};

double EllipseGap::operator()(double time)
{
   const m2dRotationMatrix& inverse = ellipse.getInverseRotationMatrix();
   const m2dVector radii = ellipse.getCollisionEllipseRadii();
   const Point centre = {ellipse.getPosition().x + ellipse.getLinearVelocity().x * time,
                         ellipse.getPosition().y + ellipse.getLinearVelocity().y * time};
   worldPolygon(polygon, 0.0, world);
   unit.clear();
   for (const Point& q : world)
   {
      const double x = q.x - centre.x, y = q.y - centre.y;
      unit.push_back({(x * inverse.m0 + y * inverse.m1) / radii.x, (x * inverse.m2 + y * inverse.m3) / radii.y});
   }
   double nearest = 1e30;
   bool inside = true;
   double turn = 0.0;
   for (size_t i = 0; i < unit.size(); ++i)
   {
      const Point& a = unit[(i + unit.size() - 1) % unit.size()];
      const Point& b = unit[i];
      const double ex = b.x - a.x, ey = b.y - a.y, lengthSquared = ex * ex + ey * ey;
      const double side = ex * -a.y - ey * -a.x;
      inside = inside && (turn == 0.0 || side * turn >= 0.0);
      if (side != 0.0)
         turn = side;
      const double u = lengthSquared > 0.0 ? std::clamp((-a.x * ex - a.y * ey) / lengthSquared, 0.0, 1.0) : 0.0;
      nearest = std::min(nearest, std::hypot(a.x + ex * u, a.y + ey * u));
   }
   return inside ? -1.0 : nearest - 1.0;
}

/// The first time in [0, elapsed] at which `gap` reaches 0, found by slices and then
/// bisection; negative when no slice shows an overlap.
template <class Gap>
double firstOverlap(Gap& gap)
{
   double before = 0.0;
   for (U32 slice = 1; slice <= Slices; ++slice)
   {
      const double at = double(Elapsed) * slice / Slices;
      if (gap(at) > 0.0)
      {
         before = at;
         continue;
      }
      double after = at;
      for (U32 i = 0; i < 30; ++i)
      {
         const double middle = 0.5 * (before + after);
         (gap(middle) > 0.0 ? before : after) = middle;
      }
      return after;
   }
   return -1.0;
}

struct Tally
{
   U32 hits = 0;
   U32 misses = 0;
};

/// Checks one test's answer against brute force; `gap` measures the pair apart at a
/// time, `touch` is how close counts as touching.
template <class Gap>
void checkAgainstSlices(bool hit, const m2dCollisionStatus& status, Gap& gap, double touch, Tally& tally)
{
   const double overlap = firstOverlap(gap);
   if (overlap >= 0.0)
   {
      ASSERT_TRUE(hit) << "missed an overlap at " << overlap;
      EXPECT_NEAR(status.time, overlap, 1e-3 * Elapsed);
   }
   if (hit)
   {
      ASSERT_GE(status.time, 0.0f);
      ASSERT_LE(status.time, Elapsed);
      EXPECT_LE(gap(status.time), touch) << "a hit without a touch at " << status.time;
      EXPECT_TRUE(std::isfinite(status.normal.x) && std::isfinite(status.normal.y));
      EXPECT_NEAR(status.normal.len(), 1.0f, 1e-3f);
   }
   ++(hit ? tally.hits : tally.misses);
}

class M2dCollisionPropertyTest : public morvel::test::ConsoleTest
{
};

/// Makes and checks `Pairs` random pairs with `check`, which skips a pair that overlaps
/// at the start; both hits and misses must be among them.
template <class Check>
void acrossRandomPairs(U64 seed, Check check)
{
   m2dTest::Random random(seed);
   Tally tally;
   for (U32 pair = 0; pair < Pairs && !::testing::Test::HasFatalFailure(); ++pair)
   {
      SCOPED_TRACE(pair);
      check(random, tally);
   }
   EXPECT_GT(tally.hits, Pairs / 10);
   EXPECT_GT(tally.misses, Pairs / 10);
}

TEST_F(M2dCollisionPropertyTest, PolygonPairsMeetWhenSlicesFindThemOverlapping)
{
   acrossRandomPairs(12345, [](m2dTest::Random& random, Tally& tally) {
      m2dPhysics source = m2dTest::randomConvexBody(random);
      m2dPhysics target = m2dTest::randomConvexBody(random);
      target.setLinearVelocity(m2dTest::randomVelocity(random, 1250.0f));
      m2dTest::aimAt(random, source, target, Elapsed, random.range(50.0f, 1250.0f));
      PolygonGap gap{source, target};
      if (gap(0.0) <= 1e-3)
         return;
      m2dCollisionStatus status = pairOf(source, target);
      const bool hit = m2dPhysics::testPolys(Elapsed, status);
      const double closing = (source.getLinearVelocity() - target.getLinearVelocity()).len();
      checkAgainstSlices(hit, status, gap, closing * 1e-3 * Elapsed + 1e-3, tally);
      if (hit)
      {
         // Convex polygons touch across the normal: it points from the target to the source.
         const Point apart = gap.targetToSource(status.time);
         EXPECT_GT(status.normal.x * apart.x + status.normal.y * apart.y, 0.0);
      }
   });
}

TEST_F(M2dCollisionPropertyTest, EllipsesMeetPolygonsWhenSlicesFindThemOverlapping)
{
   acrossRandomPairs(67890, [](m2dTest::Random& random, Tally& tally) {
      m2dPhysics source = m2dTest::randomConvexBody(random);
      source.setCollisionEllipseScale(m2dVector(random.range(0.3f, 1.2f), random.range(0.3f, 1.2f)));
      source.setCollisionEllipseSuperscribed(random.chance());
      source.setCollisionDetection(m2dCollisionDetection::Ellipse);
      m2dPhysics target = m2dTest::randomConvexBody(random);
      m2dTest::aimAt(random, source, target, Elapsed, random.range(50.0f, 2500.0f));
      EllipseGap gap{source, target};
      if (gap(0.0) <= 1e-3)
         return;
      m2dCollisionStatus status = pairOf(source, target);
      const bool hit = m2dPhysics::testEllipsePoly(Elapsed, status);
      const m2dVector radii = source.getCollisionEllipseRadii();
      const double touch = (source.getLinearVelocity().len() * 1e-3 * Elapsed + 1e-3) / std::min(radii.x, radii.y);
      checkAgainstSlices(hit, status, gap, touch, tally);
   });
}

TEST_F(M2dCollisionPropertyTest, FastBodiesHitAThinWallInTheStepThatWouldCrossIt)
{
   struct Shape
   {
      const char* name;
      m2dPhysics body;
      F32 front; ///< how far the shape reaches ahead of its centre
   };
   Shape shapes[] = {
      {"box", body().sized({10.0f, 10.0f}), 5.0f},
      {"circle", body().circle(5.0f), 5.0f},
      {"64-gon", body().primitive(64), 5.0f * std::cos(M_PI_F / 64.0f)},
   };
   m2dPhysics wall = body().sized({1.0f, 100.0f}).immovable();
   const F32 step = 2500.0f * Elapsed;
   for (Shape& shape : shapes)
   {
      SCOPED_TRACE(shape.name);
      for (U32 phase = 0; phase < 100; ++phase)
      {
         SCOPED_TRACE(phase);
         m2dPhysics& mover = shape.body;
         const F32 start = -100.0f - step * (F32(phase) / 100.0f);
         mover.setPosition(m2dVector(start, 3.0f));
         mover.setLinearVelocity(m2dVector(2500.0f, 0.0f));
         // The step in which the front reaches the wall's face (x = −0.5).
         const U32 crossing = U32(std::ceil((-0.5f - shape.front - start) / step)) - 1;
         U32 stepsTaken = 0;
         m2dCollisionStatus status = pairOf(mover, wall);
         while (!m2dPhysics::processCollision(Elapsed, status) && stepsTaken < 10)
         {
            mover.integrate(Elapsed);
            ++stepsTaken;
         }
         ASSERT_EQ(stepsTaken, crossing);
         const F32 expected = (-0.5f - shape.front - mover.getPosition().x) / 2500.0f;
         EXPECT_NEAR(status.time, expected, 1e-3f * Elapsed);
      }
   }
}
} // namespace
