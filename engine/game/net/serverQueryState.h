#pragma once
// The one search's state and the steps its timer events, answers and script functions
// share. Every request carries a key: the search number in the high 16 bits, a number of
// its own in the low 16; an answer whose key is not the one expected is ignored.
#include "game/net/serverQuery.h"

#include <vector>

namespace ServerQuery
{
/// An address waiting for its ping or its info answer.
struct PendingRequest
{
   NetAddress address = {};
   U32 session = 0;
   U16 key = 0;
   bool sent = false;
   U32 lastSend = 0;   ///< virtual ms
   U32 tries = 0;
   bool broadcast = false;
};

/// A list packet of the master's answer that has not arrived yet.
struct ListPacketRequest
{
   U8 index = 0;
   U16 key = 0;
   U32 lastRequest = 0;
   U32 tries = 0;
};

struct MasterServer
{
   NetAddress address = {};
   U32 region = 0;
};

struct SearchState
{
   U32 session = 0;      ///< the search number
   U32 keyCounter = 0;
   bool active = false;
   bool gotFirstListPacket = false;
   /// A master search that has no list yet: servers are pinged, not queried, meanwhile.
   bool waitingForMasterList = false;

   std::vector<ServerInfo> servers;
   std::vector<PendingRequest> pings;
   std::vector<PendingRequest> queries;
   std::vector<NetAddress> finished;
   std::vector<ListPacketRequest> listPackets;
   std::vector<MasterServer> masters;   ///< the masters this search may still ask

   struct
   {
      NetAddress address = {};
      U32 session = 0;
      U16 key = 0;
      bool sent = false;
      U32 lastRequest = 0;
      U32 tries = 0;
   } master;

   U32 pingCount = 0;    ///< addresses pinged in this search, for its progress
   U32 queryCount = 0;   ///< addresses queried
   /// The pending ping step (null: none) and the search it belongs to.
   const void* pingEvent = nullptr;
   U32 pingEventSession = 0;
   Filter filter;
};

SearchState& search();

/// The key of a request of this search with its own number.
U32 requestKey(U32 session, U16 key);
U16 nextKey();
U32 now();

/// "IP:1.2.3.4:28000"
struct AddressText
{
   explicit AddressText(const NetAddress& address);
   char text[Net::AddressStringSize];
};

ServerInfo* findServer(const NetAddress& address);
ServerInfo& findOrCreateServer(const NetAddress& address);
void removeServer(const NetAddress& address);
/// The index of the address in a list of requests, or -1.
S32 findRequest(const std::vector<PendingRequest>& list, const NetAddress& address);
bool isFinished(const NetAddress& address);
void markTimedOut(const NetAddress& address);

/// Adds an address to ping, unless it was done or waits already.
void pushPing(const NetAddress& address);
bool isWaitingForMaster();
/// Makes one of the working masters current, preferring one of the player's region;
/// false when none is left.
bool pickMasterServer();

/// The masters of Pref::Master0 to 9, read again; also kept as the configured ones.
std::vector<MasterServer> readMasterServerList();
/// The masters as last read.
const std::vector<MasterServer>& configuredMasters();

void reportStatus(const char* status, const char* message, const char* value);
void reportPingProgress();
void reportQueryProgress();

// Timer steps.
void masterRequestStep();
void listPacketStep();
/// Pings and queries what is due; reports "done" when nothing is left.
void pingAndQueryTick(bool reschedule);
/// Starts the ping and query steps, unless they are running already.
void startPingLoop();
} // namespace ServerQuery
