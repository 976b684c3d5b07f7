#pragma once
// The per-frame step of the application: one time event advances the virtual clock,
// the simulation, the scenes, the ticking objects and audio, then the online pump,
// the network sends, the drawing, the network time-outs and the frame rates.
#include "platform/types.h"

/// Process-wide state of the frame loop.
struct FrameLoopState
{
   U32 frameCounter = 0;    ///< frames handed to the canvas
   U32 lastAudioUpdate = 0; ///< real milliseconds
   bool displayActive = true;

   // Frame rates: smoothed frame times in seconds, samples in milliseconds.
   bool fpsStarted = false;
   U32 fpsSamples = 0;
   F32 smoothedReal = 0;
   F32 smoothedVirtual = 0;
   U32 previousReal = 0;
   U32 previousVirtual = 0;
   U32 nextPublication = 0;
};
extern FrameLoopState gFrameLoop;

/// Script-bound settings of the frame step.
struct FrameSettings
{
   F32 timeScale = 1.0f;
   S32 timeAdvance = 0;
   S32 frameSkip = 0;
   const char* onlineGameType = "Velvecue";
   const char* onlineLoginURL = "";
   S32 numTexelsLoaded = 0;
};
extern FrameSettings gFrameSettings;

namespace FrameStep
{
/// Longest real time one frame may cover, in milliseconds.
static constexpr U32 MaxElapsedMs = 1024;
/// Shortest real time between two audio updates, in milliseconds.
static constexpr U32 AudioUpdateMs = 125;

/// Binds the settings above to their script variables (in the order scripts see them).
void bindVariables();
/// One whole frame for a time event of `elapsedTime` real milliseconds.
void run(U32 elapsedTime);
/// Simulation, scenes, ticking objects and audio for ms milliseconds of game time.
bool advanceGameTime(U32 ms);
/// The simulation's pause flag, which the scene ticker holds (never paused before
/// the ticker exists).
bool isSimPaused();
void setSimPaused(bool paused);
/// The milliseconds of frames that follow one another without waiting for the clock:
/// `$timeAdvance` while no window draws and no journal is played back; else 0.
U32 freeRunningStep();
/// Real milliseconds until the simulation's next scheduled event is due (0 for frames
/// that run freely, ~0 when nothing is due).
U32 millisecondsToNextEvent();
/// Smooths the frame times and publishes $fps::real and $fps::virtual.
void updateFps();
/// Tests: the real millisecond clock (null: the platform's).
void setRealClock(U32 (*clock)());
/// Back to the start-of-run state (tests).
void reset();
} // namespace FrameStep
