#include "game/demoGame.h"
#include "M2d/scene/m2dSceneTicker.h"

#include "console/console.h"
#include "console/core/consoleServices.h"
#include "console/consoleTypes.h"
#include "console/script/consoleExec.h"
#include "console/script/lexer.h"
#include "console/objects/simBase.h"
#include "console/telnet/telnetConsole.h"
#include "console/telnet/telnetDebugger.h"
#include "core/frameAllocator.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "game/demoNetInterface.h"
#include "game/frameStep.h"
#include "game/gameServices.h"
#include "math/mMathRoutines.h"
#include "math/mathTypes.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformCPU.h"
#include "platform/platformFile.h"
#include "platform/platformNet.h"
#include "platform/platformShell.h"
#include "platform/timeManager.h"

#include <vector>

// ---- The application object's main -------------------------------------------------

S32 DemoGame::main(U32 argc, const char** argv)
{
   if (!initLibraries())
      return 0;

   Con::setIntVariable("Game::argc", S32(argc));
   for (U32 i = 0; i < argc; ++i)
      Con::setVariable(Platform::formatTemp("Game::argv%u", i), argv[i]);

   if (!initGame(argc, argv))
      Platform::alertOk("Error", "Failed to initialize game, shutting down.");
   else
   {
      PlatformShell::hooks().millisecondsToNextEvent = FrameStep::millisecondsToNextEvent;
      while (isRunning())
      {
         journalProcess();
         Net::process();
         Platform::process();
         if (TelConsole)
            TelConsole->process();
         if (TelDebugger)
            TelDebugger->process();
         TimeManager::setFixedStep(FrameStep::freeRunningStep());
         TimeManager::process();
      }
   }

   // A quit signal stopped the scripts that were running; onExit runs whole.
   Con::clearScriptInterrupt();
   if (Con::isFunction("onExit"))
      Con::executef(1, "onExit");
   Sim::shutdown();
   m2dSceneTicker::destroy();
   shutdownLibraries();
   return 0;
}

bool initLibraries()
{
   if (!Net::init())
   {
      Platform::alertOk("Network Error", "Unable to initialize the network... aborting.");
      return false;
   }
   GameServices::Hooks& services = GameServices::hooks();
   PlatformAssert::create();
   FrameAllocator::init(FrameAllocator::DefaultSize);
   StringTableClass::create();
   services.createTextures();
   ResourceManager::create();
   services.registerResourceTypes();
   Con::registerBasicTypes();
   Math::registerConsoleTypes();
   services.registerGuiProfileType();
   Con::init();
   services.createNetStringTable();
   TelnetConsole::create();
   TelnetDebugger::create();
   Processor::init();
   Math::init(0);
   Platform::init();
   services.initializeOnline();
   return true;
}

bool initGame(U32 argc, const char** argv)
{
   Con::setFloatVariable("Video::texResidentPercentage", -1.0f);
   Con::setIntVariable("Video::textureCacheMisses", -1);
   FrameStep::bindVariables();
   GameServices::hooks().registerMasterServerAddress();
   Sim::init();
   m2dSceneTicker::create();
   GameServices::hooks().createGlobalActionMap();
   return runEntryScript(argc, argv);
}

bool runEntryScript(U32 argc, const char** argv)
{
   File file;
   const char* name = argc > 1 ? argv[1] : "main.cs";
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
      return false;
   }
   return true;
}

void shutdownLibraries()
{
   GameServices::Hooks& services = GameServices::hooks();
   services.shutdownOnline();
   services.shutdownAudio();
   if (gResourceManager)
      gResourceManager->purge();
   services.destroyCDAudio();
   services.preDestroyTextures();
   Platform::shutdown();
   TelnetDebugger::destroy();
   TelnetConsole::destroy();
   services.destroyNetStringTable();
   Con::shutdown();
   ResourceManager::destroy();
   services.destroyTextures();
   StringTableClass::destroy();
   FrameAllocator::destroy();
   PlatformAssert::destroy();
   Net::shutdown();
}

// ---- Activation ----------------------------------------------------------------------

void reactivateGame()
{
   GameServices::Hooks& services = GameServices::hooks();
   ConsoleServices::Hooks& input = ConsoleServices::hooks();
   if (!services.isInputEnabled())
      services.enableInput();
   if (!input.isInputActive())
      input.activateInput();
   gFrameLoop.displayActive = true;
   if (services.canvasExists())
      services.canvasResetUpdateRegions();
}

void deactivateGame(bool stopDrawing)
{
   GameServices::Hooks& services = GameServices::hooks();
   ConsoleServices::Hooks& input = ConsoleServices::hooks();
   if (input.isInputActive())
      input.deactivateInput();
   if (services.isInputEnabled())
      services.disableInput();
   if (stopDrawing)
      gFrameLoop.displayActive = false;
}

// ---- Event handlers ------------------------------------------------------------------

void DemoGame::killTextures()
{
   GameServices::hooks().killTextures();
}

void DemoGame::resurrectTextures()
{
   GameServices::hooks().resurrectTextures();
}

void DemoGame::refreshWindow()
{
   if (GameServices::hooks().canvasExists())
      GameServices::hooks().canvasResetUpdateRegions();
}

void DemoGame::processPacketReceiveEvent(PacketReceiveEvent* event)
{
   if (gNetInterface)
      gNetInterface->processPacketReceiveEvent(event);
}

void DemoGame::processMouseMoveEvent(MouseMoveEvent* event)
{
   if (GameServices::hooks().canvasExists())
      GameServices::hooks().canvasProcessMouseMoveEvent(event);
}

void DemoGame::processInputEvent(InputEvent* event)
{
   GameServices::Hooks& services = GameServices::hooks();
   if (services.actionMapsHandleGlobal(event))
      return;
   if (services.canvasExists() && services.canvasProcessInputEvent(event))
      return;
   services.actionMapsHandle(event);
}

void DemoGame::processQuitEvent()
{
   setRunning(false);
}

void DemoGame::processTimeEvent(TimeEvent* event)
{
   FrameStep::run(event->elapsedTime);
}

void DemoGame::processConsoleEvent(ConsoleEvent* event)
{
   const char* argv[2] = {"eval", event->data};
   Sim::postEvent(Sim::getRootGroup(), new SimConsoleEvent(2, argv, false), Sim::getCurrentTime());
}

void DemoGame::processConnectedAcceptEvent(ConnectedAcceptEvent* event)
{
   GameServices::hooks().connectedAccept(event);
}

void DemoGame::processConnectedReceiveEvent(ConnectedReceiveEvent* event)
{
   GameServices::hooks().connectedReceive(event);
}

void DemoGame::processConnectedNotifyEvent(ConnectedNotifyEvent* event)
{
   GameServices::hooks().connectedNotify(event);
}
