// The pool scene graph's link to its aiming guide: set by id only, weak, and the
// render hooks that make the guide predict; the shot state the game's scripts set on it.
#include "pool/table/m2dPoolFrame.h"
#include "pool/table/m2dPoolSceneGraph.h"
#include "harness/recordingGL.h"
#include "m2dPoolTestSupport.h"

// Drives the pool table through script and checks it from C++. Set-up loads the table before
// running the guide's script, and each test then evaluates script text and compares the objects'
// links, the global frame state or the calls the script handlers noted in $Guide::calls. Tests
// that delete an object look it up by name or read globals afterwards, since the raw pointers kept
// here are not cleared.
class M2dPoolSceneGraphTest : public M2dPoolTest
{
protected:
   void SetUp() override
   {
      M2dPoolTest::SetUp();
      // The loader returns the base scene graph type; the cast gives null if the script made
      // another kind.
      table = dynamic_cast<m2dPoolSceneGraph*>(loadTable());
      runFixture("guide.cs");
      ASSERT_NE(table, nullptr);
      guide = dynamic_cast<m2dPoolPrediction*>(Sim::findObject("Guide"));
   }
   /// One frame of the table drawn; what the guide was asked meanwhile.
   std::string renderFrame()
   {
      // Emptied first, so that the result holds this frame's calls alone.
      eval("$Guide::calls = \"\";");
      table->renderScene(RectF(-50.0f, -40.0f, 100.0f, 80.0f), ~0u, ~0u, stats);
      // Read from the console, not from the table, which a handler may have deleted during the
      // render.
      return Con::getVariable("$Guide::calls");
   }

   morvel::test::RecordingGL gl;
   m2dPoolSceneGraph* table = nullptr;
   m2dPoolPrediction* guide = nullptr;
};

TEST_F(M2dPoolSceneGraphTest, EachFrameTheLinkedGuidePredictsOnce)
{
   EXPECT_EQ(table->getPrediction(), guide);
   EXPECT_EQ(guide->getSceneGraph(), table);
   EXPECT_EQ(renderFrame(), "setup;helper;");
   eval("Guide.activateShotPrediction(false);");
   EXPECT_EQ(renderFrame(), "");
}

TEST_F(M2dPoolSceneGraphTest, SetPredictionTakesOnlyTheIdOfAGuide)
{
   // A refused argument must leave the earlier link standing, not clear it.
   for (const char* other : {"PoolTable.setPrediction(CueBall.getId());", "PoolTable.setPrediction(Guide);",
                             "PoolTable.setPrediction(\"\");"})
   {
      SCOPED_TRACE(other);
      eval(other);
      EXPECT_EQ(table->getPrediction(), guide);
   }
   eval("new m2dPoolPrediction(Other); PoolTable.setPrediction(Other.getId());");
   EXPECT_EQ(table->getPrediction(), Sim::findObject("Other"));
}

TEST_F(M2dPoolSceneGraphTest, DeletedGuideLeavesAPlainSceneGraph)
{
   eval("Guide.delete();");
   EXPECT_EQ(table->getPrediction(), nullptr);
   EXPECT_EQ(renderFrame(), "");
}

TEST_F(M2dPoolSceneGraphTest, TableDeletedWhileItsGuidePredictsLastsTheFrame)
{
   // Replaces the handler that noted "setup;", so an empty record also shows that "helper;" did
   // not follow the deletion.
   eval("function setupCueballForShot() { PoolTable.delete(); }");
   EXPECT_EQ(renderFrame(), "");
   EXPECT_EQ(Sim::findObject("PoolTable"), nullptr);
}

TEST_F(M2dPoolSceneGraphTest, ScriptsStartAndEndTheShotTheBallsFollow)
{
   // The rows run in order on one table, each starting from the state the row before left.
   const struct
   {
      const char* script;
      bool running, inPlay, breakShot;
   } cases[] = {
      {"PoolTable.startShot(true);", true, true, true},
      {"PoolTable.endShot();", false, false, false},
      {"PoolTable.startShot(false);", true, true, false},
      // Another table going away leaves this one's shot running.
      {"new m2dPoolSceneGraph(Other); Other.startShot(true); Other.endShot(); Other.delete();"
       "PoolTable.startShot(false);",
       true, true, false},
   };
   for (const auto& c : cases)
   {
      eval(c.script);
      EXPECT_EQ(eval("return PoolTable.isShotRunning();"), std::string(c.running ? "1" : "0")) << c.script;
      EXPECT_EQ(gPoolFrame.inPlay, c.inPlay) << c.script;
      EXPECT_EQ(gPoolFrame.breakShot, c.breakShot) << c.script;
   }
   // The table going away during its shot ends it.
   eval("PoolTable.startShot(true); PoolTable.delete();");
   EXPECT_FALSE(gPoolFrame.inPlay);
   EXPECT_FALSE(gPoolFrame.breakShot);
}

TEST_F(M2dPoolSceneGraphTest, TheCueVariablesAreBoundWithTheTable)
{
   // These values are exact in binary, so the float comparisons need no tolerance.
   eval("$cueAngle = 90.5; $cuePower = 0.25; $cueEnglish = \"0.5 -0.25\";");
   EXPECT_EQ(gPoolFrame.cueAngle, 90.5f);
   EXPECT_EQ(gPoolFrame.cuePower, 0.25f);
   EXPECT_EQ(gPoolFrame.cueEnglish, Point2F(0.5f, -0.25f));
}
