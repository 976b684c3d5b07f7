// The application object: event dispatch by type, console lines on the next
// simulation step, the entry script's choice, and the whole program's start-up and
// shutdown orders (run in a child process, since they start every library).
#include "console/consoleObject.h"
#include "console/telnet/telnetConsole.h"
#include "console/telnet/telnetDebugger.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "game/demoGame.h"
#include "game/gameServices.h"
#include "harness/recordingServices.h"
#include "platform/platform.h"
#include "platform/platformShell.h"
#include "platformPOSIX/terminalConsole.h"

#include "../console/simTestSupport.h"

#include <cstdio>

using namespace morvel::test;

ConsoleFunction(recordStep, void, 2, 2, "recordStep(name) - test hook")
{
   steps().push_back(argv[1]);
}

namespace
{
class DemoGameTest : public SimTest
{
protected:
   RecordingServices services;
   RecordingNetInterface net;
   DemoGame game;
};

TEST_F(DemoGameTest, InputGoesToTheGlobalMapThenTheCanvasThenThePushedMaps)
{
   struct Case
   {
      bool canvas, globalConsumes, canvasConsumes;
      std::vector<std::string> expected;
   } cases[] = {
      {true, true, false, {"globalMap"}},
      {true, false, true, {"globalMap", "canvasInput"}},
      {true, false, false, {"globalMap", "canvasInput", "maps"}},
      {false, false, true, {"globalMap", "maps"}},
   };
   for (const Case& c : cases)
   {
      RecordingServices::canvas = c.canvas;
      RecordingServices::globalMapConsumes = c.globalConsumes;
      RecordingServices::canvasConsumes = c.canvasConsumes;
      steps().clear();
      InputEvent input;
      game.postEvent(&input);
      EXPECT_EQ(steps(), c.expected);
   }
}

TEST_F(DemoGameTest, EveryOtherEventTypeReachesItsHandler)
{
   MouseMoveEvent mouse;
   game.postEvent(&mouse); // no canvas: dropped
   RecordingServices::canvas = true;
   game.postEvent(&mouse);
   PacketReceiveEvent packet;
   game.postEvent(&packet);
   ConnectedAcceptEvent accept;
   game.postEvent(&accept);
   ConnectedReceiveEvent receive;
   game.postEvent(&receive);
   ConnectedNotifyEvent notify;
   game.postEvent(&notify);
   EXPECT_EQ(steps(), (std::vector<std::string>{"canvasMouse", "packet", "accept", "receive", "notify"}));

   const U32 clock = Platform::getVirtualMilliseconds();
   TimeEvent time;
   time.elapsedTime = 7;
   game.postEvent(&time);
   EXPECT_EQ(Platform::getVirtualMilliseconds() - clock, 7u);
   EXPECT_EQ(steps().back(), "timeouts");

   QuitEvent quit;
   game.postEvent(&quit);
   EXPECT_FALSE(game.isRunning());
}

TEST_F(DemoGameTest, ATypedLineRunsAtTheNextSimulationStep)
{
   ConsoleEvent line;
   line.setText("recordStep(\"typed\");");
   game.postEvent(&line);
   EXPECT_TRUE(steps().empty());
   Sim::advanceTime(0);
   EXPECT_EQ(steps(), (std::vector<std::string>{"typed"}));
}

TEST_F(DemoGameTest, TheEntryScriptIsTheFirstArgumentWhenItOpensElseMainCs)
{
   ScratchDir dir;
   dir.enter();
   dir.writeFile("first.cs", "recordStep(\"first\" SPC $Game::entryScript);");
   dir.writeFile("main.cs", "recordStep(\"main\" SPC $Game::entryScript);");
   const char* named[] = {"morvel", "first.cs", "x"};
   const char* notAFile[] = {"morvel", "nothing.cs"};
   const char* none[] = {"morvel"};
   EXPECT_TRUE(runEntryScript(3, named));
   EXPECT_TRUE(runEntryScript(2, notAFile));
   EXPECT_TRUE(runEntryScript(1, none));
   EXPECT_EQ(steps(), (std::vector<std::string>{"first first.cs", "main main.cs", "main main.cs"}));
}

// ---- The whole program ------------------------------------------------------------

bool recordAlert(const char* title, const char* message, bool)
{
   steps().push_back(std::string("alert ") + title + ": " + message);
   return false;
}

void checkStep(const char* name, bool inOrder)
{
   steps().push_back(inOrder ? name : std::string(name) + " OUT OF ORDER");
}

/// Runs DemoGame::main in a scratch directory with the given main.cs (none when
/// null) and exits 0 when the recorded steps are the expected ones; otherwise prints
/// both lists and exits 1.
void runProgram(const char* mainScript, const std::vector<std::string>& expected)
{
   ScratchDir dir;
   dir.enter();
   if (mainScript)
      dir.writeFile("main.cs", mainScript);
   RecordingServices services;
   RecordingNetInterface net;
   Platform::setAlertFunction(recordAlert);

   // Each library's neighbours must be up (or down) when a step runs.
   GameServices::Hooks& g = GameServices::hooks();
   PlatformShell::Hooks& p = PlatformShell::hooks();
   g.createTextures = [] { checkStep("createTextures", StringTable && !Con::isActive() && !gResourceManager); };
   g.createNetStringTable = [] { checkStep("createNetStringTable", Con::isActive() && !TelConsole); };
   p.initInput = [] {
      checkStep("initInput", TelConsole && TelDebugger && gWinConsole &&
                                Platform::strcmp(Con::getVariable("$platform"), "windows") == 0);
   };
   g.registerMasterServerAddress = [] { checkStep("registerMasterServerAddress", !Sim::isInitialized()); };
   g.createGlobalActionMap = [] { checkStep("createGlobalActionMap", Sim::isInitialized()); };
   g.shutdownOnline = [] { checkStep("shutdownOnline", Con::isActive() && !Sim::isInitialized()); };
   g.shutdownAudio = [] { checkStep("shutdownAudio", gResourceManager && !Sim::isInitialized()); };
   g.destroyNetStringTable = [] {
      checkStep("destroyNetStringTable", Con::isActive() && !TelConsole && !TelDebugger && !gWinConsole);
   };
   g.destroyTextures = [] { checkStep("destroyTextures", !Con::isActive() && !gResourceManager && StringTable); };

   const char* argv[] = {"morvel", "notAFile", "x"};
   DemoGame game;
   const S32 result = game.main(3, argv);
   Platform::setAlertFunction(nullptr);
   if (result == 0 && steps() == expected)
      std::exit(0);
   for (const std::string& step : steps())
      std::fprintf(stderr, "got: %s\n", step.c_str());
   for (const std::string& step : expected)
      std::fprintf(stderr, "expected: %s\n", step.c_str());
   std::exit(1);
}

const std::vector<std::string> StartUp = {
   "createTextures", "registerResourceTypes", "registerGuiProfileType",      "createNetStringTable",
   "initInput",      "initWindowSystem",      "enumerateCDAudio",            "openWindowMessages",
   "initializeOnline",
   "registerMasterServerAddress",             "createGlobalActionMap",
};
const std::vector<std::string> ShutDown = {
   "shutdownOnline", "shutdownAudio", "destroyCDAudio",        "preDestroyTextures", "releaseWindowSystem",
   "destroyVideo",   "destroyInput",  "destroyNetStringTable", "destroyTextures",
};

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& middle,
                                const std::vector<std::string>& b)
{
   a.insert(a.end(), middle.begin(), middle.end());
   a.insert(a.end(), b.begin(), b.end());
   return a;
}

TEST(DemoGameProgram, StartsRunsTheEntryScriptAndShutsDownInOrder)
{
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   const char* script = "recordStep(\"script\" SPC $Game::argc SPC $Game::argv1 SPC $Game::argv2);"
                        "function onExit() { recordStep(\"onExit\"); }"
                        "quit();";
   EXPECT_EXIT(runProgram(script, concat(StartUp, {"script 3 notAFile x", "onExit"}, ShutDown)),
               ::testing::ExitedWithCode(0), "");
}

TEST(DemoGameProgram, AMissingEntryScriptIsReportedAndEverythingStillShutsDown)
{
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   EXPECT_EXIT(runProgram(nullptr, concat(StartUp,
                                          {"alert Error: Failed to open \"main.cs\".",
                                           "alert Error: Failed to initialize game, shutting down."},
                                          ShutDown)),
               ::testing::ExitedWithCode(0), "");
}
} // namespace
