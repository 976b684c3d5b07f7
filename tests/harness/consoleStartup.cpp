#include "harness/consoleStartup.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"
#include "core/stringTable.h"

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
   Con::init();
   // Script functions hold their code blocks until the console shuts down.
   std::atexit([] { Con::shutdown(); });
}

void startObjectModel()
{
   startConsole();
   if (!Sim::isInitialized())
      Sim::init();
}
} // namespace morvel::test
