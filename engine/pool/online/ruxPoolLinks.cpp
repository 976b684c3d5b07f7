/*
 * Hooks the pool table into the online layer by filling two callbacks of the shared game link,
 * which look things up when called, not at install.
 */
#include "pool/online/ruxPoolLinks.h"

#include "online/ruxNetManager.h"
#include "online/ruxGameLink.h"
#include "pool/online/ruxTable.h"
#include "pool/online/ruxTableReceiver.h"
#include "pool/table/m2dPoolSceneGraph.h"

void RuxPoolLinks::install()
{
   RuxNet::GameLink& game = RuxNet::gameLink();
   game.makeReceiver = [](RuxNetManager& manager) -> std::unique_ptr<RuxPacketReceiver> {
      return std::make_unique<RuxTableReceiver>(manager);
   };
   // With no table the lookup gives null, which no graph's address equals.
   game.isTable = [](const m2dSceneGraph& graph) { return &graph == RuxNet::findTable(); };
}
