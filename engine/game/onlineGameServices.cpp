#include "game/onlineGameServices.h"

#include "M2d/scene/m2dOnlinePump.h"
#include "game/gameServices.h"
#include "online/ruxNetManager.h"
#include "online/ruxSdk.h"

void GameServices::installOnline()
{
   Hooks& services = hooks();
   services.initializeOnline = [] { RuxSdk::initialize(); };
   services.shutdownOnline = [] { RuxSdk::shutdown(); };
   services.advanceOnline = [](U32 ms) {
      if (gRuxNetManager)
         gRuxNetManager->advanceTime(ms);
   };
   m2dOnlinePump::install([](m2dSceneGraph& graph) {
      if (gRuxNetManager)
         gRuxNetManager->processTickOf(graph);
   });
}
