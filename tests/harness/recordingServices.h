#pragma once
// The application object's steps as a test sees them. Every subsystem runs for real;
// each leaves its name in one list where it crosses to something outside the process
// or above its floor: the scene ticker's frame hooks, the platform shell's steps, the
// audio driver (each audio update asks it where the listener is), the online client
// (polled by the online manager's share of a frame), the canvas (one that records
// instead of drawing) and the network interface.
#include "game/demoNetInterface.h"
#include "gui/core/guiCanvas.h"

#include <memory>
#include <string>
#include <vector>

namespace morvel::test
{
/// The names of the calls made, in order.
std::vector<std::string>& steps();

/// A canvas that records what the frame and the input hand it: "render",
/// "canvasInput" (consumed as `consumesInput` says) and "canvasMouse".
class RecordingCanvas : public GuiCanvas
{
public:
   bool consumesInput = false;
   std::vector<bool> renderSkips; ///< preRenderOnly of every drawn frame

   void renderFrame(bool preRenderOnly, bool bufferSwap) override;
   bool processInputEvent(const InputEvent* event) override;
   void processMouseMoveEvent(const MouseMoveEvent* event) override;
};

/// Installs the recording crossings ("beginScenes" and "scenesStepped" from the
/// ticker's frame hooks, the platform's start-up and shutdown steps, "audio" for an
/// audio update) and puts them back on destruction.
struct RecordingServices
{
   RecordingServices();
   ~RecordingServices();
   RecordingServices(const RecordingServices&) = delete;
   RecordingServices& operator=(const RecordingServices&) = delete;

   /// Makes the canvas, with a display device to draw on, or removes both.
   void showCanvas(bool shown);
   /// Makes the online manager (the console must be up), whose client records "online"
   /// for each poll and "onlineEnds" when the manager is destroyed.
   void startOnline();

   std::unique_ptr<RecordingCanvas> canvas;
   /// When set and answering false, the manager's end is recorded as out of order.
   bool (*onlineEndsInOrder)() = nullptr;
};

/// The network interface, recording its calls.
class RecordingNetInterface : public DemoNetInterface
{
public:
   void processPacketReceiveEvent(PacketReceiveEvent*) override { steps().push_back("packet"); }
   void processPacketSends() override { steps().push_back("sends"); }
   void checkTimeouts() override { steps().push_back("timeouts"); }
};
} // namespace morvel::test
