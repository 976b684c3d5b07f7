#include "game/sceneGameServices.h"

#include "M2d/scene/m2dSceneTicker.h"
#include "game/gameServices.h"

void GameServices::installScenes()
{
   Hooks& services = hooks();
   services.createScenes = m2dSceneTicker::create;
   services.destroyScenes = m2dSceneTicker::destroy;
   services.advanceScenes = [](F32 seconds) {
      m2dSceneTicker* ticker = m2dSceneTicker::get();
      return ticker && ticker->advanceTime(seconds);
   };
}
