// The process entry: the command line split the way the application expects, then
// the application object's main.
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformShell.h"
#include "platformPOSIX/quitSignals.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{
/// The program's own path (at most 256 characters), or the name it was started by.
std::string programPath(const char* startedAs)
{
   char path[257];
   const ssize_t length = ::readlink("/proc/self/exe", path, 256);
   if (length <= 0)
      return startedAs ? startedAs : "";
   path[length] = 0;
   return path;
}

/// A standard descriptor the program was started without is /dev/null from here on:
/// otherwise the next file opened would take its number, and the console would read it
/// as typed input or write its lines into it.
void keepStandardDescriptors()
{
   for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
   {
      if (fcntl(fd, F_GETFD) != -1)
         continue;
      const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
      if (opened >= 0 && opened != fd)
      {
         dup2(opened, fd);
         close(opened);
      }
   }
}
} // namespace

namespace Platform
{
std::vector<std::string> splitCommandLine(int argc, const char* const* argv)
{
   std::vector<std::string> args;
   args.emplace_back(argc > 0 && argv[0] ? argv[0] : "");
   for (int i = 1; i < argc; ++i)
   {
      const char* text = argv[i];
      while (*text)
      {
         while (*text && isspace(U8(*text)))
            ++text;
         const char* start = text;
         while (*text && !isspace(U8(*text)))
            ++text;
         if (text > start)
            args.emplace_back(start, text);
      }
   }
   return args;
}

S32 runMain(int argc, const char* const* argv)
{
   keepStandardDescriptors();
   if (!Game)
   {
      std::fprintf(stderr, "No application object.\n");
      return 1;
   }
   keepHeapMemory();
   std::vector<std::string> args = splitCommandLine(argc, argv);
   args[0] = programPath(args[0].c_str());
   std::vector<const char*> pointers;
   for (const std::string& arg : args)
      pointers.push_back(arg.c_str());

   installQuitSignals();
   const S32 result = Game->main(U32(pointers.size()), pointers.data());
   removeQuitSignals();
   PlatformShell::hooks().destroyWindow();
   return result;
}
} // namespace Platform
