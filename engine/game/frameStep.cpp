#include "game/frameStep.h"

#include "M2d/scene/m2dSceneTicker.h"
#include "audio/audio.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"
#include "core/tickable.h"
#include "game/demoNetInterface.h"
#include "gui/core/guiCanvas.h"
#include "online/loginWindow.h"
#include "online/ruxNetManager.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformShell.h"
#include "platformSDL/videoManager.h"

#include <cmath>

FrameLoopState gFrameLoop;
FrameSettings gFrameSettings;

namespace
{
U32 (*gRealClock)() = Platform::getRealMilliseconds;

/// Game milliseconds of a frame: the clamped real time scaled, or the fixed advance.
U32 scaledMilliseconds(U32 elapsed)
{
   if (gFrameSettings.timeAdvance != 0)
      return U32(gFrameSettings.timeAdvance);
   // Single-precision product, as scripts have always seen it (10 ms at 0.7 is 7 ms).
   const F32 scaled = F32(elapsed) * gFrameSettings.timeScale;
   // Negative, NaN or huge scales clamp instead of converting out of range.
   if (!(scaled > 0))
      return 0;
   if (scaled >= 4294967296.0f)
      return 0xFFFFFFFFu;
   return U32(scaled);
}

void renderFrame()
{
   GuiCanvas* canvas = GuiCanvas::get();
   if (!canvas || !gFrameLoop.displayActive)
      return;
   const S32 frameSkip = gFrameSettings.frameSkip;
   const bool skip = frameSkip != 0 && S64(gFrameLoop.frameCounter) % frameSkip != 0;
   // A device lost after the canvas was made leaves nothing to draw with.
   if (Video::getCurrentDevice())
      canvas->renderFrame(skip, true);
   ++gFrameLoop.frameCounter;
}
} // namespace

namespace FrameStep
{
void bindVariables()
{
   Con::addVariable("timeScale", TypeF32, &gFrameSettings.timeScale);
   Con::addVariable("timeAdvance", TypeS32, &gFrameSettings.timeAdvance);
   Con::addVariable("frameSkip", TypeS32, &gFrameSettings.frameSkip);
   Con::addVariable("ruxGameType", TypeString, &gFrameSettings.onlineGameType);
   Con::addVariable("ruxLoginURL", TypeString, &gFrameSettings.onlineLoginURL);
   // The settings' login page is where the login window opens until the script says otherwise.
   const std::string loginUrl = RuxSdk::defaultLoginUrl();
   if (!loginUrl.empty())
      Con::setVariable("$ruxLoginURL", loginUrl.c_str());
   Con::addVariable("Video::numTexelsLoaded", TypeS32, &gFrameSettings.numTexelsLoaded);
}

void run(U32 elapsedTime)
{
   const U32 elapsed = elapsedTime < MaxElapsedMs ? elapsedTime : MaxElapsedMs;
   const U32 ms = scaledMilliseconds(elapsed);
   // The virtual clock follows real time; only the simulation is scaled.
   Platform::advanceTime(elapsed);
   advanceGameTime(ms);
   // The online manager's share of a frame; nothing while the script has made none.
   if (gRuxNetManager)
      gRuxNetManager->advanceTime(ms);
   if (gNetInterface)
      gNetInterface->processPacketSends();
   renderFrame();
   if (gNetInterface)
      gNetInterface->checkTimeouts();
   updateFps();
   Con::setFloatVariable("Sim::Time", F32(Platform::getVirtualMilliseconds()) * 0.001f);
}

U32 freeRunningStep()
{
   if (gFrameSettings.timeAdvance == 0 || PlatformShell::hooks().isWindowCreated() || (Game && Game->isJournalReading()))
      return 0;
   return U32(gFrameSettings.timeAdvance);
}

U32 millisecondsToNextEvent()
{
   constexpr U32 Never = 0xFFFFFFFFu;
   if (freeRunningStep())
      return 0;
   U32 next = 0;
   if (isSimPaused() || !Sim::getNextEventTime(&next))
      return Never;
   const S32 gameMs = S32(next - Sim::getCurrentTime());
   if (gameMs <= 0)
      return 0;
   // Real time is scaled into game time and cut to whole milliseconds.
   const F64 scale = gFrameSettings.timeScale;
   if (!(scale > 0))
      return Never;
   const F64 real = std::ceil(F64(gameMs) / scale);
   return real < F64(Never) ? U32(real) : Never;
}

bool isSimPaused()
{
   const m2dSceneTicker* ticker = m2dSceneTicker::get();
   return ticker && ticker->isSimPaused();
}

void setSimPaused(bool paused)
{
   if (m2dSceneTicker* ticker = m2dSceneTicker::get())
      ticker->setSimPaused(paused);
}

bool advanceGameTime(U32 ms)
{
   m2dSceneTicker::beginFrame();
   if (!isSimPaused())
      Sim::advanceTime(ms);
   m2dSceneTicker::advanceScenes(F32(ms) * 0.001f);
   ITickable::advanceAll(ms);
   const U32 now = gRealClock();
   if (now - gFrameLoop.lastAudioUpdate >= AudioUpdateMs)
   {
      Audio::alxUpdate();
      gFrameLoop.lastAudioUpdate = now;
   }
   return true;
}

void updateFps()
{
   // Times are kept in whole milliseconds and only their differences become seconds:
   // a tick count of several days would lose the frame time in a float.
   FrameLoopState& state = gFrameLoop;
   const U32 realNow = gRealClock();
   const U32 virtualNow = Platform::getVirtualMilliseconds();
   if (!state.fpsStarted)
   {
      state.fpsStarted = true;
      state.smoothedReal = state.smoothedVirtual = 0;
      state.fpsSamples = 0;
      state.nextPublication = realNow + 250;
   }
   if (++state.fpsSamples > 1)
   {
      state.smoothedReal = F32(realNow - state.previousReal) * 0.001f * 0.07f + state.smoothedReal * 0.93f;
      state.smoothedVirtual =
         F32(virtualNow - state.previousVirtual) * 0.001f * 0.07f + state.smoothedVirtual * 0.93f;
   }
   state.previousReal = realNow;
   state.previousVirtual = virtualNow;
   if (S32(realNow - state.nextPublication) > 500)
   {
      char text[32];
      Platform::sprintf(text, sizeof(text), "%4.1f", 1.0f / state.smoothedReal);
      Con::setVariable("fps::real", text);
      Platform::sprintf(text, sizeof(text), "%4.1f", 1.0f / state.smoothedVirtual);
      Con::setVariable("fps::virtual", text);
      state.nextPublication = realNow + 250;
   }
}

void setRealClock(U32 (*clock)())
{
   gRealClock = clock ? clock : Platform::getRealMilliseconds;
}

void reset()
{
   gFrameLoop = FrameLoopState();
}
} // namespace FrameStep
