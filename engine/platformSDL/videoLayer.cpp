#include "platformSDL/videoLayer.h"

#include "platform/platformShell.h"
#include "platformSDL/videoManager.h"
#include "platformSDL/windowCreation.h"
#include "platformSDL/windowServices.h"

namespace VideoLayer
{
void install()
{
   PlatformShell::Hooks& shell = PlatformShell::hooks();
   shell.destroyVideo = [] {
      Video::destroy();
      // The next copy of the program may open its window once this one has closed its own.
      Platform::releaseOtherInstances();
   };
   WindowServices::Hooks& window = WindowServices::hooks();
   window.reactivateVideo = [] { Video::reactivate(false); };
   window.deactivateVideo = [] { Video::deactivate(false); };
}
} // namespace VideoLayer
