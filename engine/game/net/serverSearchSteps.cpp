// The timer steps of a search: asking a master for its list, asking again for list
// packets that did not come, and pinging and querying servers. Each step is a timer
// event of the object model that carries its search number and does nothing once
// another search has begun.
#include "game/net/serverQueryState.h"

#include "console/console.h"
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "game/net/infoPacket.h"
#include "game/version.h"

namespace ServerQuery
{
namespace
{
constexpr U32 MasterRetryDelay = 2000;
constexpr U32 ListPacketRetryDelay = 1000;
constexpr U32 ListPacketStepDelay = 30;
constexpr U32 RequestRetryDelay = 800;
// Limits the entries examined in one tick, not the sends. Entries still waiting for an answer
// count too, so pings behind the first ten wait until one of those is answered or given up.
constexpr U32 PingsAtOnce = 10;
constexpr U32 QueriesAtOnce = 2;

/// A step of the search it was posted for.
class SearchStepEvent : public SimEvent
{
public:
   explicit SearchStepEvent(U32 session) : mSession(session) {}
   void process(SimObject*) override
   {
      // Events are not cancelled when a new search begins; an old one finds a different number
      // here, does nothing and posts no successor, which ends its chain.
      if (mSession == search().session)
         step();
   }

private:
   virtual void step() = 0;
   U32 mSession;
};

class ProcessMasterQueryEvent : public SearchStepEvent
{
   using SearchStepEvent::SearchStepEvent;
   void step() override { masterRequestStep(); }
};

class ProcessPacketEvent : public SearchStepEvent
{
   using SearchStepEvent::SearchStepEvent;
   void step() override { listPacketStep(); }
};

class ProcessPingEvent : public SearchStepEvent
{
public:
   using SearchStepEvent::SearchStepEvent;
   // A tick that reschedules has stored its successor in pingEvent before this event is destroyed.
   // The comparison keeps the destructor from clearing that newer pointer; it clears only when the
   // chain has ended.
   ~ProcessPingEvent() override
   {
      if (search().pingEvent == this)
         search().pingEvent = nullptr;
   }

private:
   void step() override { pingAndQueryTick(true); }
};

void post(SimEvent* event, U32 time)
{
   // The time is a point in simulation time, not a delay. The root group serves merely as the
   // target, since process ignores its object.
   Sim::postEvent(Sim::getRootGroup(), event, time);
}

bool isDue(bool sent, U32 lastSend, U32 delay)
{
   // A request that was never sent is due at once. The delay must be exceeded: with 800, a request
   // sent at 1000 is due again at 1801. The unsigned difference also holds when the clock wraps
   // around.
   return !sent || now() - lastSend > delay;
}

/// A list request: the whole list (index 255) with the search's criteria, or one packet
/// of it again with none.
void sendListQuery(const NetAddress& master, U8 index, U16 key, const Filter* criteria)
{
   static const Filter None = [] {
      Filter none;
      none.gameType.clear();
      none.missionType.clear();
      none.maxPlayers = none.maxBots = 0;
      none.regionMask = 0;
      return none;
   }();
   const Filter& filter = criteria ? *criteria : None;
   // The query flags come from the running search even when no criteria are given.
   BitStream* stream =
      InfoPacket::start(InfoPacket::ServerListQuery, search().filter.queryFlags, requestKey(search().session, key));
   // The fields are written without tags, so their order is the format of the request and must not
   // change.
   stream->writeU8(index);
   InfoPacket::writeShortText(stream, filter.gameType.c_str());
   InfoPacket::writeShortText(stream, filter.missionType.c_str());
   stream->writeU8(filter.minPlayers);
   stream->writeU8(filter.maxPlayers);
   stream->writeU32(filter.regionMask);
   // The version is sent only when the filter asks for the current one; 0 stands for no such
   // demand.
   stream->writeU32(filter.filterFlags & Filter::CurrentVersionOnly ? U32(VersionNumber) : 0);
   stream->writeU8(filter.filterFlags);
   stream->writeU8(filter.maxBots);
   stream->writeU16(filter.minCpuSpeed);
   stream->writeU8(0);   // no player ids: that search is not offered
   // The stream is not passed on: what InfoPacket::start began is what gets sent, so no other
   // packet may be started in between.
   BitStream::sendPacketStream(&master);
}

void sendRequest(PendingRequest& request, InfoPacket::Type type)
{
   // Callers check that tries are left before calling. The new key makes answers to earlier sends
   // of this request fail the key check, and the request's own search number goes into it.
   request.tries--;
   request.sent = true;
   request.lastSend = now();
   request.key = nextKey();
   InfoPacket::start(type, 0, requestKey(request.session, request.key));
   BitStream::sendPacketStream(&request.address);
}

void reportDone()
{
   const U32 count = getServerCount();
   char message[64];
   if (count == 0)
      std::snprintf(message, sizeof(message), "No servers found.");
   else if (count == 1)
      std::snprintf(message, sizeof(message), "One server found.");
   else
      std::snprintf(message, sizeof(message), "%u servers found.", count);
   reportStatus("done", message, "1");
}

/// Sends what is due of the first pings; gives up those without tries left.
void pingStep(bool waitingForMaster)
{
   const U32 session = search().session;
   std::vector<PendingRequest>& pings = search().pings;
   // The index moves on only past entries that stay; after an erase the next entry has taken its
   // place. The examined count rises either way, so one tick also gives up at most ten pings.
   size_t i = 0;
   for (U32 examined = 0; i < pings.size() && examined < PingsAtOnce; examined++)
   {
      PendingRequest& ping = pings[i];
      if (!isDue(ping.sent, ping.lastSend, RequestRetryDelay))
      {
         i++;
         continue;
      }
      if (ping.tries > 0)
      {
         sendRequest(ping, InfoPacket::PingQuery);
         if (ping.broadcast)
            Con::printf("LAN server ping: %s...", AddressText(ping.address).text);
         else
            Con::printf("Pinging Server %s (%u)...", AddressText(ping.address).text, ping.tries);
         i++;
         continue;
      }
      if (!ping.broadcast)
         Con::printf("Ping to server %s timed out.", AddressText(ping.address).text);
      // Copied because the erase below invalidates the reference.
      const NetAddress address = ping.address;
      markTimedOut(address);
      search().finished.push_back(address);
      pings.erase(pings.begin() + std::ptrdiff_t(i));
      if (!waitingForMaster)
         reportPingProgress();
      // The script that heard it may have begun another search.
      if (search().session != session)
         return;
   }
}

/// Sends what is due of the first info queries; gives up those without tries left.
void queryStep()
{
   std::vector<PendingRequest>& queries = search().queries;
   size_t i = 0;
   for (U32 examined = 0; i < queries.size() && examined < QueriesAtOnce; examined++)
   {
      PendingRequest& query = queries[i];
      ServerInfo* server = findServer(query.address);
      // The record may have been removed since the query was queued; the query then goes without a
      // send, but still counts as examined.
      if (!server)
      {
         queries.erase(queries.begin() + std::ptrdiff_t(i));
         continue;
      }
      if (!isDue(query.sent, query.lastSend, RequestRetryDelay))
      {
         i++;
         continue;
      }
      if (query.tries > 0)
      {
         sendRequest(query, InfoPacket::InfoQuery);
         // Prints the tries left after this send: a query queued with 4 shows 3 the first time.
         Con::printf("Querying Server %s (%u)...", AddressText(query.address).text, query.tries);
         server->status |= ServerInfo::Querying;
         i++;
         continue;
      }
      Con::printf("Query to server %s timed out.", AddressText(query.address).text);
      // Replaces the whole status, so Querying and the other flags are gone.
      server->status = ServerInfo::TimedOut;
      queries.erase(queries.begin() + std::ptrdiff_t(i));
   }
}
} // namespace

void masterRequestStep()
{
   SearchState& state = search();
   const U32 session = state.session;
   // Returning without posting an event ends the chain, for example once the first list packet has
   // come.
   if (!state.active || state.gotFirstListPacket || !state.waitingForMasterList ||
       state.master.session != state.session)
      return;
   if (isDue(state.master.sent, state.master.lastRequest, MasterRetryDelay))
   {
      // Tested only when the request is due again, so the last try also gets the full delay before
      // the master is given up.
      if (state.master.tries == 0)
      {
         Con::printf("Server list request to %s timed out.", AddressText(state.master.address).text);
         // The master that failed leaves the list before the next pick, so that it is not chosen
         // again. The loop stops at the erase, as the list has changed under it.
         for (size_t i = 0; i < state.masters.size(); i++)
            if (Net::compareAddresses(&state.masters[i].address, &state.master.address))
            {
               state.masters.erase(state.masters.begin() + std::ptrdiff_t(i));
               break;
            }
         if (!pickMasterServer())
         {
            Con::errorf("There are no more master servers to try!");
            state.waitingForMasterList = false;
            reportStatus("done", "No master servers found.", "0");
            return;
         }
         reportStatus("update", "Switching master servers...", "0");
         // The status report may run a script that begins another search; state would then
         // describe that one, and sending here would use up its tries.
         if (state.session != session)
            return;
      }
      state.master.tries--;
      state.master.sent = true;
      state.master.lastRequest = now();
      state.master.key = nextKey();
      sendListQuery(state.master.address, 255, state.master.key, &state.filter);
      Con::printf("Requesting the server list from master server %s (%u tries left)...",
                  AddressText(state.master.address).text, state.master.tries);
      // Only the sends that leave 1 or 0 tries are reported.
      if (state.master.tries < 2)
         reportStatus("update", "Retrying the master server...", "0");
   }
   // Posted with the number saved at the start, not the current one. If the report just above
   // began another search, this event does nothing instead of adding a second chain to it. It
   // comes back almost at once; isDue decides when something is sent.
   post(new ProcessMasterQueryEvent(session), Sim::getTargetTime() + 1);
}

void listPacketStep()
{
   SearchState& state = search();
   if (!state.active)
      return;
   std::vector<ListPacketRequest>& packets = state.listPackets;
   // No increment in the loop head, since an erased entry is replaced by the next one at the same
   // index.
   for (size_t i = 0; i < packets.size();)
   {
      ListPacketRequest& packet = packets[i];
      if (now() - packet.lastRequest > ListPacketRetryDelay)
      {
         // An entry that starts with 4 tries is asked for again after just over 1000, 2000, 3000
         // and 4000, and dropped after 5000.
         if (packet.tries == 0)
         {
            Con::printf("Server list packet #%u timed out.", U32(packet.index) + 1);
            packets.erase(packets.begin() + std::ptrdiff_t(i));
            continue;
         }
         Con::printf("Rerequesting server list packet #%u...", U32(packet.index) + 1);
         // Set before sending, because handleListAnswer compares the answer with the key in this
         // entry.
         packet.key = nextKey();
         packet.tries--;
         packet.lastRequest = now();
         sendListQuery(state.master.address, packet.index, packet.key, nullptr);
      }
      i++;
   }
   // Packets that were given up do not stop the search; it goes on with the servers received.
   if (packets.empty())
      startPingLoop();
   else
      post(new ProcessPacketEvent(state.session), Sim::getCurrentTime() + ListPacketStepDelay);
}

void pingAndQueryTick(bool reschedule)
{
   SearchState& state = search();
   const U32 session = state.session;
   const bool waitingForMaster = isWaitingForMaster();
   pingStep(waitingForMaster);
   if (state.session != session)
      return;
   // Queries wait until no ping is left. While a master is awaited the search can't be done
   // either, so the ticks go on even with both lists empty.
   if (state.pings.empty() && !waitingForMaster)
   {
      queryStep();
      if (state.queries.empty())
      {
         // Returning without a new event ends the loop. The destructor of the last event then
         // clears pingEvent, so startPingLoop can begin a new one.
         reportDone();
         return;
      }
   }
   if (reschedule)
   {
      auto* event = new ProcessPingEvent(state.session);
      state.pingEvent = event;
      // Stored beside the pointer so that startPingLoop can tell a leftover event of an earlier
      // search, which will do nothing, from a running loop.
      state.pingEventSession = state.session;
      post(event, Sim::getTargetTime() + 1);
   }
}

void startPingLoop()
{
   // A refresh during a search joins the steps that run already.
   const SearchState& state = search();
   // One tick runs right away in either case. Only the rescheduling depends on the test, since a
   // second chain would double the ticks.
   pingAndQueryTick(!state.pingEvent || state.pingEventSession != state.session);
}
} // namespace ServerQuery
