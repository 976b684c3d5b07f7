// Process control: immediate shutdown and debugger breaks.
#include "platform/platform.h"
#include "platformPOSIX/terminalConsole.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
/// Whether a tracer (a debugger) is attached, from /proc/self/status.
bool debuggerAttached()
{
   FILE* status = std::fopen("/proc/self/status", "r");
   if (!status)
      return false;
   char line[256];
   bool attached = false;
   while (std::fgets(line, sizeof(line), status))
   {
      if (std::strncmp(line, "TracerPid:", 10) == 0)
      {
         attached = std::atoi(line + 10) != 0;
         break;
      }
   }
   std::fclose(status);
   return attached;
}
} // namespace

namespace Platform
{
void forceShutdown(S32 exitCode)
{
   // _Exit skips the exit hooks, so the terminal is given back here.
   restoreTerminal();
   std::fflush(nullptr);
   std::_Exit(exitCode);
}

void debugBreak()
{
   // Without a debugger a break would kill the process: ignore it then.
   if (debuggerAttached())
      std::raise(SIGTRAP);
}
} // namespace Platform
