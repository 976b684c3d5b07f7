// The client core against the lobby server program: connection opening and failure,
// the receive queues' dispatch order and sending.
#include "childProcess.h"

#include "online/client/asyncClient.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using morvel::test::LobbyServerProcess;

// Runs a lobby server with one account beside a client whose delegates write what they report into
// `events`. Tests wait for a line to appear there and then look at its position and poll number.
class AsyncClientTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      ASSERT_TRUE(server.startWithAccounts({{"Ann", "token"}}));
      // The delegates capture the fixture, so they may only be called while `events` is alive.
      client->SetOnLog(AsyncClient::TextDelegate([this](const std::string& text) { heard("log: " + text); }));
      client->SetOnUserMessage(
         AsyncClient::UserMessageDelegate([this](const UserMessage& message) { heard("user: " + message.command); }));
      client->SetOnLobbyConnect(AsyncClient::ConnectDelegate(
         [this](bool success) { heard(std::string("lobby connect: ") + (success ? "true" : "false")); }));
   }
   void TearDown() override
   {
      // The client goes first, because members are destroyed in reverse order and `events` would
      // otherwise be gone before the client that reports into it. The server must then end with
      // exit code 0.
      client.reset();
      EXPECT_EQ(server.stop(), 0);
   }

   /// Remembers what the client reported, with the number of the poll it came in (0
   /// outside any poll).
   void heard(const std::string& line) { events.push_back({line, polling ? polls : 0}); }
   // Returns the step that the server's wait functions repeat, so that the client keeps being
   // polled while a test waits. The count goes up before Poll, so the first poll is number 1 and 0
   // stays free for events outside any poll.
   LobbyServerProcess::Pump pump()
   {
      return [this] {
         ++polls;
         polling = true;
         lastPoll = client->Poll();
         polling = false;
      };
   }
   /// Logs on to the server's lobby and waits until the client is in the lobby.
   void logOn()
   {
      // The call only starts the attempt: the state is Connecting at once, and the outcome arrives
      // through the connect delegate during a later poll.
      client->BeginLobbyConnect("127.0.0.1", server.port("lobby"), "token");
      EXPECT_EQ(client->GetLobbyState(), LobbyStateConnecting);
      ASSERT_TRUE(pumpUntilHeard("lobby connect: true"));
      EXPECT_EQ(client->GetLobbyState(), LobbyStateInLobby);
   }
   bool pumpUntilHeard(const std::string& line)
   {
      return server.pumpUntil([&] { return indexOf(line) >= 0; }, pump());
   }
   // Finds the first occurrence, or -1 if the line was not heard. pumpUntilHeard is therefore
   // satisfied by a line from before the wait, so it cannot wait for a repetition.
   int indexOf(const std::string& line) const
   {
      for (size_t i = 0; i < events.size(); ++i)
         if (events[i].line == line)
            return int(i);
      return -1;
   }

   struct Event
   {
      std::string line;
      int poll;
   };
   LobbyServerProcess server;
   std::unique_ptr<AsyncClient> client = AsyncClient::create("pool", 3, 4);
   std::vector<Event> events;
   int polls = 0;
   bool polling = false;
   bool lastPoll = false;
};

TEST_F(AsyncClientTest, AFreshClientIsOffLine)
{
   EXPECT_FALSE(client->Poll());
   EXPECT_EQ(client->GetLobbyState(), LobbyStateOffline);
   EXPECT_TRUE(events.empty());
   // The port starts at a nonzero value to show that it is overwritten with 0 when there is no
   // server to name.
   int32_t port = 7;
   EXPECT_EQ(client->GetExtraServer(port), "");
   EXPECT_EQ(port, 0);
   EXPECT_EQ(client->GetLobbyServer(port), "");
}

TEST_F(AsyncClientTest, MessagesAreHandledInTheOrderTheyArrived)
{
   logOn();
   ASSERT_TRUE(server.command("send lobby $nopl shot:1,2 $quit", pump()));
   ASSERT_TRUE(pumpUntilHeard("log: AsyncClient::ProcessSystemPacketLobby(): func = quit"));
   const int system = indexOf("log: AsyncClient::ProcessSystemPacketLobby(): func = nopl");
   ASSERT_GE(system, 0);
   // The user message must stand directly between the two system messages. If the kinds were
   // dispatched one after the other, "quit" would be the next entry after "nopl".
   ASSERT_EQ(events[size_t(system) + 1].line, "user: shot");
   EXPECT_EQ(events[size_t(system) + 2].line, "log: AsyncClient::ProcessSystemPacketLobby(): func = quit");
   // Equal numbers show that one poll handled all three messages, and a number above 0 that they
   // were handled inside Poll.
   EXPECT_EQ(events[size_t(system)].poll, events[size_t(system) + 2].poll);
   EXPECT_GT(events[size_t(system)].poll, 0);
}

TEST_F(AsyncClientTest, ARefusedLobbyConnectEndsOffLineInThatPoll)
{
   ASSERT_TRUE(server.command("refuse lobby"));
   client->BeginLobbyConnect("127.0.0.1", server.port("lobby"), "token");
   EXPECT_EQ(client->GetLobbyState(), LobbyStateConnecting);
   ASSERT_TRUE(pumpUntilHeard("lobby connect: false"));
   // The failure belongs to the latest poll, so the state checked next is off line without a
   // further poll to clean up.
   EXPECT_EQ(events[size_t(indexOf("lobby connect: false"))].poll, polls);
   EXPECT_EQ(client->GetLobbyState(), LobbyStateOffline);
   EXPECT_FALSE(client->SendSystem(LobbyConnectionNumber, "redy"));
   EXPECT_FALSE(client->Poll());
   int32_t port = 1;
   EXPECT_EQ(client->GetLobbyServer(port), "");
   EXPECT_EQ(port, 0);
}

TEST_F(AsyncClientTest, ALogOnFromTheFailureDelegateProceeds)
{
   ASSERT_TRUE(server.command("refuse lobbyChat"));
   bool retried = false;
   // Replaces the fixture's connect delegate, so no "lobby connect" lines are recorded in this
   // test. `retried` limits it to one new attempt, and that attempt goes to the port that was not
   // told to refuse.
   client->SetOnLobbyConnect(AsyncClient::ConnectDelegate([&](bool success) {
      // The failed connection is closed and replaced from inside its own poll.
      if (!success && !retried)
      {
         retried = true;
         client->BeginLobbyConnect("127.0.0.1", server.port("lobby"), "token");
      }
   }));
   client->BeginLobbyConnect("127.0.0.1", server.port("lobbyChat"), "token");
   ASSERT_TRUE(server.pumpUntil([&] { return retried; }, pump()));
   // The poll that reported the failure returns true and leaves the state at Connecting: tidying
   // up the failed connection must not take its replacement down as well.
   EXPECT_TRUE(lastPoll);
   EXPECT_EQ(client->GetLobbyState(), LobbyStateConnecting);
   ASSERT_TRUE(server.waitForLine("lobby: peer 1 connected", pump()));
   // The server has accepted the peer, but a connected peer is not yet logged on, so the state has
   // not moved to InLobby.
   EXPECT_EQ(client->GetLobbyState(), LobbyStateConnecting);
}

TEST_F(AsyncClientTest, AnUnsetDelegateKeepsTheOldOne)
{
   client->SetOnLog(AsyncClient::TextDelegate());
   // Log calls the delegate before it returns, so the line is the last event without any poll.
   client->Log("still heard");
   EXPECT_EQ(events.back().line, "log: still heard");
}

TEST_F(AsyncClientTest, SendsGoOnlyToOpenConnections)
{
   logOn();
   // Only the lobby connection is open, so this chat line and the user message after it have
   // nowhere to go and must be dropped without opening anything.
   client->SendGameChat("hello");
   client->SendUserMessage(UserMessage{"shot", {"1"}}, true);
   EXPECT_FALSE(client->SendSystem(0, "redy"));
   EXPECT_FALSE(client->SendSystem(5, "redy"));
   EXPECT_FALSE(client->SendSystem(GameConnectionNumber, "redy"));
   EXPECT_TRUE(client->SendSystem(LobbyConnectionNumber, "redy"));
   // The lobby answers the second "redy" with a second table list; the game's services
   // heard nothing.
   const std::string tableList = "log: AsyncClient::ProcessSystemPacketLobby(): func = refr";
   // Logging on already brought one table list, hence the count of 2. Waiting for the answer also
   // gives a stray connection from the earlier sends time to appear in the server's lines.
   ASSERT_TRUE(server.pumpUntil([&] { return std::count_if(events.begin(), events.end(), [&](const Event& event) {
                                                 return event.line == tableList;
                                              }) == 2; },
                                pump()));
   for (const std::string& line : server.lines())
      EXPECT_FALSE(line.starts_with("game") && line.find(": peer ") != std::string::npos) << line;
   EXPECT_EQ(client->GetLobbyState(), LobbyStateInLobby);
}

TEST_F(AsyncClientTest, DisconnectClosesEveryConnection)
{
   logOn();
   client->Disconnect();
   EXPECT_EQ(client->GetLobbyState(), LobbyStateOffline);
   // No pump is passed: the server must see the connection close without the client being polled
   // again.
   ASSERT_TRUE(server.waitForLine("lobby: peer 1 closed (ended or failed)"));
   EXPECT_GE(indexOf("log: AsyncClient::PrivateDisconnect() type = 5"), 0);
   EXPECT_FALSE(client->Poll());
}

TEST_F(AsyncClientTest, ClientsAreIndependent)
{
   const std::unique_ptr<AsyncClient> other = AsyncClient::create("pool", 3, 0);
   logOn();
   other->BeginLobbyConnect("127.0.0.1", server.port("lobby"), "other");
   // The fixture's pump polls only `client`, so this wait uses a step that drives both. The second
   // client is peer 2 because logOn used peer 1.
   ASSERT_TRUE(server.waitForLine("lobby: peer 2 connected", [&] {
      client->Poll();
      other->Poll();
   }));
   other->Disconnect();
   EXPECT_EQ(other->GetLobbyState(), LobbyStateOffline);
   EXPECT_EQ(client->GetLobbyState(), LobbyStateInLobby);
}
}
