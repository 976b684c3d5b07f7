// The platform's start-up, per-pass step and shutdown on POSIX. The window, input and
// CD-audio steps are the installed hooks; the text console and the quit request are
// handled here.
#include "platform/platformShell.h"

#include "console/console.h"
#include "platform/event.h"
#include "platform/framePacer.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platformPOSIX/posixNet.h"
#include "platformPOSIX/terminalConsole.h"

#include <poll.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace
{
void doNothing() {}
bool pumpNothing()
{
   return true;
}
bool answerNo()
{
   return false;
}
U32 noRate()
{
   return 0;
}
/// Without an application that says otherwise, a windowless pass waits a millisecond.
U32 oneMillisecond()
{
   return 1;
}

const PlatformShell::Hooks StandIns = {
   doNothing,   // initInput
   doNothing,   // processInput
   doNothing,   // destroyInput
   doNothing,   // initWindowSystem
   doNothing,   // enumerateCDAudio
   doNothing,   // processCDAudio
   doNothing,   // openWindowMessages
   doNothing,   // processLockedMouse
   pumpNothing, // pumpWindowMessages
   answerNo,    // isWindowCreated
   answerNo,    // paceInBackground
   noRate,      // displayRefreshRate
   doNothing,   // releaseWindowSystem
   doNothing,   // destroyVideo
   doNothing,   // destroyWindow
   oneMillisecond, // millisecondsToNextEvent
};

PlatformShell::Hooks gHooks = StandIns;

void sleepMicroseconds(U64 us)
{
   struct timespec pause = {time_t(us / 1000000), long(us % 1000000) * 1000L};
   ::nanosleep(&pause, nullptr);
}

U64 monotonicMicroseconds()
{
   struct timespec now;
   ::clock_gettime(CLOCK_MONOTONIC, &now);
   return U64(now.tv_sec) * 1000000 + U64(now.tv_nsec) / 1000;
}

FramePacer gFramePacer;

/// Waits until the next frame is due at the preferred rate, or the display's.
void waitForNextFrame()
{
   const U32 rate = FramePacer::chooseRate(Con::getIntVariable("$pref::Video::maxFrameRate"),
                                           gHooks.displayRefreshRate());
   sleepMicroseconds(gFramePacer.waitBefore(monotonicMicroseconds(), rate));
}

/// Without a window: until the application's next event, one frame at the pacing rate
/// at the most (scenes and sounds move on every frame); typed input and network
/// traffic end the wait early.
void waitForWork()
{
   U32 wait = gHooks.millisecondsToNextEvent();
   if (wait == 0)
      return;
   if (wait > 1)
   {
      const U32 rate = FramePacer::chooseRate(Con::getIntVariable("$pref::Video::maxFrameRate"), 0);
      wait = std::min(wait, std::max<U32>(1, 1000 / rate));
   }
   std::vector<pollfd> waited;
   if (gWinConsole)
      gWinConsole->addInputToWaitFor(waited);
   Net::addSocketsToWaitFor(waited);
   ::poll(waited.data(), waited.size(), int(wait));
}
} // namespace

namespace PlatformShell
{
Hooks& hooks()
{
   return gHooks;
}

void resetHooks()
{
   gHooks = StandIns;
}
} // namespace PlatformShell

namespace Platform
{
void init()
{
   // Scripts written for the original platform test this value.
   Con::setVariable("$platform", "windows");
   WinConsole::create();
   if (!WinConsole::isEnabled())
      gHooks.initInput();
   gHooks.initWindowSystem();
   gHooks.enumerateCDAudio();
   gHooks.openWindowMessages();
}

void process()
{
   gHooks.processLockedMouse();
   if (gWinConsole)
      gWinConsole->process();
   if (!pumpMessages() && Game)
   {
      QuitEvent quit;
      Game->postEvent(&quit);
   }
   gHooks.processCDAudio();
   if (!gHooks.paceInBackground() && !(Game && Game->isJournalReading()))
   {
      // Give the processor away each pass: until the next frame is due once a window is
      // drawing, else until there is something to do.
      if (gHooks.isWindowCreated())
         waitForNextFrame();
      else
         waitForWork();
   }
   gHooks.processInput();
}

void shutdown()
{
   gHooks.releaseWindowSystem();
   gHooks.destroyVideo();
   gHooks.destroyInput();
   WinConsole::destroy();
}

bool pumpMessages()
{
   S32 exitCode = 0;
   if (takeQuitMessage(&exitCode))
      return false;
   return gHooks.pumpWindowMessages();
}

U32 getBackgroundSleepTime()
{
   return 25;
}
} // namespace Platform
