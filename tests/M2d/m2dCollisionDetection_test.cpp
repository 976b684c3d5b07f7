// The narrow phase on small fixed cases: circles, ellipses and polygons in each pairing
// of detection modes, overlaps at the start, contacts, the axis choice, and segment casts.
#include "M2d/physics/m2dCollisionGeometry.h"
#include "harness/consoleHarness.h"
#include "m2dTestSupport.h"

#include <cmath>

using m2dTest::expectNear;
using m2dTest::body;
using m2dTest::pairOf;
using Detection = m2dCollisionDetection;

namespace
{
class M2dCollisionDetectionTest : public morvel::test::ConsoleTest
{
};

m2dPhysics circle(m2dVector position, F32 radius, m2dVector velocity = m2dVector::zero)
{
   return body().at(position).circle(radius).moving(velocity);
}

TEST_F(M2dCollisionDetectionTest, Circles)
{
   // Overlapping at the start: time −elapsed, the normal from the target to the source.
   m2dPhysics a = circle({0.0f, 0.0f}, 1.0f);
   m2dPhysics b = circle({1.5f, 0.0f}, 1.0f);
   m2dCollisionStatus status = pairOf(a, b);
   ASSERT_TRUE(m2dPhysics::processCollision(0.016f, status));
   EXPECT_EQ(status.time, -0.016f);
   expectNear(status.normal, m2dVector(-1.0f, 0.0f));
   expectNear(status.sourceContacts[0], m2dVector(1.0f, 0.0f));
   expectNear(status.targetContacts[0], m2dVector(0.5f, 0.0f));
   EXPECT_EQ(status.contactCount, 1u);

   // Reaching the target exactly at the end of the step still collides.
   m2dPhysics mover = circle({-4.0f, 0.0f}, 1.0f, {2.0f, 0.0f});
   m2dPhysics still = circle({0.0f, 0.0f}, 1.0f);
   status = pairOf(mover, still);
   ASSERT_TRUE(m2dPhysics::processCollision(1.0f, status));
   EXPECT_EQ(status.time, 1.0f);
   expectNear(status.sourceContacts[0], m2dVector(-1.0f, 0.0f));

   // Moving away never collides, however close.
   m2dPhysics leaving = circle({-2.001f, 0.0f}, 1.0f, {-100.0f, 0.0f});
   status = pairOf(leaving, still);
   EXPECT_FALSE(m2dPhysics::processCollision(1.0f, status));
}

TEST_F(M2dCollisionDetectionTest, TheTestsRefuseWhatTheyCannotTest)
{
   morvel::test::ConsoleCapture warnings;
   m2dPhysics a = body();
   m2dPhysics b = body().at({5.0f, 0.0f});
   m2dCollisionStatus status = pairOf(a, b);
   EXPECT_FALSE(m2dPhysics::processCollision(-0.5f, status));
   EXPECT_TRUE(warnings.contains("m2dPhysics::processCollision - Cannot process negative elapsed time! (-0.500000)"));

   m2dPhysics raw;
   status = pairOf(a, raw);
   EXPECT_FALSE(m2dPhysics::processCollision(0.016f, status));
   EXPECT_TRUE(warnings.contains("m2dPhysics::processCollision - Cannot proceed without initialisation!"));

   // Two static bodies are not even tested, though they overlap.
   a.setImmovable(true);
   b.setDensity(0.0f);
   status = pairOf(a, b);
   EXPECT_FALSE(m2dPhysics::processCollision(0.016f, status));
   // A CUSTOM source without an owner finds nothing.
   b.setDensity(0.01f);
   a.setCollisionDetection(Detection::Custom);
   EXPECT_FALSE(m2dPhysics::processCollision(0.016f, status));
}

TEST_F(M2dCollisionDetectionTest, StandingPolygonsOverlapAlongTheShallowestAxis)
{
   m2dPhysics a = body().at({8.0f, 1.0f});
   m2dPhysics b = body();
   m2dCollisionStatus status = pairOf(a, b);
   ASSERT_TRUE(m2dPhysics::processCollision(0.016f, status));
   EXPECT_FLOAT_EQ(status.time, -2.0f);
   expectNear(status.normal, m2dVector(1.0f, 0.0f));
}

TEST_F(M2dCollisionDetectionTest, ASquareLandingOnASquareTouchesAtTwoPoints)
{
   m2dPhysics a = body().at({2.0f, -11.0f}).moving({0.0f, 100.0f});
   m2dPhysics b = body();
   m2dCollisionStatus status = pairOf(a, b);
   ASSERT_TRUE(m2dPhysics::processCollision(0.016f, status));
   EXPECT_NEAR(status.time, 0.01f, 1e-6f);
   expectNear(status.normal, m2dVector(0.0f, -1.0f));
   ASSERT_EQ(status.contactCount, 2u);
   // Where the two sides overlap: from the target's corner to the source's corner.
   expectNear(status.sourceContacts[0], m2dVector(-3.0f, -5.0f));
   expectNear(status.targetContacts[0], m2dVector(-3.0f, -5.0f));
   expectNear(status.sourceContacts[1], m2dVector(5.0f, -5.0f));
   expectNear(status.targetContacts[1], m2dVector(5.0f, -5.0f));
}

TEST_F(M2dCollisionDetectionTest, PolygonsThatPassEachOtherDoNotCollide)
{
   // Passing a corner diagonally: the sides overlap along x and along y in turn, never
   // at once.
   m2dPhysics a = body().at({-25.0f, 4.0f}).moving({2500.0f, -2500.0f});
   m2dPhysics b = body();
   m2dCollisionStatus status = pairOf(a, b);
   EXPECT_FALSE(m2dPhysics::processCollision(0.016f, status));
}

TEST_F(M2dCollisionDetectionTest, MinimumSeparationPicksTheAxis)
{
   struct Case
   {
      const char* name;
      m2dVector axes[2];
      F32 values[2];
      m2dVector normal;
      F32 time;
   };
   const Case cases[] = {
      {"equal entry times: the first", {{2.0f, 0.0f}, {0.0f, 1.0f}}, {0.5f, 0.5f}, {1.0f, 0.0f}, 0.5f},
      {"the latest entry", {{2.0f, 0.0f}, {0.0f, 3.0f}}, {0.25f, 0.5f}, {0.0f, 1.0f}, 0.5f},
      {"all overlap: the shallowest", {{1.0f, 0.0f}, {0.0f, 1.0f}}, {-0.2f, -0.1f}, {0.0f, 1.0f}, -0.1f},
      {"depths along unit axes", {{2.0f, 0.0f}, {0.0f, 1.0f}}, {-0.1f, -0.2f}, {1.0f, 0.0f}, -0.05f},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      m2dVector axes[2] = {c.axes[0], c.axes[1]};
      F32 values[2] = {c.values[0], c.values[1]};
      m2dVector normal;
      F32 time;
      ASSERT_TRUE(m2dPhysics::findMinimumSeperation(axes, values, 2, normal, time));
      expectNear(normal, c.normal, 0.0f);
      EXPECT_FLOAT_EQ(time, c.time);
   }
   morvel::test::ConsoleCapture warnings;
   m2dVector normal;
   F32 time;
   EXPECT_FALSE(m2dPhysics::findMinimumSeperation(nullptr, nullptr, 0, normal, time));
   EXPECT_TRUE(warnings.contains("m2dPhysics::findMinimumSeperation() - Invalid Minimum Index!"));
}

TEST_F(M2dCollisionDetectionTest, APolygonSourceMeetsTheEllipseOfATarget)
{
   struct Case
   {
      const char* name;
      Detection target;
      bool superscribed;
      U32 contacts;
   };
   const Case cases[] = {
      {"ELLIPSE", Detection::Ellipse, false, 1},
      {"FULL: the ellipse finds it, the polygons answer", Detection::Full, true, 2},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      m2dPhysics box = body().at({-20.0f, 0.0f}).moving({1000.0f, 0.0f});
      m2dPhysics target = body().detecting(c.target);
      target.setCollisionEllipseSuperscribed(c.superscribed);
      m2dCollisionStatus status = pairOf(box, target);
      ASSERT_TRUE(m2dPhysics::processCollision(0.016f, status));
      // The box's right side (x = −15) reaches the target's side (x = −5) after 10 units.
      EXPECT_NEAR(status.time, 0.01f, 1e-6f);
      expectNear(status.normal, m2dVector(-1.0f, 0.0f));
      ASSERT_EQ(status.contactCount, c.contacts);
      for (U32 i = 0; i < c.contacts; ++i)
      {
         EXPECT_NEAR(status.sourceContacts[i].x, -5.0f, 1e-3f);
         EXPECT_NEAR(status.targetContacts[i].x, -5.0f, 1e-3f);
      }
   }

   // Overlapping at the start: pushed back out along the normal from the target.
   m2dPhysics box = body().at({-9.0f, 0.0f});
   m2dPhysics ball = circle({0.0f, 0.0f}, 5.0f);
   m2dCollisionStatus status = pairOf(box, ball);
   ASSERT_TRUE(m2dPhysics::processCollision(0.016f, status));
   EXPECT_EQ(status.time, -0.016f);
   expectNear(status.normal, m2dVector(-1.0f, 0.0f));
   expectNear(status.sourceContacts[0], m2dVector(-4.0f, 0.0f));
   expectNear(status.targetContacts[0], m2dVector(-5.0f, 0.0f));
}

TEST_F(M2dCollisionDetectionTest, AClockwisePolygonActsAsItsCounterClockwiseTwin)
{
   m2dPhysics clockwise = body().sized({20.0f, 20.0f});
   clockwise.setCollisionPolyCustom(3, "0 -1 -1 1 1 1");
   m2dPhysics counter = body().sized({20.0f, 20.0f});
   counter.setCollisionPolyCustom(3, "0 -1 1 1 -1 1");

   struct Probe
   {
      const char* name;
      m2dVector position;
      m2dVector velocity;
   };
   const Probe probes[] = {
      {"sweeping into the base", {0.0f, 25.0f}, {0.0f, -1000.0f}},
      {"sweeping into a slope", {20.0f, -5.0f}, {-1000.0f, 0.0f}},
      {"overlapping a slope", {6.0f, -2.0f}, {0.0f, 0.0f}},
   };
   for (const Probe& probe : probes)
   {
      SCOPED_TRACE(probe.name);
      m2dCollisionStatus results[2];
      m2dPhysics* targets[2] = {&clockwise, &counter};
      for (U32 i = 0; i < 2; ++i)
      {
         m2dPhysics ball = circle(probe.position, 3.0f, probe.velocity);
         results[i] = pairOf(ball, *targets[i]);
         ASSERT_TRUE(m2dPhysics::processCollision(0.016f, results[i]));
      }
      EXPECT_NEAR(results[0].time, results[1].time, 1e-7f);
      expectNear(results[0].normal, results[1].normal);
      expectNear(results[0].sourceContacts[0], results[1].sourceContacts[0]);
      // The normal points out of the triangle, towards the ball.
      EXPECT_GT(results[0].normal.dot(probe.position), 0.0f);
   }

   for (m2dPhysics* triangle : {&clockwise, &counter})
   {
      m2dVector normal;
      F32 time;
      ASSERT_TRUE(triangle->castLine({0.0f, 20.0f}, {0.0f, 0.0f}, normal, time));
      EXPECT_FLOAT_EQ(time, 0.5f);
      expectNear(normal, m2dVector(0.0f, 1.0f));
      EXPECT_TRUE(triangle->castLine({0.0f, 5.0f}, {0.0f, 5.0f}, normal, time));
      EXPECT_EQ(time, 0.0f);
      EXPECT_FALSE(triangle->castLine({0.0f, 15.0f}, {0.0f, 15.0f}, normal, time));
   }
}

TEST_F(M2dCollisionDetectionTest, ABallMeetsABoxOnlyWhileClosingOnIt)
{
   // The box's corners at ±2; the ball's radius 1, moving 1.6 a step diagonally or
   // straight. A corner is met along the line from it to the ball's centre; a ball
   // touching a side meets it at once when it presses on and not at all when it leaves;
   // a centre inside the box leaves by the nearest side, the whole ball pushed across.
   m2dPhysics box = body().sized({4.0f, 4.0f});
   const F32 diagonal = 1.0f / std::sqrt(2.0f);
   struct Case
   {
      const char* name;
      m2dVector position, velocity;
      bool hits;
      F32 time;
      m2dVector normal, ballPoint, boxPoint;
   };
   const Case cases[] = {
      {"onto a corner", {-4.0f, 4.0f}, {100.0f, -100.0f}, true, (2.0f - diagonal) / 100.0f, {-diagonal, diagonal},
       {-2.0f, 2.0f}, {-2.0f, 2.0f}},
      {"touching a side, pressing on", {0.0f, 2.999997f}, {0.0f, -100.0f}, true, 0.0f, {0.0f, 1.0f}, {0.0f, 2.0f},
       {0.0f, 2.0f}},
      {"touching a side, leaving", {0.0f, 3.0f}, {0.0f, 100.0f}, false},
      {"touching a corner, leaving", {-2.0f - diagonal, 2.0f + diagonal}, {-100.0f, 100.0f}, false},
      {"centre inside, near a side", {1.5f, 0.0f}, {0.0f, 0.0f}, true, -0.016f, {1.0f, 0.0f}, {0.5f, 0.0f},
       {2.0f, 0.0f}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      m2dPhysics ball = circle(c.position, 1.0f, c.velocity);
      m2dCollisionStatus status = pairOf(ball, box);
      ASSERT_EQ(m2dPhysics::processCollision(0.016f, status), c.hits);
      if (!c.hits)
         continue;
      EXPECT_NEAR(status.time, c.time, 1e-5f);
      expectNear(status.normal, c.normal);
      expectNear(status.sourceContacts[0], c.ballPoint);
      expectNear(status.targetContacts[0], c.boxPoint);
   }
}

TEST_F(M2dCollisionDetectionTest, AnEllipseWithoutRadiusNeverCollides)
{
   m2dPhysics flat = circle({-10.0f, 0.0f}, 5.0f, {2000.0f, 0.0f});
   flat.setCollisionEllipseScale(m2dVector(0.0f, 0.0f));
   for (Detection targetMode : {Detection::Polygon, Detection::Ellipse, Detection::Full})
   {
      SCOPED_TRACE(U32(targetMode));
      m2dPhysics target = body().detecting(targetMode);
      m2dCollisionStatus status = pairOf(flat, target);
      EXPECT_FALSE(m2dPhysics::processCollision(0.016f, status));
      EXPECT_FALSE(std::isnan(status.normal.x) || std::isnan(status.time));
   }
   m2dVector normal;
   F32 time;
   EXPECT_FALSE(flat.castLineEllipse({-30.0f, 0.0f}, {30.0f, 0.0f}, normal, time));
}

TEST_F(M2dCollisionDetectionTest, LineCasts)
{
   m2dPhysics box = body().turned(90.0f);
   m2dVector normal;
   F32 time;
   // Through the box from the left: enters its left side half way.
   ASSERT_TRUE(box.castLinePoly({-15.0f, 1.0f}, {5.0f, 1.0f}, normal, time));
   EXPECT_FLOAT_EQ(time, 0.5f);
   expectNear(normal, m2dVector(-1.0f, 0.0f));
   EXPECT_FALSE(box.castLinePoly({-15.0f, 6.0f}, {15.0f, 6.0f}, normal, time));
   EXPECT_FALSE(box.castLinePoly({-15.0f, 1.0f}, {-6.0f, 1.0f}, normal, time));
   EXPECT_TRUE(box.castLinePoly({1.0f, 1.0f}, {1.0f, 1.0f}, normal, time));
   EXPECT_EQ(time, 0.0f);
   EXPECT_FALSE(box.castLinePoly({6.0f, 1.0f}, {6.0f, 1.0f}, normal, time));

   // The ellipse: a circle of radius 5 stretched to 10 along x.
   m2dPhysics oval = body().at({100.0f, 0.0f}).circle(5.0f).sized({20.0f, 10.0f});
   ASSERT_TRUE(oval.castLine({80.0f, 0.0f}, {100.0f, 0.0f}, normal, time));
   EXPECT_FLOAT_EQ(time, 0.5f);
   expectNear(normal, m2dVector(-1.0f, 0.0f));
   ASSERT_TRUE(oval.castLine({100.0f, -20.0f}, {100.0f, 0.0f}, normal, time));
   EXPECT_FLOAT_EQ(time, 0.75f);
   expectNear(normal, m2dVector(0.0f, -1.0f));
   EXPECT_FALSE(oval.castLine({80.0f, -6.0f}, {120.0f, -6.0f}, normal, time));
   EXPECT_FALSE(oval.castLine({80.0f, 0.0f}, {85.0f, 0.0f}, normal, time));
   ASSERT_TRUE(oval.castLine({101.0f, 1.0f}, {101.0f, 1.0f}, normal, time));
   EXPECT_EQ(time, 0.0f);

   // FULL: the ellipse first, then the polygon's answer; CUSTOM casts nothing.
   oval.setCollisionDetection(Detection::Full);
   ASSERT_TRUE(oval.castLine({80.0f, 0.0f}, {100.0f, 0.0f}, normal, time));
   EXPECT_FLOAT_EQ(time, 0.5f);
   EXPECT_FALSE(oval.castLine({80.0f, -4.9f}, {92.0f, -4.9f}, normal, time));
   oval.setCollisionDetection(Detection::Custom);
   EXPECT_FALSE(oval.castLine({101.0f, 1.0f}, {101.0f, 1.0f}, normal, time));

   // A point polygon has no inside to hit.
   m2dPhysics point = body().primitive(1);
   EXPECT_FALSE(point.castLine({-1.0f, 0.0f}, {1.0f, 0.0f}, normal, time));
}
} // namespace
