#include "pool/gui/poolLobbySource.h"

namespace
{
PoolLobbySource::Hooks standIns()
{
   PoolLobbySource::Hooks hooks;
   hooks.isInLobby = [] { return false; };
   hooks.getTableCount = []() -> S32 { return 0; };
   hooks.getTableId = [](S32) -> S32 { return -1; };
   hooks.getTableName0 = [](S32) { return std::string(); };
   hooks.getTableName1 = [](S32) { return std::string(); };
   return hooks;
}

PoolLobbySource::Hooks gHooks = standIns();
} // namespace

namespace PoolLobbySource
{
// The reference is to the shared set, so assigning a member installs it for later callers.
Hooks& hooks()
{
   return gHooks;
}

void resetHooks()
{
   gHooks = standIns();
}
} // namespace PoolLobbySource
