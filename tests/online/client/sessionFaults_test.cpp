// Sessions against a lobby server that misbehaves on purpose (its fault script): odd
// "play" answers, a request to quit, refusals, lost connections, refusing chat servers and
// messages with missing or odd arguments.
#include "sessionFixture.h"

#include <gtest/gtest.h>

namespace
{
using morvel::test::SessionClient;

// Log lines the tests use as marks: the poll in which one was heard tells when the client took
// that step.
const std::string BeginGame = "log: AsyncClient::BeginGameConnectAndAuth()";
const std::string DispatchedPlay = "log: AsyncClient::ProcessSystemPacketLobby(): func = play";
const std::string LogOff = "log: AsyncClient::PrivateDisconnect() type = 5";
const std::string ChatWelcome = "log: talking to chat server version = 1.0.0";

// Most tests here end a scripted batch with "$vers:end,N". Messages are handled in order, so the
// log line for that marker shows that everything before it in the batch has been dealt with.
class SessionFaults : public morvel::test::SessionTest
{
protected:
   /// Logs on and waits until the lobby chat answered too.
   void enterLobby(SessionClient& client, const std::string& host = "127.0.0.1")
   {
      logOn(client, host);
      ASSERT_TRUE(waitFor(client, ChatWelcome));
   }
   /// How many of the server's lines start with `prefix` and end with `suffix`.
   int serverCountOf(const std::string& prefix, const std::string& suffix) const
   {
      // Prefix and suffix leave out the peer's number between them: "game: peer " and " connected"
      // match whichever peer came. The colon keeps "game" apart from "gameUdp".
      return int(std::count_if(server.lines().begin(), server.lines().end(), [&](const std::string& line) {
         return line.starts_with(prefix) && line.ends_with(suffix);
      }));
   }
};

TEST_F(SessionFaults, ThePlayAnswerChoosesTheGameHostAndTransport)
{
   startServer();
   const std::string tcp = std::to_string(server.port("game"));
   const std::string udp = std::to_string(server.port("gameUdp"));
   // The message sent, the address the client should then report, and the service that should see
   // it arrive.
   struct Case
   {
      std::string answer;
      std::string host;
      int port;
      std::string service;
   };
   // An empty host or "0" stands for the lobby's host. The clients log on through "localhost", so
   // that case can be told from a literal 127.0.0.1. A third number other than 0 replaces the port
   // and moves the game to the UDP service.
   const Case cases[] = {
      {"$play:," + tcp + ",0", "localhost", server.port("game"), "game"},
      {"$play:0," + tcp + ",0", "localhost", server.port("game"), "game"},
      {"$play:127.0.0.1," + tcp + ",0", "127.0.0.1", server.port("game"), "game"},
      {"$play:0," + tcp + "," + udp, "localhost", server.port("gameUdp"), "gameUdp"},
   };
   for (const Case& each : cases)
   {
      SessionClient& ann = addClient("Ann");
      logOn(ann, "localhost");
      // Three of the cases use the same service, so peers of earlier cases are already counted;
      // only growth beyond this number shows a new connection.
      const int connected = serverCountOf(each.service + ": peer ", " connected");
      ASSERT_TRUE(server.command("send lobby " + each.answer, pump()));
      ASSERT_TRUE(waitFor(ann, BeginGame)) << each.answer;
      int32_t port = 0;
      EXPECT_EQ(ann.client->GetGameServer(port), each.host) << each.answer;
      EXPECT_EQ(port, each.port) << each.answer;
      // The server turns away whoever holds no seat; what matters is where the client went.
      ASSERT_TRUE(pumpUntil([&] { return serverCountOf(each.service + ": peer ", " connected") > connected; }))
         << each.answer;
      // Waiting for the log-off finishes this case before the next one logs on another Ann.
      ASSERT_TRUE(pumpUntil([&] { return ann.client->GetLobbyState() == LobbyStateOffline; })) << each.answer;
   }
}

TEST_F(SessionFaults, TwoPlayAnswersInOnePollConnectOnceAtTheNextPoll)
{
   startServer();
   SessionClient& ann = addClient("Ann");
   logOn(ann);
   const std::string play = "$play:0," + std::to_string(server.port("game")) + ",0";
   // Sent as one command so that both answers reach the client in the same poll, which is checked
   // below.
   ASSERT_TRUE(server.command("send lobby " + play + " " + play, pump()));
   // Ann holds no seat, so the game connection is refused. By then both answers have been handled
   // and the single connect has been tried.
   ASSERT_TRUE(waitFor(ann, "game connect: 0"));
   ASSERT_EQ(ann.count(DispatchedPlay), 2);
   const int answered = ann.pollOf(DispatchedPlay);
   // The search resumes one past the first answer to find the second, whose poll must be the same.
   // Without that the test would not show two answers being merged.
   EXPECT_EQ(ann.events[size_t(ann.find(DispatchedPlay, size_t(ann.find(DispatchedPlay)) + 1))].poll, answered);
   EXPECT_EQ(ann.count(BeginGame), 1);
   // The connect begins one poll after the answers, not while they are being handled.
   EXPECT_EQ(ann.pollOf(BeginGame), answered + 1);
}

TEST_F(SessionFaults, NoPlaceAtATableKeepsTheClientInTheLobby)
{
   startServer();
   SessionClient& ann = addClient("Ann");
   logOn(ann);
   // A table that does not exist.
   ann.client->JoinTable(99, -3);
   // The state changes inside JoinTable itself, before any poll, and the refusal then brings it
   // back to the lobby.
   EXPECT_EQ(ann.client->GetLobbyState(), LobbyStateJoiningGame);
   ASSERT_TRUE(waitFor(ann, "game connect: 0"));
   EXPECT_EQ(ann.client->GetLobbyState(), LobbyStateInLobby);

   // A refusal after an answer in the same poll clears the answer's address and connect.
   const std::string play = "$play:127.0.0.1," + std::to_string(server.port("game")) + ",0";
   // The refusal follows the answer in the same batch, so it comes before the poll in which the
   // connect would begin.
   ASSERT_TRUE(server.command("send lobby " + play + " $nopl $vers:end,1", pump()));
   ASSERT_TRUE(waitFor(ann, "log:     player end has version 1"));
   // One more poll, since a connect left pending would begin only now.
   ann.poll();
   // One failure comes from table 99 and one from this refusal.
   EXPECT_EQ(ann.count("game connect: 0"), 2);
   EXPECT_EQ(ann.client->GetLobbyState(), LobbyStateInLobby);
   // Starts at 1 so that the 0 expected below must have been written by the call.
   int32_t port = 1;
   EXPECT_EQ(ann.client->GetGameServer(port), "");
   EXPECT_EQ(port, 0);
   EXPECT_FALSE(ann.heard(BeginGame));
}

TEST_F(SessionFaults, QuitLogsOffAtTheNextPollUnlessTheDelegateKeepsTheSession)
{
   startServer();
   SessionClient& ann = addClient("Ann");
   SessionClient& bob = addClient("Bob");
   // Returning false keeps the session. The event is stored with Bob's poll count, like the other
   // events. Ann gets no such delegate here, so the same request logs her off.
   bob.client->SetOnServerQuit(AsyncClient::ServerQuitDelegate([&bob](int connection) {
      bob.events.push_back({"server quit: " + std::to_string(connection), bob.polls});
      return false;
   }));
   logOn(ann);
   logOn(bob);
   ASSERT_TRUE(server.command("send lobby $quit $vers:end,1", pump()));
   ASSERT_TRUE(pumpUntil([&] { return ann.client->GetLobbyState() == LobbyStateOffline; }));
   const int quit = ann.pollOf("log: AsyncClient::ProcessSystemPacketLobby(): func = quit");
   // Searching from the request onwards keeps an earlier log-off from being taken for its effect.
   const int logOff = ann.find(LogOff, size_t(ann.find("log: AsyncClient::ProcessSystemPacketLobby(): func = quit")));
   ASSERT_GE(logOff, 0);
   EXPECT_EQ(ann.events[size_t(logOff)].poll, quit + 1);

   ASSERT_TRUE(waitFor(bob, "log:     player end has version 1"));
   // The log-off would come in the poll after the request, so that poll must pass before the state
   // proves anything.
   bob.poll();
   // 1 names the lobby connection as the one that asked.
   EXPECT_TRUE(bob.heard("server quit: 1"));
   EXPECT_EQ(bob.client->GetLobbyState(), LobbyStateInLobby);
   EXPECT_TRUE(bob.lastPoll);

   // The game server's request names the game connection.
   bob.client->JoinTable(0, -3);
   ASSERT_TRUE(waitFor(bob, "game connect: 1"));
   ASSERT_TRUE(server.command("send game $quit $vers:end,2", pump()));
   ASSERT_TRUE(waitFor(bob, "log:     player end has version 2"));
   bob.poll();
   EXPECT_TRUE(bob.heard("server quit: 3"));
   EXPECT_EQ(bob.client->GetLobbyState(), LobbyStateInGame);
}

TEST_F(SessionFaults, ALostLobbyOrGameConnectionLogsOffInThatPoll)
{
   startServer();
   SessionClient& ann = addClient("Ann");
   enterLobby(ann);
   ASSERT_TRUE(server.command("close lobby", pump()));
   ASSERT_TRUE(waitFor(ann, "lobby connect: 0"));
   // Unlike a request to quit, a lost connection ends the session within the poll that reports it:
   // the log-off is the last event and has the same poll number.
   const int lost = ann.pollOf("lobby connect: 0");
   EXPECT_EQ(ann.events.back().line, LogOff);
   EXPECT_EQ(ann.events.back().poll, lost);
   EXPECT_EQ(ann.client->GetLobbyState(), LobbyStateOffline);

   // Ann is offline by now, so the game connection is tried with a second client.
   SessionClient& bob = addClient("Bob");
   sitAlone(bob);
   ASSERT_TRUE(server.command("close game", pump()));
   ASSERT_TRUE(waitFor(bob, "game connect: 0"));
   EXPECT_EQ(bob.events.back().line, LogOff);
   EXPECT_EQ(bob.events.back().poll, bob.pollOf("game connect: 0"));
   EXPECT_EQ(bob.client->GetLobbyState(), LobbyStateOffline);
}

TEST_F(SessionFaults, ADroppedEnetGameConnectionEndsWhenNothingElseIsAlive)
{
   startServer("udp");
   SessionClient& ann = addClient("Ann");
   sitAlone(ann);
   ASSERT_TRUE(server.command("close gameUdp", pump()));
   // The game's chat still answers: the client stays.
   ann.client->SendGameChat("still here");
   // The chat's round trip takes several steps between client and server, giving the client time
   // to react to the drop before its state is checked.
   ASSERT_TRUE(waitFor(ann, "game chat: Ann: still here"));
   EXPECT_TRUE(ann.lastPoll);
   EXPECT_EQ(ann.client->GetLobbyState(), LobbyStateInGame);

   // This takes away the last connection still alive, and only then does the session end.
   ASSERT_TRUE(server.command("close gameChat", pump()));
   ASSERT_TRUE(pumpUntil([&] { return ann.client->GetLobbyState() == LobbyStateOffline; }));
   EXPECT_FALSE(ann.lastPoll);
   EXPECT_EQ(ann.events.back().line, LogOff);
   // Dropping this kind of connection is not reported as a failed game connect, unlike the closed
   // game connection in the test above.
   EXPECT_FALSE(ann.heard("game connect: 0"));
}

TEST_F(SessionFaults, ARefusingChatServerIsAskedForAgain)
{
   startServer();
   struct Case
   {
      std::string service;
      std::string begin;   ///< the client's log line of each chat connect
      uint32_t connection; ///< the chat connection
      std::string asks;    ///< how the server prints a "chat" from the client
   };
   // Each chat is asked for through another server: the lobby server while in the lobby, the game
   // server once at a table.
   const Case cases[] = {
      {"lobbyChat", "log: AsyncClient::BeginLobbyChatConnect()", LobbyChatConnectionNumber, "lobby: peer 1 sent 5 bytes"},
      {"gameChat", "log: AsyncClient::BeginGameChatConnect()", GameChatConnectionNumber, "game: peer 1 sent 5 bytes"},
   };
   SessionClient& ann = addClient("Ann");
   for (const Case& each : cases)
   {
      // The refusal has to be in force before the log-on or the join below, which start the first
      // attempt at that chat.
      ASSERT_TRUE(server.command("refuse " + each.service));
      if (each.connection == LobbyChatConnectionNumber)
         logOn(ann);
      else
      {
         ann.client->JoinTable(0, -3);
         ASSERT_TRUE(waitFor(ann, "game connect: 1"));
      }
      // A failed chat connection leaves its slot empty until the server names a chat again.
      bool slotCleared = false;
      // Three attempts mean the first one and at least two more after a refusal.
      ASSERT_TRUE(server.pumpUntil(
         [&] { return ann.count(each.begin) >= 3 && slotCleared; },
         [&] {
            ann.poll();
            // Sending fails while the slot is empty. The result is kept once seen, because the
            // slot may be filled again by the next attempt, and it is sampled after each poll so
            // that the gap is not missed.
            slotCleared = slotCleared || !ann.client->SendSystem(each.connection, "vers");
         }))
         << each.service;
      // The server's lines can trail the client's own log, so its count is awaited separately
      // while the client goes on polling.
      ASSERT_TRUE(server.pumpUntil([&] { return serverCount(each.asks) >= 3; }, pump())) << each.service;
      EXPECT_TRUE(ann.lastPoll);
   }
   // Neither refused chat ended the session or cost the client its seat.
   EXPECT_EQ(ann.client->GetLobbyState(), LobbyStateInGame);
}

TEST_F(SessionFaults, OnlyALowerCaseWhisperIsOne)
{
   startServer();
   SessionClient& ann = addClient("Ann");
   enterLobby(ann);
   // The fields are text, sender and mark. The true whisper comes last, so once it is heard the
   // other message has been handled too.
   ASSERT_TRUE(server.command("send lobbyChat $chat:hi,B,Whisper $chat:psst,B,whisper", pump()));
   ASSERT_TRUE(waitFor(ann, "lobby chat: B: psst (whisper)"));
   EXPECT_TRUE(ann.heard("lobby chat: B: hi"));
}

TEST_F(SessionFaults, ShortOddAndBadlyEscapedMessagesAreSurvived)
{
   startServer();
   SessionClient& ann = addClient("Ann");
   enterLobby(ann);
   // Counts the events by how they begin, for log lines whose ending differs or does not matter.
   const auto linesStartingWith = [&](const std::string& start) {
      return std::count_if(ann.events.begin(), ann.events.end(),
                           [&](const SessionClient::Event& event) { return event.line.starts_with(start); });
   };

   ASSERT_TRUE(server.command("send lobbyChat $all:x,y $add $sub $chat $cath:chatServerVersion $vers:Ann "
                              "$chat:%,Bob%2 $vers:end,1",
                              pump()));
   ASSERT_TRUE(waitFor(ann, "log:     player end has version 1"));
   EXPECT_EQ(ann.client->GetLobbyChatMemberCount(), 1);
   // A chat message without arguments is still reported, with sender and text both empty.
   EXPECT_TRUE(ann.heard("lobby chat: : "));
   // An escape that is cut short stays as it was written: "%" and "Bob%2" come through unchanged.
   EXPECT_TRUE(ann.heard("lobby chat: Bob%2: %"));
   // The one line is from the log-on; a version key without its value adds no second one.
   EXPECT_EQ(linesStartingWith("log: talking to chat server version = "), 1);

   ASSERT_TRUE(server.command("send lobby $lath:lobbyServerVersion $refr:0 $refr:-3,vrb $refr:2,vrb,tid,upd,7,upd "
                              "$refr:10,vrb,tid,tn,nw,nm0,av0,rk0,nm1,av1,rk1,upd,5 $stat:a,1,b $vers:Ann "
                              "$vers:%zz,%4 $play:0 $nopl $vers:end,2",
                              pump()));
   ASSERT_TRUE(waitFor(ann, "log:     player end has version 2"));
   EXPECT_EQ(ann.client->GetUserName(), "Ann");
   EXPECT_EQ(linesStartingWith("log: talking to lobby server version = "), 1);
   // The first number says how many columns are named, and rows of that length follow. With the
   // two columns vrb and tid, "upd,7" is a full row and makes table 7, while the lone "upd" after
   // it is not. The ten-column list has only "upd,5" for a row, so no table 5 appears.
   ASSERT_EQ(ann.client->GetTableCount(), 1);
   EXPECT_EQ(ann.client->GetTableId(0), 7);
   EXPECT_TRUE(ann.heard("log:     player %zz has version %4"));
   // A list that ends with a key alone ignores that key.
   EXPECT_EQ(linesStartingWith("log:     player Ann"), 0);
   // The "$play:0" of the batch is cancelled by the "$nopl" after it, so the client has not left
   // the lobby.
   EXPECT_EQ(ann.client->GetLobbyState(), LobbyStateInLobby);

   ann.client->JoinTable(0, -3);
   ASSERT_TRUE(waitFor(ann, "game connect: 1"));
   // The first welcome came from the lobby chat, so the second shows that the game chat is up and
   // can be sent to.
   ASSERT_TRUE(pumpUntil([&] { return ann.count(ChatWelcome) >= 2; }));
   ASSERT_TRUE(server.command("send gameChat $all:Zed $add:Yan,A%3a1+F%3a2 $sub $vers:end,3", pump()));
   ASSERT_TRUE(waitFor(ann, "log:     player end has version 3"));
   EXPECT_EQ(ann.client->GetSpectatorCount(), 0);
   EXPECT_EQ(ann.client->GetGameChatMemberCount(), 1);

   ASSERT_TRUE(server.command("send game $gath:gameServerVersion $chst $turn $itim $gamo $lper $draw $scor $dplr "
                              "$uplr:Zed $vers:Bob $chat:0 $vers:end,4",
                              pump()));
   ASSERT_TRUE(waitFor(ann, "log:     player end has version 4"));
   EXPECT_EQ(linesStartingWith("log: talking to game server version = "), 1);
   // An end message without arguments still counts, with 0 as its number and 4 as its reason.
   EXPECT_TRUE(ann.heard("game over: 0 4"));
   EXPECT_TRUE(ann.heard("lper: "));
   EXPECT_EQ(ann.client->GetLobbyState(), LobbyStateInGame);
   // The chat server at port 0 fails; the game server is asked again and answers.
   ASSERT_TRUE(pumpUntil([&] { return ann.count(ChatWelcome) >= 3; }));
}

/// A client whose connections only note where they would connect.
class AddressNotingClient : public AsyncClient
{
public:
   AddressNotingClient() : AsyncClient("pool", 3, 4, GameStats::monotonicNanoseconds) {}
   std::vector<std::string> connects;

protected:
   class NotingConnection : public AsyncConnection
   {
   public:
      // Keeps a reference to the client's list, so the notes of all connections end up there in
      // the order they were made.
      explicit NotingConnection(std::vector<std::string>& connects) : mConnects(connects) {}
      // The completion is never called, so for the client the connect neither succeeds nor fails,
      // and nothing touches the network.
      void connect(const std::string& host, int32_t port, uint32_t, const Completion&) override
      {
         mConnects.push_back(host + ":" + std::to_string(port));
      }
      void close() override {}
      bool poll() override { return true; }
      bool send(const char*, size_t, bool) override { return true; }

   private:
      std::vector<std::string>& mConnects;
   };
   // Both parameters are ignored: whichever connection is asked for, it is one that only notes.
   std::unique_ptr<AsyncConnection> makeConnection(uint32_t, bool) override
   {
      return std::make_unique<NotingConnection>(connects);
   }
};

TEST(SessionAddresses, TheGameChatOnZeroIsOnTheLobbysHostNotTheGames)
{
   AddressNotingClient client;
   client.BeginLobbyConnect("lobby.example", 1000, "token");
   // The messages go straight to the handlers without a server. The game host is stored now, but
   // its connect waits for a poll, which this test never makes.
   client.ProcessSystemPacketLobby(AsyncPacket::Parse(LobbyConnectionNumber, "$play:game.example,2000,0"));
   client.ProcessSystemPacketGame(AsyncPacket::Parse(GameConnectionNumber, "$chat:0,3000"));
   int32_t port = 0;
   EXPECT_EQ(client.GetGameServer(port), "game.example");
   // "0" as the chat's host is replaced by the lobby's host even though the request came over the
   // game connection, whose host differs.
   EXPECT_EQ(client.GetGameChatServer(port), "lobby.example");
   EXPECT_EQ(port, 3000);
   // No "game.example:2000" is listed because no poll ran, whereas the chat connect was begun
   // while its message was handled.
   EXPECT_EQ(client.connects, (std::vector<std::string>{"lobby.example:1000", "lobby.example:3000"}));
}
}
