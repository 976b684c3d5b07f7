// The pool ball's motion: sliding into natural roll, rolling friction, stopping dead
// without turning round, the classification of spin, the english curve and the drawn
// position between fixed steps.
#include "m2dPoolTestSupport.h"

#include <cmath>

namespace
{
/// The ball of the tests (diameter 2.25) measured across its size box.
const F32 Radius = m2dVector(2.25f, 2.25f).len() * 0.5f;

F32 speedOf(const m2dPoolBall* ball)
{
   return ball->getPhysics().getLinearVelocity().len();
}
} // namespace

class M2dPoolBallMotionTest : public M2dPoolTest
{
};

// Sliding friction takes 0.43904 off the speed in a step, and rolling starts once the speed is
// down to 5/7 of the struck one, here 7.1429. Six steps leave 10 − 6 × 0.43904 = 7.36576, still
// sliding; the seventh leaves 6.92672.
TEST_F(M2dPoolBallMotionTest, StruckWithoutSpinSlidesSevenStepsThenRollsAtFiveSevenths)
{
   m2dPoolBall* cue = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 0.0f));
   for (U32 i = 1; i <= 6; ++i)
   {
      step();
      EXPECT_EQ(cue->getMotionState(), m2dPoolBall::Sliding) << "step " << i;
   }
   step();
   EXPECT_EQ(cue->getMotionState(), m2dPoolBall::Rolling);
   EXPECT_NEAR(speedOf(cue), 6.92672f, 1e-4f);
   // The drawn spin is 0.7 of true rolling at the speed rounded to thousandths.
   EXPECT_NEAR(cue->getSpin().len(), 0.7f * 6.927f / Radius, 1e-4f);
   EXPECT_GT(cue->getSpin().z, 0.0f) << "natural roll along +x turns about +z";
   // Once rolling, the loss per step is constant and the state must not fall back to sliding.
   for (U32 i = 1; i <= 3; ++i)
   {
      const F32 before = speedOf(cue);
      step();
      EXPECT_NEAR(before - speedOf(cue), 0.0784f, 1e-4f);
      EXPECT_EQ(cue->getMotionState(), m2dPoolBall::Rolling);
   }
}

TEST_F(M2dPoolBallMotionTest, FrictionStopsASlowBallInsteadOfTurningItRound)
{
   struct Case
   {
      const char* name;
      F32 speed;
      S32 state;
   };
   // No case has more speed than one step of its friction takes: 0.05 against 0.0784 rolling, 0.1
   // against 0.43904 sliding, and last the exact tie.
   for (const Case& c : {Case{"rolling 0.05", 0.05f, m2dPoolBall::Rolling}, Case{"sliding 0.1", 0.1f, m2dPoolBall::Sliding},
                         Case{"sliding 0.43904", 0.43904f, m2dPoolBall::Sliding}})
   {
      SCOPED_TRACE(c.name);
      m2dPoolBall* slow = ball(m2dVector(0.0f, 0.0f), m2dVector(0.0f, -c.speed));
      slow->setMotionState(c.state);
      if (c.state == m2dPoolBall::Rolling)
         slow->setSpin(Point3F(-0.7f * c.speed / Radius, 0.0f, 0.0f));
      step();
      // Compared exactly: a tiny remainder in either direction would keep the ball from resting.
      EXPECT_EQ(slow->getPhysics().getLinearVelocity(), m2dVector::zero);
      EXPECT_EQ(slow->getSpin().lenSquared(), 0.0f);
      EXPECT_EQ(slow->getMotionState(), m2dPoolBall::Unclassified);
      // The next case puts its ball on the same spot.
      slow->deleteObject();
   }
}

TEST_F(M2dPoolBallMotionTest, EveryBallWithoutSpinComesToRestWithoutReversing)
{
   for (F32 speed : {0.00002f, 0.05f, 0.3f, 1.0f, 7.5f, 10.0f, 55.5f, 200.0f})
   {
      SCOPED_TRACE(speed);
      // (3, −4) has length 5, so the scaling gives a slanted start of exactly the wanted speed: 10
      // becomes (6, −8).
      const m2dVector start = m2dVector(3.0f, -4.0f) * (speed / 5.0f);
      m2dPoolBall* moving = ball(m2dVector(0.0f, 0.0f), start);
      // Rolling loses least per step, so its 0.0784 bounds the whole run, with 8 steps to spare:
      // speed 10 gets 128 + 8 = 136.
      const U32 bound = U32(std::ceil(speed / 0.0784f)) + 8;
      U32 steps = 0;
      // The count may pass the bound by one, so a ball that never rests ends the loop and fails
      // the check below.
      while (!moving->isAtRest() && steps <= bound)
      {
         step();
         ++steps;
         ASSERT_GE(moving->getPhysics().getLinearVelocity().dot(start), 0.0f) << "reversed at step " << steps;
      }
      EXPECT_LE(steps, bound);
      moving->deleteObject();
   }
}

TEST_F(M2dPoolBallMotionTest, SpinOnTheSpotIsLostAtTheNextStep)
{
   m2dPoolBall* spinning = ball(m2dVector(0.0f, 0.0f));
   // Rolling turns the ball about x or z, so spin about y alone carries it nowhere.
   spinning->setSpin(Point3F(0.0f, 5.0f, 0.0f));
   step();
   EXPECT_EQ(spinning->getSpin().lenSquared(), 0.0f);
   EXPECT_EQ(spinning->getMotionState(), m2dPoolBall::Unclassified);
}

TEST_F(M2dPoolBallMotionTest, SpinClassifiesTheMotion)
{
   struct Case
   {
      const char* name;
      F32 surfaceSpeed; ///< signed: positive along natural roll
      S32 state;
   };
   const Case cases[] = {
      {"no spin", 0.0f, m2dPoolBall::Sliding},
      {"natural, surface speed equal", 10.0f, m2dPoolBall::Rolling},
      {"natural, faster", 20.0f, m2dPoolBall::EnglishCurve},
      {"backspin, faster", -20.0f, m2dPoolBall::Sliding},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      m2dPoolBall* moving = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 0.0f));
      // Surface speed over radius gives the turning rate, so 10 matches the ball's own speed; the
      // sign tells natural roll from backspin.
      moving->setSpin(Point3F(0.0f, 0.0f, c.surfaceSpeed / Radius));
      step();
      EXPECT_EQ(moving->getMotionState(), c.state);
      moving->deleteObject();
   }
}

TEST_F(M2dPoolBallMotionTest, FastRollingBallCurvesWithSideEnglishUntilItSlowsToTheLimit)
{
   m2dPoolBall* rolling = ball(m2dVector(0.0f, 0.0f), m2dVector(25.0f, 0.0f));
   rolling->setMotionState(m2dPoolBall::Rolling);
   rolling->setSpin(Point3F(0.0f, 0.0f, 0.7f * 25.0f / Radius));
   rolling->setEnglishVector(Point3F(0.0f, 0.1f, 0.0f));
   U32 steps = 0;
   // Rolling friction needs about (25 − 20) / 0.0784 = 64 steps to reach the limit of 20; the cap
   // of 200 only stops an endless run.
   while (rolling->getEnglish().y != 0.0f && steps < 200)
   {
      const m2dVector before = rolling->getPhysics().getLinearVelocity();
      // The left-hand normal of the velocity before the step: friction acts along that velocity
      // and drops out of the dot product, leaving the sideways push alone.
      m2dVector across(-before.y, before.x);
      across.normalise();
      step();
      ++steps;
      const m2dVector change = rolling->getPhysics().getLinearVelocity() - before;
      // The step that clears the english is not held to the full push.
      if (rolling->getEnglish().y != 0.0f)
      {
         EXPECT_NEAR(change.dot(across), 0.1f, 2e-3f) << "step " << steps;
      }
   }
   EXPECT_GT(steps, 50u);
   EXPECT_LT(steps, 200u);
   EXPECT_LE(speedOf(rolling), 20.0005f);
   EXPECT_EQ(rolling->getEnglish().lenSquared(), 0.0f);
}

TEST_F(M2dPoolBallMotionTest, PartOfAStepDrawsTheBallBetweenItsLastTwoSteps)
{
   m2dPoolBall* moving = ball(m2dVector(0.0f, 0.0f), m2dVector(10.0f, 0.0f));
   step(2);
   const U32 stepsBefore = graph->getStepCounter();
   const m2dVector start = moving->getPosition();
   // 0.040 holds two steps of 0.016 and leaves 0.008, half a step, hence the midpoint expected
   // below.
   graph->updatePhysics(0.040f, stats);
   EXPECT_EQ(graph->getStepCounter() - stepsBefore, 2u);
   EXPECT_NEAR(moving->getLeftoverTime(), 0.008f, 1e-5f);
   const m2dVector last = moving->getPosition();
   // The step delta points backwards, from the last position to the one before it.
   const m2dVector previous = last + moving->getStepDelta();
   EXPECT_GT(previous.x, start.x);
   EXPECT_GT(last.x, previous.x);
   m2dTest::expectNear(moving->getRenderPositionOfStep(), (previous + last) * 0.5f, 1e-3f);
}

TEST_F(M2dPoolBallMotionTest, BallWithoutAUsableConfigurationStaysPut)
{
   m2dPoolBall* loose = ball(m2dVector(5.0f, 5.0f), m2dVector(10.0f, 0.0f), nullptr, "");
   step(3);
   EXPECT_EQ(loose->getPosition(), m2dVector(5.0f, 5.0f));
   // The velocity is untouched too, so not even friction was applied.
   EXPECT_EQ(loose->getPhysics().getLinearVelocity(), m2dVector(10.0f, 0.0f));
   EXPECT_EQ(loose->getUsableConfig(), nullptr);
}
