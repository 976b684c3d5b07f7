// The application object: event dispatch by type, console lines on the next
// simulation step, the entry script's choice, and the whole program's start-up and
// shutdown orders (run in a child process, since they start every library).
#include "console/consoleObject.h"
#include "console/telnet/telnetConsole.h"
#include "console/telnet/telnetDebugger.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "game/demoGame.h"
#include "harness/recordingServices.h"
#include "online/ruxNetManager.h"
#include "platform/platform.h"
#include "platform/platformShell.h"
#include "platformPOSIX/terminalConsole.h"
#include "sim/actionMap.h"
#include "sim/netStringTable.h"
#include "vgx/gTexManager.h"

#include "../console/simTestSupport.h"

#include <cstdio>
#include <cstring>

using namespace morvel::test;

// The argument counts include the function's own name in argv[0], so exactly one script argument
// is accepted. Scripts and C++ hooks write to the same list, which lets a test compare their
// relative order.
ConsoleFunction(recordStep, void, 2, 2, "recordStep(name) - test hook")
{
   steps().push_back(argv[1]);
}

namespace
{
class DemoGameTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      // The test scripts refer to GlobalActionMap by name, so it has to exist before they run.
      ActionMap::createGlobalActionMap();
   }
   RecordingServices services;
   RecordingNetInterface net;
   DemoGame game;
};

TEST_F(DemoGameTest, InputGoesToTheGlobalMapThenTheCanvasThenThePushedMaps)
{
   // The pushed map always takes the click; the global map only where it binds it too.
   Con::evaluate("function onGlobalClick(%v) { recordStep(\"globalMap\"); }"
                 "function onPushedClick(%v) { recordStep(\"maps\"); }"
                 "new ActionMap(pushedMap); pushedMap.bind(mouse0, button0, onPushedClick); pushedMap.push();");
   struct Case
   {
      bool canvas, globalConsumes, canvasConsumes;
      std::vector<std::string> expected;
   } cases[] = {
      {true, true, false, {"globalMap"}},
      {true, false, true, {"canvasInput"}},
      {true, false, false, {"canvasInput", "maps"}},
      {false, false, true, {"maps"}},
   };
   for (const Case& c : cases)
   {
      // The canvas pointer is used only in rows that show a canvas. In the last row canvasConsumes
      // is true but has no effect, and the click goes straight to the pushed map.
      services.showCanvas(c.canvas);
      if (c.canvas)
         services.canvas->consumesInput = c.canvasConsumes;
      // The global map lives through all rows, so a binding made for the first one has to be
      // removed for the others.
      Con::evaluate(c.globalConsumes ? "GlobalActionMap.bind(mouse0, button0, onGlobalClick);"
                                     : "GlobalActionMap.unbind(mouse0, button0);");
      // Each row posts a press and no release, so the break left pending by one row is dropped
      // before the next.
      ActionMap::clearPendingBreaks();
      steps().clear();
      InputEvent click;
      click.deviceType = InputEvent::MouseDevice;
      click.objectType = InputEvent::ButtonObject;
      click.objectCode = InputEvent::FirstButtonCode;
      click.action = InputEvent::Make;
      click.value = 1.0f;
      game.postEvent(&click);
      EXPECT_EQ(steps(), c.expected);
   }
   ActionMap::clearPendingBreaks();
}

TEST_F(DemoGameTest, EveryOtherEventTypeReachesItsHandler)
{
   MouseMoveEvent mouse;
   game.postEvent(&mouse); // no canvas: dropped
   services.showCanvas(true);
   game.postEvent(&mouse);
   PacketReceiveEvent packet;
   game.postEvent(&packet);
   // The stream-socket events reach the script object that owns the socket's tag.
   Con::evaluate("function Peer::onConnectRequest(%this, %address, %tag) { recordStep(\"accept\"); }"
                 "function Peer::onLine(%this, %line) { recordStep(\"receive \" @ %line); }"
                 "function Peer::onConnected(%this) { recordStep(\"notify\"); }"
                 "new TCPObject(Peer, 1000);");
   ConnectedAcceptEvent accept;
   accept.portTag = 1000;
   game.postEvent(&accept);
   ConnectedReceiveEvent receive;
   receive.tag = 1000;
   // The line ending completes the line but is not passed on: onLine receives "line" without it.
   std::memcpy(receive.data, "line\n", 5);
   receive.setDataSize(5);
   game.postEvent(&receive);
   ConnectedNotifyEvent notify;
   notify.tag = 1000;
   notify.state = ConnectedNotifyEvent::Connected;
   game.postEvent(&notify);
   Con::evaluate("Peer.delete();");
   // A single canvasMouse for two posted moves shows that the one sent without a canvas was
   // dropped and not kept for later.
   EXPECT_EQ(steps(), (std::vector<std::string>{"canvasMouse", "packet", "accept", "receive line", "notify"}));

   // The virtual clock need not stand at zero here, so only the difference is compared with the 7
   // ms of the event.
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
   // Posting only queues the line. Running it at once would execute script in the middle of event
   // dispatch.
   EXPECT_TRUE(steps().empty());
   // A step of zero time is enough to run what is already due.
   Sim::advanceTime(0);
   EXPECT_EQ(steps(), (std::vector<std::string>{"typed"}));
}

TEST_F(DemoGameTest, TheEntryScriptIsTheFirstArgumentWhenItOpensElseMainCs)
{
   ScratchDir dir;
   dir.enter();
   // Each script records $Game::entryScript, so the variable must be set before the script is
   // executed.
   dir.writeFile("first.cs", "recordStep(\"first\" SPC $Game::entryScript);");
   dir.writeFile("main.cs", "recordStep(\"main\" SPC $Game::entryScript);");
   const char* named[] = {"morvel", "first.cs", "x"};
   // An argument that names no file is passed over without failing, and main.cs is run in its
   // place.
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
   // Takes the place of the platform's alert, so messages become steps that can be compared and
   // nothing waits for a user.
   steps().push_back(std::string("alert ") + title + ": " + message);
   return false;
}

void checkStep(const char* name, bool inOrder)
{
   // The suffix makes the step differ from the expected name, so a wrong order fails the list
   // comparison and is printed under the step where it was noticed.
   steps().push_back(inOrder ? name : std::string(name) + " OUT OF ORDER");
}

/// Runs DemoGame::main in a scratch directory with the given main.cs (none when
/// null) and exits 0 when the recorded steps are the expected ones; otherwise prints
/// both lists and exits 1. The libraries are the real ones: where a step can be seen
/// (the platform's steps, the script, the online manager's end, the return), it checks
/// which of its neighbours are up.
void runProgram(const char* mainScript, const std::vector<std::string>& expected)
{
   ScratchDir dir;
   dir.enter();
   if (mainScript)
      dir.writeFile("main.cs", mainScript);
   // The hooks are lambdas without captures and can reach only static storage, hence the static
   // pointer.
   static RecordingServices* services = nullptr;
   services = new RecordingServices;
   // Scripts must still be callable when the online manager ends, but no simulation objects may
   // remain.
   services->onlineEndsInOrder = [] { return Con::isActive() && !Sim::isInitialized(); };
   RecordingNetInterface net;
   Platform::setAlertFunction(recordAlert);

   PlatformShell::Hooks& p = PlatformShell::hooks();
   // Input is the first platform step, so the console services, string tables, textures and
   // resources must all be up by now. The online manager is started here so that there is one to
   // shut down later.
   p.initInput = [] {
      checkStep("initInput", TelConsole && TelDebugger && gWinConsole && gNetStringTable &&
                                TextureManager::isCreated() && gResourceManager &&
                                Platform::strcmp(Con::getVariable("$platform"), "windows") == 0);
      services->startOnline();
   };
   // The simulation and the online manager must be gone before the window system, while textures,
   // resources and the telnet console must outlive this step.
   p.releaseWindowSystem = [] {
      checkStep("releaseWindowSystem", !Sim::isInitialized() && !gRuxNetManager && TextureManager::isCreated() &&
                                          gResourceManager && gNetStringTable && TelConsole);
   };
   // The first argument names no file, so main.cs is chosen, yet both arguments must still reach
   // the script as $Game::argv1 and $Game::argv2.
   const char* argv[] = {"morvel", "notAFile", "x"};
   DemoGame game;
   const S32 result = game.main(3, argv);
   Platform::setAlertFunction(nullptr);
   // Checked after main has returned: every library listed must have cleared its global again.
   checkStep("down", !StringTable && !gResourceManager && !Con::isActive() && !gNetStringTable &&
                        !TextureManager::isCreated() && !TelConsole && !TelDebugger && !gWinConsole);
   // Zero is expected even when the entry script is missing, since that failure is reported by
   // alert and not by the result. The function always leaves through std::exit, because
   // EXPECT_EXIT counts a plain return as a failure.
   if (result == 0 && steps() == expected)
      std::exit(0);
   for (const std::string& step : steps())
      std::fprintf(stderr, "got: %s\n", step.c_str());
   for (const std::string& step : expected)
      std::fprintf(stderr, "expected: %s\n", step.c_str());
   std::exit(1);
}

const std::vector<std::string> StartUp = {"initInput", "initWindowSystem", "enumerateCDAudio", "openWindowMessages"};
/// The online manager ends with the console up and the simulation down.
const std::vector<std::string> ShutDown = {"onlineEnds", "releaseWindowSystem", "destroyVideo", "destroyInput",
                                           "down"};

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& middle,
                                const std::vector<std::string>& b)
{
   // The first list is taken by value, so appending to it leaves StartUp unchanged for the other
   // test.
   a.insert(a.end(), middle.begin(), middle.end());
   a.insert(a.end(), b.begin(), b.end());
   return a;
}

TEST(DemoGameProgram, StartsRunsTheEntryScriptAndShutsDownInOrder)
{
   // In this style the child runs the test program afresh instead of continuing a fork, so globals
   // left by earlier tests cannot satisfy or upset the order checks.
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   // The recorded line should read "script 3 notAFile x 1": the argument count with the program
   // name, the two arguments, and 1 because the global action map already exists. onExit is
   // defined before quit() so that it can be called on the way out.
   const char* script = "recordStep(\"script\" SPC $Game::argc SPC $Game::argv1 SPC $Game::argv2"
                        "           SPC isObject(GlobalActionMap));"
                        "function onExit() { recordStep(\"onExit\"); }"
                        "quit();";
   EXPECT_EXIT(runProgram(script, concat(StartUp, {"script 3 notAFile x 1", "onExit"}, ShutDown)),
               ::testing::ExitedWithCode(0), "");
}

TEST(DemoGameProgram, AMissingEntryScriptIsReportedAndEverythingStillShutsDown)
{
   GTEST_FLAG_SET(death_test_style, "threadsafe");
   // No script was run, so no onExit step appears between the two alerts and the shutdown, which
   // is otherwise the same as after a normal run.
   EXPECT_EXIT(runProgram(nullptr, concat(StartUp,
                                          {"alert Error: Failed to open \"main.cs\".",
                                           "alert Error: Failed to initialize game, shutting down."},
                                          ShutDown)),
               ::testing::ExitedWithCode(0), "");
}
} // namespace
