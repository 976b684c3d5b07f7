/*
 * Installs a pump function that hands the scene graph it is given to the online manager.
 */
#include "game/onlineGameServices.h"

#include "M2d/scene/m2dOnlinePump.h"
#include "online/ruxNetManager.h"

void GameServices::installOnline()
{
   // The manager is looked up on each call, so none needs to exist at installation.
   m2dOnlinePump::install([](m2dSceneGraph& graph) {
      if (gRuxNetManager)
         gRuxNetManager->processTickOf(graph);
   });
}
