// The pool scene graph's link to its aiming guide: set by id only, weak, and the
// render hooks that make the guide predict.
#include "pool/table/m2dPoolSceneGraph.h"
#include "harness/recordingGL.h"
#include "m2dPoolTestSupport.h"

class M2dPoolSceneGraphTest : public M2dPoolTest
{
protected:
   void SetUp() override
   {
      M2dPoolTest::SetUp();
      table = dynamic_cast<m2dPoolSceneGraph*>(loadTable());
      runFixture("guide.cs");
      ASSERT_NE(table, nullptr);
      guide = dynamic_cast<m2dPoolPrediction*>(Sim::findObject("Guide"));
   }
   /// One frame of the table drawn; what the guide was asked meanwhile.
   std::string renderFrame()
   {
      eval("$Guide::calls = \"\";");
      table->renderScene(RectF(-50.0f, -40.0f, 100.0f, 80.0f), ~0u, ~0u, stats);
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
   eval("function setupCueballForShot() { PoolTable.delete(); }");
   EXPECT_EQ(renderFrame(), "");
   EXPECT_EQ(Sim::findObject("PoolTable"), nullptr);
}
