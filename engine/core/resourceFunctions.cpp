// Script functions of the resource manager: the mod paths and purging.
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/resManager.h"
#include "core/tVector.h"
#include "platform/platform.h"

#include <cstring>

namespace
{
/// Longest mod path list taken from script, in characters.
constexpr U32 MaxModPathsLength = 511;
} // namespace

ConsoleFunction(setModPaths, void, 2, 2,
                "(string paths)Set the mod paths the resource manager is using. These are semicolon delimited.")
{
   if (!gResourceManager)
      return;
   char buffer[MaxModPathsLength + 1];
   Platform::strcpyBounded(buffer, sizeof(buffer), argv[1]);

   Vector<const char*> paths;
   for (char* piece = buffer; piece;)
   {
      char* end = std::strchr(piece, ';');
      if (end)
         *end = 0;
      if (*piece)
         paths.push_back(piece);
      piece = end ? end + 1 : nullptr;
   }
   gResourceManager->setModPaths(paths.size(), paths.address());
}

ConsoleFunction(getModPaths, const char*, 1, 1, "Return the mod paths the resource manager is using.")
{
   const char* paths = gResourceManager ? gResourceManager->getModPaths() : nullptr;
   return paths ? paths : "";
}

ConsoleFunction(purgeResources, void, 1, 1, "Purge resources from the resource manager.")
{
   if (gResourceManager)
      gResourceManager->purge();
}
