/*
 * Points the scene entries of the shared hook table at the ticker's create and destroy functions.
 */
#include "game/sceneGameServices.h"

#include "M2d/scene/m2dSceneTicker.h"
#include "game/gameServices.h"

void GameServices::installScenes()
{
   Hooks& services = hooks();
   services.createScenes = m2dSceneTicker::create;
   services.destroyScenes = m2dSceneTicker::destroy;
}
