// Shots on the fixture table: the break spreads the rack without ever gaining energy,
// every ball stays on the table and comes to rest, and the contacts reach the sounds
// and the shot statistics.
#include "m2dPoolTestSupport.h"

#include <vector>

namespace
{
/// Twice the balls' kinetic energy over their mass (all balls weigh the same).
F32 energy(const std::vector<m2dPoolBall*>& balls)
{
   F32 sum = 0.0f;
   for (const m2dPoolBall* ball : balls)
      sum += ball->getPhysics().getLinearVelocity().lenSquared();
   return sum;
}
} // namespace

TEST_F(M2dPoolTableTest, BreakNeverGainsEnergyAndEveryBallComesToRestOnTheTable)
{
   // Without pockets: their lips pull balls in and so add speed.
   for (const char* pocket : {"NorthWestPocket", "NorthPocket", "NorthEastPocket", "SouthWestPocket", "SouthPocket",
                              "SouthEastPocket"})
      findPocket(pocket)->setCollisionActive(false, false);
   gPoolFrame.inPlay = true;
   gPoolFrame.breakShot = true;
   gPoolFrame.cuePower = 0.5f;
   eval("CueBall.setLinearVelocity(\"150 0.3\");");
   m2dPoolBall::resetPendingSounds();
   F32 before = energy(balls);
   U32 steps = 0;
   bool breakSounded = false;
   while (!allAtRest() && steps < 4000)
   {
      stepTable();
      ++steps;
      breakSounded = breakSounded || m2dPoolBall::getPendingGain(m2dPoolBall::RackBreakSound) > 0.0f;
      const F32 now = energy(balls);
      ASSERT_LE(now, before * 1.00001f + 1e-4f) << "step " << steps;
      before = now;
      for (const m2dPoolBall* ball : balls)
      {
         const m2dVector& p = ball->getPosition();
         ASSERT_TRUE(p.x > -40.4f && p.x < 40.4f && p.y > -29.2f && p.y < 18.6f)
            << ball->getName() << " left the table at step " << steps << ": " << p.x << " " << p.y;
      }
   }
   EXPECT_TRUE(allAtRest()) << "still moving after " << steps << " steps";
   EXPECT_TRUE(breakSounded);
   EXPECT_EQ(eval("return getSubStr($ShotStats::calls, 0, 21);"), "cueballHitBall Ball1;");
   EXPECT_NE(eval("return strstr($ShotStats::calls, \"ballHitRail\");"), "-1");
}
