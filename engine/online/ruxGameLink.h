#pragma once
// What the online transport needs of the game played at the table, which installs it:
// the receiver that plays the other side's packets there, and which scene graph is the
// table whose steps pump the streams. Until it is installed, received packets are read
// and dropped and no graph's steps count.
#include "online/ruxPacketReceiver.h"

#include <memory>

class m2dSceneGraph;
class RuxNetManager;

namespace RuxNet
{
struct GameLink
{
   /// A receiver for the manager (which answers turn and game packets); null: none.
   std::unique_ptr<RuxPacketReceiver> (*makeReceiver)(RuxNetManager& manager) = nullptr;
   /// Whether the graph is the table.
   bool (*isTable)(const m2dSceneGraph& graph) = nullptr;
};
/// The installed link, to set and to read.
GameLink& gameLink();
/// Back to none (tests).
void resetGameLink();
} // namespace RuxNet
