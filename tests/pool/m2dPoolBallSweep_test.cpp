// A ball's step when its sweep meets nothing: the move is taken at once, so these cover
// where that must not be so (a contact past the ball's bounds within the step), where
// the move must still reach the container (a ball that enters other bins) and the turn
// a ball at rest skips (its orientation must be what turning it would give).
#include "m2dPoolTestSupport.h"

#include <cstring>

namespace
{
bool sameBits(const QuatF& a, const QuatF& b)
{
   return std::memcmp(&a, &b, sizeof(QuatF)) == 0;
}

/// The orientation turned as a step turns it without spin.
QuatF turnedAtRest(QuatF orientation)
{
   const F32 turn = M_PI_F * m2dSceneGraph::FixedStep;
   const F32 none = 0.0f;
   QuatF step;
   step.setFromEuler(Point3F(-none * turn, none * turn, none * turn));
   orientation.mul(step);
   orientation.normalize();
   return orientation;
}
} // namespace

class M2dPoolBallSweepTest : public M2dPoolTest
{
};

TEST_F(M2dPoolBallSweepTest, ContactPastTheBoundsIsMetInTheStepThatReachesIt)
{
   // 3.2 units a step; the balls' bounds lie 2.25 apart at the start. The struck ball
   // steps first, so only the moving ball's own sweep can meet it. A ball's first step
   // only starts it.
   m2dPoolBall* struck = ball(m2dVector(4.5f, 0.0f));
   m2dPoolBall* moving = ball(m2dVector(0.0f, 0.0f));
   step();
   moving->getPhysics().setLinearVelocity(m2dVector(200.0f, 0.0f));
   step();
   EXPECT_GT(struck->getPhysics().getLinearVelocity().x, 100.0f);
   EXPECT_LT(moving->getPhysics().getLinearVelocity().x, 100.0f);
   EXPECT_LE(moving->getPosition().x, 2.26f) << "the moving ball went into the struck one";
   EXPECT_EQ(stats.actualCollisions, 1u);
}

TEST_F(M2dPoolBallSweepTest, BallThatMovesIntoOtherBinsIsFoundThereAndMet)
{
   // Bins are 20 units wide: the ball leaves the bin of x 0..20 for the next in a few
   // steps (its first only starts it), with nothing in its way.
   m2dPoolBall* moving = ball(m2dVector(17.0f, 10.0f), m2dVector(100.0f, 0.0f));
   step(4);
   ASSERT_GT(moving->getPosition().x - 1.125f, 20.0f);
   EXPECT_EQ(m2dTest::idList(inRect(graph, RectF(21.5f, 9.5f, 1.0f, 1.0f))), std::string(moving->getIdString()) + " ");
   EXPECT_TRUE(inRect(graph, RectF(15.0f, 9.5f, 2.0f, 1.0f)).empty());
   // A ball in the new bin meets it where it now is.
   m2dPoolBall* waiting = ball(moving->getPosition() + m2dVector(3.0f, 0.0f));
   step();
   EXPECT_GT(waiting->getPhysics().getLinearVelocity().x, 0.0f);
}

TEST_F(M2dPoolBallSweepTest, BallAtRestFindsWhatMovedIntoItsReachWithinItsBins)
{
   // Nothing enters or leaves the bin of x and y 0..20: only the cushion's bounds change.
   ball(m2dVector(10.0f, 10.0f));
   m2dSceneObject* wall = cushion(m2dVector(16.0f, 10.0f), m2dVector(2.0f, 2.0f));
   step(3);
   const U32 before = stats.potentialCollisions;
   step();
   EXPECT_EQ(stats.potentialCollisions, before) << "nothing in reach yet";
   place(wall, m2dVector(11.5f, 10.0f));
   step();
   EXPECT_EQ(stats.potentialCollisions, before + 1);
   place(wall, m2dVector(16.0f, 10.0f));
   step();
   EXPECT_EQ(stats.potentialCollisions, before + 1) << "out of reach again";
}

TEST_F(M2dPoolBallSweepTest, BallAtRestHasTheOrientationEveryTurnGives)
{
   m2dPoolBall* resting = ball(m2dVector(0.0f, 0.0f));
   QuatF expected = resting->getOrientation();
   for (U32 i = 0; i < 4; ++i)
   {
      step();
      expected = turnedAtRest(expected);
      EXPECT_TRUE(sameBits(resting->getOrientation(), expected)) << "step " << i;
   }
   // Set anew after it settled: the next turn normalises it.
   const QuatF set(0.0f, 0.6f, 0.0f, 0.9f);
   resting->setOrientation(set);
   step();
   EXPECT_TRUE(sameBits(resting->getOrientation(), turnedAtRest(set)));
   EXPECT_FALSE(sameBits(resting->getOrientation(), set));
   // Struck, it turns again.
   const QuatF settled = resting->getOrientation();
   resting->getPhysics().setLinearVelocity(m2dVector(10.0f, 0.0f));
   step(8);
   EXPECT_FALSE(sameBits(resting->getOrientation(), settled));
}
