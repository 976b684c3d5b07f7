// The platform's start-up, per-pass step and shutdown on POSIX. The window, input and
// CD-audio steps are the installed hooks; the text console and the quit request are
// handled here.
#include "platform/platformShell.h"

#include "console/console.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platformPOSIX/terminalConsole.h"

#include <ctime>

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
   doNothing,   // releaseWindowSystem
   doNothing,   // destroyVideo
   doNothing,   // destroyWindow
};

PlatformShell::Hooks gHooks = StandIns;

void sleepMilliseconds(U32 ms)
{
   struct timespec pause = {time_t(ms / 1000), long(ms % 1000) * 1000000L};
   ::nanosleep(&pause, nullptr);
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
      // Give the processor away each pass: briefly once a window is drawing, a whole
      // millisecond before (the console alone needs no more).
      if (gHooks.isWindowCreated())
         sleepMilliseconds(0);
      else
         sleepMilliseconds(1);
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
