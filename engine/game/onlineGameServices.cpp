#include "game/onlineGameServices.h"

#include "M2d/m2dOnlinePump.h"
#include "M2d/ruxBallHandOff.h"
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
   RuxNet::Hooks& balls = RuxNet::hooks();
   balls.managerMode = [](const RuxNetManager& manager) { return manager.getMode(); };
   balls.sendCollisionRecord = [](const RuxCollisionRecord& record) {
      if (gRuxNetManager)
         gRuxNetManager->sendPacketCollisions(record);
   };
}
