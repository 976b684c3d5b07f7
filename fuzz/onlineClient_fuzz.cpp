// Arbitrary system messages (any name, any arguments) to each handler of the online client:
// the four dispatch targets (whose connections never reach the network), the game
// statistics, the table list and a chat member list, then every getter. Nothing may read
// past the last argument.
#include "online/client/asyncClient.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace
{
/// A connection that never reaches the network: the messages name any host.
class OfflineConnection : public AsyncConnection
{
public:
   // The completion is dropped uncalled, so no attempt to connect is ever reported as finished or
   // failed.
   void connect(const std::string&, int32_t, uint32_t, const Completion&) override {}
   void close() override {}
   // Returns true in every state, as send does, even before connect or after close.
   bool poll() override { return true; }
   bool send(const char*, size_t, bool) override { return true; }
};

class OfflineClient : public AsyncClient
{
public:
   OfflineClient() : AsyncClient("pool", 1, 0, GameStats::monotonicNanoseconds) {}

protected:
   // Both arguments are ignored: whatever connection a handler asks for, the caller gets a new
   // offline one and owns it.
   std::unique_ptr<AsyncConnection> makeConnection(uint32_t, bool) override
   {
      return std::make_unique<OfflineConnection>();
   }
};

struct Handlers
{
   std::unique_ptr<AsyncClient> client = std::make_unique<OfflineClient>();
   // Both callbacks return constants, so what the statistics take from them is the same on every
   // run.
   GameStats stats{[] { return std::string("me"); }, [] { return std::optional<int64_t>(5); }};
   TableList tables;
   ChatMemberList members;
   std::FILE* nowhere = std::fopen("/dev/null", "w");

   // The callbacks do nothing; they are set so that notifications have a target to call.
   Handlers()
   {
      members.SetOnAdded(ChatMemberList::AddedNotification([](const std::string&, const std::string&, int, int) {}));
      members.SetOnRemoved(ChatMemberList::RemovedNotification([](const std::string&) {}));
      stats.setOnLocalPlayerInfo(GameStats::LocalPlayerInfoNotification([](int) {}));
   }
};

// The results are thrown away: the reads themselves are the test.
void readEverything(Handlers& h)
{
   std::string name, avatar;
   int flags = 0, number = 0;
   // Starts one below the first index and ends one past the last: with 2 tables it asks for -1, 0,
   // 1 and 2.
   for (int i = -1; i <= h.tables.GetCount(); ++i)
      h.tables.GetAt(i);
   for (int i = -1; i <= h.members.GetCount(); ++i)
      h.members.GetAt(i, name, avatar, flags, number);
   for (int i = -1; i <= h.stats.getSpectatorCount(); ++i)
      h.stats.getSpectatorName(i);
   h.stats.getSeatName(0);
   h.stats.getLocalSeat();
   h.stats.getTurnTimeLeft();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   // Lives across inputs, so a message meets the state earlier ones left, and a failure may need
   // those inputs to recur.
   static Handlers h;
   if (size == 0)
      return 0;
   // The first byte picks the handler, so the text starts at the second; a one-byte input gives an
   // empty text.
   AsyncPacket packet = AsyncPacket::Parse(GameConnectionNumber, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
   // Parse sets this only for text starting with '$'; forcing it lets any text through as a system
   // message.
   packet.isSystem = true;
   // Remainders 0 to 17 have their own case and 18 falls to the default: byte 255 gives 8,
   // onUpdatePlayer. A new case needs a larger divisor.
   switch (data[0] % 19)
   {
   case 0: h.client->ProcessSystemPacketLobby(packet); break;
   case 1: h.client->ProcessSystemPacketLobbyChat(packet); break;
   case 2: h.client->ProcessSystemPacketGame(packet); break;
   case 3: h.client->ProcessSystemPacketGameChat(packet); break;
   case 4: h.stats.onScore(packet); break;
   case 5: h.stats.onGameState(packet); break;
   case 6: h.stats.onTurn(packet); break;
   case 7: h.stats.onDraw(packet); break;
   case 8: h.stats.onUpdatePlayer(packet); break;
   case 9: h.stats.onRemovePlayer(packet); break;
   case 10: h.stats.onTurnClock(packet); break;
   case 11: GameStats::printServerStats(packet, h.nowhere); break;
   case 12: h.tables.Update(packet); break;
   case 13: h.members.AddMembers(packet); break;
   case 14: h.members.RemoveMembers(packet); break;
   case 15: h.members.OnChatLine(packet); break;
   case 16: h.tables.Clear(); break;
   case 17: h.members.Clear(); break;
   default: h.stats.reset(); break;
   }
   // Runs after clears and resets too, so the getters also meet emptied lists.
   readEverything(h);
   return 0;
}
