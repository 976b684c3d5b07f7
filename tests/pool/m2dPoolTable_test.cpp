// Shots on the fixture table: the break spreads the rack without ever gaining energy,
// every ball stays on the table and comes to rest, and the contacts reach the sounds
// and the shot statistics; a straight pot; the shot statistics' calls come after the
// step, also those that delete a ball or the table; breaks of every kind end with every ball
// at rest or pocketed; a ball at rest stays exactly where it is; and the same break
// ends the same way, in this process and in another.
#include "m2dPoolTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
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

U32 bitsOf(F32 value)
{
   U32 bits;
   std::memcpy(&bits, &value, sizeof(bits));
   return bits;
}

/// 120 s of fixed steps.
constexpr U32 StepsIn120Seconds = 7500;
/// The break the determinism tests play; it pockets a ball.
constexpr F32 FixedBreak[] = {92.0f, 1.0f, 180.0f, 0.3f};
const char* const SecondProcessVariable = "MORVEL_POOL_BREAK_RESULT";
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

class M2dPoolShotTest : public M2dPoolTableTest
{
protected:
   void SetUp() override
   {
      M2dPoolTableTest::SetUp();
      gPoolFrame.inPlay = true;
   }

   bool settled() const
   {
      for (const m2dPoolBall* ball : balls)
         if (!ball->isAtRest() && !ball->isPocketed())
            return false;
      return true;
   }
   /// The rack broken by a cue of that angle (degrees, 90 along +x), power and english,
   /// played until every ball is at rest or pocketed; false when that took over 120 s
   /// or a value was not a number.
   bool playBreak(F32 angle, F32 power, F32 englishAngle, F32 englishLength)
   {
      eval("PoolTable.rack(); $ShotStats::calls = \"\";");
      // The racked table is stepped before the shot, as a game's frames step it: a
      // table's first step only marks its objects updated.
      stepTable();
      char command[200];
      std::snprintf(command, sizeof(command), "PoolTable.strike(%.9g, %.9g, %.9g, %.9g);", angle, power, englishAngle,
                    englishLength);
      eval(command);
      gPoolFrame.breakShot = true;
      for (U32 step = 0; step < StepsIn120Seconds; ++step)
      {
         stepTable();
         for (const m2dPoolBall* ball : balls)
            if (!isFinite(ball))
            {
               ADD_FAILURE() << ball->getName() << " is not finite at step " << step;
               return false;
            }
         if (settled())
            return true;
      }
      for (const m2dPoolBall* ball : balls)
         if (!ball->isAtRest() && !ball->isPocketed())
            ADD_FAILURE() << ball->getName() << " still moves: phase " << ball->getPocketingPhase() << " at "
                          << ball->getPosition().x << " " << ball->getPosition().y << " speed "
                          << ball->getPhysics().getLinearVelocity().len();
      return false;
   }
   /// Where every ball ended, bit for bit, which are pocketed, and the script calls.
   std::string outcome() const
   {
      std::string text;
      char line[96];
      for (const m2dPoolBall* ball : balls)
      {
         std::snprintf(line, sizeof(line), "%s %08x %08x %d\n", ball->getName(), bitsOf(ball->getPosition().x),
                       bitsOf(ball->getPosition().y), ball->isPocketed() ? 1 : 0);
         text += line;
      }
      return text + calls();
   }
   std::string playFixedBreak()
   {
      EXPECT_TRUE(playBreak(FixedBreak[0], FixedBreak[1], FixedBreak[2], FixedBreak[3]));
      return outcome();
   }
};

TEST_F(M2dPoolShotTest, StraightPotSinksTheObjectBallAndLeavesTheCueBall)
{
   clearTable();
   // From the cue ball at the origin, the object ball lies on the line to the pocket.
   m2dVector towardsPocket = findPocket("NorthEastPocket")->getPosition();
   towardsPocket.normalise();
   place("Ball1", towardsPocket * 12.0f);
   m2dPoolBall* cue = place("CueBall", m2dVector::zero, towardsPocket * 60.0f);
   for (U32 step = 0; step < StepsIn120Seconds && !settled(); ++step)
      stepTable();
   EXPECT_TRUE(settled());
   EXPECT_EQ(calls(), "cueballHitBall Ball1;addPocketedBall Ball1 NorthEastPocket;pocketBall Ball1 NorthEastPocket;"
                      "finishPocketBall Ball1;");
   EXPECT_TRUE(findBall("Ball1")->isPocketed());
   EXPECT_FALSE(cue->isPocketed());
   EXPECT_FALSE(cue->isPocketing());
   const m2dVector& p = cue->getPosition();
   EXPECT_TRUE(p.x > -40.4f && p.x < 40.4f && p.y > -29.2f && p.y < 18.6f) << p.x << " " << p.y;
}

TEST_F(M2dPoolShotTest, ShotCallsMeetAFinishedStepAlsoWhenTheyDelete)
{
   struct Case
   {
      const char* call; // the call that acts, as its handler is declared
      const char* action;
      const char* calls;
      const char* gone;
   } cases[] = {
      {"cueballHitBall(%this, %ball, %point, %speed)", "",
       "cueballHitBall Ball1;addPocketedBall Ball1 NorthEastPocket;pocketBall Ball1 NorthEastPocket;"
       "finishPocketBall Ball1;",
       ""},
      // A deleted ball is pocketed no more; the cue ball plays on.
      {"cueballHitBall(%this, %ball, %point, %speed)", "%ball.delete();", "cueballHitBall Ball1;", "Ball1"},
      // The calls about a ball deleted by an earlier call of the same step are dropped.
      {"addPocketedBall(%this, %ball, %pocket)", "%ball.delete();",
       "cueballHitBall Ball1;addPocketedBall Ball1 NorthEastPocket;", "Ball1"},
      // Last: the table is gone for good.
      {"cueballHitBall(%this, %ball, %point, %speed)", "PoolTable.delete();", "cueballHitBall Ball1;",
       "PoolTable CueBall Ball1"},
   };
   const auto stillMoving = [] {
      for (const char* name : {"CueBall", "Ball1"})
         if (const m2dPoolBall* ball = findBall(name); ball && !ball->isAtRest() && !ball->isPocketed())
            return true;
      return false;
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.action);
      if (!findBall("Ball1"))
         eval("PoolTable.addBall(Ball1, \"0 0\", object);");
      clearTable();
      m2dVector towardsPocket = findPocket("NorthEastPocket")->getPosition();
      towardsPocket.normalise();
      place("Ball1", towardsPocket * 12.0f);
      place("CueBall", m2dVector::zero, towardsPocket * 60.0f);
      // The handler notes where the struck ball stands: a later object of the step, it
      // has moved by then. A package of its own each: a package keeps the functions it
      // was given before.
      const std::string package = "Acting" + std::to_string(&c - cases);
      eval("package " + package + " { function ShotStats::" + c.call + " { Parent::" + c.call +
           "; $seen = Ball1.getPosition(); " + c.action + " } }; activatePackage(" + package + "); $seen = \"\";");
      const SimObjectPtr<m2dSceneGraph> alive(table);
      std::string afterStep;
      for (U32 step = 0; step < StepsIn120Seconds && alive && stillMoving(); ++step)
      {
         // Whole steps as a frame runs them, deferred freeing included.
         table->onUpdateScene(m2dSceneGraph::FixedStep);
         if (afterStep.empty() && findBall("Ball1"))
            afterStep = eval("return $seen $= \"\" ? \"\" : Ball1.getPosition();");
      }
      eval("deactivatePackage(" + package + ");");
      EXPECT_EQ(calls(), c.calls);
      std::string gone;
      for (const char* name : {"PoolTable", "CueBall", "Ball1"})
         if (!Sim::findObject(name))
            gone += gone.empty() ? name : std::string(" ") + name;
      EXPECT_EQ(gone, c.gone);
      EXPECT_FALSE(stillMoving());
      if (*c.action == 0)
      {
         EXPECT_EQ(eval("return $seen;"), afterStep) << "the call ran inside the step";
      }
   }
}

TEST_F(M2dPoolShotTest, EveryBreakEndsWithEveryBallAtRestOrPocketed)
{
   std::mt19937 random(5600);
   const auto uniform = [&random](F32 low, F32 high) { return low + (high - low) * F32(random() / 4294967296.0); };
   for (U32 shot = 0; shot < 50; ++shot)
   {
      const F32 angle = uniform(80.0f, 100.0f);
      const F32 power = uniform(0.05f, 1.0f);
      const F32 englishAngle = uniform(0.0f, 360.0f);
      const F32 englishLength = uniform(0.0f, 1.0f);
      SCOPED_TRACE(testing::Message() << "break " << shot << ": " << angle << "° power " << power << " english "
                                      << englishAngle << "° " << englishLength);
      ASSERT_TRUE(playBreak(angle, power, englishAngle, englishLength));
   }
}

TEST_F(M2dPoolShotTest, BallAtRestStaysExactlyAtRest)
{
   struct Case
   {
      const char* situation;
      m2dVector ball;
      const char* neighbour; // null: alone
      m2dVector neighbourAt;
   };
   const Case cases[] = {
      {"alone", {0.0f, -5.0f}, nullptr, {}},
      {"against the east cushion", {40.3495f, -5.308f}, nullptr, {}},
      {"touching another ball", {0.0f, -5.0f}, "Ball2", {2.25f, -5.0f}},
      {"in the north pocket's mouth", {0.0f, -29.103f}, nullptr, {}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.situation);
      clearTable();
      m2dPoolBall* ball = place("Ball1", c.ball);
      if (c.neighbour)
         place(c.neighbour, c.neighbourAt);
      stepTable();
      const m2dVector at = ball->getPosition();
      for (U32 step = 0; step < 1000; ++step)
      {
         stepTable();
         ASSERT_EQ(bitsOf(ball->getPosition().x), bitsOf(at.x)) << "step " << step;
         ASSERT_EQ(bitsOf(ball->getPosition().y), bitsOf(at.y)) << "step " << step;
         ASSERT_EQ(ball->getPhysics().getLinearVelocity(), m2dVector::zero) << "step " << step;
         ASSERT_EQ(ball->getSpin().lenSquared(), 0.0f) << "step " << step;
         ASSERT_FALSE(ball->isPocketing()) << "step " << step;
      }
      EXPECT_EQ(calls(), "");
   }
}

TEST_F(M2dPoolShotTest, SameBreakEndsBitForBitTheSameHereAndInAnotherProcess)
{
   const std::string first = playFixedBreak();
   EXPECT_NE(first.find("pocketBall"), std::string::npos) << "a break that pockets a ball shows more";
   EXPECT_EQ(playFixedBreak(), first);

   setenv(SecondProcessVariable, first.c_str(), 1);
   const pid_t child = fork();
   if (child == 0)
   {
      execl("/proc/self/exe", "second", "--gtest_filter=M2dPoolShotTest.DISABLED_FixedBreakInASecondProcess",
            "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
      _exit(3);
   }
   int status = 0;
   ASSERT_EQ(waitpid(child, &status, 0), child);
   unsetenv(SecondProcessVariable);
   EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Run by the test above in a second process, with the first process's outcome.
TEST_F(M2dPoolShotTest, DISABLED_FixedBreakInASecondProcess)
{
   const char* expected = std::getenv(SecondProcessVariable);
   ASSERT_NE(expected, nullptr);
   EXPECT_EQ(playFixedBreak(), expected);
}
