/*
 * Carries a run from command line to exit: main brings up the libraries, lets the entry script set
 * up the game, then pumps the journal, network, platform, telnet and clock until the running flag
 * drops. Platform events come back through the process handlers, which pass them to the canvas,
 * the action maps, the net interface, the TCP objects or FrameStep. The activation functions share
 * gFrameLoop.displayActive with the texture manager's query and the frame's drawing. A failed
 * entry script skips the loop but still takes the whole shutdown path; a failed network start
 * returns at once.
 */
#include "game/demoGame.h"

#include "M2d/scene/m2dSceneTicker.h"
#include "audio/audio.h"
#include "audio/audioConsoleTypes.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/core/consoleServices.h"
#include "console/objects/simBase.h"
#include "console/script/consoleExec.h"
#include "console/script/lexer.h"
#include "console/telnet/telnetConsole.h"
#include "console/telnet/telnetDebugger.h"
#include "core/frameAllocator.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "game/demoNetInterface.h"
#include "game/frameStep.h"
#include "game/net/serverQuery.h"
#include "game/net/tcpObject.h"
#include "gui/core/guiCanvas.h"
#include "math/mMathRoutines.h"
#include "math/mathTypes.h"
#include "online/ruxSdk.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformCPU.h"
#include "platform/platformFile.h"
#include "platform/platformNet.h"
#include "platform/platformShell.h"
#include "platform/timeManager.h"
#include "platformSDL/inputManager.h"
#include "platformSDL/redbook.h"
#include "sim/actionMap.h"
#include "sim/netStringTable.h"
#include "vgx/bitmapResources.h"
#include "vgx/gFont.h"
#include "vgx/gTexManager.h"

#include <vector>

// ---- The application object's main -------------------------------------------------

S32 DemoGame::main(U32 argc, const char** argv)
{
   if (!initLibraries())
      return 0;

   // Published before initGame, because the entry script runs inside it and may read them. Started
   // as "game foo.cs", Game::argc is 2 and Game::argv1 is "foo.cs".
   Con::setIntVariable("Game::argc", S32(argc));
   for (U32 i = 0; i < argc; ++i)
      Con::setVariable(Platform::formatTemp("Game::argv%u", i), argv[i]);

   if (!initGame(argc, argv))
      Platform::alertOk("Error", "Failed to initialize game, shutting down.");
   else
   {
      PlatformShell::hooks().millisecondsToNextEvent = FrameStep::millisecondsToNextEvent;
      // The flag is tested only between passes, so the pass in which it drops is still completed.
      while (isRunning())
      {
         journalProcess();
         Net::process();
         Platform::process();
         if (TelConsole)
            TelConsole->process();
         if (TelDebugger)
            TelDebugger->process();
         // Asked again on each pass, since a script can change $timeAdvance and a window or
         // journal can come and go. With $timeAdvance 32, no window and no journal the step is 32;
         // with a window it is 0.
         TimeManager::setFixedStep(FrameStep::freeRunningStep());
         TimeManager::process();
      }
   }

   // A quit signal stopped the scripts that were running; onExit runs whole.
   Con::clearScriptInterrupt();
   // Runs while Sim and the libraries are still up, so the script can use its objects. Also
   // reached after a failed initGame, when the function may not be defined.
   if (Con::isFunction("onExit"))
      Con::executef(1, "onExit");
   // Sim goes down before the ticker although it was started first, so the ticker still exists
   // while Sim shuts down.
   Sim::shutdown();
   m2dSceneTicker::destroy();
   shutdownLibraries();
   return 0;
}

bool initLibraries()
{
   // The only step here that can fail, and it comes first: main returns on false without calling
   // shutdownLibraries, so a failing step added further down would have to undo the ones before
   // it.
   if (!Net::init())
   {
      Platform::alertOk("Network Error", "Unable to initialize the network... aborting.");
      return false;
   }
   PlatformAssert::create();
   FrameAllocator::init(FrameAllocator::DefaultSize);
   StringTableClass::create();
   // Installed before the manager is created. The lambda reads the flag at each call, so later
   // activation changes are seen.
   TextureManager::setDisplayActiveQuery([] { return gFrameLoop.displayActive; });
   TextureManager::create();
   ResourceManager::create();
   // Font files hold their sheets as images, so the bitmap readers come first.
   registerBitmapResourceTypes();
   GFont::registerResourceTypes();
   // The console types are registered before bindVariables attaches variables by type.
   Con::registerBasicTypes();
   Math::registerConsoleTypes();
   GuiProfileType::registerType();
   Audio::registerConsoleTypes();
   Con::init();
   NetStringTable::create();
   TelnetConsole::create();
   TelnetDebugger::create();
   Processor::init();
   Math::init(0);
   Platform::init();
   RuxSdk::initialize();
   return true;
}

// The entry script comes last because it may use all that is set up before it. A setSimPause call,
// for example, has no effect until the ticker exists.
bool initGame(U32 argc, const char** argv)
{
   Con::setFloatVariable("Video::texResidentPercentage", -1.0f);
   Con::setIntVariable("Video::textureCacheMisses", -1);
   FrameStep::bindVariables();
   ServerQuery::registerMasterServerAddress();
   Sim::init();
   m2dSceneTicker::create();
   ActionMap::createGlobalActionMap();
   return runEntryScript(argc, argv);
}

bool runEntryScript(U32 argc, const char** argv)
{
   File file;
   const char* name = argc > 1 ? argv[1] : "main.cs";
   // With no argument the first test short-circuits and argv[1] is not touched. When the named
   // file does not open, name is reset too, so that the published entry script and error messages
   // match the file really run.
   if (argc <= 1 || file.open(argv[1], File::Read) != File::Ok)
   {
      name = "main.cs";
      if (file.open(name, File::Read) != File::Ok)
      {
         Platform::alertOk("Error", Platform::formatTemp("Failed to open \"%s\".", "main.cs"));
         return false;
      }
   }
   // Scripts read their options after it: the entry script named first is no option.
   Con::setVariable("Game::entryScript", name);
   // One byte more than the file, for the terminator. It is placed after the bytes actually read:
   // if 60 of 100 bytes arrive, the text ends at index 60.
   std::vector<char> script(size_t(file.getSize()) + 1, 0);
   U32 bytesRead = 0;
   file.read(file.getSize(), script.data(), &bytesRead);
   script[bytesRead] = 0;
   file.close();
   // A script with a syntax error would run up to it and stop half-way, never reaching
   // what ends it: the game does not start, as without an entry script.
   if (!Con::runWholeScriptText(name, script.data()))
   {
      Platform::alertOk("Error",
                        Platform::formatTemp("%s Line: %d - %s.", name, getCurrentLine(), lastSyntaxErrorMessage()));
      // False makes main show its own alert after this one and skip the loop.
      return false;
   }
   return true;
}

void shutdownLibraries()
{
   RuxSdk::shutdown();
   // Every sound stops and the driver closes while the files that streams read are open.
   Audio::OpenALShutdown();
   // Purged while the textures, console and string table still exist; the manager itself stays
   // until its destroy call below.
   if (gResourceManager)
      gResourceManager->purge();
   RedBook::destroy();
   TextureManager::preDestroy();
   Platform::shutdown();
   TelnetDebugger::destroy();
   TelnetConsole::destroy();
   NetStringTable::destroy();
   Con::shutdown();
   ResourceManager::destroy();
   TextureManager::destroy();
   // The string table, frame allocator and assert handler were the first up after the network, so
   // they outlast the libraries started after them.
   StringTableClass::destroy();
   FrameAllocator::destroy();
   PlatformAssert::destroy();
   Net::shutdown();
}

// ---- Activation ----------------------------------------------------------------------

void reactivateGame()
{
   // Input is enabled before it is activated, and deactivateGame undoes the two in the opposite
   // order. Each state is tested first, so a repeated call does not repeat the switch.
   ConsoleServices::Hooks& input = ConsoleServices::hooks();
   if (!Input::isEnabled())
      Input::enable();
   if (!input.isInputActive())
      input.activateInput();
   gFrameLoop.displayActive = true;
   if (GuiCanvas* canvas = GuiCanvas::get())
      canvas->resetUpdateRegions();
}

void deactivateGame(bool stopDrawing)
{
   ConsoleServices::Hooks& input = ConsoleServices::hooks();
   if (input.isInputActive())
      input.deactivateInput();
   if (Input::isEnabled())
      Input::disable();
   // Without stopDrawing only input stops and frames are still drawn. With it, renderFrame returns
   // early and the frame counter stands still until reactivateGame.
   if (stopDrawing)
      gFrameLoop.displayActive = false;
}

// ---- Event handlers ------------------------------------------------------------------

void DemoGame::killTextures()
{
   TextureManager::kill();
}

void DemoGame::resurrectTextures()
{
   TextureManager::resurrect();
}

void DemoGame::refreshWindow()
{
   if (GuiCanvas* canvas = GuiCanvas::get())
      canvas->resetUpdateRegions();
}

void DemoGame::processPacketReceiveEvent(PacketReceiveEvent* event)
{
   // Packets that arrive while there is no net interface are dropped.
   if (gNetInterface)
      gNetInterface->processPacketReceiveEvent(event);
}

void DemoGame::processMouseMoveEvent(MouseMoveEvent* event)
{
   // Mouse movement goes only to the canvas; unlike input events, it is not offered to the action
   // maps here.
   if (GuiCanvas* canvas = GuiCanvas::get())
      canvas->processMouseMoveEvent(event);
}

void DemoGame::processInputEvent(InputEvent* event)
{
   // The first taker wins: global bindings, then the canvas, then the remaining action maps. A key
   // bound globally therefore never reaches a focused control.
   if (ActionMap::handleEventGlobal(*event))
      return;
   GuiCanvas* canvas = GuiCanvas::get();
   if (canvas && canvas->processInputEvent(event))
      return;
   ActionMap::handleEvent(*event);
}

void DemoGame::processQuitEvent()
{
   setRunning(false);
}

void DemoGame::processTimeEvent(TimeEvent* event)
{
   // The elapsed time is passed on uncut; run caps it, so a stall of 5000 ms counts as 1024.
   FrameStep::run(event->elapsedTime);
}

void DemoGame::processConsoleEvent(ConsoleEvent* event)
{
   // Built as a call of eval with the line as its one argument, due at the current sim time. While
   // the simulation is paused it waits, as advanceGameTime then leaves Sim alone.
   const char* argv[2] = {"eval", event->data};
   Sim::postEvent(Sim::getRootGroup(), new SimConsoleEvent(2, argv, false), Sim::getCurrentTime());
}

void DemoGame::processConnectedAcceptEvent(ConnectedAcceptEvent* event)
{
   TCPObject::processConnectedAcceptEvent(event);
}

void DemoGame::processConnectedReceiveEvent(ConnectedReceiveEvent* event)
{
   TCPObject::processConnectedReceiveEvent(event);
}

void DemoGame::processConnectedNotifyEvent(ConnectedNotifyEvent* event)
{
   TCPObject::processConnectedNotifyEvent(event);
}
