#pragma once
// The platform's part of the main loop: start-up, one processing step per loop pass
// and shutdown, plus the process entry's command-line split. The window, input and
// CD-audio layers sit higher up; they install their steps in PlatformShell::hooks(),
// and until they do each step does nothing.
#include "platform/types.h"

#include <string>
#include <vector>

namespace PlatformShell
{
struct Hooks
{
   /// Input devices: start-up (skipped while the text console is on), one pass, shutdown.
   void (*initInput)();
   void (*processInput)();
   void (*destroyInput)();
   /// Window-system state read at start-up: input-method context, key states, window
   /// classes, desktop figures.
   void (*initWindowSystem)();
   /// Lists the CD-audio devices.
   void (*enumerateCDAudio)();
   /// Reports a CD track that has played to its end (after the window messages of a pass).
   void (*processCDAudio)();
   /// Reads whether the system uses double-byte characters, then starts queueing
   /// window messages (the last start-up step: nothing is queued before it).
   void (*openWindowMessages)();
   /// The locked-mouse emulation of one pass.
   void (*processLockedMouse)();
   /// Dispatches the pending window messages; false when the window system asked to quit.
   bool (*pumpWindowMessages)();
   /// True when the game window exists.
   bool (*isWindowCreated)();
   /// Pacing while another window is in front: true when the pass was paced
   /// (waited or deliberately not), false when the normal yield applies.
   bool (*paceInBackground)();
   /// The refresh rate of the game window's display in Hz; 0 when unknown.
   U32 (*displayRefreshRate)();
   /// Releases the single-instance lock, unlocks the mouse, releases the cursor clip.
   void (*releaseWindowSystem)();
   /// Shuts the display device down and deletes every device.
   void (*destroyVideo)();
   /// Destroys the game window when one still exists (after the application returns).
   void (*destroyWindow)();
   /// Milliseconds until the application's next scheduled event, while no window draws;
   /// 0 when its frames follow one another without waiting (a fixed time step).
   U32 (*millisecondsToNextEvent)();
};

/// The installed steps (do-nothing stand-ins until their layers replace them).
Hooks& hooks();
/// Back to the stand-ins (tests).
void resetHooks();
} // namespace PlatformShell

namespace Platform
{
/// Start-up, in the fixed order the main loop relies on; sets `$platform`.
void init();
/// Once per main-loop pass: text console, messages (a quit becomes a QuitEvent),
/// pacing, input. With a window in front, a pass waits for its frame: frames come at
/// `$pref::Video::maxFrameRate` a second when that is positive, else at the display's
/// refresh rate (60 when unknown). Without a window a pass waits until the
/// application's next event, a frame at that rate at the most, and typed input or
/// network traffic ends the wait at once; frames of a fixed time step do not wait.
void process();
void shutdown();
/// False when a quit was requested (Platform::postQuitMessage or the window system).
bool pumpMessages();
/// Milliseconds a pass waits for input while another program's window is in front.
U32 getBackgroundSleepTime();

/// The command line as the process entry hands it to the application: argv[0]
/// unchanged, then every maximal run of non-white-space characters of the other
/// arguments as one argument. Quotes mean nothing, so an argument with spaces
/// becomes several.
std::vector<std::string> splitCommandLine(int argc, const char* const* argv);
/// The process entry: builds the argument vector (argv[0] the program's own path)
/// and runs the application object's main; its result is the exit code.
S32 runMain(int argc, const char* const* argv);
} // namespace Platform
