/*
 * Turns the first SIGINT or SIGTERM into a quit message and a script interruption, and a second
 * one, of either kind, into that signal's default action. The handler, installer and remover share
 * gState: takeSignal fills in the earlier actions, and removal puts back only those that were
 * really replaced.
 */
#include "platformPOSIX/quitSignals.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platformPOSIX/signalActions.h"
#include "platformPOSIX/terminalConsole.h"

#include <cerrno>
#include <csignal>

namespace
{
const int gQuitSignals[] = {SIGINT, SIGTERM};
constexpr int QuitSignalCount = sizeof(gQuitSignals) / sizeof(gQuitSignals[0]);

struct QuitSignalState
{
   struct sigaction previous[QuitSignalCount]{};
   bool installed[QuitSignalCount]{};
   volatile sig_atomic_t received = 0;
};
QuitSignalState gState;

void onQuitSignal(int signal)
{
   // The handler may run between a failed call and the code reading its errno.
   const int savedErrno = errno;
   if (gState.received)
   {
      // Asked twice: the default action ends the process once this handler returns.
      Platform::restoreTerminal();
      struct sigaction byDefault{};
      byDefault.sa_handler = SIG_DFL;
      sigemptyset(&byDefault.sa_mask);
      sigaction(signal, &byDefault, nullptr);
      raise(signal);
   }
   else
   {
      gState.received = 1;
      Platform::postQuitMessage(0);
      Con::interruptScripts();
   }
   errno = savedErrno;
}
} // namespace

namespace Platform
{
void installQuitSignals()
{
   struct sigaction action{};
   sigemptyset(&action.sa_mask);
   action.sa_handler = onQuitSignal;
   action.sa_flags = SA_RESTART;
   // Cleared before the handler goes in, so a signal during the loop still counts as the first.
   gState.received = 0;
   for (int i = 0; i < QuitSignalCount; ++i)
      gState.installed[i] = takeSignal(gQuitSignals[i], action, &gState.previous[i]);
}

void removeQuitSignals()
{
   for (int i = 0; i < QuitSignalCount; ++i)
      if (gState.installed[i])
         sigaction(gQuitSignals[i], &gState.previous[i], nullptr);
}
} // namespace Platform
