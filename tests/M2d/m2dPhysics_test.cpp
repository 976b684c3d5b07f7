// A body's state: set-up, clamps of size and velocities, rotation, collision polygons
// with their mass and inertia, forces, damping and integration, and its owner.
#include "M2d/physics/m2dPhysicsOwner.h"
#include "console/objects/simBase.h"
#include "harness/consoleHarness.h"
#include "m2dTestSupport.h"

#include <cmath>

using m2dTest::expectNear;

namespace
{
// Every test starts from a newly initialised body with owner id 0 and no name: a 10 by 10 square
// of mass 1 at the origin. The worked numbers in the tests rest on these defaults.
class M2dPhysicsTest : public morvel::test::ConsoleTest
{
protected:
   m2dPhysics body;
   void SetUp() override { body.initialise(0, nullptr); }
};

TEST_F(M2dPhysicsTest, InitialisedBodyIsAUnitMassTenUnitSquare)
{
   m2dPhysics fresh;
   EXPECT_FALSE(fresh.isInitialised());
   fresh.initialise(7, "Crate");
   EXPECT_TRUE(fresh.isInitialised());
   EXPECT_EQ(fresh.getOwnerId(), 7u);
   EXPECT_STREQ(fresh.getOwnerName(), "Crate");
   EXPECT_STREQ(body.getOwnerName(), "");

   ASSERT_EQ(body.getCollisionPolyLocal().size(), 4u);
   // Local corners are the basis corners times the half size: (-1, -1) times 5 gives (-5, -5).
   expectNear(body.getCollisionPolyLocal()[0], m2dVector(-5.0f, -5.0f));
   expectNear(body.getCollisionPolyLocal()[2], m2dVector(5.0f, 5.0f));
   EXPECT_FLOAT_EQ(body.getMass(), 1.0f);
   EXPECT_FLOAT_EQ(body.getInverseMass(), 1.0f);
   // A rectangle's moment is mass * (width² + height²) / 12, here 1 * (100 + 100) / 12 = 16.667.
   EXPECT_NEAR(body.getInertialMoment(), 16.667f, 0.001f);
   EXPECT_TRUE(body.isDynamic());
   EXPECT_EQ(body.getCollisionDetection(), m2dCollisionDetection::Polygon);
   EXPECT_EQ(body.getCollisionResponse(), m2dCollisionResponse::Clamp);
}

// The lower limit applies to each axis, and zero and negative sizes both end at it. The half size
// thus stays above zero, at 0.00001.
TEST_F(M2dPhysicsTest, SizeIsClampedToASmallPositiveValue)
{
   body.setSize(m2dVector(0.0f, -3.0f));
   expectNear(body.getSize(), m2dVector(0.00002f, 0.00002f), 0.0f);
   expectNear(body.getHalfSize(), m2dVector(0.00001f, 0.00001f), 0.0f);
   EXPECT_TRUE(body.isSpatialDirty());
}

TEST_F(M2dPhysicsTest, RotationIsKeptWithinOneTurnAndBuildsItsMatrices)
{
   struct Case
   {
      F32 degrees;
      F32 kept;
      bool identity;
   };
   // Whole turns are removed but the sign is kept: 725 becomes 5, while -30 stays -30 and does not
   // become 330.
   for (const Case& c : {Case{725.0f, 5.0f, false}, Case{-30.0f, -30.0f, false}, Case{360.0f, 0.0f, true}})
   {
      SCOPED_TRACE(c.degrees);
      // Cleared first, so that the flag seen below can only come from setRotation().
      body.clearSpatialDirty();
      body.setRotation(c.degrees);
      EXPECT_FLOAT_EQ(body.getRotation(), c.kept);
      EXPECT_TRUE(body.isSpatialDirty());
      const m2dRotationMatrix& m = body.getRotationMatrix();
      const m2dRotationMatrix& inverse = body.getInverseRotationMatrix();
      // The matrices come from the angle as given (725, not 5).
      const F32 radians = c.degrees * M_PI_F * (1.0f / 180.0f);
      // A full turn must give the exact identity. The sine of the rounded float for two pi is not
      // quite 0, so computing it would leave a trace of rotation.
      const F32 cosine = c.identity ? 1.0f : std::cos(radians);
      const F32 sine = c.identity ? 0.0f : std::sin(radians);
      // These comparisons have no tolerance, so they hold only if the body works out its angle in
      // radians to the same float as the test does.
      EXPECT_EQ(m.m0, cosine);
      EXPECT_EQ(m.m1, sine);
      EXPECT_EQ(m.m2, -sine);
      EXPECT_EQ(inverse.m1, -sine);
      // The inverse undoes the rotation.
      expectNear(m2dVector(3.0f, 4.0f).rotate(m).rotate(inverse), m2dVector(3.0f, 4.0f));
   }
}

TEST_F(M2dPhysicsTest, PrimitivePolygons)
{
   morvel::test::ConsoleCapture warnings;
   // A count above 64 is refused with a warning and the polygon in place stays, here the
   // four-cornered default. 64 itself is accepted.
   body.setCollisionPolyPrimitive(65);
   EXPECT_EQ(body.getCollisionPolyBasis().size(), 4u);
   EXPECT_TRUE(warnings.contains(
      "m2dPhysics::setCollisionPolyPrimitive() - Cannot generate a 65 edged collision polygon.  Maximum is 64!"));

   body.setCollisionPolyPrimitive(64);
   EXPECT_EQ(body.getCollisionPolyBasis().size(), 64u);

   body.setCollisionPolyPrimitive(3);
   // Three corners on the unit circle, 120 degrees apart and starting at 180: (-1, 0), (0.5,
   // -0.866) and (0.5, 0.866).
   const F32 angles[] = {M_PI_F, 5.0f * M_PI_F / 3.0f, 7.0f * M_PI_F / 3.0f};
   for (U32 i = 0; i < 3; ++i)
      expectNear(body.getCollisionPolyBasis()[i], m2dVector(std::cos(angles[i]), std::sin(angles[i])), 1e-5f);

   body.setCollisionPolyPrimitive(2);
   expectNear(body.getCollisionPolyBasis()[0], m2dVector(0.0f, -1.0f), 1e-6f);
   expectNear(body.getCollisionPolyBasis()[1], m2dVector(0.0f, 1.0f), 1e-6f);

   // A single edge count collapses the polygon to a point at the centre. It has no area, yet the
   // mass is 0.05 and not 0, so the body stays dynamic, while its inertia is 0.
   body.setCollisionPolyPrimitive(1);
   expectNear(body.getCollisionPolyLocal()[0], m2dVector::zero, 0.0f);
   EXPECT_FLOAT_EQ(body.getMass(), 0.05f);
   EXPECT_EQ(body.getInertialMoment(), 0.0f);
}

TEST_F(M2dPhysicsTest, CustomPolygonsMustBeConvexAndKeepTheirWinding)
{
   morvel::test::ConsoleCapture warnings;
   // Three collinear points: a zero turn is not a left turn, the others are.
   body.setCollisionPolyCustom(4, "-1 -1 0 -1 1 -1 0 1");
   EXPECT_TRUE(warnings.contains("m2dPhysics::setCollisionPolyCustom() - Polygon is not convex!  Defaulting to Quad! "
                                 "(-1 -1 0 -1 1 -1 0 1)"));
   // The second point given was (0, -1), so (1, -1) here proves that the quad has replaced the
   // refused polygon.
   expectNear(body.getCollisionPolyBasis()[1], m2dVector(1.0f, -1.0f), 0.0f);

   // A clockwise triangle is kept as given; its edges turn outward by the sign.
   body.setCollisionPolyCustom(3, "0 -1\t-1 1\n1 1");
   ASSERT_EQ(body.getCollisionPolyBasis().size(), 3u);
   expectNear(body.getCollisionPolyBasis()[1], m2dVector(-1.0f, 1.0f), 0.0f);
   EXPECT_EQ(body.getCollisionPolyOutwardSign(), -1.0f);
   // The same three points in counter-clockwise order turn the sign to 1.
   body.setCollisionPolyCustom(3, "0 -1 1 1 -1 1");
   EXPECT_EQ(body.getCollisionPolyOutwardSign(), 1.0f);
   // Twins by area, whatever the winding.
   EXPECT_FLOAT_EQ(body.getMass(), 0.01f * 0.5f * 100.0f);

   // Too many points leave the triangle in place, unlike a polygon that is not convex, which is
   // replaced by the quad.
   body.setCollisionPolyCustom(65, "");
   EXPECT_TRUE(warnings.contains(
      "m2dPhysics::setCollisionPolyCustom() - Cannot generate a 65 edged collision polygon.  Maximum is 64!"));
   EXPECT_EQ(body.getCollisionPolyBasis().size(), 3u);
}

TEST_F(M2dPhysicsTest, MassAndInertiaFollowDensityAndPolygon)
{
   // Without density the mass is 0, and the inverse is set to 0 instead of dividing by it. An
   // inverse mass of 0 is how the body counts as static.
   body.setDensity(0.0f);
   EXPECT_EQ(body.getMass(), 0.0f);
   EXPECT_EQ(body.getInverseMass(), 0.0f);
   EXPECT_TRUE(body.isStatic());

   // A two-point polygon has a finite inertia; through the centre exactly it has no
   // area and its inertia is 0, not NaN.
   body.setDensity(0.01f);
   // The generated points come from rounded sines and cosines and can miss the centre line by a
   // trace, whereas the custom points further down have an x of exactly 0. The two cases reach the
   // inertia with different areas.
   body.setCollisionPolyPrimitive(2);
   EXPECT_FLOAT_EQ(body.getMass(), 0.05f);
   EXPECT_TRUE(std::isfinite(body.getInertialMoment()));
   body.setCollisionPolyCustom(2, "0 -1 0 1");
   EXPECT_FLOAT_EQ(body.getMass(), 0.05f);
   EXPECT_EQ(body.getInertialMoment(), 0.0f);
   EXPECT_EQ(body.getInverseInertialMoment(), 0.0f);

   body.setAutoMassInertia(false);
   // With automatic mass off, the square does not bring the mass back to 1; the 0.05 of the
   // two-point polygon remains.
   body.setCollisionPolyPrimitive(4);
   EXPECT_FLOAT_EQ(body.getMass(), 0.05f);
   body.setMass(0.0f);
   EXPECT_TRUE(body.isStatic());
}

TEST_F(M2dPhysicsTest, VelocityLimits)
{
   // The speed is 5000 and the default maximum 2500, so both components are halved and the
   // direction is kept.
   body.setLinearVelocity(m2dVector(3000.0f, 4000.0f));
   expectNear(body.getLinearVelocity(), m2dVector(1500.0f, 2000.0f), 0.01f);
   // The minimum cannot pass the maximum and stops at 2500.
   body.setMinLinearVelocity(3000.0f);
   EXPECT_EQ(body.getMinLinearVelocity(), 2500.0f);
   body.setMinLinearVelocity(10.0f);
   // A speed of exactly the minimum, 10, is kept. The 5 of (3, 4) below lies under it and becomes
   // a full stop.
   body.setLinearVelocity(m2dVector(6.0f, 8.0f));
   EXPECT_TRUE(body.isLinearMoving());
   body.setLinearVelocity(m2dVector(3.0f, 4.0f));
   EXPECT_EQ(body.getLinearVelocity(), m2dVector::zero);
   EXPECT_FALSE(body.isLinearMoving());

   // With a negative maximum every speed is scaled to nothing.
   body.setMinLinearVelocity(0.0f);
   body.setMaxLinearVelocity(-5.0f);
   EXPECT_EQ(body.getMaxLinearVelocity(), 0.0f);
   body.setLinearVelocity(m2dVector(1.0f, 0.0f));
   EXPECT_EQ(body.getLinearVelocity(), m2dVector::zero);
   EXPECT_FALSE(body.isLinearMoving());

   body.setMaxAngularVelocity(90.0f);
   // The limit applies to the size of the rate and keeps its sign: -200 becomes -90. Rates very
   // close to 0 are set to exactly 0, which also clears the moving state.
   body.setAngularVelocity(-200.0f);
   EXPECT_EQ(body.getAngularVelocity(), -90.0f);
   body.setAngularVelocity(0.000001f);
   EXPECT_EQ(body.getAngularVelocity(), 0.0f);
   EXPECT_FALSE(body.isAngularMoving());
}

TEST_F(M2dPhysicsTest, ForcesReachTheVelocityOfDynamicBodiesOnly)
{
   // Forces add up until they are applied: 20 over 0.5 seconds on mass 1 gives a velocity of 10,
   // and the pending force is then used up.
   body.addForce(m2dVector(10.0f, 0.0f));
   body.addForce(m2dVector(10.0f, 0.0f));
   body.applyPendingForces(0.5f);
   expectNear(body.getLinearVelocity(), m2dVector(10.0f, 0.0f));
   EXPECT_FALSE(body.getForcePending());

   // Suppressed physics drops the force without moving the body.
   body.addForce(m2dVector(10.0f, 0.0f));
   // Suppressing physics stops the body at once; it was moving at 10.
   body.setPhysicsSuppress(true);
   EXPECT_EQ(body.getLinearVelocity(), m2dVector::zero);
   body.setPendingForce(m2dVector(0.0f, 4.0f));
   body.applyPendingForces(1.0f);
   EXPECT_EQ(body.getLinearVelocity(), m2dVector::zero);
   EXPECT_FALSE(body.getForcePending());

   body.setPhysicsSuppress(false);
   body.setImmovable(true);
   // An immovable body does not even store the force, while a suppressed one stores it and drops
   // it when it is applied.
   body.addForce(m2dVector(10.0f, 0.0f));
   body.applyImpulse(m2dVector(10.0f, 0.0f));
   EXPECT_FALSE(body.getForcePending());
   EXPECT_EQ(body.getLinearVelocity(), m2dVector::zero);
}

TEST_F(M2dPhysicsTest, DampingStopsWithoutReversing)
{
   // Each call scales the velocities by 1 - k, where k is damping times seconds: 2 * 0.25 = 0.5
   // halves them.
   body.setDamping(2.0f);
   body.setLinearVelocity(m2dVector(30.0f, 40.0f));
   body.setAngularVelocity(50.0f);
   body.applyDamping(0.25f);
   expectNear(body.getLinearVelocity(), m2dVector(15.0f, 20.0f));
   EXPECT_FLOAT_EQ(body.getAngularVelocity(), 25.0f);

   // k = 1.2 would turn both round: they stop instead.
   body.setAngularVelocity(-50.0f);
   // The factor would be 1 - 1.2 = -0.2 and would turn (15, 20) into (-3, -4), so a k above 1
   // gives a stop.
   body.applyDamping(0.6f);
   EXPECT_EQ(body.getLinearVelocity(), m2dVector::zero);
   EXPECT_EQ(body.getAngularVelocity(), 0.0f);
   EXPECT_FALSE(body.isLinearMoving());
   EXPECT_FALSE(body.isAngularMoving());
}

TEST_F(M2dPhysicsTest, IntegrationMovesAndTurnsByTheFasterRate)
{
   // Angular velocity and auto rotation do not add up: only the one with the larger absolute value
   // turns the body, 20 against 10 here.
   body.setLinearVelocity(m2dVector(10.0f, -4.0f));
   body.setAngularVelocity(10.0f);
   body.setAutoRotation(-20.0f);
   body.clearSpatialDirty();
   body.integrate(1.0f);
   expectNear(body.getPosition(), m2dVector(10.0f, -4.0f));
   // Auto rotation is faster and is subtracted: +20.
   EXPECT_FLOAT_EQ(body.getRotation(), 20.0f);
   EXPECT_TRUE(body.isSpatialDirty());

   body.setAngularVelocity(-30.0f);
   // Now the angular velocity is faster, 30 against 20, and it is added: 20 - 30 * 0.5 = 5.
   body.integrate(0.5f);
   EXPECT_FLOAT_EQ(body.getRotation(), 5.0f);

   // Auto rotation loses its whole turns in the same way as the rotation, so 725 is kept as 5.
   body.setAutoRotation(725.0f);
   EXPECT_FLOAT_EQ(body.getAutoRotation(), 5.0f);
}

TEST_F(M2dPhysicsTest, ModesAndTheirNames)
{
   morvel::test::ConsoleCapture warnings;
   // An unknown name gives a value that the setter refuses with a warning, and the mode in force
   // stays.
   body.setCollisionDetection(m2dCollisionDetectionFromName("nonsense"));
   body.setCollisionResponse(m2dCollisionResponseFromName("nonsense"));
   EXPECT_TRUE(warnings.contains("m2dPhysics::setCollisionDetection() - Invalid collision-detection mode!"));
   EXPECT_TRUE(warnings.contains("m2dPhysics::setCollisionResponse() - Invalid collision-response mode!"));
   EXPECT_EQ(body.getCollisionDetection(), m2dCollisionDetection::Polygon);
   EXPECT_EQ(body.getCollisionResponse(), m2dCollisionResponse::Clamp);

   // Names are matched without regard to case, but are given back in capitals.
   EXPECT_EQ(m2dCollisionDetectionFromName("ellipse"), m2dCollisionDetection::Ellipse);
   EXPECT_EQ(m2dCollisionResponseFromName("Sticky"), m2dCollisionResponse::Sticky);
   EXPECT_STREQ(m2dCollisionDetectionToName(m2dCollisionDetection::Custom), "CUSTOM");
   EXPECT_STREQ(m2dCollisionResponseToName(m2dCollisionResponse::Kill), "KILL");
   EXPECT_STREQ(m2dCollisionResponseToName(m2dCollisionResponse::None), "");
}

/// A scene object as the physics sees it: its scene allows physics or not.
class FakeOwner : public SimObject, public m2dPhysicsOwner
{
public:
   // The test changes this while a body refers to the owner, to show that the body asks again and
   // keeps no earlier answer.
   bool allowed = true;
   bool isPhysicsAllowed() override { return allowed; }
   void safeDelete() override {}
   bool customCollisionDetection(F32, m2dCollisionStatus&) override { return false; }
   void customCollisionResponse(m2dCollisionStatus&) override {}
};

TEST_F(M2dPhysicsTest, AnOwnerThatRefusesPhysicsMakesTheBodyStatic)
{
   FakeOwner owner;
   body.setOwner(&owner);
   EXPECT_TRUE(body.isDynamic());
   owner.allowed = false;
   EXPECT_FALSE(body.isOwnerAllowed());
   // No setter of the body was called in between, so static or dynamic follows from the owner's
   // present answer. The impulse below is then ignored.
   EXPECT_TRUE(body.isStatic());
   body.applyImpulse(m2dVector(1.0f, 0.0f));
   EXPECT_EQ(body.getLinearVelocity(), m2dVector::zero);

   // A body that only names its owner by id finds it through the object model.
   Sim::init();
   auto* registered = new FakeOwner;
   ASSERT_TRUE(registered->registerObject());
   // This body is given no owner pointer, only the id, so findOwner() can succeed only while the
   // object is registered.
   m2dPhysics tile;
   tile.initialise(registered->getId(), "3 4");
   EXPECT_EQ(tile.findOwner(), registered);
   registered->allowed = false;
   EXPECT_TRUE(tile.isStatic());
   registered->deleteObject();
   // With the object gone its id leads nowhere. A body without an owner counts as allowed, so it
   // is dynamic again although the last answer was a refusal.
   EXPECT_EQ(tile.findOwner(), nullptr);
   EXPECT_TRUE(tile.isDynamic());
   Sim::shutdown();
}
} // namespace
