#pragma once
// Taking signals over from the process's start-up state and giving them back.
#include <csignal>

namespace Platform
{
/// Sets the action for the signal unless the process ignores it (nohup, a shell's
/// background job: it stays ignored); `previous` receives the action it had. True when
/// the action was set.
inline bool takeSignal(int signal, const struct sigaction& action, struct sigaction* previous)
{
   if (sigaction(signal, nullptr, previous) != 0)
      return false;
   if (!(previous->sa_flags & SA_SIGINFO) && previous->sa_handler == SIG_IGN)
      return false;
   return sigaction(signal, &action, nullptr) == 0;
}
} // namespace Platform
