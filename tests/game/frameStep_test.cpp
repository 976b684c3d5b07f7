// The per-frame step: the order of its calls, the clamp and scales of its time, frame
// skipping, pause and the frame-rate figures.
#include "M2d/scene/m2dSceneTicker.h"
#include "console/objects/simObject.h"
#include "core/tickable.h"
#include "game/frameStep.h"
#include "harness/recordingServices.h"
#include "online/ruxNetManager.h"
#include "platform/platform.h"

#include "../console/simTestSupport.h"
#include "frameTestSupport.h"

using namespace morvel::test;

namespace
{
/// A ticking object that records the time it is given.
class RecordingTicker : public ITickable
{
public:
   void interpolateTick(F32) override {}
   void processTick() override {}
   void advanceTime(F32) override { steps().push_back("tick"); }
};

/// A simulation event that records when it runs.
class RecordingSimEvent : public SimEvent
{
public:
   void process(SimObject*) override { steps().push_back("sim"); }
};

U32 gRealNow = 0;
U32 fakeRealClock()
{
   return gRealNow;
}

class FrameStepTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      bindFrameVariablesOnce();
      // The simulation's pause flag is the scene ticker's.
      m2dSceneTicker::create();
      FrameStep::reset();
      FrameStep::setRealClock(fakeRealClock);
      gRealNow = 100000;
      gFrameSettings = FrameSettings();
      services.startOnline();
   }
   void TearDown() override
   {
      FrameStep::setRealClock(nullptr);
      FrameStep::reset();
      gFrameSettings = FrameSettings();
      SimTest::TearDown();
      m2dSceneTicker::destroy();
   }

   RecordingServices services;
   RecordingNetInterface net;
};

TEST_F(FrameStepTest, OneFrameRunsItsStepsInOrder)
{
   services.showCanvas(true);
   m2dSceneTicker::get()->advanceTime(0.0f); // the first time event of the process
   RecordingTicker ticker;
   Sim::postEvent(Sim::getRootGroup(), new RecordingSimEvent, Sim::getCurrentTime() + 10);

   FrameStep::run(16);

   const std::vector<std::string> expected = {"beginScenes", "sim",    "scenesStepped", "tick",   "audio",
                                              "online",      "sends",  "render",        "timeouts"};
   EXPECT_EQ(steps(), expected);
   EXPECT_FLOAT_EQ(Con::getFloatVariable("$Sim::Time"), F32(Platform::getVirtualMilliseconds()) * 0.001f);
}

TEST_F(FrameStepTest, WithoutCanvasOrAdvancingScenesThoseStepsAreSkipped)
{
   FrameStep::run(16);
   const std::vector<std::string> expected = {"beginScenes", "audio", "online", "sends", "timeouts"};
   EXPECT_EQ(steps(), expected);
}

TEST_F(FrameStepTest, ElapsedTimeIsClampedThenScaledForTheSimulationOnly)
{
   Con::evaluate("new m2dSceneGraph(Stage);"
                 "function Stage::onUpdateScene(%this, %elapsed) { $sceneSeconds = %elapsed; }");
   m2dSceneTicker::get()->advanceTime(0.0f); // the first time event of the process
   gRuxNetManager->advanceTime(0);          // the online manager's first pump counts no time
   struct Case
   {
      U32 elapsed;
      const char* timeScale;
      const char* timeAdvance;
      U32 simAdvance;
      U32 clockAdvance;
   } cases[] = {
      {5000, "1", "0", 1024, 1024}, // clamp
      {20, "0.5", "0", 10, 20},     // scale slows the simulation, not the clock
      {33, "1", "16", 16, 33},      // fixed advance whatever the real time
      {20, "2.5", "0", 50, 20},
      {10, "0.7", "0", 7, 10}, // single-precision product: 6.99999988 rounds to 7
      {20, "-1", "0", 0, 20}, // a negative scale stops the simulation
   };
   for (const Case& c : cases)
   {
      Con::setVariable("$timeScale", c.timeScale);
      Con::setVariable("$timeAdvance", c.timeAdvance);
      const U32 sim = Sim::getCurrentTime();
      const U32 clock = Platform::getVirtualMilliseconds();
      const S32 online = gRuxNetManager->getElapsed();
      FrameStep::run(c.elapsed);
      EXPECT_EQ(Sim::getCurrentTime() - sim, c.simAdvance) << c.elapsed << " x " << c.timeScale;
      EXPECT_EQ(Platform::getVirtualMilliseconds() - clock, c.clockAdvance) << c.elapsed;
      EXPECT_EQ(U32(gRuxNetManager->getElapsed() - online), c.simAdvance);
      EXPECT_FLOAT_EQ(Con::getFloatVariable("$sceneSeconds"), F32(c.simAdvance) * 0.001f);
   }
}

TEST_F(FrameStepTest, WithoutAWindowTheLoopWaitsForTheNextEventOrRunsFixedStepsFreely)
{
   constexpr U32 Never = 0xFFFFFFFFu;
   EXPECT_EQ(FrameStep::millisecondsToNextEvent(), Never) << "nothing scheduled";
   Sim::postEvent(Sim::getRootGroup(), new RecordingSimEvent, Sim::getCurrentTime() + 30);
   const struct
   {
      const char* timeScale;
      const char* timeAdvance;
      U32 freeStep;
      U32 wait;
   } cases[] = {
      {"1", "0", 0, 30},
      {"0.25", "0", 0, 120}, // a slowed simulation reaches its event later
      {"4", "0", 0, 8},      // 7.5 ms of real time are not enough: the wait rounds up
      {"0", "0", 0, Never},  // a stopped simulation never does
      {"1", "16", 16, 0},    // fixed steps follow one another at once
   };
   for (const auto& c : cases)
   {
      Con::setVariable("$timeScale", c.timeScale);
      Con::setVariable("$timeAdvance", c.timeAdvance);
      EXPECT_EQ(FrameStep::freeRunningStep(), c.freeStep) << c.timeScale << " " << c.timeAdvance;
      EXPECT_EQ(FrameStep::millisecondsToNextEvent(), c.wait) << c.timeScale << " " << c.timeAdvance;
   }
   Con::setVariable("$timeAdvance", "0");
   Con::setVariable("$timeScale", "1");
   FrameStep::setSimPaused(true);
   EXPECT_EQ(FrameStep::millisecondsToNextEvent(), Never) << "paused";
   FrameStep::setSimPaused(false);
}

TEST_F(FrameStepTest, FrameSkipOnlyPreparesTheFramesBetween)
{
   services.showCanvas(true);
   Con::setVariable("$frameSkip", "3");
   for (int i = 0; i < 7; ++i)
      FrameStep::run(16);
   EXPECT_EQ(services.canvas->renderSkips, (std::vector<bool>{false, true, true, false, true, true, false}));

   services.canvas->renderSkips.clear();
   Con::setVariable("$frameSkip", "0");
   for (int i = 0; i < 3; ++i)
      FrameStep::run(16);
   EXPECT_EQ(services.canvas->renderSkips, (std::vector<bool>{false, false, false}));

   gFrameLoop.displayActive = false;
   FrameStep::run(16);
   EXPECT_EQ(services.canvas->renderSkips.size(), 3u);
}

TEST_F(FrameStepTest, PauseStopsSchedulesAndScenesButNotTheRestAndNoFrameAsksScript)
{
   services.showCanvas(true);
   m2dSceneTicker::get()->advanceTime(0.0f); // the first time event of the process
   RecordingTicker ticker;
   // The game's state is told to the engine, never asked for each frame.
   Con::evaluate("new ScriptObject(Game);"
                 "function Game::getGameMode(%this) { $modeQueries++; return 2; }");
   Sim::postEvent(Sim::getRootGroup(), new RecordingSimEvent, Sim::getCurrentTime() + 5);
   Con::evaluate("setSimPause(true);");
   EXPECT_STREQ(Con::evaluate("return getSimPause();"), "1");

   gRealNow += 200;
   FrameStep::run(16);
   const std::vector<std::string> paused = {"beginScenes", "tick",   "audio",   "online",
                                            "sends",       "render", "timeouts"};
   EXPECT_EQ(steps(), paused);

   Con::evaluate("setSimPause(false);");
   steps().clear();
   FrameStep::run(16);
   EXPECT_EQ(steps().at(1), "sim");
   EXPECT_EQ(steps().at(2), "scenesStepped");
   EXPECT_EQ(Con::getIntVariable("$modeQueries"), 0);
   Con::evaluate("Game.delete(); deleteVariables(\"$modeQueries\");");
}

TEST_F(FrameStepTest, AudioIsUpdatedAtMostEvery125RealMilliseconds)
{
   U32 audio = 0;
   for (U32 t : {0u, 50u, 124u, 125u, 200u, 250u, 251u})
   {
      gRealNow = 100000 + t;
      steps().clear();
      FrameStep::advanceGameTime(16);
      audio += std::count(steps().begin(), steps().end(), "audio");
   }
   EXPECT_EQ(audio, 3u); // at 0, 125 and 250
}

TEST_F(FrameStepTest, FrameRatesArePublishedAfterThreeQuarterSecondsThenEveryQuarter)
{
   Con::setVariable("$fps::real", "");
   // Real frames of 20 ms while the virtual clock moves 10 ms per frame.
   F32 smoothedReal = 0, smoothedVirtual = 0;
   std::vector<U32> publications;
   for (U32 frame = 0; frame < 80; ++frame)
   {
      gRealNow = 100000 + frame * 20;
      Platform::advanceTime(10);
      if (frame > 0)
      {
         smoothedReal = 0.02f * 0.07f + smoothedReal * 0.93f;
         smoothedVirtual = 0.01f * 0.07f + smoothedVirtual * 0.93f;
      }
      Con::setVariable("$fps::real", "");
      FrameStep::updateFps();
      if (*Con::getVariable("$fps::real"))
      {
         publications.push_back(frame * 20);
         EXPECT_STREQ(Con::getVariable("$fps::real"), Platform::formatTemp("%4.1f", 1.0f / smoothedReal));
         EXPECT_STREQ(Con::getVariable("$fps::virtual"), Platform::formatTemp("%4.1f", 1.0f / smoothedVirtual));
      }
   }
   EXPECT_EQ(publications, (std::vector<U32>{760, 1520}));
}
} // namespace
