#include "harness/recordingServices.h"

#include "M2d/scene/m2dSceneTicker.h"
#include "game/gameServices.h"
#include "platform/platformShell.h"

namespace morvel::test
{
std::vector<std::string>& steps()
{
   static std::vector<std::string> list;
   return list;
}

bool RecordingServices::canvas = false;
bool RecordingServices::globalMapConsumes = false;
bool RecordingServices::canvasConsumes = false;
bool RecordingServices::mapsConsume = false;
std::vector<bool> RecordingServices::renderSkips;
unsigned RecordingServices::onlineMs = 0;

namespace
{
void record(const char* name)
{
   steps().push_back(name);
}
} // namespace

RecordingServices::RecordingServices()
{
   steps().clear();
   canvas = globalMapConsumes = canvasConsumes = mapsConsume = false;
   renderSkips.clear();
   onlineMs = 0;

   GameServices::Hooks& h = GameServices::hooks();
   h.createTextures = [] { record("createTextures"); };
   h.preDestroyTextures = [] { record("preDestroyTextures"); };
   h.destroyTextures = [] { record("destroyTextures"); };
   h.registerResourceTypes = [] { record("registerResourceTypes"); };
   h.registerGuiProfileType = [] { record("registerGuiProfileType"); };
   h.createNetStringTable = [] { record("createNetStringTable"); };
   h.destroyNetStringTable = [] { record("destroyNetStringTable"); };
   h.registerMasterServerAddress = [] { record("registerMasterServerAddress"); };
   h.createGlobalActionMap = [] { record("createGlobalActionMap"); };
   h.initializeOnline = [] { record("initializeOnline"); };
   h.shutdownOnline = [] { record("shutdownOnline"); };
   h.shutdownAudio = [] { record("shutdownAudio"); };
   h.destroyCDAudio = [] { record("destroyCDAudio"); };
   h.connectedAccept = [](ConnectedAcceptEvent*) { record("accept"); };
   h.connectedReceive = [](ConnectedReceiveEvent*) { record("receive"); };
   h.connectedNotify = [](ConnectedNotifyEvent*) { record("notify"); };
   h.advanceOnline = [](U32 ms) {
      onlineMs = ms;
      record("online");
   };
   h.actionMapsHandleGlobal = [](InputEvent*) {
      record("globalMap");
      return globalMapConsumes;
   };
   h.actionMapsHandle = [](InputEvent*) {
      record("maps");
      return mapsConsume;
   };
   h.canvasExists = [] { return canvas; };
   h.canvasRenderFrame = [](bool preRenderOnly, bool) {
      renderSkips.push_back(preRenderOnly);
      record("render");
   };
   h.canvasProcessInputEvent = [](InputEvent*) {
      record("canvasInput");
      return canvasConsumes;
   };
   h.canvasProcessMouseMoveEvent = [](MouseMoveEvent*) { record("canvasMouse"); };
   h.updateAudio = [] { record("audio"); };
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
   GameServices::resetHooks();
   PlatformShell::resetHooks();
   m2dSceneTicker::setFrameHooks({});
}
} // namespace morvel::test
