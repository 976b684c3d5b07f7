#pragma once
// Server searches and the server's answers to them, over connectionless datagrams.
// A client searches its local network (a broadcast ping plus its favourites), a master
// server's list of servers, or refreshes one server: it pings every address, queries the
// servers that answer for their details, filters them against the search's criteria and
// keeps a record per server that script reads one at a time. One search runs at a time;
// starting one makes every timer step and answer of the last one stale. A server answers
// pings and detail queries, and master servers' information requests, and can announce
// itself to the master servers every two minutes.
#include "platform/platformNet.h"
#include "platform/types.h"

#include <optional>
#include <string>

class BitStream;

namespace ServerQuery
{
/// What a search keeps of one server (texts stay empty until the server sent them).
struct ServerInfo
{
   enum Status : U32
   {
      Dedicated = 1 << 0,   ///< the server's own status byte is the low byte
      Password = 1 << 1,
      Querying = 0x10000000,
      Refreshing = 0x20000000,
      Answered = 0x40000000,
      TimedOut = 0x80000000,
   };

   U8 playerCount = 0;
   U8 maxPlayers = 0;
   U8 botCount = 0;
   std::optional<std::string> name, gameType, missionName, missionType, stateText, infoText;
   NetAddress address = {};
   U32 version = 0;
   U32 ping = 0;
   U32 cpuSpeed = 0;
   bool favorite = false;
   U32 status = 0;
};

/// The criteria of a search.
struct Filter
{
   enum Kind : U8
   {
      Master = 0,
      PlayerIds = 1,   ///< not offered: nothing starts such a search
      Lan = 2,
   };
   enum Flags : U8
   {
      DedicatedOnly = 1 << 0,
      NoPasswordOnly = 1 << 1,
      CurrentVersionOnly = 1 << 7,
   };

   Kind kind = Master;
   std::string gameType = "Any";
   std::string missionType = "Any";
   U8 queryFlags = 0;
   U8 minPlayers = 0;
   U8 maxPlayers = 255;
   U8 maxBots = 255;
   U32 regionMask = 0xFFFFFFFF;
   U32 maxPing = 0;   ///< 0: any
   U8 filterFlags = 0;
   U16 minCpuSpeed = 0;
};

// Searches.
void queryLanServers(U16 port, const Filter& criteria);
void queryMasterServer(const Filter& criteria);
void querySingleServer(const NetAddress& address);
/// Gives up whatever has not answered.
void cancelServerQuery();
/// Stops pinging: the servers that answered are still queried.
void stopServerQuery();

// The records of the last search.
U32 getServerCount();
const ServerInfo& getServer(U32 index);

// Answers a client receives.
void handleGameTypesAnswer(const NetAddress* address, BitStream* stream);
void handleListAnswer(const NetAddress* address, U32 key, BitStream* stream);
void handlePingAnswer(const NetAddress* address, U8 flags, U32 key, BitStream* stream);
void handleInfoAnswer(const NetAddress* address, U8 flags, U32 key, BitStream* stream);

// The server's side.
void answerPingQuery(const NetAddress* address, U8 flags, U32 key);
void answerInfoQuery(const NetAddress* address, U8 flags, U32 key);
void answerMasterInfoQuery(const NetAddress* address, U8 flags, U32 key);
void startHeartbeat();
void stopHeartbeat();

/// Registers the MasterServerAddress variable (at start-up, before scripts run).
void registerMasterServerAddress();
} // namespace ServerQuery
