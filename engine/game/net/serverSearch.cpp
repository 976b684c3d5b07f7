// Starting, stopping and cancelling searches, the master and favourite lists they read,
// the records and lists they keep, and the progress reported to script.
#include "game/net/serverQueryState.h"

#include "console/console.h"
#include "console/objects/simBase.h"
#include "core/unicode.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ServerQuery
{
namespace
{
constexpr U32 PingTries = 4;
constexpr U32 MasterTries = 3;
constexpr U32 MaxMasters = 10;
constexpr U32 MaxNameBytes = 24;

std::vector<MasterServer> gConfiguredMasters;

void clearSearch()
{
   // The session, key counter, filter and gotFirstListPacket are left as they are; a search that
   // needs them changed does so itself.
   SearchState& state = search();
   state.servers.clear();
   state.pings.clear();
   state.queries.clear();
   state.finished.clear();
   state.listPackets.clear();
   state.masters.clear();
   state.pingCount = 0;
   state.queryCount = 0;
   state.waitingForMasterList = false;
}

/// Starts a new search: every step and answer of the last one is stale from now on.
void beginSearch()
{
   SearchState& state = search();
   state.active = true;
   clearSearch();
   state.session++;
}

void pushBroadcast(const char* addressText)
{
   NetAddress address;
   // Text that does not convert to an address is passed over, so either broadcast can drop out
   // without stopping the search.
   if (!Net::stringToAddress(addressText, &address) || isFinished(address))
      return;
   PendingRequest request;
   request.address = address;
   request.session = search().session;
   // One try, against PingTries for a single address, and no addition to pingCount: how many
   // servers will answer is unknown, so a broadcast cannot count towards progress.
   request.tries = 1;
   request.broadcast = true;
   search().pings.push_back(request);
}

void addFavorites()
{
   S32 count = Con::getIntVariable("pref::Client::ServerFavoriteCount");
   if (count < 0)
   {
      Con::setIntVariable("pref::Client::ServerFavoriteCount", 0);
      return;
   }
   for (S32 i = 0; i < count; i++)
   {
      char name[64];
      std::snprintf(name, sizeof(name), "Pref::Client::ServerFavorite%d", i);
      const char* entry = Con::getVariable(name);
      const char* tab = std::strchr(entry, '\t');
      // Without a name, or without an address after a tab, there is nothing to show.
      if (!tab || tab == entry)
         continue;
      char addressText[Net::AddressStringSize];
      utf8CopyBounded(addressText, sizeof(addressText), tab + 1);
      NetAddress address;
      if (!Net::stringToAddress(addressText, &address))
         continue;
      // An address listed twice shares one record: the later name replaces the earlier, and
      // pushPing() drops the second ping.
      ServerInfo& server = findOrCreateServer(address);
      server.name = std::string(entry, utf8CutLength(entry, std::min<U32>(U32(tab - entry), MaxNameBytes)));
      server.favorite = true;
      pushPing(address);
   }
}

} // namespace

SearchState& search()
{
   static SearchState state;
   return state;
}

U32 requestKey(U32 session, U16 key)
{
   // Only the low 16 bits of the session survive the shift: session 3 with key 5 gives 0x00030005,
   // and session 65539 gives the same.
   return session << 16 | key;
}

U16 nextKey()
{
   return U16(search().keyCounter++);
}

U32 now()
{
   return Platform::getVirtualMilliseconds();
}

AddressText::AddressText(const NetAddress& address)
{
   Net::addressToString(&address, text);
}

ServerInfo* findServer(const NetAddress& address)
{
   for (ServerInfo& server : search().servers)
      if (Net::compareAddresses(&server.address, &address))
         return &server;
   return nullptr;
}

ServerInfo& findOrCreateServer(const NetAddress& address)
{
   if (ServerInfo* server = findServer(address))
      return *server;
   // Growing the vector may move its records, so references and pointers from earlier calls must
   // not be used after this.
   ServerInfo& server = search().servers.emplace_back();
   server.address = address;
   return server;
}

void removeServer(const NetAddress& address)
{
   std::vector<ServerInfo>& servers = search().servers;
   for (size_t i = 0; i < servers.size(); i++)
      if (Net::compareAddresses(&servers[i].address, &address))
      {
         // findOrCreateServer() looks before it adds, so an address has one record and the search
         // can end here. References to records from this one on are invalid afterwards.
         servers.erase(servers.begin() + std::ptrdiff_t(i));
         return;
      }
}

S32 findRequest(const std::vector<PendingRequest>& list, const NetAddress& address)
{
   for (size_t i = 0; i < list.size(); i++)
      if (Net::compareAddresses(&list[i].address, &address))
         return S32(i);
   return -1;
}

bool isFinished(const NetAddress& address)
{
   for (const NetAddress& done : search().finished)
      if (Net::compareAddresses(&done, &address))
         return true;
   return false;
}

void markTimedOut(const NetAddress& address)
{
   // Replaces the whole status word, the Dedicated and Password bits included; an address without
   // a record, such as a broadcast, is ignored.
   if (ServerInfo* server = findServer(address))
      server->status = ServerInfo::TimedOut;
}

void pushPing(const NetAddress& address)
{
   SearchState& state = search();
   // Both tests come before the count, so pingCount rises only for an address really queued. One
   // in `finished` has to be taken out before it can be pinged again, as querySingleServer() does.
   if (isFinished(address) || findRequest(state.pings, address) >= 0)
      return;
   PendingRequest request;
   request.address = address;
   request.session = state.session;
   request.tries = PingTries;
   state.pings.push_back(request);
   state.pingCount++;
}

bool pickMasterServer()
{
   SearchState& state = search();
   if (state.masters.empty())
      return false;
   state.master.sent = false;
   state.master.tries = MasterTries;
   state.master.session = state.session;
   const U32 count = U32(state.masters.size());
   // The clock picks the starting place, which spreads searches over the masters. With 3 masters
   // at time 1000, 1000 % 3 = 1, so they are looked at in the order 1, 2, 0.
   const U32 start = Sim::getCurrentTime() % count;
   const U32 region = U32(Con::getIntVariable("pref::Net::RegionMask"));
   for (U32 step = 0; step < count; step++)
   {
      const MasterServer& candidate = state.masters[(start + step) % count];
      if (candidate.region == region)
      {
         state.master.address = candidate.address;
         Con::printf("Found master server %s in same region.", AddressText(candidate.address).text);
         return true;
      }
   }
   state.master.address = state.masters[start].address;
   Con::printf("No master servers found in this region, trying %s.", AddressText(state.master.address).text);
   return true;
}

bool isWaitingForMaster()
{
   const SearchState& state = search();
   return state.filter.kind == Filter::Master && state.waitingForMasterList && !state.gotFirstListPacket &&
          state.active;
}

std::vector<MasterServer> readMasterServerList()
{
   std::vector<MasterServer> masters;
   for (U32 i = 0; i < MaxMasters; i++)
   {
      char name[32];
      std::snprintf(name, sizeof(name), "Pref::Master%u", i);
      const char* entry = Con::getVariable(name);
      if (!entry[0])
         continue;
      const char* colon = std::strchr(entry, ':');
      MasterServer master;
      // An entry is a region number, a colon and an address: "2:" before the address gives region
      // 2, a leading colon gives 1. Region 0 is refused below, and a bad entry does not stop the
      // rest.
      master.region = colon == entry ? 1 : U32(scriptAtoi(entry));
      if (!colon || master.region == 0 || !Net::stringToAddress(colon + 1, &master.address))
      {
         Con::errorf("Bad master server address: %s", entry);
         continue;
      }
      masters.push_back(master);
   }
   if (masters.empty())
      Con::errorf("No master servers found");
   // Stored even when empty, so configuredMasters() drops masters that were since taken out.
   gConfiguredMasters = masters;
   return masters;
}

const std::vector<MasterServer>& configuredMasters()
{
   return gConfiguredMasters;
}

void reportStatus(const char* status, const char* message, const char* value)
{
   Con::executef(4, "onServerQueryStatus", status, message, value);
}

void reportPingProgress()
{
   const SearchState& state = search();
   if (state.pings.empty())
   {
      reportQueryProgress();
      return;
   }
   U32 left = 0;
   // Broadcasts are skipped, so `left` can be 0 while pings still wait; that is when the LAN
   // message shows.
   for (const PendingRequest& ping : state.pings)
      left += ping.broadcast ? 0 : 1;
   char message[64];
   if (left == 0)
      std::snprintf(message, sizeof(message), "Waiting for lan servers...");
   else
      std::snprintf(message, sizeof(message), "Pinging servers: %u left...", left);
   // Pings fill the first half of the progress: 8 pinged with 2 left gives (8 - 2) / 16 = 0.375.
   // With only broadcasts pingCount is 0, and the test avoids the division.
   const F64 progress = state.pingCount ? (F64(state.pingCount) - F64(left)) / (F64(state.pingCount) * 2) : 0;
   reportStatus("ping", message, Con::getFloatArg(F32(progress)));
}

void reportQueryProgress()
{
   const SearchState& state = search();
   // Silent while pings remain, so the progress does not jump between the two halves.
   if (!state.pings.empty())
      return;
   const U32 left = U32(state.queries.size());
   char message[64];
   std::snprintf(message, sizeof(message), "Querying servers: %u left...", left);
   // Queries fill the second half: 4 queried with 1 left gives 3 / 8 + 0.5 = 0.875.
   const F64 progress =
      state.queryCount ? (F64(state.queryCount) - F64(left)) / (F64(state.queryCount) * 2) + 0.5 : 0.5;
   reportStatus("query", message, Con::getFloatArg(F32(progress)));
}

void queryLanServers(U16 port, const Filter& criteria)
{
   beginSearch();
   // Has to follow beginSearch(), which empties the lists and raises the session that each ping is
   // stamped with.
   addFavorites();
   SearchState& state = search();
   state.filter = criteria;
   state.filter.kind = Filter::Lan;
   state.filter.gameType = "Any";
   state.filter.missionType = "Any";
   state.filter.queryFlags = 0;
   char broadcast[64];
   std::snprintf(broadcast, sizeof(broadcast), "IP:BROADCAST:%u", U32(port));
   pushBroadcast(broadcast);
   std::snprintf(broadcast, sizeof(broadcast), "IPX:BROADCAST:%u", U32(port));
   pushBroadcast(broadcast);
   reportStatus("start", "Querying LAN servers", "0");
   startPingLoop();
}

void queryMasterServer(const Filter& criteria)
{
   SearchState& state = search();
   // beginSearch() does not touch this flag; left set by an earlier search, it would make
   // isWaitingForMaster() false.
   state.gotFirstListPacket = false;
   beginSearch();
   reportStatus("start", "Querying master server", "0");
   state.filter = criteria;
   state.filter.kind = Filter::Master;
   state.masters = readMasterServerList();
   state.master.sent = false;
   state.master.tries = MasterTries;
   if (!pickMasterServer())
   {
      Con::errorf("No master servers found!");
      return;
   }
   state.waitingForMasterList = true;
   masterRequestStep();
}

void querySingleServer(const NetAddress& address)
{
   SearchState& state = search();
   // No beginSearch() here: the session and the other records stay, so a refresh leaves the list
   // that script reads in place.
   state.active = true;
   if (ServerInfo* server = findServer(address))
      server->status = ServerInfo::Refreshing;
   // Taken out of `finished` first, or pushPing() would skip the address and the refresh would
   // send no ping.
   std::vector<NetAddress>& finished = state.finished;
   for (size_t i = 0; i < finished.size(); i++)
      if (Net::compareAddresses(&finished[i], &address))
      {
         finished.erase(finished.begin() + std::ptrdiff_t(i));
         break;
      }
   reportStatus("start", "Refreshing server...", "0");
   state.pingCount = 0;
   state.queryCount = 0;
   pushPing(address);
   startPingLoop();
}

void cancelServerQuery()
{
   SearchState& state = search();
   if (!state.active)
      return;
   Con::printf("Server query canceled.");
   state.listPackets.clear();
   // Must run before the lists are cleared, since they tell which servers are outstanding. A
   // record already marked Answered keeps its status.
   for (const std::vector<PendingRequest>* list : {&state.pings, &state.queries})
      for (const PendingRequest& request : *list)
      {
         ServerInfo* server = findServer(request.address);
         if (server && !(server->status & ServerInfo::Answered))
            server->status = ServerInfo::TimedOut;
      }
   state.pings.clear();
   state.queries.clear();
   state.active = false;
   state.waitingForMasterList = false;
}

void stopServerQuery()
{
   SearchState& state = search();
   if (!state.active)
      return;
   state.listPackets.clear();
   // With no ping left, stopping means cancelling, which gives up the queries too.
   if (state.pings.empty())
   {
      cancelServerQuery();
      return;
   }
   // The servers not pinged yet are given up; those that answered are still queried.
   for (const PendingRequest& ping : state.pings)
   {
      // Marked finished so that pushPing() refuses the address if it turns up again. `active`
      // stays set, and the queries are left in their list.
      state.finished.push_back(ping.address);
      markTimedOut(ping.address);
   }
   state.pings.clear();
}

U32 getServerCount()
{
   return U32(search().servers.size());
}

const ServerInfo& getServer(U32 index)
{
   // Unchecked: the index must be below getServerCount(). The reference lasts until a server is
   // added or removed.
   return search().servers[index];
}
} // namespace ServerQuery
