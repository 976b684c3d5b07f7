// The answers a searching client receives: the master's game types and server lists,
// and the servers' ping and info answers, with the search's filters. Every answer is
// outside input: counts and lengths read nothing past the datagram, and answers that do
// not belong to the current search are ignored.
#include "game/net/serverQueryState.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "game/net/infoPacket.h"
#include "game/version.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstring>

namespace ServerQuery
{
namespace
{
constexpr U32 ListPacketTries = 4;
constexpr U32 QueryTries = 4;
constexpr U32 ListEntryBytes = 6;

// Compares with the configured masters rather than with the search's own list, from which
// masterRequestStep erases masters that time out. A game type answer is therefore accepted from a
// configured master even when no search is running.
bool isConfiguredMaster(const NetAddress& address)
{
   for (const MasterServer& master : configuredMasters())
      if (Net::compareAddresses(&master.address, &address))
         return true;
   return false;
}

// A text that is not stored yet counts as different, so the first answer for a record goes through
// the type filter.
bool differsIgnoringCase(const std::optional<std::string>& stored, const std::string& text)
{
   return !stored || Platform::stricmp(stored->c_str(), text.c_str()) != 0;
}

/// A filter's type ("any" takes every one) against a server's, ignoring case.
bool matchesType(const std::string& wanted, const std::string& type)
{
   return Platform::stricmp(wanted.c_str(), "any") == 0 || Platform::stricmp(wanted.c_str(), type.c_str()) == 0;
}

std::string typeReason(const char* what, const std::string& wanted, const std::string& type)
{
   return std::string(what) + ". (" + wanted + ":" + type + ")";
}

// The reason ends the printed sentence, so callers pass a phrase such as "maximum ping.", full
// stop included.
void sayFilteredOut(const NetAddress& address, const char* reason)
{
   Con::printf("Server %s filtered out by %s", AddressText(address).text, reason);
}

/// Reads the texts of one list (game types or mission types) into script callbacks.
void readTypeList(BitStream* stream, const char* clearCallback, const char* addCallback)
{
   if (stream->getRemainingBytes() <= 0)
      return;
   // The count is one byte, so at most 255 texts are read, and the loop also ends when the bytes
   // run out: a count of 200 followed by three texts gives three add callbacks. An already
   // exhausted stream returns above, before the clear callback, and leaves the script's list as it
   // was.
   U8 count = 0;
   stream->readU8(&count);
   Con::executef(1, clearCallback);
   for (U32 i = 0; i < count && stream->getRemainingBytes() > 0; i++)
      Con::executef(2, addCallback, InfoPacket::readShortText(stream).c_str());
}

/// Gives an address up for this search: no more pings, and no record.
void dropServer(const NetAddress& address, S32 pingIndex)
{
   // The address goes on the finished list so that handlePingAnswer does not queue it again when
   // it answers the broadcast. It must not refer into the pings, because it is still used after
   // the erase.
   SearchState& state = search();
   state.finished.push_back(address);
   state.pings.erase(state.pings.begin() + pingIndex);
   removeServer(address);
}

/// A record's text of an info answer: kept when none is known, or replaced by a
/// changed one while the server is refreshed.
void storeInfoText(std::optional<std::string>& stored, std::string text, bool refreshing)
{
   if (!stored || (refreshing && *stored != text))
      stored = std::move(text);
}
} // namespace

void handleGameTypesAnswer(const NetAddress* address, BitStream* stream)
{
   if (!isConfiguredMaster(*address))
      return;
   Con::printf("Received game type list from the master server.");
   // Both lists lie one after the other in the same stream, so the game types must be read first;
   // the second call continues where the first stopped.
   readTypeList(stream, "onClearGameTypes", "onAddGameType");
   readTypeList(stream, "onClearMissionTypes", "onAddMissionType");
}

void handleListAnswer(const NetAddress* address, U32 key, BitStream* stream)
{
   SearchState& state = search();
   // Only the master being asked now is heard. A late list from a master that the search has
   // switched away from ends here.
   if (!state.active || !Net::compareAddresses(address, &state.master.address))
      return;
   U8 index = 0;
   stream->readU8(&index);
   S32 packetEntry = -1;
   // The first packet to arrive, whatever its index, must carry the key of the master request.
   // Later ones are checked against their own entry, which starts with that same key and gets a
   // new one each time listPacketStep asks again.
   U16 expected = state.master.key;
   if (state.gotFirstListPacket)
   {
      for (size_t i = 0; i < state.listPackets.size() && packetEntry < 0; i++)
         if (state.listPackets[i].index == index)
            packetEntry = S32(i);
      // No entry means the packet was taken before or given up, so a duplicate does not add its
      // servers twice.
      if (packetEntry < 0)
         return;
      expected = state.listPackets[size_t(packetEntry)].key;
   }
   if (key != requestKey(state.session, expected))
      return;

   U8 total = 0;
   U16 claimed = 0;
   stream->readU8(&total);
   stream->readU16(&claimed);
   if (stream->hasError())
      return;
   // The claimed number is limited by the whole entries that are left: 100 claimed with 32 bytes
   // remaining gives 32 / 6 = 5. The max with 0 keeps a negative remainder from turning into a
   // huge unsigned number.
   const U32 count = std::min<U32>(claimed, U32(std::max(stream->getRemainingBytes(), 0)) / ListEntryBytes);
   Con::printf("Received server list packet %u of %u from the master server (%u servers).", U32(index) + 1,
               U32(total), count);
   for (U32 i = 0; i < count; i++)
   {
      NetAddress server = {};
      server.type = NetAddress::IPAddress;
      stream->read(4, server.netNum);
      stream->readU16(&server.port);
      pushPing(server);
   }

   if (state.gotFirstListPacket)
   {
      // Nothing more is started here. The timer event that listPacketStep posted finds the list
      // shorter, and starts the pings once it is empty.
      state.listPackets.erase(state.listPackets.begin() + packetEntry);
      return;
   }
   state.gotFirstListPacket = true;
   state.waitingForMasterList = false;
   // Every other index gets an entry: with a total of 3 and packet 1 arriving first, packets 0 and
   // 2 are awaited. A total of 0, or of 1 with index 0, leaves the list empty.
   for (U32 other = 0; other < total; other++)
   {
      if (other == index)
         continue;
      ListPacketRequest request;
      request.index = U8(other);
      request.key = state.master.key;
      // Counts as just requested, so the packet has the full retry delay to arrive by itself
      // before it is asked for.
      request.lastRequest = now();
      request.tries = ListPacketTries;
      state.listPackets.push_back(request);
   }
   // Called directly rather than by timer: it starts the pings at once if no other packet is
   // awaited, and otherwise posts the first timer step.
   listPacketStep();
}

void handlePingAnswer(const NetAddress* address, U8 flags, U32 key, BitStream* stream)
{
   SearchState& state = search();
   if (state.pings.empty())
      return;
   const S32 index = findRequest(state.pings, *address);
   if (index < 0)
   {
      // A server that heard the broadcast of this search.
      if (!isFinished(*address) && key >> 16 == (state.session & 0xFFFF))
         pushPing(*address);
      return;
   }
   const PendingRequest ping = state.pings[size_t(index)];
   // sendRequest takes a new key for each try, so an answer to an earlier try fails here.
   // Otherwise its time would be measured from the later send and come out too short.
   if (!ping.sent || key != requestKey(ping.session, ping.key))
      return;

   const ServerInfo* known = findServer(*address);
   // Filters apply only to searches through a master, and not to a known server that is being
   // refreshed, which stays listed even if it no longer meets them.
   const bool filtered = state.filter.kind == Filter::Master && !(known && (known->status & ServerInfo::Refreshing));
   // The texts and numbers have no tags, so they must be read in this order: version text, version
   // number, name. A server with another text is marked as timed out instead of being removed.
   if (InfoPacket::readAnswerText(stream, flags) != InfoPacket::VersionText)
   {
      Con::printf("Server %s is a different version.", AddressText(*address).text);
      state.finished.push_back(*address);
      state.pings.erase(state.pings.begin() + index);
      markTimedOut(*address);
      return;
   }
   // The difference is taken as signed, so a clock reading just behind the send time counts as 0
   // and not as about four billion.
   const S32 elapsed = S32(now() - ping.lastSend);
   const U32 pingTime = elapsed < 0 ? 0 : U32(elapsed);
   // A maximum ping of 0 means no limit.
   if (filtered && state.filter.maxPing && pingTime > state.filter.maxPing)
   {
      sayFilteredOut(*address, "maximum ping.");
      dropServer(*address, index);
      return;
   }
   U32 version = 0;
   stream->readU32(&version);
   if (filtered && (state.filter.filterFlags & Filter::CurrentVersionOnly) && version != U32(VersionNumber))
   {
      sayFilteredOut(*address, "version number.");
      dropServer(*address, index);
      return;
   }

   ServerInfo& server = findOrCreateServer(*address);
   server.ping = pingTime;
   server.version = version;
   std::string name = InfoPacket::readAnswerText(stream, flags);
   if (!server.name)
      server.name = std::move(name);
   state.finished.push_back(*address);
   // An accepted server moves from the pings to the queries. pingAndQueryTick sends these only
   // when no pings are left.
   PendingRequest query;
   query.address = *address;
   query.session = state.session;
   query.tries = QueryTries;
   state.queries.push_back(query);
   state.queryCount++;
   state.pings.erase(state.pings.begin() + index);
   if (!isWaitingForMaster())
      reportPingProgress();
}

void handleInfoAnswer(const NetAddress* address, U8 flags, U32 key, BitStream* stream)
{
   SearchState& state = search();
   const S32 index = findRequest(state.queries, *address);
   if (index < 0)
      return;
   // A reference into the queries, so the key check has to come before the erase.
   const PendingRequest& query = state.queries[size_t(index)];
   if (!query.sent || key != requestKey(query.session, query.key))
      return;
   state.queries.erase(state.queries.begin() + index);
   reportQueryProgress();
   // Looked up after the progress report, so a record that is gone by then is noticed here.
   ServerInfo* server = findServer(*address);
   if (!server)
      return;

   const Filter& filter = state.filter;
   // Must be read before the status byte of the answer overwrites the whole field below.
   const bool refreshing = server->status & ServerInfo::Refreshing;
   const bool filtered = filter.kind == Filter::Master && !refreshing;
   // Returns true after removing the record, so the caller must return at once: the server pointer
   // is no longer valid. Without filtering it returns false and the values are just stored.
   auto refused = [&](bool fails, const char* reason) {
      if (!filtered || !fails)
         return false;
      sayFilteredOut(*address, reason);
      removeServer(*address);
      return true;
   };

   // A type is checked when it is new to the record (or changed).
   std::string gameType = InfoPacket::readAnswerText(stream, flags);
   if (differsIgnoringCase(server->gameType, gameType))
   {
      server->gameType = gameType;
      // The text built by typeReason lives until the end of the whole condition, so the pointer
      // stays valid during the call.
      if (refused(!matchesType(filter.gameType, gameType), typeReason("rules set", filter.gameType, gameType).c_str()))
         return;
   }
   std::string missionType = InfoPacket::readAnswerText(stream, flags);
   // Unlike the game type, this comparison respects case, so a change of case alone is stored.
   // matchesType ignores case, so it does not alter the filter's result.
   if (server->missionType != missionType)
   {
      server->missionType = missionType;
      if (refused(!matchesType(filter.missionType, missionType),
                  typeReason("mission type", filter.missionType, missionType).c_str()))
         return;
   }
   std::string missionName = InfoPacket::readAnswerText(stream, flags);
   // Cuts at the first ".mis": "Harbor.mis" becomes "Harbor". Without it, find returns npos and
   // the whole name is kept.
   server->missionName = missionName.substr(0, missionName.find(".mis"));

   U8 status = 0;
   stream->readU8(&status);
   server->status = status;
   // The second test runs only if the first did not refuse, so the record is removed at most once.
   if (refused((filter.filterFlags & Filter::DedicatedOnly) && !(status & ServerInfo::Dedicated), "dedicated flag.") ||
       refused((filter.filterFlags & Filter::NoPasswordOnly) && (status & ServerInfo::Password), "no-password flag."))
      return;
   server->status |= ServerInfo::Answered;

   stream->readU8(&server->playerCount);
   // Both limits are inclusive: with 2 to 16, a server with 1 player is refused and one with 16
   // passes.
   if (refused(server->playerCount < filter.minPlayers || server->playerCount > filter.maxPlayers, "player count."))
      return;
   stream->readU8(&server->maxPlayers);
   stream->readU8(&server->botCount);
   if (refused(server->botCount > filter.maxBots, "maximum bot count."))
      return;
   U16 cpuSpeed = 0;
   stream->readU16(&cpuSpeed);
   server->cpuSpeed = cpuSpeed;
   if (refused(cpuSpeed < filter.minCpuSpeed, "minimum CPU speed."))
      return;

   // The text is read from the stream even if the stored one is kept; the state text behind it
   // would otherwise be read from the wrong place.
   storeInfoText(server->infoText, InfoPacket::readAnswerText(stream, flags), refreshing);
   storeInfoText(server->stateText, InfoPacket::readLongText(stream), refreshing);
}
} // namespace ServerQuery
