// The computer opponent's shot search on the fixture table: the table geometry it
// works with, straight shots found and refused, the pocket a ball travels toward, and
// every ball put back exactly where it was, with its velocity.
#include "m2dPoolAITestSupport.h"

#include <cstring>
#include <vector>

using namespace m2dPoolAIGeometry;
using m2dPoolAITest::idOf;
using m2dPoolAITest::placeAt;

TEST(M2dPoolAIGeometryTest, MirrorsReboundsAndCutAngles)
{
   // Seen from (10, 0), the origin lies at heading 270. The image keeps y at 0 and lies beyond the
   // left bank, and its heading is the mirrored one, 360 - 270 = 90.
   const PoolAIBankPoint left = mirrorAcross(LeftBank, m2dVector(10.0f, 0.0f), m2dVector(0.0f, 0.0f));
   EXPECT_EQ(left.x, -80.69902f);
   EXPECT_EQ(left.y, 0.0f);
   EXPECT_EQ(left.heading, 360.0f - 270.0f);

   struct Rebound
   {
      BankLine line;
      F32 heading;
      F32 rebound;
   };
   // Top and bottom banks turn a heading h into 180 - h, wrapped: 200 gives -20, which is 340.
   // Side banks turn h into 360 - h: 30 gives 330. The 180 row pins a ball going straight down to
   // come back as exactly 0, not 360.
   const Rebound rebounds[] = {
      {TopBank, 200.0f, 340.0f}, {BottomBank, 30.0f, 150.0f}, {BottomBank, 180.0f, 0.0f},
      {RightBank, 30.0f, 330.0f}, {LeftBank, 300.0f, 60.0f},
   };
   for (const Rebound& r : rebounds)
      EXPECT_EQ(reboundHeading(r.line, r.heading), r.rebound) << r.line << " " << r.heading;

   // Headings run clockwise in degrees from straight up, and y grows downward, so (1, 0) is 90,
   // (0, 1) is 180 and (-1, -1) is 315.
   EXPECT_NEAR(computeHeading(m2dVector(0.0f, 0.0f), m2dVector(1.0f, 0.0f)), 90.0f, 1e-5f);
   EXPECT_NEAR(computeHeading(m2dVector(0.0f, 0.0f), m2dVector(0.0f, 1.0f)), 180.0f, 1e-5f);
   EXPECT_NEAR(computeHeading(m2dVector(0.0f, 0.0f), m2dVector(-1.0f, -1.0f)), 315.0f, 1e-4f);
   // The aim point is where the cue ball's centre must be at contact: on the line from the target
   // through the ball, 2.25 behind the ball. With the target above the ball it lies below, at y =
   // +2.25.
   m2dTest::expectNear(computeAimPoint(m2dVector(0.0f, 0.0f), m2dVector(0.0f, -10.0f), 2.25f),
                       m2dVector(0.0f, 2.25f));
   // The size of the result is the shorter way round: 350 and 100 are 250 apart, which counts as
   // 110.
   EXPECT_NEAR(sideCheck(0.0f, 45.0f, 90.0f, false), 45.0f, 1e-4f);
   EXPECT_NEAR(sideCheck(350.0f, 100.0f, 90.0f, false), -110.0f, 1e-4f);
   EXPECT_EQ(sideCheck(123.0f, 123.0f, 90.0f, false), 0.0f) << "equal headings give 0, never NaN";
   // 360 stays 360 instead of becoming 0, and 725 needs two turns taken off, so a single
   // correction by 360 would not pass.
   const std::pair<F32, F32> wraps[] = {{361.0f, 1.0f}, {-3.0f, 357.0f}, {360.0f, 360.0f}, {725.0f, 5.0f}};
   for (const auto& [heading, wrapped] : wraps)
      EXPECT_NEAR(wrapHeading(heading), wrapped, 1e-4f) << heading;
}

class M2dPoolAISearchTest : public M2dPoolAITest
{
protected:
   /// One object ball between the cue ball and the north pocket's target, the rest
   /// of the rack parked off the table.
   void setUpStraightShot()
   {
      m2dPoolAITest::parkBallsExcept({"Ball1", "Ball2"});
      // Ball2 is kept out of the parking row because the tests bring it back as the blocker; until
      // then it waits far off the table, clear of each line they examine.
      placeAt("Ball2", m2dVector(-300.0f, 300.0f));
      placeAt("Ball1", m2dVector(0.0f, -15.0f));
      placeAt("CueBall", m2dVector(-10.0f, 0.0f));
      // This appends to the ball list, as do the calls after it to their lists, so a test that
      // runs the setup twice has to clear those lists in between.
      m2dPoolAITest::describeBalls(*ai);
      ai->getValidBallList().push_back(idOf("Ball1"));
      ai->addTarget(idOf("NorthPocket"), Point2F(0.0f, -31.0f));
      ghost = computeAimPoint(m2dVector(0.0f, -15.0f), m2dVector(0.0f, -31.0f), 2.25f);
   }
   std::vector<const PoolAIShot*> shotsOfType(S32 type) const
   {
      // The pointers refer to entries of the opponent's own shot list, so fetch them again after a
      // search or a clear.
      std::vector<const PoolAIShot*> found;
      for (const PoolAIShot& shot : ai->getShots())
         if (shot.shotType == type)
            found.push_back(&shot);
      return found;
   }

   // The cue ball's centre when it strikes Ball1 toward the pocket: (0, -15 + 2.25) = (0, -12.75).
   m2dVector ghost;
};

TEST_F(M2dPoolAISearchTest, StraightShotIsAimedAtTheGhostBall)
{
   setUpStraightShot();
   // The opponent's own object lies on the cue line (at the origin): casts pass it.
   EXPECT_EQ(ai->findPotentialShots(), 1);
   const std::vector<const PoolAIShot*> straight = shotsOfType(PoolAIShot::Straight);
   ASSERT_EQ(straight.size(), 1u);
   const PoolAIShot& shot = *straight[0];
   const m2dVector cue(-10.0f, 0.0f);
   // From (-10, 0) to (0, -12.75) the heading is about 38.1 degrees. Ball1 leaves at 0, so the cut
   // angle is the same 38.1.
   EXPECT_NEAR(shot.heading, computeHeading(cue, ghost), 1e-3f);
   EXPECT_EQ(shot.ball, idOf("Ball1"));
   EXPECT_EQ(shot.pocket, idOf("NorthPocket"));
   EXPECT_EQ(shot.firstHit, idOf("Ball1"));
   EXPECT_NEAR(shot.objectHeading, 0.0f, 1e-3f);
   EXPECT_NEAR(shot.cutAngle, computeHeading(cue, ghost), 1e-3f) << "the object ball leaves straight up";
   EXPECT_NEAR(shot.aimX, ghost.x, 1e-5f);
   EXPECT_NEAR(shot.aimY, ghost.y, 1e-5f);
   // distanceA is the object ball's way to the target, from -15 to -31; distanceB is the cue
   // ball's way to the ghost position, about 16.2.
   EXPECT_NEAR(shot.distanceA, 16.0f, 1e-4f);
   EXPECT_NEAR(shot.distanceB, (ghost - cue).len(), 1e-4f);
   EXPECT_EQ(shot.power, 1.0f);
   EXPECT_FALSE(shot.safe);

   // One-rail banks into the same ghost position: the ball leaves its rail and the
   // ghost position touching them.
   const std::vector<const PoolAIShot*> banks = shotsOfType(PoolAIShot::Bank);
   EXPECT_FALSE(banks.empty());
   for (const PoolAIShot* bank : banks)
   {
      EXPECT_EQ(bank->firstHit, idOf("Ball1"));
      EXPECT_NEAR(bank->aimX, ghost.x, 1e-5f);
      EXPECT_NEAR(bank->aimY, ghost.y, 1e-5f);
      EXPECT_GT(bank->cutAngle, 0.0f);
      EXPECT_LE(bank->cutAngle, 85.0f);
      EXPECT_GT(bank->distanceA, (ghost - cue).len()) << "the way round is longer";
   }
}

TEST_F(M2dPoolAISearchTest, ObstructedCueLineRecordsNoStraightShot)
{
   setUpStraightShot();
   // The midpoint is (-5, -6.375), squarely on the cue line. A bank may still get round it, so the
   // test asks about straight shots alone.
   placeAt("Ball2", (m2dVector(-10.0f, 0.0f) + ghost) * 0.5f);
   // The reason for a refusal is looked for in the log, which needs the debug setting.
   config().mDebug = true;
   ai->findPotentialShots();
   EXPECT_TRUE(shotsOfType(PoolAIShot::Straight).empty());
   EXPECT_TRUE(hasLine("target obstructed by another ball"));
}

TEST_F(M2dPoolAISearchTest, ACueBallRunningOffIntoABallToKeepOffRecordsNoStraightShot)
{
   // Cutting Ball1 up the table, the cue ball runs off east along the tangent line from
   // the ghost position, into Ball2 there.
   for (const bool keepOff : {false, true})
   {
      SCOPED_TRACE(keepOff);
      // The setup appends to these lists, so without clearing them the second pass would still
      // hold the shots and balls of the first.
      ai->clearShotList();
      ai->getBallList().clear();
      ai->getValidBallList().clear();
      ai->getAvoidBallList().clear();
      setUpStraightShot();
      // Ball1 takes the upward part of the motion, leaving the cue ball its sideways part from (0,
      // -12.75) toward Ball2 at (10, -12.75). The first pass shows that this is accepted as long
      // as Ball2 is not listed as one to avoid.
      placeAt("Ball2", ghost + m2dVector(10.0f, 0.0f));
      if (keepOff)
         ai->getAvoidBallList().push_back(idOf("Ball2"));
      ai->findPotentialShots();
      EXPECT_EQ(shotsOfType(PoolAIShot::Straight).size(), keepOff ? 0u : 1u);
   }
}

TEST_F(M2dPoolAISearchTest, ObjectBallBlockedFromThePocketRecordsNothingUnlessSafe)
{
   setUpStraightShot();
   // Ball2 stands between Ball1 at y = -15 and the target at y = -31. Banks need the same final
   // path for Ball1, so the whole list stays empty, not just the straight shots.
   placeAt("Ball2", m2dVector(0.0f, -22.0f));
   ai->findPotentialShots();
   EXPECT_TRUE(ai->getShots().empty());
   ai->setSafeSearch(true);
   ai->findPotentialShots();
   ASSERT_FALSE(shotsOfType(PoolAIShot::Straight).empty());
   EXPECT_TRUE(ai->getShots()[0].safe);
}

TEST_F(M2dPoolAISearchTest, CutAnglesBeyondTheLargestAreDropped)
{
   // The limit itself is still accepted. NaN compares false with everything, so a test written as
   // "drop if greater than the limit" would let it in; the last row demands that it is dropped.
   const std::pair<F32, U32> cases[] = {{86.0f, 0u}, {85.0f, 1u}, {std::nanf(""), 0u}};
   for (const auto& [cut, recorded] : cases)
   {
      ai->clearShotList();
      ai->addShot({.cutAngle = cut}, config().mMaxCutAngle);
      EXPECT_EQ(ai->getShots().size(), recorded) << cut;
   }
}

TEST_F(M2dPoolAISearchTest, RingAroundABallStartsStraightUpAndGoesClockwise)
{
   m2dSceneObject* object = makeObjectIn(table, m2dVector(10.0f, 10.0f), m2dVector(2.0f, 2.0f));
   const Vector<Point2F>& ring = ai->generateBallTargetList(S32(object->getId()));
   ASSERT_EQ(ring.size(), 8u);
   // The ring's radius is 2 for an object 2 wide, the centre distance of two such balls touching.
   // A diagonal point is therefore 2 * sin(45°), about 1.414, away on each axis.
   const F32 d = 2.0f * 0.70710677f;
   const Point2F expected[] = {{10.0f, 8.0f},  {10.0f + d, 10.0f - d}, {12.0f, 10.0f}, {10.0f + d, 10.0f + d},
                               {10.0f, 12.0f}, {10.0f - d, 10.0f + d}, {8.0f, 10.0f},  {10.0f - d, 10.0f - d}};
   for (U32 i = 0; i < 8; ++i)
   {
      EXPECT_NEAR(ring[i].x, expected[i].x, 1e-5f) << i;
      EXPECT_NEAR(ring[i].y, expected[i].y, 1e-5f) << i;
   }
   clearLines();
   EXPECT_TRUE(ai->generateBallTargetList(999999).empty());
   EXPECT_TRUE(hasLine("error: generateBallTargetList - invalid ball id"));
}

TEST_F(M2dPoolAISearchTest, PocketByAngle)
{
   const m2dVector ball(0.0f, 0.0f);
   const m2dVector struckFrom(0.0f, 5.0f); // the ball travels straight up
   EXPECT_EQ(ai->findPocketByAngle(ball, struckFrom), -1) << "no pockets";
   ai->addPocket(100);
   EXPECT_EQ(ai->findPocketByAngle(ball, struckFrom), -1) << "a pocket without targets is skipped";

   // Measured from straight up these lie 135, 180 and 135 degrees off, so the fallback applies. It
   // gives 101 and not 100, because a pocket without targets does not count as the first.
   ai->addTarget(101, Point2F(-10.0f, 10.0f));
   ai->addTarget(102, Point2F(0.0f, 20.0f));
   ai->addTarget(103, Point2F(10.0f, 10.0f));
   EXPECT_EQ(ai->findPocketByAngle(ball, struckFrom), 101) << "none within 90 degrees: the first";

   // 104 lies about 38.7 degrees off the path, 105 and 106 both about 5.7. The tie going to 106
   // means an equal angle replaces the pocket found before.
   ai->addTarget(104, Point2F(8.0f, -10.0f));
   ai->addTarget(105, Point2F(2.0f, -20.0f));
   ai->addTarget(106, Point2F(2.0f, -20.0f));
   EXPECT_EQ(ai->findPocketByAngle(ball, struckFrom), 106) << "the smallest angle, a later pocket on a tie";
}

TEST_F(M2dPoolAISearchTest, EverySearchLeavesEveryBallBitwiseAsItWas)
{
   m2dPoolAITest::describeBalls(*ai);
   m2dPoolAITest::describePockets(*ai, 2);
   // The odd numbers make eight valid balls, the factor 8 in the count expected below.
   for (U32 number = 1; number <= 15; number += 2)
      ai->getValidBallList().push_back(idOf(m2dPoolAITest::rackBallName(number).c_str()));
   ai->getComboBallList().push_back(idOf("Ball2"));
   std::vector<m2dSceneObject*> balls;
   // The order is that of the ball list: index 0 is the cue ball and index 3 is Ball3.
   for (S32 id : ai->getBallList())
      balls.push_back(dynamic_cast<m2dSceneObject*>(Sim::findObject(SimObjectId(id))));
   // Some balls are moving, at speeds the scene would not limit or zero.
   balls[3]->getPhysics().setLinearVelocity(m2dVector(0.3f, -0.1f));
   balls[0]->getPhysics().setLinearVelocity(m2dVector(12.5f, 7.25f));
   struct Snapshot
   {
      // The values are copied here, since the getters give access to the live ones, which a search
      // may change and must put back.
      m2dVector position;
      m2dVector velocity;
   };
   std::vector<Snapshot> before;
   for (m2dSceneObject* ball : balls)
      before.push_back({ball->getPosition(), ball->getPhysics().getLinearVelocity()});

   // The result counts combinations tried, 6 pockets by 2 targets by 8 valid balls, and not the
   // shots recorded.
   EXPECT_EQ(ai->findPotentialShots(), 6 * 2 * 8);
   ai->findPotentialSafeShots();
   ai->findPotentialComboShots();
   ai->findPotentialPaths();
   EXPECT_TRUE(ai->selectSafeShot());
   EXPECT_TRUE(ai->selectBreakShot());
   // Without any casts the balls would have stayed put anyway and the comparison below would prove
   // nothing.
   EXPECT_GT(ai->getCastCount(), 0u);

   for (size_t i = 0; i < balls.size(); ++i)
   {
      // Comparing bytes also catches what a tolerance would hide: a position restored by adding
      // and subtracting, or a zero that changed its sign.
      EXPECT_EQ(std::memcmp(&before[i].position, &balls[i]->getPosition(), sizeof(m2dVector)), 0) << i;
      EXPECT_EQ(std::memcmp(&before[i].velocity, &balls[i]->getPhysics().getLinearVelocity(), sizeof(m2dVector)), 0)
         << i;
   }
}
