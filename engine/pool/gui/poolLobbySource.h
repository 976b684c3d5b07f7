#pragma once
// What the online table list reads of the lobby. The online layer (a higher floor)
// installs functions that ask its one manager and client; until it does, there is no
// manager and the list keeps what it shows.
#include "platform/types.h"

#include <string>

namespace PoolLobbySource
{
struct Hooks
{
   /// True when the online manager exists and its client is in the lobby.
   bool (*isInLobby)();
   /// The tables of the client's table list, in its order.
   S32 (*getTableCount)();
   S32 (*getTableId)(S32 index);
   /// The names in seat 0 and seat 1; "?" or empty for a free seat.
   std::string (*getTableName0)(S32 index);
   std::string (*getTableName1)(S32 index);
};

/// The installed functions.
Hooks& hooks();
/// Back to the stand-ins (tests).
void resetHooks();
} // namespace PoolLobbySource
