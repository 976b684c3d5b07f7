// The morvel program: the application object and its network interface exist before
// the process entry runs, as the engine expects of them. The subsystems above the
// game shell are installed into its hooks before the entry runs.
#include "game/demoGame.h"
#include "game/demoNetInterface.h"
#include "game/gameServices.h"
#include "game/guiGameServices.h"
#include "game/inputGameServices.h"
#include "platform/platformShell.h"
#include "platformSDL/displayLayer.h"
#include "game/frameStep.h"
#include "platformSDL/videoLayer.h"
#include "platformSDL/videoManager.h"
#include "vgx/bitmapResources.h"
#include "vgx/gFont.h"
#include "vgx/gTexManager.h"
#include "vgx/screenShot.h"

namespace
{
DemoGame gDemoGame;
DemoNetInterface gDemoNetInterface;
} // namespace

int main(int argc, char** argv)
{
   DisplayLayer::install();
   VideoLayer::install();
   Video::setGameActivation({deactivateGame, reactivateGame});
   // Font files hold their sheets as images, so the bitmap readers come first.
   GameServices::hooks().registerResourceTypes = [] {
      registerBitmapResourceTypes();
      GFont::registerResourceTypes();
   };
   GameServices::installInput();
   GameServices::installGui();
   GameServices::Hooks& services = GameServices::hooks();
   services.createTextures = [] {
      TextureManager::setDisplayActiveQuery([] { return gFrameLoop.displayActive; });
      TextureManager::create();
   };
   services.killTextures = TextureManager::kill;
   services.resurrectTextures = TextureManager::resurrect;
   services.preDestroyTextures = TextureManager::preDestroy;
   services.destroyTextures = TextureManager::destroy;
   ScreenShot::setFrameRedraw([] {
      GameServices::Hooks& canvas = GameServices::hooks();
      if (!canvas.canvasExists())
         return;
      canvas.canvasResetUpdateRegions();
      canvas.canvasRenderFrame(false, false);
   });
   return Platform::runMain(argc, argv);
}
