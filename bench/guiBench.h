#pragma once
// What the GUI benchmarks share: the console, object model, resources and the tests'
// fixture font, started once per program.
#include "audio/audioConsoleTypes.h"
#include "core/resManager.h"
#include "gui/core/guiTypes.h"
#include "harness/consoleStartup.h"
#include "math/mathTypes.h"
#include "vgx/bitmapResources.h"
#include "vgx/gFont.h"

namespace morvel::bench
{
/// Also makes GuiDefaultProfile in the fixture font (12 pixels high, 7 a letter).
inline void startGui()
{
   static bool started = false;
   if (started)
      return;
   started = true;
   morvel::test::startConsole();
   Math::registerConsoleTypes();
   GuiProfileType::registerType();
   Audio::registerConsoleTypes();
   Sim::init();
   ResourceManager::create();
   registerBitmapResourceTypes();
   GFont::registerResourceTypes();
   Con::setVariable("$GUI::fontCacheDirectory", MORVEL_SOURCE_DIR "/tests/fixtures/gui");
   Con::evaluate("new GuiControlProfile(GuiDefaultProfile) { fontType = Fixture; fontSize = 12; };", false);
}
} // namespace morvel::bench
