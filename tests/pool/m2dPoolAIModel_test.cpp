// The computer opponent's table model as script builds and reads it: its lists and
// pockets, its settings in the shared datablock, the selected-shot getters without a
// selection, the shot listing and its "2DAI" stream block.
#include "m2dPoolAITestSupport.h"

using m2dPoolAITest::idOf;

// Drives the computer opponent mostly through script run against the object named AI, then checks
// the result in three ways: C++ getters, the string that script returns, and captured console
// lines. State builds up within a test, so later expectations often count on what earlier calls
// left in the lists, pockets or datablock. Where console output matters, the lines are cleared
// just before the calls under test, so that older output cannot satisfy a check. The fixture adds
// nothing to its base and serves to group these tests under one suite name.
class M2dPoolAIModelTest : public M2dPoolAITest
{
};

TEST_F(M2dPoolAIModelTest, ListsOnlyGrowAndPocketsAreMadeOnDemand)
{
   // The setter appends instead of replacing: two calls with three ids each leave six entries,
   // duplicates included and in call order.
   eval("AI.setValidBallList(\"3 4 5\"); AI.setValidBallList(\"3 4 5\");");
   const Vector<S32>& valid = ai->getValidBallList();
   ASSERT_EQ(valid.size(), 6u);
   const S32 expected[] = {3, 4, 5, 3, 4, 5};
   for (U32 i = 0; i < 6; ++i)
      EXPECT_EQ(valid[i], expected[i]) << i;

   // Adding a target to pocket 12 creates that pocket, so the following addPocket(12) must find it
   // and keep its target. Only 13 is new, which gives two pockets and not three.
   eval("AI.addTarget(12, \"1.5 -2\"); AI.addPocket(12); AI.addPocket(13);");
   ASSERT_EQ(ai->getPockets().size(), 2u);
   EXPECT_EQ(ai->getPockets()[0].id, 12);
   ASSERT_EQ(ai->getPockets()[0].targets.size(), 1u);
   EXPECT_EQ(ai->getPockets()[0].targets[0], Point2F(1.5f, -2.0f));
   EXPECT_TRUE(ai->getPockets()[1].targets.empty());

   struct Case
   {
      const char* call;
      const char* warning;
   };
   // Each call has the wrong number of words for its method. A lone space counts as empty, just as
   // "" does.
   const Case cases[] = {
      {"AI.setBallList(\"\");", "m2dPoolAI::setBallList - List Empty!"},
      {"AI.setValidBallList(\" \");", "m2dPoolAI::setValidBallList - List Empty!"},
      {"AI.addComboBall(\"1 2\");", "m2dPoolAI::addComboBall - expects only 1 ball id!"},
      {"AI.addSmoothy(\"\");", "m2dPoolAI::addSmoothy - expects only 1 smoothy id!"},
      {"AI.addPocket(\"1 2\");", "m2dPoolAI::addPocket - expects only 1 pocket!"},
      {"AI.addTarget(12, \"1\");", "m2dPoolAI::addTarget - invalid parameters!"},
      {"AI.setAIPowerPreference(\"0.2\");", "m2dPoolAI::setAIPowerPreference - Invalid number of parameters!"},
      {"AI.setAISkill(\"\");", "m2dPoolAI::setAISkill - List Empty!"},
      {"AI.setAIMojo(\"\");", "m2dPoolAI::setAIMojo - List Empty!"},
      {"AI.setAICallShot(\"\");", "m2dPoolAI::setAICallShot- List Empty!"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.call);
      // Without this, a line left by an earlier case could make the check pass.
      clearLines();
      eval(c.call);
      EXPECT_TRUE(hasLine(c.warning));
   }
   // Refused calls must change nothing: the six ids and the one target from above remain, and the
   // power range still has the value it had before the half-filled "0.2" was passed.
   EXPECT_EQ(ai->getValidBallList().size(), 6u);
   EXPECT_EQ(ai->getPockets()[0].targets.size(), 1u);
   EXPECT_TRUE(ai->getBallList().empty());
   EXPECT_TRUE(ai->getComboBallList().empty());
   EXPECT_EQ(config().mPower, Point2F(0.5f, 1.0f));
}

TEST_F(M2dPoolAIModelTest, SettersWriteTheSharedDatablock)
{
   // Built on the same datablock as AI, so reading the settings through this second object shows
   // that they are written to the shared datablock and not to AI itself.
   m2dPoolAI* other = makeAI("OtherAI", "AIConfig");
   eval("AI.setAISkill(3); AI.setAIAccuracy(2.5); AI.setAIAnglePreference(0.5); AI.setAIDistancePreference(2);"
        "AI.setAIShotTypePreference(2); AI.setAIPowerPreference(\"0.25 0.75\"); AI.setAIMojo(7);");
   const m2dPoolAIDatablock& shared = *other->getAIConfig();
   EXPECT_EQ(shared.mSkill, 3.0f);
   EXPECT_EQ(shared.mAccuracy, 2.5f);
   EXPECT_EQ(shared.mAngle, 0.5f);
   EXPECT_EQ(shared.mDistance, 2.0f);
   EXPECT_EQ(shared.mShotType, 2.0f);
   EXPECT_EQ(shared.mPower, Point2F(0.25f, 0.75f));
   EXPECT_EQ(ai->getMojo(), 7.0f);
   EXPECT_EQ(other->getMojo(), 0.0f) << "mojo is the object's own";

   // Only a value whose whole part is 1 turns calling on: "1.9" does, while "2" does not, so a
   // plain non-zero test would fail here. The expected results alternate, so a setter that ignored
   // its argument would be caught.
   const std::pair<const char*, bool> callShots[] = {{"2", false}, {"1", true}, {"0", false}, {"1.9", true}};
   for (const auto& [value, expected] : callShots)
   {
      eval(std::string("AI.setAICallShot(") + value + ");");
      EXPECT_EQ(ai->getCallShot(), expected) << value;
   }
   EXPECT_EQ(eval("return AI.getShotDelay();"), "2800");
   EXPECT_EQ(eval("return AI.getComboShotStatus();"), "0");
}

TEST_F(M2dPoolAIModelTest, SelectedShotGettersWithoutASelection)
{
   config().mDebug = true;
   const std::pair<const char*, const char*> cases[] = {
      {"getSelectedShotAngle", "-1"},      {"getSelectedShotPower", "-1"},
      {"getSelectedShotDistance", "-1"},   {"getSelectedShotAngleDifference", "-1"},
      {"getSelectedShotPathDistance", "-1"}, {"getCallShotBall", "-1"},
      {"getCallShotPocket", "-1"},         {"callShot", "-1.000000 -1.000000"},
      {"isSafeShot", "0"},                 {"getShotCount", "0"},
   };
   // Console lines are not cleared between getters, so the two checks after the loop show that the
   // messages appeared, not which getter wrote them.
   for (const auto& [method, expected] : cases)
      EXPECT_EQ(eval(std::string("return AI.") + method + "();"), expected) << method;
   EXPECT_TRUE(hasLine("no shot has been selected"));
   EXPECT_TRUE(hasLine("selected shot not defined"));
}

TEST_F(M2dPoolAIModelTest, ShotListPrintsEveryReport)
{
   // Added while safe search is still off, so it is listed as an ordinary shot. Its reported
   // distance is the sum of both legs, 10 + 2.5 = 12.5.
   ai->addShot({.ball = 7, .heading = 45.0f, .distanceA = 10.0f, .distanceB = 2.5f, .cutAngle = 30.0f,
                .shotType = PoolAIShot::Bank, .firstHit = 9},
               85.0f);
   // Affects shots added from here on: the next one is reported as a safe shot, without angle
   // difference, distance or type.
   ai->setSafeSearch(true);
   ai->addShot({.ball = 3, .heading = 90.0f, .cutAngle = 1.0f, .shotType = 6, .firstHit = 3}, 85.0f);
   clearLines();
   eval("AI.printShotList();");
   const std::vector<std::string> expected = {
      "------------------------",
      "list of found shots:",
      "----------------------------",
      "shot info",
      "shot id 0",
      "angle difference 30.000000",
      "shot distance 12.500000",
      "shot angle 45.000000",
      "shot type: bank shot",
      "target ball id: 7 collision object id: 9",
      "----------------------------",
      "----------------------------",
      "shot info",
      "shot id 1",
      "safe shot",
      "shot angle 90.000000",
      "target ball id: 3 collision object id: 3",
      "----------------------------",
   };
   // Comparing the whole list also fixes the order of the lines and rules out extra ones.
   EXPECT_EQ(lines(), expected);

   clearLines();
   // Adding shots does not select one, so there is nothing to print even with two in the list.
   eval("AI.printShotInfo();");
   EXPECT_TRUE(lines().empty()) << "nothing is selected";
}

TEST_F(M2dPoolAIModelTest, TableListings)
{
   eval("AI.printPocketList(); AI.printValidBallList();");
   EXPECT_TRUE(hasLine("m2dPoolAI no pockets!"));
   EXPECT_TRUE(hasLine("m2dPoolAI no valid balls"));
   clearLines();
   // Pocket 12 comes into being through its target, while 13 is added bare to reach the line for a
   // pocket without targets.
   eval("AI.addTarget(12, \"1.5 -2\"); AI.addPocket(13); AI.printPocketList();");
   const std::string cueBall = std::to_string(idOf("CueBall"));
   // The id 999999 produces no line in the listing; only the cue ball's position is printed.
   eval("AI.setValidBallList(\"" + cueBall + " 999999\"); AI.printValidBallList();");
   const std::vector<std::string> expected = {
      "m2dPoolAI pocket ids:",
      "Pocket 12 has ids:",
      "1.500000 -2.000000",
      "m2dPoolAI pocket has no targets",
      "m2dPoolAI valid ball stuff:",
      "Ball position: -20.000000 -5.308000",
   };
   EXPECT_EQ(lines(), expected);
}

TEST_F(M2dPoolAIModelTest, ConfigurationOfAnotherKindIsRefused)
{
   // A real datablock, but of the scene object kind, so the lookup by name can succeed and the
   // refusal rests on its type.
   eval("datablock m2dSceneObjectDatablock(SceneConfig) { layer = 1; };");
   clearLines();
   m2dPoolAI* other = makeAI("OtherAI", "SceneConfig");
   // The object is still created, just without a configuration.
   EXPECT_EQ(other->getAIConfig(), nullptr);
   EXPECT_TRUE(hasLine(std::string("m2dPoolAI::onAdd() - m2dPoolAI Datablock is invalid! (") +
                       other->getIdString() + ")"));
   EXPECT_EQ(eval("return AI.config;"), "AIConfig");
}

TEST_F(M2dPoolAIModelTest, StreamBlockIsWrittenOncePerSaveRunAndReadBack)
{
   ai->setPosition(m2dVector(3.0f, 4.0f));
   GrowableMemStream stream;
   ASSERT_TRUE(ai->saveStream(stream, 7, 1));
   const std::string bytes = m2dTest::bytesOf(stream);
   // Repeats the same arguments on the same stream; the bytes must not grow.
   ASSERT_TRUE(ai->saveStream(stream, 7, 1));
   EXPECT_EQ(m2dTest::bytesOf(stream), bytes) << "the same run writes nothing again";
   ASSERT_GE(bytes.size(), 8u);
   // The AI's own block is the last eight bytes: the four-letter tag, then version 1 as a 32-bit
   // number. The position travels in the part before it.
   EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string("2DAI") + m2dTest::u32Bytes(1));

   m2dPoolAI* target = makeAI("Copy", "AIConfig");
   Vector<m2dSceneObject*> objects;
   GrowableMemStream in;
   m2dTest::fill(in, bytes);
   EXPECT_TRUE(target->loadStream(in, table, objects, false));
   EXPECT_EQ(target->getPosition(), m2dVector(3.0f, 4.0f));

   const std::pair<std::string, const char*> damaged[] = {
      {std::string("2DAX") + m2dTest::u32Bytes(1), "m2dPoolAI::loadStream() - Invalid Stream Header ID!"},
      {std::string("2DAI") + m2dTest::u32Bytes(2), "m2dPoolAI::loadStream() - Could not find handler for Version 2!"},
   };
   // Only those last eight bytes are swapped, so everything before them still loads and the
   // failure comes from the tag or the version. The second case keeps the right tag so that
   // reading gets as far as the version.
   for (const auto& [tail, warning] : damaged)
   {
      SCOPED_TRACE(warning);
      clearLines();
      GrowableMemStream bad;
      m2dTest::fill(bad, bytes.substr(0, bytes.size() - 8) + tail);
      EXPECT_FALSE(target->loadStream(bad, table, objects, false));
      EXPECT_TRUE(hasLine(warning));
   }
}
