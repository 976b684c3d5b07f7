#include "pool/online/ruxPoolLinks.h"

#include "online/ruxNetManager.h"
#include "online/ruxGameLink.h"
#include "pool/balls/ruxBallHandOff.h"
#include "pool/gui/poolLobbySource.h"
#include "pool/online/ruxTable.h"
#include "pool/online/ruxTableReceiver.h"
#include "pool/table/m2dPoolSceneGraph.h"

namespace
{
/// The client of the manager that is in the lobby; null otherwise.
AsyncClient* lobbyClient()
{
   return gRuxNetManager && gRuxNetManager->isInLobby() ? gRuxNetManager->getClient() : nullptr;
}
} // namespace

void RuxPoolLinks::install()
{
   RuxNet::GameLink& game = RuxNet::gameLink();
   game.makeReceiver = [](RuxNetManager& manager) -> std::unique_ptr<RuxPacketReceiver> {
      return std::make_unique<RuxTableReceiver>(manager);
   };
   game.isTable = [](const m2dSceneGraph& graph) { return &graph == RuxNet::findTable(); };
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
