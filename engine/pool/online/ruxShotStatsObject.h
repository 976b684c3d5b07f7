#pragma once
// The current player's shot statistics, the object whose id $Game::currentPlayerShotStats
// holds, as a packet carries them: objects by name on the way out, by id on the way in.
#include "online/ruxGamePackets.h"

class SimObject;

namespace RuxNet
{
/// The object; null when none has that id.
SimObject* findShotStatsObject();
/// The object's fields, each object id by its object's name (null for none).
RuxShotStatsBody shotStatsOf(SimObject& stats);
/// Sets the object's fields; names the table lacks are left out of the lists, and an
/// object field whose name was not sent keeps its value.
void setShotStats(SimObject& stats, const RuxShotStatsBody& body);
} // namespace RuxNet
