#pragma once
// The assertion handler: one per process, reached through PlatformAssert's
// static interface. Fatal kinds print, show a box and end the process.
#include "platform/types.h"

class PlatformAssert
{
public:
   enum Type
   {
      Unknown = 0,
      FatalISV = 1, ///< every engine assertion that stays in release builds
      Fatal = 2,    ///< offers Retry (debugger break) or Cancel
      Warning = 3,  ///< printed while the console is active, nothing else
   };

   PlatformAssert() = default;
   virtual ~PlatformAssert() = default;

   virtual bool displayMessageBox(const char* title, const char* message, bool retry);
   virtual bool process(Type kind, const char* file, U32 line, const char* message);

   /// Installs the handler (a default one when null); does nothing when one exists.
   static void create(PlatformAssert* handler = nullptr);
   static void destroy();
   /// Through the handler; without one the report goes to standard output and the
   /// result is true. A true result asks the caller to break into the debugger.
   static bool processAssert(Type kind, const char* file, U32 line, const char* message);
   /// True while an assertion is being handled (event dispatch drops events meanwhile).
   static bool processing();

   static const char* typeName(Type kind);

protected:
   bool mProcessing = false;

   /// Whether $FP::DisableAsserts is set (false while the console is not active).
   virtual bool assertsDisabled();
   /// Whether the console can take the report.
   virtual bool consoleActive();
   /// Ends the process; tests override it to observe the exit.
   virtual void exitProcess(S32 code);

private:
   /// Clears mProcessing on every way out of process().
   struct ProcessingScope;
};

#define MORVEL_ASSERT_KIND(kind, condition, message)                                          \
   do                                                                                         \
   {                                                                                          \
      if (!(condition) && PlatformAssert::processAssert(kind, __FILE__, __LINE__, message))  \
         Platform::debugBreak();                                                              \
   } while (0)

/// Always checked, also in release builds.
#define AssertISV(condition, message) MORVEL_ASSERT_KIND(PlatformAssert::FatalISV, condition, message)

#ifndef NDEBUG
#define AssertFatal(condition, message) MORVEL_ASSERT_KIND(PlatformAssert::Fatal, condition, message)
#define AssertWarn(condition, message) MORVEL_ASSERT_KIND(PlatformAssert::Warning, condition, message)
#else
// Unevaluated, so names used only by assertions do not warn.
#define AssertFatal(condition, message) ((void)sizeof(condition), (void)sizeof(message))
#define AssertWarn(condition, message) ((void)sizeof(condition), (void)sizeof(message))
#endif

namespace Platform
{
void debugBreak();
}
