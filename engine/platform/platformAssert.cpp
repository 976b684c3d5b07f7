// The assertion handler: kinds, console report, message box and exit.
#include "platform/platformAssert.h"

#include "console/console.h"
#include "platform/platform.h"

#include <cstdio>

namespace
{
// Null before create() and after destroy(). The handler is owned here and released with delete, so
// one passed to create() must come from new.
PlatformAssert* gHandler = nullptr;

// Indexed by Type, so the order must follow the enum values.
const char* const gTypeNames[] = {"Unknown", "Fatal-ISV", "Fatal", "Warning"};

/// Longest title shown in the assertion box.
constexpr U32 MaxTitle = 2048;
} // namespace

struct PlatformAssert::ProcessingScope
{
   explicit ProcessingScope(bool& flag) : mFlag(flag) { mFlag = true; }
   ~ProcessingScope() { mFlag = false; }
   bool& mFlag;
};

const char* PlatformAssert::typeName(Type kind)
{
   // The unsigned cast turns a negative kind into a huge index, so one comparison rejects both
   // ends: kind 7 or -1 gives "Unknown".
   const U32 index = U32(kind);
   return index < sizeof(gTypeNames) / sizeof(gTypeNames[0]) ? gTypeNames[index] : gTypeNames[0];
}

bool PlatformAssert::displayMessageBox(const char* title, const char* message, bool retry)
{
   if (retry)
      return Platform::alertRetry(title, message);
   Platform::alertOk(title, message);
   return false;
}

bool PlatformAssert::consoleActive()
{
   return Con::isActive();
}

bool PlatformAssert::assertsDisabled()
{
   // The variable is looked up only once the console is active.
   return Con::isActive() && Con::getBoolVariable("$FP::DisableAsserts");
}

void PlatformAssert::exitProcess(S32 code)
{
   Platform::forceShutdown(code);
}

bool PlatformAssert::process(Type kind, const char* file, U32 line, const char* message)
{
   // Cleared on every way out, so event dispatch is never blocked for good.
   ProcessingScope scope(mProcessing);

   if (consoleActive())
   {
      if (kind == Warning)
      {
         Con::warnf(ConsoleLogEntry::Assert, "%s: (%s @ %ld) %s", typeName(kind), file, long(line), message);
         return true;
      }
      Con::errorf(ConsoleLogEntry::Assert, "%s: (%s @ %ld) %s", typeName(kind), file, long(line), message);
   }
   // Reached by a warning only while the console is inactive; it is dropped without a box or an
   // exit.
   if (kind == Warning)
      return true;

   if (assertsDisabled())
   {
      exitProcess(1);
      // Reached only when an override of exitProcess returns, since forceShutdown does not.
      return true;
   }

   char title[MaxTitle];
   Platform::sprintf(title, sizeof(title), "%s: (%s @ %ld)", typeName(kind), file, long(line));
   if (kind == Fatal)
   {
      if (displayMessageBox(title, message, true))
         Platform::debugBreak();
      else
         exitProcess(1);
   }
   else
   {
      // FatalISV and Unknown come here: the box offers no choice, its result is ignored and the
      // process ends.
      displayMessageBox(title, message, false);
      exitProcess(1);
   }
   return true;
}

void PlatformAssert::create(PlatformAssert* handler)
{
   // The first handler stays; one passed in now is not adopted and remains the caller's.
   if (gHandler)
      return;
   gHandler = handler ? handler : new PlatformAssert;
}

void PlatformAssert::destroy()
{
   delete gHandler;
   // Lets create() install again and sends later reports to standard output.
   gHandler = nullptr;
}

bool PlatformAssert::processAssert(Type kind, const char* file, U32 line, const char* message)
{
   if (gHandler)
      return gHandler->process(kind, file, line, message);
   std::printf("\n%s: (%s @ %ld) %s\n", typeName(kind), file, long(line), message);
   // Pushes the report out before the caller acts on the true result and breaks.
   std::fflush(stdout);
   return true;
}

bool PlatformAssert::processing()
{
   return gHandler && gHandler->mProcessing;
}
