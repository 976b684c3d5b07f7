// Arbitrary texts on each of the lobby server's four connection kinds (the game over TCP and
// over ENet), with connections closing at any moment, through its conversations. Whatever
// arrives, nothing crashes and no text the server sends holds a NUL (which would cut a
// second, forged text out of it on a TCP client's stream).
//
// The input is a list of records, each ended by a NUL: a selector byte, then the text. The
// selector's bits: 0-1 the connection kind (lobby, lobby chat, game, game chat), 2-3 which
// of four connections of that kind, 4 the game over ENet, 5 close the connection instead
// ("@" is the first lobby connection, "A" the first lobby chat, "B" the first game, "C" the
// first game chat, "D" the second lobby, "R" the first game over ENet, "`" closes "@"). The
// accounts are Ann (token a), Bob (b) and Cid (c).
#include "lobbyServer/conversations.h"
#include "lobbyServer/report.h"

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>

namespace
{
class CheckingOutbox final : public Outbox
{
public:
   void send(const PeerAddress&, std::string_view text) override
   {
      if (text.find('\0') != std::string_view::npos)
         std::abort();
   }
   void close(const PeerAddress& to, std::string_view) override { closing.push_back(to); }

   std::deque<PeerAddress> closing;
};

const ServerSettings& fuzzSettings()
{
   static const ServerSettings settings = [] {
      ServerSettings made;
      std::string error;
      if (!readSettings("turnSeconds = 30\n"
                        "[account]\nname = Ann\ntoken = a\navatar = A:1 F:2\nnumber = 5\n"
                        "[account]\nname = Bob\ntoken = b\n"
                        "[account]\nname = Cid\ntoken = c\navatar = plain\n",
                        made, error))
         std::abort();
      return made;
   }();
   return settings;
}

constexpr ServiceId Kinds[] = {ServiceId::Lobby, ServiceId::LobbyChat, ServiceId::Game, ServiceId::GameChat};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   setReportOutput(nullptr);
   CheckingOutbox outbox;
   Conversations conversations(fuzzSettings(), {4000, 4001, 4002, 4003, 4004}, outbox);
   // A closed connection's slot is taken by a new connection, with a new peer number.
   std::map<std::pair<ServiceId, int>, int> generation;

   std::string_view input(reinterpret_cast<const char*>(data), size);
   while (!input.empty())
   {
      const size_t end = std::min(input.find('\0'), input.size());
      std::string_view record = input.substr(0, end);
      input.remove_prefix(std::min(end + 1, input.size()));
      if (record.empty())
         continue;
      const uint8_t selector = uint8_t(record.front());
      record.remove_prefix(1);
      ServiceId service = Kinds[selector & 3];
      if (service == ServiceId::Game && (selector & 16))
         service = ServiceId::GameUdp;
      const int slot = (selector >> 2) & 3;
      const PeerAddress address{service, 1 + slot + 4 * generation[{service, slot}]};

      if (selector & 32)
         outbox.closing.push_back(address);
      else
         conversations.onText(address, record);
      while (!outbox.closing.empty())
      {
         const PeerAddress closed = outbox.closing.front();
         outbox.closing.pop_front();
         const int closedSlot = (closed.peer - 1) % 4;
         int& current = generation[{closed.service, closedSlot}];
         if (closed.peer != 1 + closedSlot + 4 * current)
            continue; // closed already
         ++current;
         conversations.onClosed(closed);
      }
   }
   return 0;
}
