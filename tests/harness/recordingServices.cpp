/*
 * Puts recording functions in place of the frame and platform hooks, one audio driver entry point,
 * the canvas and the online client, so a run leaves an ordered list of step names. They append
 * through record() to the single list behind steps(), which the RecordingServices constructor
 * empties. The constructor swaps the hooks in and the destructor swaps them out, while
 * showCanvas() and startOnline() add their parts when a test asks.
 */
#include "harness/recordingServices.h"

#include "M2d/scene/m2dSceneTicker.h"
#include "audio/openAL.h"
#include "online/ruxNetManager.h"
#include "platform/platformShell.h"
#include "platformSDL/videoManager.h"

namespace morvel::test
{
std::vector<std::string>& steps()
{
   static std::vector<std::string> list;
   return list;
}

namespace
{
void record(const char* name)
{
   steps().push_back(name);
}

/// Each audio update asks the driver where the listener is, once.
void recordListenerQuery(ALenum, ALfloat* values)
{
   // The enum is ignored: three zeros are written whatever is asked, so the caller's array must
   // hold at least three floats.
   values[0] = values[1] = values[2] = 0.0f;
   record("audio");
}

class RecordingClient : public AsyncClient
{
public:
   explicit RecordingClient(bool (*endsInOrder)())
      : AsyncClient("pool", 1400, 0, GameStats::monotonicNanoseconds), mEndsInOrder(endsInOrder)
   {
   }
   ~RecordingClient() override
   {
      // The check runs while the client is being destroyed, so it sees what is still alive at that
      // moment. With no check set, the end counts as in order.
      record(mEndsInOrder && !mEndsInOrder() ? "onlineEnds OUT OF ORDER" : "onlineEnds");
   }
   bool Poll() override
   {
      record("online");
      return false;
   }

private:
   bool (*mEndsInOrder)();
};

/// A display device that activates in any mode and draws nothing.
class StandInDevice : public DisplayDevice
{
public:
   // showCanvas() selects the device by this name, so change both together.
   StandInDevice() { mDeviceName = "StandIn"; }
   void initDevice() override {}
   bool activate(S32, S32, S32, bool) override { return true; }
   void shutdown() override {}
   bool setScreenMode(U32, U32, U32, bool, bool, bool) override { return true; }
   bool swapBuffers() override { return true; }
   const char* getDriverInfo() override { return "stand-in"; }
   bool getGammaCorrection(F32&) override { return false; }
   bool setGammaCorrection(F32) override { return false; }
   bool setVerticalSync(bool) override { return true; }
};

// There is one slot for the driver's function: a second RecordingServices made while the first
// lives would save recordListenerQuery here and lose the real one.
decltype(ALTable::alGetListenerfv) gDriverListenerQuery = nullptr;
} // namespace

void RecordingCanvas::renderFrame(bool preRenderOnly, bool)
{
   renderSkips.push_back(preRenderOnly);
   record("render");
}

bool RecordingCanvas::processInputEvent(const InputEvent*)
{
   record("canvasInput");
   return consumesInput;
}

void RecordingCanvas::processMouseMoveEvent(const MouseMoveEvent*)
{
   record("canvasMouse");
}

RecordingServices::RecordingServices()
{
   // Cleared here and not in the destructor, so names recorded during destruction can still be
   // read afterwards.
   steps().clear();
   gDriverListenerQuery = ALTable::alGetListenerfv;
   ALTable::alGetListenerfv = recordListenerQuery;

   m2dSceneTicker::FrameHooks frame;
   frame.beforeFrame = [] { record("beginScenes"); };
   frame.afterScenes = [] { record("scenesStepped"); };
   m2dSceneTicker::setFrameHooks(frame);

   PlatformShell::Hooks& p = PlatformShell::hooks();
   p.initInput = [] { record("initInput"); };
   p.initWindowSystem = [] { record("initWindowSystem"); };
   p.enumerateCDAudio = [] { record("enumerateCDAudio"); };
   p.openWindowMessages = [] { record("openWindowMessages"); };
   p.releaseWindowSystem = [] { record("releaseWindowSystem"); };
   p.destroyVideo = [] { record("destroyVideo"); };
   p.destroyInput = [] { record("destroyInput"); };
}

RecordingServices::~RecordingServices()
{
   // The canvas, device and online manager go first, so whatever their teardown calls through the
   // replaced functions still meets the recorders.
   showCanvas(false);
   RuxNet::destroyManager();
   ALTable::alGetListenerfv = gDriverListenerQuery;
   PlatformShell::resetHooks();
   m2dSceneTicker::setFrameHooks({});
}

void RecordingServices::showCanvas(bool shown)
{
   // Even a repeated showCanvas(true) starts afresh: the old canvas is deleted, and its
   // consumesInput and renderSkips go with it.
   canvas.reset();
   Video::destroy();
   if (!shown)
      return;
   canvas = std::make_unique<RecordingCanvas>();
   Video::installDevice(new StandInDevice);
   Video::setDevice("StandIn", 640, 480, 32, false);
}

void RecordingServices::startOnline()
{
   RuxNet::destroyManager();
   // The client copies onlineEndsInOrder here, so a test must set it before this call.
   gRuxNetManager = new RuxNetManager(std::make_unique<RecordingClient>(onlineEndsInOrder));
}
} // namespace morvel::test
