// Pocketing on the fixture table: a ball that only passes a pocket is an ordinary ball
// again, one that rolls in drops through the drop circle (pocket sound, shot statistics,
// "pocketBall", the online event) and comes out for script to collect
// ("finishPocketBall"), with every value finite whatever the pocket's size.
#include "m2dPoolTestSupport.h"

#include <cmath>
#include <string>

namespace
{
/// Bit 4 of the collision group mask: the pockets, which a pocketing ball passes.
constexpr U32 FallThroughGroupBit = 1u << 4;

size_t countOf(const std::string& text, const std::string& part)
{
   size_t count = 0;
   for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++count;
   return count;
}

std::string idOf(const SimObject* object)
{
   return std::to_string(object->getId());
}

} // namespace

class M2dPoolBallPocketingTest : public M2dPoolTableTest
{
protected:
   void SetUp() override
   {
      M2dPoolTableTest::SetUp();
      gPoolFrame.inPlay = true;
      clearTable();
      north = findPocket("NorthPocket");
      ASSERT_NE(north, nullptr);
   }

   /// Ball1 rolling at `speed` straight at the north pocket (along −d) from y = −24.
   m2dPoolBall* rollIntoNorthPocket(F32 speed = 12.0f)
   {
      return place("Ball1", m2dVector(0.0f, -24.0f), m2dVector(0.0f, -speed));
   }
   /// Steps until the ball leaves the phase (at most `limit` steps); the steps taken.
   U32 stepWhileInPhase(const m2dPoolBall* ball, S32 phase, U32 limit = 2000)
   {
      U32 steps = 0;
      while (ball->getPocketingPhase() == phase && steps < limit)
      {
         stepTable();
         ++steps;
      }
      return steps;
   }

   m2dSceneObject* north = nullptr;
};

TEST_F(M2dPoolBallPocketingTest, BallPassingAPocketMovesNormallyAndIsOrdinaryAgainBeyondItsReach)
{
   // Along the north cushion's side of the table, touching the pocket but never over its lip.
   m2dPoolBall* ball = place("Ball1", m2dVector(-6.0f, -28.5f), m2dVector(30.0f, 0.0f));
   bool touched = false;
   for (U32 step = 0; step < 150 && ball->getPosition().x < 6.0f; ++step)
   {
      const F32 speedBefore = ball->getPhysics().getLinearVelocity().len();
      stepTable();
      if (!ball->isPocketing())
         continue;
      touched = true;
      const F32 reach = (ball->getPosition() - ball->getPocketCentre()).len();
      EXPECT_GT(reach, ball->getDropRadius() + 1.125f);
      EXPECT_EQ(ball->getCollisionGroupMask() & FallThroughGroupBit, 0u);
      EXPECT_EQ(ball->getRenderScale(), 1.0f);
      EXPECT_EQ(ball->getDrawScale(), 1.0f);
      // Slowed by sliding or rolling friction, nothing else.
      const F32 loss = speedBefore - ball->getPhysics().getLinearVelocity().len();
      EXPECT_TRUE(std::fabs(loss - 0.43904f) < 1e-3f || std::fabs(loss - 0.0784f) < 1e-3f) << loss;
   }
   EXPECT_TRUE(touched);
   EXPECT_GE(ball->getPosition().x, 6.0f);
   EXPECT_FALSE(ball->isPocketing());
   EXPECT_NE(ball->getCollisionGroupMask() & FallThroughGroupBit, 0u);
   EXPECT_EQ(ball->getRenderScale(), 1.0f);
   EXPECT_EQ(calls(), "");
}

TEST_F(M2dPoolBallPocketingTest, BallRollingStraightInDropsOnTheDropCircleAndIsReportedOnce)
{
   // What the script receives, as it receives it.
   eval("function ShotStats::addPocketedBall(%this, %ball, %pocket)"
        "{ $ShotStats::calls = $ShotStats::calls @ \"addPocketedBall \" @ %ball SPC %pocket @ \";\"; }"
        "function pocketBall(%ball, %pocket)"
        "{ $ShotStats::calls = $ShotStats::calls @ \"pocketBall \" @ %ball SPC %pocket @ \";\"; }");
   setTurnMode(RuxNet::ServerMode);
   m2dPoolBall* ball = rollIntoNorthPocket();
   m2dPoolBall::resetPendingSounds();
   stepWhileInPhase(ball, m2dPoolBall::NotPocketing);
   stepWhileInPhase(ball, m2dPoolBall::Approaching);
   ASSERT_EQ(ball->getPocketingPhase(), m2dPoolBall::FallingIn);
   EXPECT_GT(m2dPoolBall::getPendingGain(m2dPoolBall::BallHitPocketSound), 0.0f);

   // Dropped where its path (x = 0) meets the drop circle, on the table's side.
   ASSERT_EQ(sentRecords.size(), 1u);
   const RuxCollisionRecord& drop = sentRecords[0];
   EXPECT_EQ(drop.kind, RuxCollisionRecord::BallPocket);
   EXPECT_STREQ(drop.stateA.name, "Ball1");
   EXPECT_STREQ(drop.stateB.name, "NorthPocket");
   EXPECT_NEAR(drop.contactX, 0.0f, 1e-4f);
   EXPECT_NEAR(drop.contactY, north->getPosition().y + ball->getDropRadius(), 1e-3f);
   EXPECT_FLOAT_EQ(ball->getDropRadius(), 2.0f - 1.125f);

   EXPECT_EQ(calls(), "addPocketedBall " + idOf(ball) + " " + idOf(north) + ";pocketBall " + idOf(ball) + " " +
                         idOf(north) + ";");
}

TEST_F(M2dPoolBallPocketingTest, WithoutShotStatisticsTheDropCallsNoScript)
{
   eval("ShotStats.delete();");
   m2dPoolBall* ball = rollIntoNorthPocket();
   stepWhileInPhase(ball, m2dPoolBall::NotPocketing);
   stepWhileInPhase(ball, m2dPoolBall::Approaching);
   EXPECT_EQ(ball->getPocketingPhase(), m2dPoolBall::FallingIn);
   EXPECT_EQ(calls(), "");
}

TEST_F(M2dPoolBallPocketingTest, BallComingOverTheSideOfThePocketDropsWhereItReachesTheLip)
{
   setTurnMode(RuxNet::ServerMode);
   // Rolling straight in 1.6 beside the pocket's centre line, clear of the cushion: over
   // the lip it is outside the 50° cone.
   m2dPoolBall* ball = place("Ball1", north->getPosition() + m2dVector(-1.6f, 2.5f), m2dVector(0.0f, -10.0f));
   ball->startPocketing(north);
   stepWhileInPhase(ball, m2dPoolBall::Approaching);
   EXPECT_NE(ball->getPocketingPhase(), m2dPoolBall::Approaching);
   ASSERT_EQ(sentRecords.size(), 1u);
   const m2dVector drop(sentRecords[0].contactX, sentRecords[0].contactY);
   EXPECT_NEAR(drop.x, north->getPosition().x - 1.6f, 1e-4f);
   EXPECT_NEAR((drop - north->getPosition()).len(), ball->getDropRadius() + 1.125f, 1e-3f);
}

TEST_F(M2dPoolBallPocketingTest, BallFastEnoughToCrossTheMouthInAStepStillDrops)
{
   // At the fastest a ball goes it moves 4 units a step, as far as a pocket is wide:
   // straight in, and across the mouth near its edge.
   const struct
   {
      const char* ball;
      F32 across;
   } cases[] = {{"Ball1", 0.0f}, {"Ball2", 1.2f}, {"Ball3", -1.2f}};
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.across);
      m2dPoolBall* ball = place(c.ball, m2dVector(c.across, -20.0f), m2dVector(0.0f, -m2dPoolBall::MaxSpeed));
      stepWhileInPhase(ball, m2dPoolBall::NotPocketing, 20);
      stepWhileInPhase(ball, m2dPoolBall::Approaching, 20);
      EXPECT_GE(ball->getPocketingPhase(), m2dPoolBall::FallingIn);
      EXPECT_LT((ball->getPosition() - north->getPosition()).len(), 2.0f);
   }
}

TEST_F(M2dPoolBallPocketingTest, BallTurnedByACushionWithinAPocketsReachDropsAtTheLipNotBehindThePocket)
{
   // Hanging in the north-west pocket's mouth and struck at full speed into the end of
   // the north cushion: it comes back off the cushion across the pocket within a step.
   setTurnMode(RuxNet::ServerMode);
   m2dSceneObject* corner = findPocket("NorthWestPocket");
   ASSERT_NE(corner, nullptr);
   m2dPoolBall* ball = place("Ball1", m2dVector(-39.7888f, -29.103f), m2dVector(88.86f, -233.2f));
   ball->startPocketing(corner);
   for (U32 step = 0; step < 10 && ball->getPocketingPhase() <= m2dPoolBall::Approaching; ++step)
   {
      stepTable();
      // Behind the pocket's centre, away from the table, there is no bed.
      if (ball->getPocketingPhase() <= m2dPoolBall::Approaching)
      {
         EXPECT_GT((ball->getPosition() - corner->getPosition()).dot(ball->getPocketDirection()), 0.0f) << step;
      }
   }
   // The cushion's contact, then the drop.
   ASSERT_EQ(sentRecords.size(), 2u);
   ASSERT_EQ(sentRecords[1].kind, RuxCollisionRecord::BallPocket);
   const m2dVector drop(sentRecords[1].contactX, sentRecords[1].contactY);
   EXPECT_LE((drop - corner->getPosition()).len(), ball->getDropRadius() + 1.125f + 0.01f);
}

TEST_F(M2dPoolBallPocketingTest, LipPullsABallHangingHalfOverIt)
{
   const F32 ballRadius = 1.125f;
   m2dPoolBall* ball = place("Ball1", m2dVector::zero);
   ball->startPocketing(north);
   const F32 hang = 0.5f * ballRadius;
   ball->setPosition(north->getPosition() + ball->getPocketDirection() * (ball->getDropRadius() + ballRadius - hang));
   EXPECT_FALSE(ball->updatePocketing(0.016f));
   // 150 × 0.5 × 0.866 × 0.016 towards the centre.
   const m2dVector expected = -ball->getPocketDirection() * (150.0f * 0.5f * std::sqrt(0.75f) * 0.016f);
   m2dTest::expectNear(ball->getPhysics().getLinearVelocity(), expected, 1e-4f);
   EXPECT_NEAR(ball->getPhysics().getLinearVelocity().len(), 1.04f, 0.01f);
   EXPECT_EQ(ball->getDrawScaleVelocity(), -1.0f);
   EXPECT_NEAR(ball->getDrawScale(), 1.0f - (1.0f - std::sqrt(0.75f)) * 0.25f, 1e-5f);
}

TEST_F(M2dPoolBallPocketingTest, FallingBallShrinksAtFortyPerSecondSquaredAndNeverBelowZero)
{
   m2dPoolBall* ball = rollIntoNorthPocket();
   stepWhileInPhase(ball, m2dPoolBall::NotPocketing);
   F32 lipVelocity = 0.0f;
   while (ball->getPocketingPhase() == m2dPoolBall::Approaching)
   {
      lipVelocity = ball->getDrawScaleVelocity();
      stepTable();
   }
   EXPECT_EQ(lipVelocity, -1.0f) << "the lip starts the fall";
   U32 wholeSteps = 0;
   for (U32 step = 0; step < 100 && ball->getPocketingPhase() == m2dPoolBall::FallingIn; ++step)
   {
      const F32 scale = ball->getDrawScale();
      const F32 velocity = ball->getDrawScaleVelocity();
      stepTable();
      if (ball->getPocketingPhase() != m2dPoolBall::FallingIn)
         break;
      EXPECT_GE(ball->getDrawScale(), 0.0f);
      EXPECT_LE(ball->getDrawScale(), scale);
      if (ball->getDrawScale() > 0.0f)
      {
         EXPECT_NEAR(ball->getDrawScaleVelocity(), velocity - 40.0f * 0.016f, 1e-4f);
         ++wholeSteps;
      }
   }
   EXPECT_GT(wholeSteps, 0u);
}

TEST_F(M2dPoolBallPocketingTest, InwardDirectionPointsFromThePocketTowardsTheTablePosition)
{
   struct Case
   {
      const char* tablePosition; // null: unset
      m2dVector pocket;
      m2dVector inward;
   };
   const F32 diagonal = std::sqrt(0.5f);
   const Case cases[] = {
      {"0 0", {10.0f, 10.0f}, {-diagonal, -diagonal}},
      {"0 0", {10.0f, 0.1f}, {-1.0f, 0.0f}},
      {nullptr, {10.0f, 10.0f}, {-diagonal, -diagonal}},
      {"", {10.0f, 0.1f}, {-1.0f, 0.0f}},
      {"20 30", {10.0f, 10.0f}, {diagonal, diagonal}},
      {"10 10", {10.0f, 10.0f}, {0.0f, 0.0f}},
   };
   m2dPoolBall* ball = place("Ball1", m2dVector::zero);
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.tablePosition ? c.tablePosition : "(unset)");
      eval("deleteVariables(\"$tablePosition\");");
      if (c.tablePosition)
         Con::setVariable("$tablePosition", c.tablePosition);
      north->setPosition(c.pocket);
      ball->startPocketing(north);
      m2dTest::expectNear(ball->getPocketDirection(), c.inward, 1e-4f);
   }
}

TEST_F(M2dPoolBallPocketingTest, PocketEventIsHandedOnOnlyInServerMode)
{
   for (S32 mode : {S32(RuxNet::NoTurn), S32(RuxNet::ClientMode), S32(RuxNet::ServerMode)})
   {
      SCOPED_TRACE(mode);
      sentRecords.clear();
      setTurnMode(mode);
      // On the lip straight in front of the centre, moving in: it drops in this step.
      m2dPoolBall* ball = place("Ball1", m2dVector::zero, m2dVector(0.0f, -10.0f));
      ball->startPocketing(north);
      ball->setPosition(north->getPosition() + ball->getPocketDirection() * (ball->getDropRadius() + 0.05f));
      stepTable();
      EXPECT_NE(ball->getPocketingPhase(), m2dPoolBall::Approaching);
      EXPECT_EQ(sentRecords.size(), mode == RuxNet::ServerMode ? 1u : 0u);
   }
}

TEST_F(M2dPoolBallPocketingTest, PocketNarrowerThanTheBallKeepsEveryValueFinite)
{
   // Too narrow for the ball to reach past the cushion: the pocketing starts as a
   // touch would start it.
   north->setSize(m2dVector(1.0f, 1.0f));
   m2dPoolBall* ball = place("Ball1", m2dVector(0.0f, -28.0f), m2dVector(0.0f, -8.0f));
   ball->startPocketing(north);
   bool dropped = false;
   for (U32 step = 0; step < 1000 && !ball->isPocketed(); ++step)
   {
      stepTable();
      dropped = dropped || ball->getPocketingPhase() >= m2dPoolBall::FallingIn;
      ASSERT_TRUE(isFinite(ball)) << "step " << step;
   }
   EXPECT_TRUE(dropped);
   EXPECT_GT(ball->getDropRadius(), 0.0f);
}

TEST_F(M2dPoolBallPocketingTest, FallingStepThatCannotReachTheRimEndsAfterItsPasses)
{
   m2dPoolBall* ball = place("Ball1", m2dVector::zero);
   ball->startPocketing(north);
   ball->setPocketingPhase(m2dPoolBall::FallingIn);
   // Outside the drop circle on the far side, creeping in too slowly for the circle test.
   const m2dVector start = north->getPosition() - ball->getPocketDirection() * (ball->getDropRadius() + 0.1f);
   ball->setPosition(start);
   ball->getPhysics().setLinearVelocity(ball->getPocketDirection() * 0.001f);
   EXPECT_TRUE(ball->updatePocketing(0.016f));
   EXPECT_EQ(ball->getPocketingPhase(), m2dPoolBall::FallingIn);
   // Put onto the rim, where the circle test can carry it on in the next step.
   m2dTest::expectNear(ball->getPosition(),
                       north->getPosition() - ball->getPocketDirection() * ball->getDropRadius(), 1e-4f);
   EXPECT_TRUE(isFinite(ball));
}

TEST_F(M2dPoolBallPocketingTest, FinishIsCalledOnceAtTheStepTheBallComesOut)
{
   m2dPoolBall* ball = rollIntoNorthPocket();
   U32 finishStep = 0;
   for (U32 step = 1; step <= 1000 && finishStep == 0; ++step)
   {
      const S32 phaseBefore = ball->getPocketingPhase();
      stepTable();
      if (countOf(calls(), "finishPocketBall") == 0)
         continue;
      finishStep = step;
      EXPECT_NE(phaseBefore, m2dPoolBall::Finished);
      EXPECT_EQ(ball->getPocketingPhase(), m2dPoolBall::Finished);
   }
   ASSERT_NE(finishStep, 0u);
   stepTable(200);
   EXPECT_EQ(countOf(calls(), "finishPocketBall Ball1;"), 1u);
   // The table's script put it in the tray.
   EXPECT_TRUE(ball->isPocketed());
   EXPECT_FALSE(ball->isPocketing());
}

TEST_F(M2dPoolBallPocketingTest, EveryDroppedBallComesOutWhateverItsSpeedAndWayIn)
{
   struct Case
   {
      F32 degreesFromInward; // where on the lip the ball hangs, turned from d
      F32 speed;             // towards the pocket's centre
   };
   // Slow and still balls, inside the lip cone and outside it (dropping at once).
   const Case cases[] = {{0.0f, 0.0f}, {0.0f, 0.3f}, {30.0f, 0.0f}, {30.0f, 2.0f},
                         {60.0f, 0.0f}, {60.0f, 0.3f}, {80.0f, 0.0f}, {-70.0f, 5.0f}};
   for (const char* pocketName :
        {"NorthWestPocket", "NorthPocket", "NorthEastPocket", "SouthWestPocket", "SouthPocket", "SouthEastPocket"})
      for (const Case& c : cases)
      {
         SCOPED_TRACE(std::string(pocketName) + " at " + std::to_string(c.degreesFromInward) + "° speed " +
                      std::to_string(c.speed));
         m2dSceneObject* pocket = findPocket(pocketName);
         ASSERT_NE(pocket, nullptr);
         eval("$ShotStats::calls = \"\";");
         m2dPoolBall* ball = place("Ball1", m2dVector::zero);
         ball->startPocketing(pocket);
         const F32 angle = c.degreesFromInward * F32(M_PI / 180.0);
         const m2dVector d = ball->getPocketDirection();
         const m2dVector outward(d.x * std::cos(angle) - d.y * std::sin(angle),
                                 d.x * std::sin(angle) + d.y * std::cos(angle));
         ball->setPosition(pocket->getPosition() + outward * (ball->getDropRadius() + 0.5f));
         ball->getPhysics().setLinearVelocity(-outward * c.speed);
         bool dropped = false;
         for (U32 step = 0; step < 1000 && countOf(calls(), "finishPocketBall") == 0; ++step)
         {
            stepTable();
            dropped = dropped || countOf(calls(), "pocketBall Ball1") > 0;
         }
         EXPECT_TRUE(dropped);
         EXPECT_EQ(countOf(calls(), "finishPocketBall Ball1;"), 1u) << "phase " << ball->getPocketingPhase();
      }
}
