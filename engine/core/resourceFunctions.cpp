// Script functions of the resource manager: the mod paths and purging.
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/resManager.h"

// Both counts of 2 include the function name, so scripts pass exactly one argument, argv[1].
ConsoleFunction(setModPaths, void, 2, 2,
                "(string paths)Set the mod paths the resource manager is using. These are semicolon delimited.")
{
   if (gResourceManager)
      gResourceManager->setModPaths(argv[1]);
}

ConsoleFunction(getModPaths, const char*, 1, 1, "Return the mod paths the resource manager is using.")
{
   const char* paths = gResourceManager ? gResourceManager->getModPaths() : nullptr;
   // Without a manager or an accepted path list, scripts get an empty string instead of null.
   return paths ? paths : "";
}

ConsoleFunction(purgeResources, void, 1, 1, "Purge resources from the resource manager.")
{
   // Instances still locked through a Resource handle stay loaded.
   if (gResourceManager)
      gResourceManager->purge();
}
