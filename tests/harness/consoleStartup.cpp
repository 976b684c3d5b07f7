#include "harness/consoleStartup.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"
#include "core/stringTable.h"
#include "math/mathTypes.h"
#include "sim/netStringTable.h"

#include <cstdlib>

namespace morvel::test
{
void startConsole()
{
   static bool started = false;
   if (started)
      return;
   started = true;
   StringTableClass::create();
   Con::registerBasicTypes();
   // As in the program: classes bind point-typed variables when the console starts.
   Math::registerConsoleTypes();
   Con::init();
   // Tagged literals and the tagged-string functions use the global table, as in the program.
   NetStringTable::create();
   // Script functions hold their code blocks until the console shuts down.
   std::atexit([] {
      NetStringTable::destroy();
      Con::shutdown();
   });
}

void startObjectModel()
{
   startConsole();
   if (!Sim::isInitialized())
      Sim::init();
}
} // namespace morvel::test
