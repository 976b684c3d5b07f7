#include "game/graphicsGameServices.h"

#include "game/frameStep.h"
#include "game/gameServices.h"
#include "vgx/bitmapResources.h"
#include "vgx/gFont.h"
#include "vgx/gTexManager.h"
#include "vgx/screenShot.h"

void GameServices::installGraphics()
{
   Hooks& services = hooks();
   // Font files hold their sheets as images, so the bitmap readers come first.
   services.registerResourceTypes = [] {
      registerBitmapResourceTypes();
      GFont::registerResourceTypes();
   };
   services.createTextures = [] {
      TextureManager::setDisplayActiveQuery([] { return gFrameLoop.displayActive; });
      TextureManager::create();
   };
   services.killTextures = TextureManager::kill;
   services.resurrectTextures = TextureManager::resurrect;
   services.preDestroyTextures = TextureManager::preDestroy;
   services.destroyTextures = TextureManager::destroy;
   ScreenShot::setFrameRedraw([] {
      Hooks& canvas = hooks();
      if (!canvas.canvasExists())
         return;
      canvas.canvasResetUpdateRegions();
      canvas.canvasRenderFrame(false, false);
   });
}
