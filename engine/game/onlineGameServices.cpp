#include "game/onlineGameServices.h"

#include "M2d/scene/m2dOnlinePump.h"
#include "pool/balls/ruxBallHandOff.h"
#include "game/gameServices.h"
#include "pool/gui/poolLobbySource.h"
#include "online/ruxNetManager.h"
#include "online/ruxSdk.h"

namespace
{
/// The client of the manager that is in the lobby; null otherwise.
AsyncClient* lobbyClient()
{
   return gRuxNetManager && gRuxNetManager->isInLobby() ? gRuxNetManager->getClient() : nullptr;
}
} // namespace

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
   // The online table list reads the lobby's tables.
   PoolLobbySource::Hooks& lobby = PoolLobbySource::hooks();
   lobby.isInLobby = [] { return lobbyClient() != nullptr; };
   lobby.getTableCount = []() -> S32 { return lobbyClient() ? lobbyClient()->GetTableCount() : 0; };
   lobby.getTableId = [](S32 index) -> S32 { return lobbyClient() ? lobbyClient()->GetTableId(index) : -1; };
   lobby.getTableName0 = [](S32 index) { return lobbyClient() ? lobbyClient()->GetTableName0(index) : std::string(); };
   lobby.getTableName1 = [](S32 index) { return lobbyClient() ? lobbyClient()->GetTableName1(index) : std::string(); };
}
