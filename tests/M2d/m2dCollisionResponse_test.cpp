// Responses to collisions found by the narrow phase: pushes out of overlaps, the move up
// to the impact, and the rigid, bounce, clamp, sticky, kill and custom reactions.
#include "M2d/physics/m2dPhysicsOwner.h"
#include "harness/consoleHarness.h"
#include "m2dTestSupport.h"

#include <cmath>

using m2dTest::body;
using m2dTest::expectNear;
using m2dTest::pairOf;
using Response = m2dCollisionResponse;

namespace
{
// Fixture for tests that place two bodies, let processCollision find their hit and check what
// resolveCollision leaves in positions, velocities and owners. Tests that need the state between
// detection and response call the two steps themselves instead of using collide.
class M2dCollisionResponseTest : public morvel::test::ConsoleTest
{
protected:
   /// The narrow phase's answer for the pair, responded to in full.
   static m2dCollisionStatus collide(m2dPhysics& source, m2dPhysics& target, F32 elapsed = 0.016f)
   {
      m2dCollisionStatus status = pairOf(source, target);
      // An EXPECT, because the ASSERT macros return without a value and so cannot be used in a
      // function that returns a status. A pair that fails to meet is reported here, and the
      // response still runs.
      EXPECT_TRUE(m2dPhysics::processCollision(elapsed, status));
      // The second argument asks for full separation, the flag that the overlap test below varies.
      m2dPhysics::resolveCollision(status, true);
      // The returned status points at the caller's two bodies, so it must not be used after they
      // go out of scope.
      return status;
   }
};

// With equal masses and restitution e, the source keeps (1 - e) / 2 of its speed and the target
// gets (1 + e) / 2. The expected 400 and 600 out of 1000 mean e = 0.2.
TEST_F(M2dCollisionResponseTest, HeadOnRigidHitTakesTheSourcesRestitution)
{
   m2dPhysics source = body().at({-20.0f, 0.0f}).circle(5.0f).moving({1000.0f, 0.0f}).responding(Response::Rigid);
   m2dPhysics target = body().circle(5.0f).responding(Response::Rigid);
   // A value far from the source's makes a mix-up visible: with 0.9 the speeds would be 50 and
   // 950, and an average of the two restitutions would not give 400 and 600 either.
   target.setRestitution(0.9f);
   collide(source, target);
   expectNear(source.getLinearVelocity(), m2dVector(400.0f, 0.0f), 0.01f);
   expectNear(target.getLinearVelocity(), m2dVector(600.0f, 0.0f), 0.01f);
   // The circles meet on the line through both centres, so the impulse has no arm to turn the
   // source with.
   EXPECT_FALSE(source.isAngularMoving());
   // Moved up to just short of the impact.
   EXPECT_NEAR(source.getPosition().x, -10.0001f, 1e-4f);
   // Only the moving source is advanced. The target gained its speed at the impact but has not yet
   // been moved by it.
   EXPECT_EQ(target.getPosition(), m2dVector::zero);
}

// The same approach as the head-on test, but the target cannot take any momentum, so the source's
// 1000 is reversed and scaled by its restitution of 0.2, giving -200.
TEST_F(M2dCollisionResponseTest, ARigidSourceBouncesOffAnImmovableTarget)
{
   m2dPhysics source = body().at({-20.0f, 0.0f}).circle(5.0f).moving({1000.0f, 0.0f}).responding(Response::Rigid);
   m2dPhysics wall = body().circle(5.0f).responding(Response::Rigid).immovable();
   collide(source, wall);
   // The wall takes no share of the impulse: the source leaves at its restitution.
   expectNear(source.getLinearVelocity(), m2dVector(-200.0f, 0.0f), 0.01f);
   EXPECT_EQ(wall.getLinearVelocity(), m2dVector::zero);
   EXPECT_EQ(wall.getPosition(), m2dVector::zero);
}

// The ball meets the wall's vertical face at 45 degrees, so x is the speed into the wall and y the
// speed along it. Bounce negates x at full size, Clamp sets it to zero, and both leave y alone.
TEST_F(M2dCollisionResponseTest, BounceReflectsAndClampSlides)
{
   struct Case
   {
      Response mode;
      m2dVector after;
   };
   for (const Case& c : {Case{Response::Bounce, {-707.1f, 707.1f}}, Case{Response::Clamp, {0.0f, 707.1f}}})
   {
      SCOPED_TRACE(m2dCollisionResponseToName(c.mode));
      // The ball's front starts at x = -15 and the wall's face is at -5. Covering 10 units at
      // 707.1 takes about 0.0141 s, just inside the 0.016 s step.
      m2dPhysics ball = body().at({-20.0f, 0.0f}).circle(5.0f).moving({707.1f, 707.1f}).responding(c.mode);
      m2dPhysics wall = body().sized({10.0f, 200.0f}).immovable();
      m2dCollisionStatus status = collide(ball, wall);
      expectNear(ball.getLinearVelocity(), c.after, 0.05f);
      EXPECT_TRUE(status.handled);
   }
}

// The step would carry the box 40 units, from a front at x = -25 to 15, well past a wall only 1
// thick. The sweep must find the face at -0.5 instead. No response is set, so this relies on the
// body builder's default being Clamp.
TEST_F(M2dCollisionResponseTest, AClampBoxSweptIntoAWallStopsOnIt)
{
   m2dPhysics box = body().at({-30.0f, 0.0f}).moving({2500.0f, 0.0f});
   m2dPhysics wall = body().sized({1.0f, 200.0f}).immovable();
   collide(box, wall);
   EXPECT_NEAR(box.getPosition().x + 5.0f, -0.5f, 0.001f);
   // Strictly less: the box has to end short of the face, since resting on or past it could make
   // the next step start as an overlap.
   EXPECT_LT(box.getPosition().x + 5.0f, -0.5f);
   EXPECT_EQ(box.getLinearVelocity().x, 0.0f);
}

// Two boxes 10 wide with centres 8 apart overlap by 2. A whole push is 2.0002, the overlap plus a
// small margin, and a relaxed push is half of that, 1.0001. When both bodies can move, each gets
// the whole push even without full separation, as 8 + 2.0002 and 0 - 2.0002 show.
TEST_F(M2dCollisionResponseTest, OverlapsArePushedApartWithoutVelocityChanges)
{
   struct Case
   {
      const char* name;
      bool targetImmovable;
      bool fullSeparation;
      F32 sourceX;
      F32 targetX;
   };
   const Case cases[] = {
      {"both move the whole gap", false, false, 10.0002f, -2.0002f},
      {"one moves, relaxed", true, false, 9.0001f, 0.0f},
      {"one moves the whole gap", true, true, 10.0002f, 0.0f},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      // The bodies close on each other and have velocity-changing responses, so unchanged
      // velocities below prove that an overlap is only pushed apart and does not run those
      // responses.
      m2dPhysics source = body().at({8.0f, 0.0f}).moving({-10.0f, 3.0f}).responding(Response::Rigid);
      m2dPhysics target = body().moving({5.0f, 0.0f}).responding(Response::Bounce);
      target.setImmovable(c.targetImmovable);
      m2dCollisionStatus status = pairOf(source, target);
      ASSERT_TRUE(m2dPhysics::processCollision(0.016f, status));
      // A negative time is how the narrow phase marks a pair that already overlaps at the start of
      // the step.
      ASSERT_LT(status.time, 0.0f);
      m2dPhysics::resolveCollision(status, c.fullSeparation);
      EXPECT_TRUE(status.handled);
      EXPECT_EQ(status.contactCount, 1u);
      EXPECT_NEAR(source.getPosition().x, c.sourceX, 1e-4f);
      EXPECT_NEAR(target.getPosition().x, c.targetX, 1e-4f);
      EXPECT_EQ(source.getLinearVelocity(), m2dVector(-10.0f, 3.0f));
      EXPECT_EQ(target.getLinearVelocity(), m2dVector(5.0f, 0.0f));
   }
}

// The distance moved is speed times impact time, less 0.0001: 1000 * 0.01 - 0.0001 = 9.9999. At
// speed 0.1 the move would be just 0.001, which is skipped altogether, so the source stays exactly
// where it was.
TEST_F(M2dCollisionResponseTest, AdvanceStopsShortOfTheImpact)
{
   struct Case
   {
      const char* name;
      m2dVector velocity;
      bool massless;
      F32 moved;
   };
   const Case cases[] = {
      {"0.0001 short", {1000.0f, 0.0f}, false, 9.9999f},
      {"too short a move to make", {0.1f, 0.0f}, false, 0.0f},
      {"a massless source stays", {1000.0f, 0.0f}, true, 0.0f},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      m2dPhysics source = body().moving(c.velocity);
      if (c.massless)
         source.setDensity(0.0f);
      m2dPhysics target = body().at({30.0f, 0.0f});
      m2dCollisionStatus status = pairOf(source, target);
      // The time is set by hand because advanceToCollision is tested alone, without running the
      // narrow phase. The target at x = 30 is never reached.
      status.time = 0.01f;
      m2dPhysics::advanceToCollision(status);
      EXPECT_NEAR(source.getPosition().x, c.moved, 1e-5f);
   }
}

/// A scene object as the response sees it.
class RecordingOwner : public m2dPhysicsOwner
{
public:
   // Counts calls rather than deleting anything, so the owner can live on the stack and be read
   // after the response.
   U32 deletes = 0;
   U32 customResponses = 0;
   bool isPhysicsAllowed() override { return true; }
   void safeDelete() override { ++deletes; }
   bool customCollisionDetection(F32, m2dCollisionStatus&) override { return false; }
   void customCollisionResponse(m2dCollisionStatus&) override { ++customResponses; }
};

// The source moves purely along the normal and the target purely across it. Clamp therefore stops
// the source completely but leaves the target its 300, while Sticky stops either one. Kill and
// Custom change no velocity and only call the owner.
TEST_F(M2dCollisionResponseTest, EachSideReactsByItsOwnMode)
{
   RecordingOwner sourceOwner, targetOwner;
   struct Case
   {
      Response source, target;
      bool sourceStops, targetStops;
      U32 sourceDeletes, targetCustoms;
   };
   const Case cases[] = {
      {Response::Clamp, Response::Sticky, true, true, 0, 0},
      {Response::Kill, Response::Custom, false, false, 1, 1},
      {Response::Sticky, Response::Clamp, true, false, 0, 0},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(m2dCollisionResponseToName(c.source));
      // The owners outlive the bodies that point at them, so their counters must be reset for each
      // case.
      sourceOwner = RecordingOwner();
      targetOwner = RecordingOwner();
      m2dPhysics source = body().at({-20.0f, 0.0f}).moving({1000.0f, 0.0f}).responding(c.source);
      m2dPhysics target = body().moving({0.0f, 300.0f}).responding(c.target);
      source.setOwner(&sourceOwner);
      target.setOwner(&targetOwner);
      // A pending force shows whether the response clears it: Sticky drops it along with the
      // velocity, while Custom and Clamp keep it.
      target.addForce(m2dVector(0.0f, 5.0f));
      collide(source, target);
      EXPECT_EQ(source.getLinearVelocity() == m2dVector::zero, c.sourceStops);
      EXPECT_EQ(target.getLinearVelocity() == m2dVector::zero, c.targetStops);
      EXPECT_EQ(target.getForcePending(), !c.targetStops);
      EXPECT_EQ(sourceOwner.deletes, c.sourceDeletes);
      EXPECT_EQ(targetOwner.customResponses, c.targetCustoms);
   }
}

// The impulse between two circles acts along the line through their centres, so without friction
// it has no arm to turn either one. Both bodies move before the impact, so contact points taken
// from their starting positions would lie off that line and show up as spin.
TEST_F(M2dCollisionResponseTest, AFrictionlessObliqueHitOfTwoMovingCirclesAddsNoSpin)
{
   m2dPhysics source = body().at({-20.0f, 4.0f}).circle(5.0f).moving({1000.0f, 0.0f}).responding(Response::Rigid);
   m2dPhysics target = body().circle(5.0f).moving({0.0f, 200.0f}).responding(Response::Rigid);
   source.setFriction(0.0f);
   collide(source, target);
   EXPECT_NEAR(source.getAngularVelocity(), 0.0f, 0.1f);
   EXPECT_NEAR(target.getAngularVelocity(), 0.0f, 0.1f);
   EXPECT_LT(source.getLinearVelocity().x, 1000.0f);
}

TEST_F(M2dCollisionResponseTest, FrictionNeverReversesTheSlide)
{
   // The slide of the target's contact point against the source's, across the normal.
   auto slideOf = [](const m2dCollisionStatus& status) {
      // The velocity of a point on the body is its linear velocity plus spin times arm. Angular
      // velocity is in degrees per second, hence the conversion, and the signs match the engine's
      // direction of turning: a positive spin moves a point above the centre towards +x.
      auto pointVelocity = [](const m2dPhysics& b, const m2dVector& point) {
         const m2dVector arm = point - b.getPosition();
         const F32 spin = b.getAngularVelocity() * M_PI_F / 180.0f;
         return b.getLinearVelocity() + m2dVector(spin * arm.y, -spin * arm.x);
      };
      // The normal turned by a quarter, so the dot product drops the bounce and leaves the sliding
      // part alone.
      const m2dVector across(-status.normal.y, status.normal.x);
      return (pointVelocity(*status.targetPhysics, status.targetContacts[0]) -
              pointVelocity(*status.sourcePhysics, status.sourceContacts[0]))
         .dot(across);
   };
   struct Case
   {
      F32 slide;
      F32 friction;
      bool stops; ///< friction is strong enough to end the slide
   };
   // The cases run from a slide that nearly any friction ends to one of 300 that friction 0.1 can
   // only slow. The small slides matter most, because a friction impulse that ignored how little
   // there is to stop would push them backwards.
   for (const Case& c : {Case{0.5f, 0.3f, true}, Case{50.0f, 0.3f, true}, Case{300.0f, 0.1f, false},
                         Case{5.0f, 1.0f, true}})
   {
      SCOPED_TRACE(c.slide);
      m2dPhysics source =
         body().at({-20.0f, 0.0f}).circle(5.0f).moving({1000.0f, c.slide}).responding(Response::Rigid);
      m2dPhysics target = body().circle(5.0f).responding(Response::Rigid);
      source.setFriction(c.friction);
      m2dCollisionStatus status = pairOf(source, target);
      ASSERT_TRUE(m2dPhysics::processCollision(0.016f, status));
      // Must be taken before resolveCollision, since slideOf reads the bodies' current velocities
      // through the status.
      const F32 before = slideOf(status);
      m2dPhysics::resolveCollision(status, true);
      // Measured the way it slid before: slower, but never the other way.
      const F32 after = before < 0.0f ? -slideOf(status) : slideOf(status);
      EXPECT_GE(after, -1e-3f);
      EXPECT_LE(after, std::fabs(before) + 1e-3f);
      if (c.stops)
         EXPECT_NEAR(after, 0.0f, 1e-3f);
      else
         EXPECT_GT(after, 1.0f);
   }
}

// The status is filled in by hand, with different contacts on each side, so a swap that mixed up
// or forgot a field would show.
TEST_F(M2dCollisionResponseTest, ContactsMergeAndTheTargetsViewSwapsSides)
{
   m2dPhysics a, b;
   m2dCollisionStatus status;
   status.collided = true;
   status.handled = true;
   status.sourcePhysics = &a;
   status.targetPhysics = &b;
   status.normal = m2dVector(0.0f, -1.0f);
   status.time = 0.25f;
   status.contactCount = 2;
   status.sourceContacts[0] = m2dVector(0.0f, 0.0f);
   status.sourceContacts[1] = m2dVector(4.0f, 2.0f);
   status.targetContacts[0] = m2dVector(1.0f, 1.0f);
   status.targetContacts[1] = m2dVector(3.0f, 1.0f);

   m2dCollisionStatus view;
   view.elapsed = 0.5f;
   // The view exchanges the bodies and their contacts, but keeps the normal's direction and leaves
   // its own elapsed and handled as they were. A reader of the view cannot assume that the normal
   // points towards the view's source.
   m2dCollisionStatus::swapView(status, view);
   EXPECT_TRUE(view.collided);
   EXPECT_FALSE(view.handled);
   EXPECT_EQ(view.elapsed, 0.5f);
   EXPECT_EQ(view.sourcePhysics, &b);
   EXPECT_EQ(view.targetPhysics, &a);
   EXPECT_EQ(view.normal, status.normal);
   EXPECT_EQ(view.time, 0.25f);
   EXPECT_EQ(view.contactCount, 2u);
   EXPECT_EQ(view.sourceContacts[1], m2dVector(3.0f, 1.0f));
   EXPECT_EQ(view.targetContacts[1], m2dVector(4.0f, 2.0f));

   // Merging averages each side on its own: (0,0) and (4,2) give (2,1), and so do (1,1) and (3,1).
   // It comes after the view checks because it reduces the count to one.
   status.mergeContacts();
   EXPECT_EQ(status.contactCount, 1u);
   EXPECT_EQ(status.sourceContacts[0], m2dVector(2.0f, 1.0f));
   EXPECT_EQ(status.targetContacts[0], m2dVector(2.0f, 1.0f));
}
} // namespace
