// The scene engine in the frame: the ticker made at start-up is advanced by the
// frame's scaled time, its after-scenes hook (the pool's pending sounds) runs only when
// it advanced, and the simulation's pause flag is the ticker's.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneTicker.h"
#include "game/frameStep.h"
#include "harness/recordingServices.h"

#include "../console/simTestSupport.h"
#include "frameTestSupport.h"

#include <algorithm>

using namespace morvel::test;

namespace
{
class FrameScenesTest : public SimTest
{
protected:
   void SetUp() override
   {
      // The ticker is made before the graphs, and TearDown mirrors this: the base tear-down runs
      // while the ticker still exists.
      SimTest::SetUp();
      bindFrameVariablesOnce();
      FrameStep::reset();
      m2dSceneTicker::create();
      // The two graphs differ only in name and doUpdateWhenPaused. Each callback appends to
      // $updates, so the string shows which graphs were updated and in what order.
      Con::evaluate("new m2dSceneGraph(Stage) { doUpdateWhenPaused = false; };"
                    "new m2dSceneGraph(Overlay) { doUpdateWhenPaused = true; };"
                    "function Stage::onUpdateScene(%this, %elapsed) { $updates = $updates @ \"S\" @ %elapsed @ \" \"; }"
                    "function Overlay::onUpdateScene(%this, %elapsed) { $updates = $updates @ \"O \"; }");
      Con::setVariable("$updates", "");
   }
   void TearDown() override
   {
      SimTest::TearDown();
      m2dSceneTicker::destroy();
      FrameStep::reset();
      gFrameSettings = FrameSettings();
   }
   // Counts the scenesStepped entries of the step log. The test does not clear the log between
   // frames, so this is a running total.
   static U32 ballSoundFrames() { return U32(std::count(steps().begin(), steps().end(), "scenesStepped")); }

   RecordingServices services;
   RecordingNetInterface net;
};

TEST_F(FrameScenesTest, FramesAdvanceTheTickerByTheirScaledTime)
{
   Con::setVariable("$timeScale", "2");
   FrameStep::run(16); // the first time event of the process advances nothing
   EXPECT_EQ(Con::getVariable("$updates"), std::string());
   EXPECT_EQ(ballSoundFrames(), 0u);
   FrameStep::run(16);
   // 16 ms at a time scale of 2 are 32 ms, which the callback gets as 0.032 seconds.
   EXPECT_EQ(Con::getVariable("$updates"), std::string("S0.032 O "));
   EXPECT_EQ(ballSoundFrames(), 1u);

   Con::setVariable("$updates", "");
   Con::evaluate("setSimPause(true);");
   EXPECT_TRUE(m2dSceneTicker::get()->isSimPaused());
   EXPECT_EQ(Con::evaluate("return getSimPause() SPC Stage.getScenePause() SPC Overlay.getScenePause();"),
             std::string("1 1 0"));
   FrameStep::run(16);
   EXPECT_EQ(Con::getVariable("$updates"), std::string("O "));
   // Overlay was updated in this frame, yet the total stays at 1: a graph that updates through the
   // pause does not count as the ticker having advanced.
   EXPECT_EQ(ballSoundFrames(), 1u);
   Con::evaluate("setSimPause(false);");
   Con::setVariable("$timeScale", "1");
}

TEST_F(FrameScenesTest, TheTickerIsRegisteredWhileAGraphExists)
{
   m2dSceneTicker* ticker = m2dSceneTicker::get();
   ASSERT_NE(ticker, nullptr);
   EXPECT_TRUE(ticker->isProperlyAdded());
   Con::evaluate("Stage.delete();");
   EXPECT_TRUE(ticker->isProperlyAdded());
   Con::evaluate("Overlay.delete();");
   // With the last graph gone the ticker is unregistered but not destroyed, so the pointer stays
   // usable and the next graph registers the same object again.
   EXPECT_FALSE(ticker->isProperlyAdded());
   Con::evaluate("new m2dSceneGraph(Again);");
   EXPECT_TRUE(ticker->isProperlyAdded());
   clearLines();
   EXPECT_EQ(Con::evaluate("return isObject(new m2dSceneTicker());"), std::string("0"));
   EXPECT_TRUE(capture.contains("The scene ticker is made by the engine"));
}
} // namespace
