/*
 * Every wait runs through one pump that polls all clients until its condition holds or time runs
 * out. Notifications raised meanwhile are appended to each client's `events`, and the waits and
 * look-ups search that log by exact text. A test calls startServer first, because logOn asks the
 * server for its lobby port, then addClient and logOn.
 */
#include "sessionFixture.h"

#include <algorithm>
#include <cctype>

namespace morvel::test
{
namespace
{
// One list serves the server's start, addClient's token look-up and TearDown's search, so the
// three can't disagree. Bob's "A:4 F:2" and 1320 come back in notifications as "Bob 4 2 1320".
const std::vector<LobbyServerProcess::Account>& accounts()
{
   static const std::vector<LobbyServerProcess::Account> known = {
      {"Ann", "ann-secret-4f1c", "A:12 F:3", 1500},
      {"Bob", "bob-secret-9d27", "A:4 F:2", 1320},
      {"Cid", "cid-secret-73ae", "A:7 F:0", 900},
   };
   return known;
}
}

// The clock lambda holds a reference to `clockNs`, so that number must outlive the client; adding
// 5000000000 to it takes five seconds off the turn.
SessionClient::SessionClient(std::string name, std::string token, const int64_t& clockNs)
   : name(std::move(name)), token(std::move(token)),
     client(AsyncClient::create("pool", 3, 4, [&clockNs] { return std::optional<int64_t>(clockNs); }))
{
   // The callback keeps `this`, so a SessionClient must stay at its address; on the heap it does,
   // even when `clients` grows.
   describeClientEvents(*client, [this](const std::string& line) { events.push_back({line, mPolling ? polls : 0}); });
}

void SessionClient::poll()
{
   ++polls;
   mPolling = true;
   lastPoll = client->Poll();
   mPolling = false;
}

int SessionClient::find(const std::string& line, size_t from) const
{
   for (size_t i = from; i < events.size(); ++i)
      if (events[i].line == line)
         return int(i);
   return -1;
}

int SessionClient::count(const std::string& line) const
{
   return int(std::count_if(events.begin(), events.end(), [&](const Event& event) { return event.line == line; }));
}

int SessionClient::pollOf(const std::string& line) const
{
   const int at = find(line);
   return at < 0 ? -1 : events[size_t(at)].poll;
}

void SessionTest::TearDown()
{
   // No token ever shows, in what the clients report or what the server prints.
   const auto expectNoToken = [](const std::string& line) {
      for (const LobbyServerProcess::Account& account : accounts())
         EXPECT_EQ(line.find(account.token), std::string::npos) << line;
   };
   for (const auto& client : clients)
      for (const SessionClient::Event& event : client->events)
         expectNoToken(event.line);
   clients.clear();
   EXPECT_EQ(server.stop(), 0);
   for (const std::string& line : server.lines())
      expectNoToken(line);
}

void SessionTest::startServer(const std::string& gameTransport)
{
   ASSERT_TRUE(server.startWithAccounts(accounts(), {"gameTransport = " + gameTransport, "turnSeconds = 60"}));
}

SessionClient& SessionTest::addClient(const std::string& name)
{
   const auto account = std::find_if(accounts().begin(), accounts().end(),
                                     [&](const LobbyServerProcess::Account& known) { return known.name == name; });
   clients.push_back(std::make_unique<SessionClient>(name, account->token, clockNs));
   return *clients.back();
}

LobbyServerProcess::Pump SessionTest::pump()
{
   return [this] {
      for (const auto& client : clients)
         client->poll();
   };
}

bool SessionTest::pumpUntil(const std::function<bool()>& done)
{
   return server.pumpUntil(done, pump());
}

// The search starts at the client's first event, so a line heard earlier ends the wait at once; a
// repeated line needs count, as in sitAlone.
bool SessionTest::waitFor(SessionClient& client, const std::string& line)
{
   return pumpUntil([&] { return client.heard(line); });
}

void SessionTest::logOn(SessionClient& client, const std::string& host)
{
   client.client->BeginLobbyConnect(host, server.port("lobby"), client.token);
   EXPECT_EQ(client.client->GetLobbyState(), LobbyStateConnecting);
   ASSERT_TRUE(waitFor(client, "lobby connect: 1")) << client.name;
}

void SessionTest::sitAlone(SessionClient& client)
{
   const std::string chatWelcome = "log: talking to chat server version = 1.0.0";
   logOn(client);
   ASSERT_TRUE(waitFor(client, chatWelcome));
   // Table 0 opens a new table, and -3 asks for a player's seat.
   client.client->JoinTable(0, -3);
   ASSERT_TRUE(waitFor(client, "game connect: 1"));
   // The game's chat answers the second chat handshake.
   ASSERT_TRUE(pumpUntil([&] { return client.count(chatWelcome) == 2; }));
}

int SessionTest::peerOf(const std::string& service, const std::string& name) const
{
   const std::string prefix = service + ": peer ";
   for (const std::string& line : server.lines())
   {
      if (line.compare(0, prefix.size(), prefix) != 0)
         continue;
      size_t digits = prefix.size();
      while (digits < line.size() && std::isdigit((unsigned char)line[digits]))
         ++digits;
      const std::string rest = line.substr(digits);
      // For "game: peer 12 is Ann at table 3" the prefix takes 11 characters, the digits end at 13
      // and `rest` is " is Ann at table 3". The 14 is the length of " is " plus " at table ";
      // matching the name alone would also accept a longer name that starts with it.
      if (digits > prefix.size() && (rest == " is " + name || rest.compare(0, name.size() + 14, " is " + name + " at table ") == 0))
         return std::stoi(line.substr(prefix.size(), digits - prefix.size()));
   }
   return -1;
}

int SessionTest::serverCount(const std::string& line) const
{
   return int(std::count(server.lines().begin(), server.lines().end(), line));
}
}
