// The computer opponent's choice: ranking by skill, the aim offset, spread and power
// drawn from the global generator in their order, the selections with their
// fallbacks, and the cue variables it writes.
#include "m2dPoolAITestSupport.h"

#include <cmath>

using namespace m2dPoolAIGeometry;
using m2dPoolAITest::idOf;
using m2dPoolAITest::placeAt;

class M2dPoolAISelectTest : public M2dPoolAITest
{
protected:
   /// Two shots of rank 30 (distance 20 plus cut 10).
   void addEqualShots()
   {
      // Designated initialisers must follow the order in which PoolAIShot declares its fields, so
      // reordering that struct stops these calls from compiling. Fields left out take their
      // defaults.
      ai->addShot({.ball = 1, .heading = 10.0f, .distanceA = 20.0f, .cutAngle = 10.0f}, 85.0f);
      ai->addShot({.ball = 2, .heading = 20.0f, .distanceA = 25.0f, .cutAngle = 5.0f}, 85.0f);
   }
   // The ranking takes its candidates by shot id. The ids are not set by the tests, so they are
   // read back from the list once the shots have been added.
   static Vector<S32> allIds(const m2dPoolAI& opponent)
   {
      Vector<S32> ids;
      for (const PoolAIShot& shot : opponent.getShots())
         ids.push_back(shot.id);
      return ids;
   }
};

TEST_F(M2dPoolAISelectTest, EqualRanksGoToTheEarlierShotOrWithSkillThreeTheLater)
{
   // At skill 3 an equal rank replaces the shot held so far; below that only a better one does.
   // The 2.9 row shows that the skill is not rounded before the comparison.
   const std::pair<F32, S32> cases[] = {{1.0f, 1}, {3.0f, 2}, {2.9f, 1}};
   for (const auto& [skill, ball] : cases)
   {
      ai->clearShotList();
      addEqualShots();
      config().mSkill = skill;
      ASSERT_TRUE(ai->selectShotByRank(allIds(*ai)));
      EXPECT_EQ(eval("return AI.getCallShotBall();"), std::to_string(ball)) << skill;
   }
   ai->clearShotList();
   // With the list cleared and no candidates, nothing remains selected from the passes above.
   EXPECT_FALSE(ai->selectShotByRank(Vector<S32>()));
   EXPECT_EQ(ai->getSelectedShot(), nullptr);
}

TEST_F(M2dPoolAISelectTest, MojoSpreadAndShotPower)
{
   m2dPoolAIDatablock& settings = config();
   settings.mMojoEffect = 1.0f;
   settings.mMojoThreshold = 5.0f;
   settings.mMojoAccuracyModifier = 1.0f;
   struct Mojo
   {
      F32 effect;
      F32 mojo;
      F32 spread;
   };
   // All rows use accuracy 2 and threshold 5. Effect 1 fits accuracy times the excess: 2 * (7 - 5)
   // = 4. Effect 2 fits accuracy less the excess: 2 - (6 - 5) = 1 and 2 - (7 - 5) = 0. Effects 0
   // and 3 give no spread even at mojo 9.
   const Mojo mojos[] = {{1.0f, 7.0f, 4.0f}, {1.0f, 5.0f, 0.0f}, {2.0f, 7.0f, 0.0f}, {2.0f, 6.0f, 1.0f},
                         {0.0f, 9.0f, 0.0f}, {3.0f, 9.0f, 0.0f}};
   for (const Mojo& m : mojos)
   {
      settings.mMojoEffect = m.effect;
      ai->setMojo(m.mojo);
      EXPECT_EQ(ai->computeMojoAccuracy(2.0f), m.spread) << m.effect << " " << m.mojo;
   }

   struct Power
   {
      F32 distance;
      F32 cut;
      F32 power;
   };
   // The defaults: power 0.5 to 1, distances 40 and 140, rating 115, no adjustment.
   const Power powers[] = {{150.0f, 0.0f, 1.0f}, {100.0f, 15.0f, 1.0f}, {40.0f, 10.0f, 0.5f}, {10.0f, 0.0f, 0.5f}};
   // 150 is beyond the far distance 140 and gets full power. 100 with a cut of 15 adds up to the
   // rating 115 and gets it too. 40 and 10 do not exceed the near distance 40 and get the least,
   // 0.5.
   for (const Power& p : powers)
      EXPECT_EQ(ai->computeShotPower(p.distance, p.cut), p.power) << p.distance;
   // Distance 80 lies between the two limits and 80 + 1 stays under the rating 115, so the power
   // has to fall short of full. Just its range is checked.
   const F32 middle = ai->computeShotPower(80.0f, 1.0f);
   EXPECT_GE(middle, 0.5f);
   EXPECT_LT(middle, 1.0f);
   settings.mPowerAdjust = 0.5f;
   EXPECT_EQ(ai->computeShotPower(150.0f, 0.0f), 0.5f);
}

TEST_F(M2dPoolAISelectTest, RankedSelectionDrawsOffsetSpreadAndPowerAdjustInOrder)
{
   m2dPoolAIDatablock& settings = config();
   // The two values with both signs give the four possible offsets listed in the loop.
   settings.mBaseAccuracy = Point2F(0.25f, 0.75f);
   settings.mPowerAdjust = 0.5f;
   settings.mPowerAdjustProbability = 0.5f;
   for (S32 seed : {1, 58, 977, 31337})
   {
      SCOPED_TRACE(seed);
      ai->clearShotList();
      // Distance 150 alone means power 1, so a selected power of 0.5 can come from the adjustment
      // alone.
      ai->addShot({.heading = 100.0f, .distanceA = 150.0f, .pathDistance = 10.0f}, 85.0f);
      Math::setRandomSeed(seed);
      // A second generator starts from the same state and repeats the draws the selection should
      // make, which gives the exact numbers to expect without touching the global one.
      MRandomLCG expected(gRandGen.getState());
      const F32 offsets[] = {0.25f, -0.25f, 0.75f, -0.75f};
      // The remainder by 101 comes first and must be copied as it is: it leaves 0 to 100, so index
      // 0 gets 26 of the 101 values and the others 25 each. A plain remainder by 4 would pick
      // other offsets for the same seed.
      const F32 offset = offsets[(U32(expected.randI()) % 101) % 4];
      // Leaving this draw out would hand its number to the power decision after it and shift the
      // rest of the sequence.
      expected.randF(); // the spread, drawn though it is 0
      // With probability 0.5 a draw r lowers the power when 5 >= 10 * r, so for r up to and
      // including 0.5.
      const F32 power = 0.5f * 10.0f >= expected.randF() * 10.0f ? 0.5f : 1.0f;

      ASSERT_TRUE(ai->selectShotByRank(allIds(*ai)));
      // Equal states show that the number of draws agrees; the heading and power below show that
      // each was used for its purpose.
      EXPECT_EQ(gRandGen.getState(), expected.getState()) << "three draws";
      EXPECT_EQ(ai->getSelectedShot()->heading, 100.0f + offset);
      EXPECT_EQ(ai->getSelectedShot()->power, power);
   }
}

TEST_F(M2dPoolAISelectTest, SpreadStaysWithinTheMojoAccuracy)
{
   m2dPoolAIDatablock& settings = config();
   // Without a base offset the spread is the only thing that can move the heading.
   settings.mBaseAccuracy = Point2F(0.0f, 0.0f);
   settings.mMojoEffect = 1.0f;
   settings.mAccuracy = 2.0f;
   // Accuracy 2 at mojo 7 is expected to allow 4 degrees either way, as in the first row of the
   // mojo table, so 180 stays within 176 and 184.
   ai->setMojo(7.0f);
   for (U32 i = 0; i < 50; ++i)
   {
      ai->clearShotList();
      ai->addShot({.heading = 180.0f}, 85.0f);
      ASSERT_TRUE(ai->selectShotByRank(allIds(*ai)));
      EXPECT_GE(ai->getSelectedShot()->heading, 176.0f);
      EXPECT_LE(ai->getSelectedShot()->heading, 184.0f);
   }
}

TEST_F(M2dPoolAISelectTest, TheAimErrorNeverMakesTheStruckLineMeetABallItMayNotStrikeFirst)
{
   // Aimed at Ball1; Ball2 and Ball3 lie 20° to either side, nearer, where an error of
   // 20° (or half of it) sends the cue ball. With Ball1 the only ball it may strike the
   // error is dropped; without a valid-ball list it stands.
   m2dPoolAITest::parkBallsExcept({"Ball1", "Ball2", "Ball3"});
   const m2dVector cue(-10.0f, 0.0f);
   placeAt("CueBall", cue);
   placeAt("Ball1", m2dVector(0.0f, -15.0f));
   // The heading is about 33.7 degrees, straight at Ball1's centre, so without an error the cue
   // ball meets Ball1 first.
   const F32 aimed = computeHeading(cue, m2dVector(0.0f, -15.0f));
   placeAt("Ball2", cue + headingDirection(aimed + 20.0f) * 10.0f);
   placeAt("Ball3", cue + headingDirection(aimed - 20.0f) * 10.0f);
   m2dPoolAITest::describeBalls(*ai);
   // With both values the same, each draw gives +20 or -20, so the expected size does not depend
   // on the seed.
   config().mBaseAccuracy = Point2F(20.0f, 20.0f);
   for (const bool valid : {true, false})
   {
      SCOPED_TRACE(valid);
      // An empty list means no restriction on the first ball struck, and so the second pass keeps
      // the full error.
      ai->getValidBallList().clear();
      if (valid)
         ai->getValidBallList().push_back(idOf("Ball1"));
      for (S32 seed : {1, 58, 977})
      {
         Math::setRandomSeed(seed);
         ai->clearShotList();
         ai->addShot({.heading = aimed}, 85.0f);
         ASSERT_TRUE(ai->selectShotByRank(allIds(*ai)));
         // Adding 180 before wrapping and taking it off afterwards gives the difference the short
         // way round. Headings 353 and 3, for example, give 350 + 180 = 530, wrapped 170, less 180
         // is -10, so an error of 10 and not 350.
         const F32 error = std::fabs(wrapHeading(ai->getSelectedShot()->heading - aimed + 180.0f) - 180.0f);
         EXPECT_NEAR(error, valid ? 0.0f : 20.0f, 1e-3f) << seed;
      }
   }
}

TEST_F(M2dPoolAISelectTest, NoShotWithCallShotSelectsAPathOnlyShot)
{
   // The cue ball is shut in by a ring of six balls, but Ball1 has a clear path to the
   // pocket.
   m2dPoolAITest::parkBallsExcept({"Ball1", "Ball2", "Ball3", "Ball4", "Ball5", "Ball6", "Ball7"});
   placeAt("Ball1", m2dVector(0.0f, -15.0f));
   const m2dVector cue(-10.0f, 10.0f);
   placeAt("CueBall", cue);
   // Six balls 60 degrees apart at 2.26 stand 2.26 from each other as well, just over the 2.25 of
   // touching. No gap lets the cue ball out, yet nothing overlaps at the start.
   for (U32 i = 0; i < 6; ++i)
      placeAt(m2dPoolAITest::rackBallName(2 + i).c_str(),
              cue + m2dPoolAIGeometry::headingDirection(F32(60 * i)) * 2.26f);
   m2dPoolAITest::describeBalls(*ai);
   ai->getValidBallList().push_back(idOf("Ball1"));
   ai->addTarget(idOf("NorthPocket"), Point2F(0.0f, -31.0f));

   // The same table gives no shot until call shot is turned on, so the success below comes from
   // the path-only fallback.
   EXPECT_FALSE(ai->selectShot());
   eval("AI.setAICallShot(1);");
   ASSERT_TRUE(ai->selectShot());
   EXPECT_EQ(eval("return AI.getCallShotBall();"), std::to_string(idOf("Ball1")));
   EXPECT_EQ(eval("return AI.getCallShotPocket();"), std::to_string(idOf("NorthPocket")));
   // This shot holds a plain 1 in firstHit, where the searched shots hold the id of a ball.
   EXPECT_EQ(ai->getSelectedShot()->firstHit, 1);
   // Ball1 goes straight up to its target, heading 0. The offsets 0, 0.5 and -0.5 may be added,
   // and the last wraps to 359.5.
   const F32 heading = ai->getSelectedShot()->heading;
   EXPECT_TRUE(heading == 0.0f || heading == 0.5f || heading == 359.5f) << heading << ": 0 and the base offset";
}

TEST_F(M2dPoolAISelectTest, ComboShotPlaysOneBallIntoAnother)
{
   // Ball1 sits straight below Ball2, which sits below the north pocket.
   m2dPoolAITest::parkBallsExcept({"Ball1", "Ball2"});
   placeAt("Ball2", m2dVector(0.0f, -20.0f));
   placeAt("Ball1", m2dVector(0.0f, -10.0f));
   placeAt("CueBall", m2dVector(-5.0f, 0.0f));
   m2dPoolAITest::describeBalls(*ai);
   ai->getValidBallList().push_back(idOf("Ball1"));
   ai->getComboBallList().push_back(idOf("Ball2"));
   ai->addTarget(idOf("NorthPocket"), Point2F(0.0f, -31.0f));

   ASSERT_TRUE(ai->selectComboShot());
   const PoolAIShot& shot = *ai->getSelectedShot();
   // The shot names both balls: ball is the one meant for the pocket, firstHit the one the cue
   // ball strikes.
   EXPECT_EQ(shot.shotType, PoolAIShot::ComboStraight);
   EXPECT_EQ(shot.ball, idOf("Ball2"));
   EXPECT_EQ(shot.firstHit, idOf("Ball1"));
   EXPECT_EQ(shot.pocket, idOf("NorthPocket"));
   EXPECT_NEAR(shot.aimX, 0.0f, 1e-3f);
   // Worked backwards from the pocket: Ball1 has to arrive at (0, -17.75), behind Ball2, and to
   // send it straight up the cue ball has to arrive at -10 + 2.25 = -7.75.
   EXPECT_NEAR(shot.aimY, -7.75f, 1e-3f) << "the ghost position behind Ball1";
   EXPECT_FALSE(shot.safe);
   EXPECT_TRUE(hasLine("potential combo ball count: 1"));
}

TEST_F(M2dPoolAISelectTest, BreakShot)
{
   // Its thinking reaches the log only with the debug setting.
   EXPECT_FALSE(ai->selectBreakShot());
   EXPECT_FALSE(hasLine("valid ball count is NULL!!!"));
   config().mDebug = true;
   // Without valid balls there is nothing to break, and the failure leaves no shot selected.
   EXPECT_FALSE(ai->selectBreakShot());
   EXPECT_EQ(ai->getSelectedShot(), nullptr);
   EXPECT_TRUE(hasLine("valid ball count is NULL!!!"));

   m2dPoolAITest::describeBalls(*ai);
   for (U32 number = 1; number <= 15; ++number)
      ai->getValidBallList().push_back(idOf(m2dPoolAITest::rackBallName(number).c_str()));
   // A break needs no pocket: it is still selected, with -1 in place of a pocket id.
   ASSERT_TRUE(ai->selectBreakShot()) << "without pockets";
   EXPECT_EQ(ai->getSelectedShot()->pocket, -1);

   m2dPoolAITest::describePockets(*ai, 1);
   ASSERT_TRUE(ai->selectBreakShot());
   const PoolAIShot& shot = *ai->getSelectedShot();
   EXPECT_EQ(shot.pocket, idOf("NorthWestPocket"));
   // The power is checked as a range, from 0.8 up to but not including 1, and not as one exact
   // value.
   EXPECT_GE(shot.power, 0.8f);
   EXPECT_LT(shot.power, 1.0f);
   EXPECT_EQ(shot.hitKind, S32(PoolAIPathHit::Ball));
   EXPECT_TRUE(hasLine("break shot considering 15 balls"));
}

TEST_F(M2dPoolAISelectTest, CueStickTakesTheSelectedShotOnly)
{
   config().mDebug = true;
   // Recognisable values, so that any write to the cue variables without a selected shot would
   // show.
   gPoolFrame.cueAngle = 12.0f;
   gPoolFrame.cuePower = 0.25f;
   eval("AI.adjustCueStick();");
   EXPECT_EQ(gPoolFrame.cueAngle, 12.0f);
   EXPECT_EQ(gPoolFrame.cuePower, 0.25f);

   // This shot leaves its cut angle at the default, which has to rank below the 2 of the next one
   // for it to be picked.
   ai->addShot({.heading = 33.0f, .shotType = PoolAIShot::Bank}, 85.0f);
   ai->addShot({.heading = 44.0f, .cutAngle = 2.0f}, 85.0f);
   clearLines();
   eval("AI.selectShotByAngle(); AI.adjustCueStick();");
   EXPECT_TRUE(hasLine("shooting a BANK shot")) << "the smallest cut angle";
   // Choosing by angle keeps the heading exactly, whereas choosing by rank adds an aim offset to
   // it.
   EXPECT_EQ(gPoolFrame.cueAngle, 33.0f) << "not perturbed";
   EXPECT_EQ(gPoolFrame.cuePower, ai->getSelectedShot()->power);
   EXPECT_GE(gPoolFrame.cuePower, 0.5f);
}

TEST_F(M2dPoolAISelectTest, SafeShotPrefersALegalOneThenOneWithoutAPocket)
{
   config().mDebug = true;
   // Ball1's way to the north pocket is blocked by Ball2.
   m2dPoolAITest::parkBallsExcept({"Ball1", "Ball2"});
   placeAt("Ball1", m2dVector(0.0f, -15.0f));
   placeAt("Ball2", m2dVector(0.0f, -22.0f));
   placeAt("CueBall", m2dVector(-10.0f, 0.0f));
   // The second opponent shares the datablock, so the debug setting above applies to it too. It is
   // told of the same balls but of no pocket.
   m2dPoolAI* noPockets = makeAI("NoPocketAI", "AIConfig");
   for (m2dPoolAI* opponent : {ai, noPockets})
   {
      m2dPoolAITest::describeBalls(*opponent);
      opponent->getValidBallList().push_back(idOf("Ball1"));
   }
   ai->addTarget(idOf("NorthPocket"), Point2F(0.0f, -31.0f));

   ASSERT_TRUE(ai->selectSafeShot());
   EXPECT_TRUE(hasLine("ATTEMPTING TO SELECT A LEGAL SAFE SHOT"));
   EXPECT_EQ(ai->getSelectedShot()->ball, idOf("Ball1"));
   EXPECT_EQ(ai->getSelectedShot()->pocket, idOf("NorthPocket"));
   EXPECT_TRUE(ai->getSelectedShot()->safe);
   // The caller has to reset the flag: while it is set, an ordinary search also records shots
   // whose way to the pocket is blocked.
   EXPECT_TRUE(ai->getSafeSearch()) << "the flag stays set";

   clearLines();
   // Eight ring positions for one valid ball. This search needs no pockets, while the selection
   // below first fails to find a legal safe shot and then turns to these.
   EXPECT_EQ(noPockets->findPotentialSafeShots(), 8) << "the ring around the one valid ball";
   ASSERT_TRUE(noPockets->selectSafeShot());
   EXPECT_TRUE(hasLine("DOH no safe shots"));
   EXPECT_TRUE(hasLine("ATTEMPTING TO SELECT A SAFE SHOT WITH NO POCKET"));
   const PoolAIShot& shot = *noPockets->getSelectedShot();
   EXPECT_EQ(shot.ball, idOf("Ball1"));
   EXPECT_EQ(shot.firstHit, idOf("Ball1"));
   EXPECT_EQ(shot.pocket, -1) << "no pocket to travel toward";
}

TEST_F(M2dPoolAISelectTest, SafeShotFallsBackToARandomBall)
{
   config().mDebug = true;
   // No valid ball: neither safe search finds anything.
   m2dPoolAITest::describeBalls(*ai);
   m2dPoolAITest::describePockets(*ai, 1);
   // The opponent knows balls and pockets but no ball it may strike, which leaves the random
   // choice from the ball list as the last resort.
   ASSERT_TRUE(ai->selectSafeShot());
   const PoolAIShot& shot = *ai->getSelectedShot();
   EXPECT_TRUE(hasLine("SELECTED A RANDOM BALL TO SHOOT AT SINCE THERE ARE NO OTHER SAFE SHOTS"));
   EXPECT_TRUE(shot.safe);
   // The ball picked at random is also recorded as the one struck first.
   EXPECT_EQ(shot.firstHit, shot.ball);
   EXPECT_GE(shot.power, 0.3f);
   EXPECT_LT(shot.power, 1.0f);
   EXPECT_EQ(eval("return AI.isSafeShot();"), "1");
}

TEST_F(M2dPoolAISelectTest, ASafetyPlaysOnlyABallItMayStrikeAlongALegalLine)
{
   // Ball1 lies half behind Ball2 from the cue ball, with an aim error that would send
   // some lines into Ball2, which it may not strike: the line taken never meets it first.
   m2dPoolAITest::parkBallsExcept({"Ball1", "Ball2"});
   // The possible aim errors are 3 and 6 degrees to either side.
   config().mBaseAccuracy = Point2F(3.0f, 6.0f);
   placeAt("CueBall", m2dVector(-20.0f, 0.0f));
   // Ball2 lies 1.5 beside the line to Ball1's centre, less than the 2.25 of touching, so aiming
   // straight at Ball1 strikes Ball2. A line has to turn upward by about 2.9 degrees to clear
   // Ball2 and by no more than about 5.2 to still reach Ball1.
   placeAt("Ball2", m2dVector(-5.0f, 1.5f));
   placeAt("Ball1", m2dVector(5.0f, 0.0f));
   m2dPoolAITest::describeBalls(*ai);
   for (S32 seed = 1; seed <= 20; ++seed)
   {
      SCOPED_TRACE(seed);
      Math::setRandomSeed(seed);
      ai->getValidBallList().clear();
      ai->getValidBallList().push_back(idOf("Ball1"));
      ai->clearShotList();
      ASSERT_TRUE(ai->selectSafeShot());
      const PoolAIShot& shot = *ai->getSelectedShot();
      EXPECT_EQ(shot.ball, idOf("Ball1"));
      m2dSceneObject* cue = m2dSceneObject::findSceneObject("CueBall");
      // The result is checked with a cast of its own. It takes the path from the ball's velocity,
      // so the cue ball gets one along the chosen heading, fast enough to go well past Ball1.
      cue->getPhysics().setLinearVelocity(headingDirection(shot.heading) * 100.0f);
      m2dCollisionStatus first;
      const bool meets = cue->castCollision(1.0f, first);
      // The velocity is taken away again, so that the next seed starts with the cue ball at rest.
      cue->getPhysics().setLinearVelocity(m2dVector::zero);
      // Meeting nothing is accepted too: the rule tested is that Ball2 is not struck first, not
      // that Ball1 is hit.
      EXPECT_TRUE(!meets || first.targetObject != m2dSceneObject::findSceneObject("Ball2"));
   }
}

TEST_F(M2dPoolAISelectTest, MissingPiecesWarnOrFailCleanly)
{
   // No datablock at all.
   m2dPoolAI* bare = dynamic_cast<m2dPoolAI*>(Sim::findObject(eval("return new m2dPoolAI(Bare);").c_str()));
   ASSERT_NE(bare, nullptr);
   struct Call
   {
      const char* script;
      const char* result;
      const char* method;
   };
   const Call calls[] = {
      {"return Bare.findPotentialShots();", "0", "findPotentialShots"},
      {"return Bare.selectShot();", "0", "selectShot"},
      {"return Bare.selectComboShot();", "0", "selectComboShot"},
      {"return Bare.selectSafeShot();", "0", "selectSafeShot"},
      {"return Bare.selectBreakShot();", "0", "selectBreakShot"},
      {"Bare.selectShotByAngle(); return 0;", "0", "selectShotByAngle"},
      {"Bare.findPotentialPaths(); return 0;", "0", "findPotentialPaths"},
   };
   for (const Call& call : calls)
   {
      SCOPED_TRACE(call.script);
      clearLines();
      EXPECT_EQ(eval(call.script), call.result);
      // The whole log is compared, so each call must write exactly one line, naming its own
      // method, and nothing after it.
      EXPECT_EQ(lines(), std::vector<std::string>{std::string("m2dPoolAI::") + call.method +
                                                  " - no valid m2dPoolAI datablock!"});
   }

   // The random safe shot without balls, and with a ball that is gone.
   EXPECT_FALSE(ai->selectSafeShot());
   // An id without an object behind it: the random choice has nothing to aim at and has to report
   // failure.
   ai->getBallList().push_back(999999);
   EXPECT_FALSE(ai->selectSafeShot());
   EXPECT_EQ(ai->getSelectedShot(), nullptr);

   // A pocket without targets next to one with.
   ai->addPocket(idOf("NorthPocket"));
   m2dPoolAITest::describePockets(*ai, 1);
   ai->getValidBallList().push_back(idOf("Ball1"));
   // No results are compared from here on; the searches just have to get through a list that holds
   // a ball that no longer exists.
   ai->findPotentialShots();
   ai->findPotentialSafeShots();
   ai->findPotentialComboShots();
}
