// The script side of server searches: starting, stopping and cancelling them, reading
// their records, and the server's heartbeat.
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/consoleTypes.h"
#include "game/net/serverQuery.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

namespace
{
const char* gMasterServerAddress = "";

U8 byteArgument(const char* text)
{
   return U8(scriptAtoi(text));
}

/// The criteria that both searches read from their last seven arguments, from `first` on:
/// min players, max players, max bots, region mask, max ping, min processor speed,
/// filter flags.
void readCriteria(const char** argv, S32 first, ServerQuery::Filter* criteria)
{
   // `first` is 5 for the local search and 4 for the master search, so first + 6 is the last
   // argument in both; the exact counts in their registrations, 12 and 11, keep these reads in
   // range.
   criteria->minPlayers = byteArgument(argv[first]);
   criteria->maxPlayers = byteArgument(argv[first + 1]);
   criteria->maxBots = byteArgument(argv[first + 2]);
   // Read as a signed integer and reinterpreted: -1 gives 0xFFFFFFFF, a mask with every bit set.
   criteria->regionMask = U32(scriptAtoi(argv[first + 3]));
   criteria->maxPing = U32(scriptAtoi(argv[first + 4]));
   criteria->minCpuSpeed = U16(scriptAtoi(argv[first + 5]));
   criteria->filterFlags = byteArgument(argv[first + 6]);
}

void setText(const char* name, const std::optional<std::string>& text)
{
   // A text the server has not sent clears the variable, so a value from the record read before
   // cannot show through.
   Con::setVariable(name, text ? text->c_str() : "");
}
} // namespace

namespace ServerQuery
{
void registerMasterServerAddress()
{
   Con::addVariable("MasterServerAddress", TypeString, &gMasterServerAddress);
}
} // namespace ServerQuery

ConsoleFunctionGroupBegin(ServerQuery, "Functions which allow you to query the LAN or a master server for online games.");

ConsoleFunction(queryLanServers, void, 12, 12, "queryLanServers(...);")
{
   // The flags, game type and mission type are not used: a local search filters nothing.
   ServerQuery::Filter criteria;
   // Arguments 2 to 4 are the three left out, so the criteria start at 5. The search then
   // overrides the kind, types and query flags but keeps these numbers.
   readCriteria(argv, 5, &criteria);
   ServerQuery::queryLanServers(U16(scriptAtoi(argv[1])), criteria);
}

ConsoleFunction(queryMasterServer, void, 11, 11, "queryMasterServer(...);")
{
   // The kind stays at its default here; the search sets it.
   ServerQuery::Filter criteria;
   criteria.queryFlags = byteArgument(argv[1]);
   criteria.gameType = argv[2];
   criteria.missionType = argv[3];
   readCriteria(argv, 4, &criteria);
   ServerQuery::queryMasterServer(criteria);
}

ConsoleFunction(querySingleServer, void, 3, 3, "querySingleServer(address, flags);")
{
   NetAddress address;
   // Only text that converts to an address reaches the search; otherwise the records and a running
   // search stay as they are.
   if (Net::stringToAddress(argv[1], &address))
      ServerQuery::querySingleServer(address);
   else
      Con::errorf("querySingleServer: bad address '%s'.", argv[1]);
}

ConsoleFunction(cancelServerQuery, void, 1, 1, "cancelServerQuery()")
{
   ServerQuery::cancelServerQuery();
}

ConsoleFunction(stopServerQuery, void, 1, 1, "stopServerQuery()")
{
   ServerQuery::stopServerQuery();
}

ConsoleFunction(startHeartbeat, void, 1, 1, "startHeartbeat()")
{
   ServerQuery::startHeartbeat();
}

ConsoleFunction(stopHeartbeat, void, 1, 1, "stopHeartbeat();")
{
   ServerQuery::stopHeartbeat();
}

ConsoleFunction(getServerCount, S32, 1, 1, "getServerCount();")
{
   // Indexes for setServerInfo run from 0 to this count less one, and shift when a server before
   // them is removed.
   return S32(ServerQuery::getServerCount());
}

ConsoleFunction(setServerInfo, bool, 2, 2, "setServerInfo(index);")
{
   const S32 index = scriptAtoi(argv[1]);
   // getServer() does not check its index, so the range is tested here. A refused index leaves the
   // ServerInfo:: variables at their former values.
   if (index < 0 || U32(index) >= ServerQuery::getServerCount())
      return false;
   // A reference into the search's vector: it holds only while no server is added or removed.
   const ServerQuery::ServerInfo& server = ServerQuery::getServer(U32(index));
   char address[Net::AddressStringSize];
   Net::addressToString(&server.address, address);
   // The whole status word: its bits survive the trip through a script integer.
   Con::setIntVariable("ServerInfo::Status", S32(server.status));
   Con::setVariable("ServerInfo::Address", address);
   setText("ServerInfo::Name", server.name);
   setText("ServerInfo::GameType", server.gameType);
   setText("ServerInfo::MissionName", server.missionName);
   setText("ServerInfo::MissionType", server.missionType);
   setText("ServerInfo::State", server.stateText);
   setText("ServerInfo::Info", server.infoText);
   Con::setIntVariable("ServerInfo::PlayerCount", server.playerCount);
   Con::setIntVariable("ServerInfo::MaxPlayers", server.maxPlayers);
   Con::setIntVariable("ServerInfo::BotCount", server.botCount);
   Con::setIntVariable("ServerInfo::Version", S32(server.version));
   Con::setIntVariable("ServerInfo::Ping", S32(server.ping));
   Con::setIntVariable("ServerInfo::CPUSpeed", S32(server.cpuSpeed));
   Con::setBoolVariable("ServerInfo::Favorite", server.favorite);
   // Repeats two bits of the status word as plain booleans, so script needs no masks: a status of
   // 0x40000003 gives true for both.
   Con::setBoolVariable("ServerInfo::Dedicated", server.status & ServerQuery::ServerInfo::Dedicated);
   Con::setBoolVariable("ServerInfo::Password", server.status & ServerQuery::ServerInfo::Password);
   return true;
}

ConsoleFunctionGroupEnd(ServerQuery);
