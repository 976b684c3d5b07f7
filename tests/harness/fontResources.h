#pragma once
// The console with resources, bitmaps and fonts, for benchmark and fuzz programs that lay
// out text in a font read from a directory (header only: no test framework here).
#include "console/console.h"
#include "core/resManager.h"
#include "harness/consoleStartup.h"
#include "vgx/bitmapResources.h"
#include "vgx/gFont.h"

namespace morvel::test
{
/// Starts the console, the resource manager and the bitmap and font resource types, and
/// reads fonts from the directory, once per program.
inline void startFontResources(const char* fontDirectory)
{
   static bool started = false;
   if (started)
      return;
   started = true;
   startConsole();
   ResourceManager::create();
   registerBitmapResourceTypes();
   GFont::registerResourceTypes();
   Con::setVariable("$GUI::fontCacheDirectory", fontDirectory);
}
} // namespace morvel::test
