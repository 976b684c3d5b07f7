#pragma once
// The application object: starts the engine's libraries in a fixed order, publishes
// the command line to script, runs the entry script, loops until the running flag
// drops, and shuts everything down in the reverse-dependent fixed order. Every
// platform event ends in one of its handlers; the time event is the whole frame.
#include "platform/gameInterface.h"
#include "platform/types.h"

class DemoGame : public GameInterface
{
public:
   S32 main(U32 argc, const char** argv) override;
   void killTextures() override;
   void resurrectTextures() override;
   void refreshWindow() override;

   void processPacketReceiveEvent(PacketReceiveEvent* event) override;
   void processMouseMoveEvent(MouseMoveEvent* event) override;
   void processInputEvent(InputEvent* event) override;
   void processQuitEvent() override;
   /// One frame: see frameStep.h.
   void processTimeEvent(TimeEvent* event) override;
   /// Runs the line as script at the next simulation step, not inside the pump.
   void processConsoleEvent(ConsoleEvent* event) override;
   void processConnectedAcceptEvent(ConnectedAcceptEvent* event) override;
   void processConnectedReceiveEvent(ConnectedReceiveEvent* event) override;
   void processConnectedNotifyEvent(ConnectedNotifyEvent* event) override;
};

/// The steps of DemoGame::main.
/// Starts every library; false (and nothing to shut down) when the network cannot start.
bool initLibraries();
/// Binds the game's variables, starts the object model and runs the entry script.
bool initGame(U32 argc, const char** argv);
/// argv[1] when it opens as a file, else "main.cs", evaluated whole; false when
/// neither opens.
bool runEntryScript(U32 argc, const char** argv);
void shutdownLibraries();

/// Called by the display layer when the application is activated again or deactivated.
void reactivateGame();
void deactivateGame(bool stopDrawing);
