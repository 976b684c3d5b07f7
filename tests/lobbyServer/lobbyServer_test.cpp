// The lobby server program, driven by raw client-library connections over loopback: log-on,
// lobby chat, tables and games over TCP and ENet, and clients that misbehave. After every
// run, nothing the server printed or wrote holds a configured token.
#include "childProcess.h"
#include "rawClient.h"

#include "online/client/textFraming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace
{
using morvel::test::LobbyServerProcess;
using morvel::test::RawClient;
namespace fs = std::filesystem;

// One account, used both for the settings file and for the messages a test expects, so the two
// agree.
struct TestAccount
{
   const char* name;
   const char* token;
   // Goes into comma-separated messages unescaped, so a comma in it would shift the columns that
   // follow.
   const char* avatar;
   const char* number;
};
// Names must be unique, as the lookup by name returns the first match. A game takes three
// accounts, so six allow two games side by side.
constexpr TestAccount Accounts[] = {
   {"Ann", "tok-ann-7c1f", "A:12 F:3", "1500"},
   {"Bob", "tok-bob-2e9d", "A:4 F:0", "1320"},
   {"Cid", "tok-cid-9a4b", "A:7 F:1", "900"},
   {"Dan", "tok-dan-5b0e", "plain", "10"},
   {"Eve", "tok-eve-31c8", "A:2 F:8", "2100"},
   {"Fay", "tok-fay-d6a2", "A:9 F:0", "777"},
};

const TestAccount& account(const std::string& name)
{
   for (const TestAccount& known : Accounts)
      if (name == known.name)
         return known;
   // An unknown name can only be a slip in a test, so the whole program stops instead of returning
   // a made-up account.
   std::abort();
}

/// How a user shows in "all", "add" and "uplr": name, avatar field, number.
std::string card(const std::string& name)
{
   const TestAccount& known = account(name);
   // For Ann this gives "Ann,A:12 F:3,1500".
   return name + "," + known.avatar + "," + known.number;
}

/// A "refr" with the ten columns and the given rows.
std::string tableList(const std::vector<std::string>& rows)
{
   // The leading 10 counts the column names after it, and every row has to supply as many fields,
   // empty ones included. Without rows the text is the header alone.
   std::string text = "$refr:10,vrb,tid,tn,nw,nm0,av0,rk0,nm1,av1,rk1";
   for (const std::string& row : rows)
      text += "," + row;
   return text;
}

/// An "upd" row; an empty name is a free seat.
std::string tableRow(int id, int watchers, const std::string& seat0, const std::string& seat1)
{
   // A free seat still takes three fields, as a card does, so the columns stay aligned: table 1
   // with only Ann seated gives "upd,1,1,0,Ann,A:12 F:3,1500,,,0".
   const auto seat = [](const std::string& name) { return name.empty() ? std::string(",,0") : card(name); };
   return "upd," + std::to_string(id) + "," + std::to_string(id) + "," + std::to_string(watchers) + "," + seat(seat0) +
          "," + seat(seat1);
}

// Gives each test its own server process, running in a temporary directory, and owns the clients
// connected to it. A test calls start first and then opens connections through the log-on helpers.
// Waiting goes through the server object with pump as the callback, so that the clients keep being
// polled meanwhile; TearDown ends the run and checks what the server left behind.
class LobbyServerTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
      // literal.
      char pattern[] = "/tmp/lobbyServerTest.XXXXXX";
      ASSERT_NE(::mkdtemp(pattern), nullptr);
      directory = pattern;
   }

   void TearDown() override
   {
      // Destroys the clients while the server still runs; references handed out by open are dead
      // from here on.
      clients.clear();
      // Without a successful start there is no run to judge. The test with unreadable settings
      // stops the server itself and expects 1 instead of 0.
      if (started)
      {
         EXPECT_EQ(server.stop(), 0);
         // A whole run: no configured token in what it printed, and no file of its own.
         for (const std::string& line : server.lines())
            for (const TestAccount& known : Accounts)
               EXPECT_EQ(line.find(known.token), std::string::npos) << line;
         // The server runs in this directory, so any file it wrote there would show up beside the
         // settings.
         for (const auto& entry : fs::directory_iterator(directory))
            EXPECT_EQ(entry.path().filename(), "lobby.settings");
      }
      fs::remove_all(directory);
   }

   /// Starts the server on a settings file with the four accounts and `more` before them.
   void start(const std::string& more = "")
   {
      std::ofstream file(directory / "lobby.settings");
      // The added text must end with a line break, or its last line would run into the first
      // account header.
      file << "# the tests' server\n" << more;
      for (const TestAccount& known : Accounts)
         file << "[account]\nname = " << known.name << "\ntoken = " << known.token << "\navatar = " << known.avatar
              << "\nnumber = " << known.number << "\n";
      // Closing flushes the file, so the server finds all of it when it starts.
      file.close();
      started = server.start({"--settings", "lobby.settings"}, directory);
      ASSERT_TRUE(started);
   }

   void pump()
   {
      for (auto& client : clients)
         client->poll();
   }
   // The callback polls every client and not just the one being waited for, since one client's
   // message often depends on what another has sent. It captures the fixture and must not outlive
   // it.
   LobbyServerProcess::Pump pumping()
   {
      return [this] { pump(); };
   }

   /// Waits until the client received the text after the last one it took.
   bool expect(RawClient& client, const std::string& text)
   {
      // A close also ends the wait, so a lost connection fails at once and not after a time-out.
      // The second check means a text counts only while its connection is still open.
      if (server.pumpUntil([&] { return client.take(text) || client.closed(); }, pumping()) && !client.closed())
         return true;
      // The failure is recorded without stopping the test, and the untaken texts show what arrived
      // instead.
      ADD_FAILURE() << "no " << text << "; untaken:" << ::testing::PrintToString(client.untaken());
      return false;
   }
   // Records no failure itself, so callers have to check the answer.
   bool expectClosed(RawClient& client)
   {
      return server.pumpUntil([&] { return client.closed(); }, pumping());
   }

   RawClient& open(const std::string& service, uint32_t number, int port = 0)
   {
      // The service name decides the transport: "gameUdp" runs over ENet, everything else over
      // TCP.
      const bool overEnet = service == "gameUdp";
      // Held by pointer, so the reference returned stays valid when later calls make the vector
      // grow.
      clients.push_back(std::make_unique<RawClient>(overEnet ? makeEnetConnection() : makeTcpConnection()));
      RawClient& client = *clients.back();
      // A port of 0 means the one the server reports for the service.
      client.connect(port ? port : server.port(service), number);
      EXPECT_TRUE(server.pumpUntil([&] { return client.connected() || client.closed(); }, pumping()));
      EXPECT_TRUE(client.connected());
      return client;
   }

   RawClient& logOnToLobby(const std::string& name)
   {
      RawClient& lobby = open("lobby", LobbyConnectionNumber);
      lobby.send(morvel::test::lobbyLogOn(account(name).token));
      // The client sends a token and no name, so the name in the answer shows that the server
      // found the right account.
      expect(lobby, "$lath:lobbyServerVersion,1.1.0,userName," + name);
      return lobby;
   }

   RawClient& logOnToChat(const std::string& service, const std::string& name)
   {
      // Any service other than "lobbyChat" gets the connection number of the game chat.
      RawClient& chat = open(service, service == "lobbyChat" ? LobbyChatConnectionNumber : GameChatConnectionNumber);
      chat.send(morvel::test::chatLogOn(account(name).token));
      // The member list that follows is left untaken, for the caller to expect.
      expect(chat, "$cath:chatServerVersion,1.0.0");
      return chat;
   }

   /// The answer to a "play" that got a place.
   std::string playAnswer(bool overEnet) const
   {
      // The game port is named either way; the last field is the ENet port, or 0 when the game
      // runs over TCP.
      return "$play:0," + std::to_string(server.port("game")) + "," +
             (overEnet ? std::to_string(server.port("gameUdp")) : "0");
   }

   // The account must already hold a seat or a watch from a "play" in the lobby, or the server
   // closes the connection.
   RawClient& logOnToGame(const std::string& name, bool overEnet)
   {
      RawClient& game =
         overEnet ? open("gameUdp", GameConnectionNumber) : open("game", GameConnectionNumber);
      game.send(morvel::test::gameLogOn(account(name).token));
      expect(game, "$gath:gameServerVersion,1.1.0");
      return game;
   }

   // Points to clients owned by the fixture, valid until TearDown clears them.
   struct Game
   {
      RawClient* seat0;
      RawClient* seat1;
      RawClient* watcher;
   };

   /// Sits the players (and the watcher) down at a new table through the lobby, brings them
   /// into the game and starts it: both players get each other's "uplr" and the states up
   /// to "GamePlaying", then the first turn.
   Game startGame(const std::string& first, const std::string& second, const std::string& watcher, bool overEnet)
   {
      RawClient& lobby0 = logOnToLobby(first);
      // The first number names the table, with 0 for a new one; the second asks for a seat with -3
      // or for a watch with -2.
      lobby0.send("$play:0,-3,0");
      expect(lobby0, playAnswer(overEnet));
      // Predicts the number the server gives: tables count up from 1 as they are opened. A test
      // that opens a table by itself before calling startGame would put this count out of step.
      const std::string tableId = std::to_string(++tablesOpened);
      RawClient& lobby1 = logOnToLobby(second);
      lobby1.send("$play:" + tableId + ",-3,0");
      expect(lobby1, playAnswer(overEnet));
      RawClient& lobby2 = logOnToLobby(watcher);
      lobby2.send("$play:" + tableId + ",-2,0");
      expect(lobby2, playAnswer(overEnet));

      // The order of the log-ons matters: the first player must be alone in the game to see
      // WaitForPlayers with no other card before it.
      Game game{&logOnToGame(first, overEnet), nullptr, nullptr};
      expect(*game.seat0, "$uplr:" + card(first) + ",0");
      expect(*game.seat0, "$chst:WaitForPlayers");

      game.seat1 = &logOnToGame(second, overEnet);
      // A newcomer first gets the cards of those already there and then its own, while the others
      // get just the newcomer's.
      expect(*game.seat1, "$uplr:" + card(first) + ",0");
      expect(*game.seat1, "$uplr:" + card(second) + ",1");
      expect(*game.seat1, "$chst:WaitForPlayers");
      // The second player fills the last seat, so the state moves on at once and both players hear
      // of it.
      expect(*game.seat1, "$chst:WaitForGameStart");
      expect(*game.seat0, "$uplr:" + card(second) + ",1");
      expect(*game.seat0, "$chst:WaitForGameStart");

      game.watcher = &logOnToGame(watcher, overEnet);
      // The seat number is told from the name, so the two players must be different accounts.
      for (const std::string& name : {first, second})
         expect(*game.watcher, "$uplr:" + card(name) + "," + (name == first ? "0" : "1"));
      // A watcher is shown with -2 in place of a seat number, the same value that asked for the
      // watch.
      expect(*game.watcher, "$uplr:" + card(watcher) + ",-2");
      // Joining after both players, the watcher is told only the state the game is in now.
      expect(*game.watcher, "$chst:WaitForGameStart");
      for (RawClient* player : {game.seat0, game.seat1})
         expect(*player, "$uplr:" + card(watcher) + ",-2");

      // Every client says "pat" on WaitForGameStart; the watcher's does not count.
      for (RawClient* client : {game.watcher, game.seat0, game.seat1})
         client->send("$pat");
      for (RawClient* client : {game.seat0, game.seat1, game.watcher})
      {
         expect(*client, "$chst:GamePlaying");
         // The first number is the seat whose turn it is, so seat 0 begins.
         expect(*client, "$turn:0,60");
         expect(*client, "$itim:0");
      }
      return game;
   }

   fs::path directory;
   LobbyServerProcess server;
   // Set only by a successful start; tells TearDown whether there is a run to stop and check.
   bool started = false;
   int tablesOpened = 0;
   std::vector<std::unique_ptr<RawClient>> clients;
};

TEST_F(LobbyServerTest, LogOnWithAKnownTokenAnswersTheUserNameAndAnUnknownOneIsClosed)
{
   start();
   logOnToLobby("Ann");

   RawClient& stranger = open("lobby", LobbyConnectionNumber);
   stranger.send(morvel::test::lobbyLogOn("tok-nobody"));
   EXPECT_TRUE(expectClosed(stranger));
   // Peers are numbered from 1 within each service, and Ann's connection was the first to the
   // lobby.
   EXPECT_TRUE(server.waitForLine("lobby: peer 2 closed ($lath: unknown token or network version)"));

   RawClient& oldClient = open("lobby", LobbyConnectionNumber);
   // The token is a known one, so the network version is the reason for the close.
   oldClient.send(AsyncPacket::Build(1, true, "lath", {"netVersion", "255", "userToken", account("Bob").token}).text);
   EXPECT_TRUE(expectClosed(oldClient));
}

TEST_F(LobbyServerTest, ReadyGivesTheWholeTableListAndChatTheLobbyChatPort)
{
   start();
   RawClient& ann = logOnToLobby("Ann");
   // Ann sits down before Bob asks, so his first list has to contain a table that he never saw
   // being opened.
   ann.send("$play:0,-3,0");
   expect(ann, playAnswer(false));

   RawClient& bob = logOnToLobby("Bob");
   bob.send("$redy");
   bob.send("$chat");
   expect(bob, tableList({tableRow(1, 0, "Ann", "")}));
   expect(bob, "$chat:0," + std::to_string(server.port("lobbyChat")));
   // Nothing is left over: the list came once and as a single message.
   EXPECT_TRUE(bob.untaken().empty());
}

TEST_F(LobbyServerTest, LobbyChatMembersComeAndGoAndEveryoneHearsEachLine)
{
   start();
   RawClient& ann = logOnToChat("lobbyChat", "Ann");
   expect(ann, "$all:" + card("Ann"));
   RawClient& bob = logOnToChat("lobbyChat", "Bob");
   // The newcomer gets the whole member list, itself included, while those already there get just
   // the addition.
   expect(bob, "$all:" + card("Ann") + "," + card("Bob"));
   expect(ann, "$add:" + card("Bob"));

   // The comma, colon and percent sign test the escaping. The name field says "User", yet the line
   // comes back under Ann's name, so the server fills in the account's own. The sender hears its
   // line as well.
   ann.send(AsyncPacket::Build(2, true, "chat", {"hello, all: 100% here", "User"}).text);
   for (RawClient* member : {&ann, &bob})
      expect(*member, "$chat:hello, all: 100% here,Ann");

   bob.close();
   expect(ann, "$sub:Bob");

   RawClient& stranger = open("lobbyChat", LobbyChatConnectionNumber);
   stranger.send(morvel::test::chatLogOn("tok-nobody"));
   EXPECT_TRUE(expectClosed(stranger));
}

TEST_F(LobbyServerTest, TablesAreCreatedJoinedAndWatchedAndEveryLobbyClientHearsOfIt)
{
   start();
   RawClient& ann = logOnToLobby("Ann");
   RawClient& bob = logOnToLobby("Bob");
   // Both take the empty list first, so the lists expected below can only come from later changes.
   for (RawClient* client : {&ann, &bob})
   {
      client->send("$redy");
      expect(*client, tableList({}));
   }

   // Everyone hears of the change, the asker before its answer.
   ann.send("$play:0,-3,0");
   for (RawClient* client : {&ann, &bob})
      expect(*client, tableList({tableRow(1, 0, "Ann", "")}));
   expect(ann, playAnswer(false));

   bob.send("$play:1,-3,0");
   for (RawClient* client : {&ann, &bob})
      expect(*client, tableList({tableRow(1, 0, "Ann", "Bob")}));
   expect(bob, playAnswer(false));

   RawClient& cid = logOnToLobby("Cid");
   cid.send("$play:1,-2,0");
   expect(cid, playAnswer(false));
   // A watcher raises the count in the row and leaves the seats as they were.
   expect(ann, tableList({tableRow(1, 1, "Ann", "Bob")}));

   RawClient& dan = logOnToLobby("Dan");
   // Both seats of table 1 are taken, so asking for one is refused; table 9 does not exist, so not
   // even a watch is granted there.
   dan.send("$play:1,-3,0");
   expect(dan, "$nopl");
   dan.send("$play:9,-2,0");
   expect(dan, "$nopl");
   // Any table: the first with a free seat, or else a new one.
   dan.send("$play:-1,-3,0");
   expect(dan, playAnswer(false));
   // Names only the table that changed: table 1 still exists but is not repeated.
   expect(ann, tableList({tableRow(2, 0, "Dan", "")}));

   // Asking again lets go of the place held before: table 2 empties and closes.
   dan.send("$play:1,-2,0");
   expect(dan, playAnswer(false));
   // The row of a closed table is padded with empty fields to the width of the header. It arrives
   // before the list showing Dan as the second watcher of table 1.
   expect(ann, tableList({"del,2,,,,,,,,"}));
   expect(ann, tableList({tableRow(1, 2, "Ann", "Bob")}));
}

TEST_F(LobbyServerTest, AGameLogOnNeedsASeatOrAWatch)
{
   start();
   // Dan is known and logged on to the lobby but has asked for no place, so the token alone must
   // not let him into the game.
   logOnToLobby("Dan");
   RawClient& dan = open("game", GameConnectionNumber);
   dan.send(morvel::test::gameLogOn(account("Dan").token));
   EXPECT_TRUE(expectClosed(dan));
   EXPECT_TRUE(server.waitForLine("game: peer 1 closed ($gath: holds no seat or watch)"));

   RawClient& early = open("game", GameConnectionNumber);
   // Any message ahead of the log-on closes the connection, even one that is valid later in a
   // game.
   early.send("$pat");
   EXPECT_TRUE(expectClosed(early));
}

// The parameter chooses the game transport: true for ENet, false for TCP.
class LobbyServerGame : public LobbyServerTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(LobbyServerGame, PlayersMeetRelayTheirPacketsAndPassTheTurn)
{
   const bool overEnet = GetParam();
   // The ENet run has to be switched on in the settings; with nothing added, the game runs over
   // TCP.
   start(overEnet ? "gameTransport = udp\n" : "");
   const Game game = startGame("Ann", "Bob", "Cid", overEnet);

   // A user message reaches the other participants verbatim, and not its sender.
   game.seat0->send("10:7,300,a%2cb+c");
   expect(*game.seat1, "10:7,300,a,b c");
   expect(*game.watcher, "10:7,300,a,b c");
   // The answer to this request marks the point by which an echo of the message before it would
   // have arrived. Without it the count below could run too early and prove nothing.
   game.seat0->send("$chat");
   expect(*game.seat0, "$chat:0," + std::to_string(server.port("gameChat")));
   const std::vector<std::string>& atSeat0 = game.seat0->received();
   EXPECT_EQ(std::count(atSeat0.begin(), atSeat0.end(), "10:7,300,a,b c"), 0);

   // The turn passes once the other player acknowledges the shooter's turn packet.
   game.seat0->send("0:8,400");
   expect(*game.seat1, "0:8,400");
   game.seat1->send("0:410");
   for (RawClient* client : {game.seat0, game.seat1, game.watcher})
   {
      // The turn moves to seat 1, and the watcher is told along with both players.
      expect(*client, "$turn:1,60");
      expect(*client, "$itim:0");
   }
   // A game packet acknowledged the same way ends the game.
   game.seat1->send("9:9,800,Bob");
   expect(*game.seat0, "9:9,800,Bob");
   // The roles are swapped now: seat 1 has the turn and sends, so seat 0 acknowledges.
   game.seat0->send("9:805");
   for (RawClient* client : {game.seat0, game.seat1, game.watcher})
      expect(*client, "$chst:GameEnded");
}

// Bool supplies false and then true, which the lambda turns into the readable test names Tcp and
// Enet.
INSTANTIATE_TEST_SUITE_P(OverTcpAndEnet, LobbyServerGame, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Enet" : "Tcp"; });

TEST_F(LobbyServerTest, AResignationOrADrawAgreedByBothEndsTheGame)
{
   start();
   const Game first = startGame("Ann", "Bob", "Cid", false);
   first.seat1->send("$resg");
   for (RawClient* client : {first.seat0, first.seat1, first.watcher})
   {
      // The number is the seat that gave up, here seat 1; a draw by agreement has no such seat and
      // shows -1.
      expect(*client, "$gamo:Forfeit,1");
      expect(*client, "$chst:GameEnded");
   }

   // The first game's clients are still connected, so the second uses the other three accounts, at
   // table 2.
   const Game second = startGame("Dan", "Eve", "Fay", false);
   second.seat0->send("$draw:1");
   // One offer is only announced, with the offering seat as the second number; the game ends once
   // the other seat has offered too.
   for (RawClient* client : {second.seat0, second.seat1, second.watcher})
      expect(*client, "$draw:0,1");
   second.seat1->send("$draw:1");
   for (RawClient* client : {second.seat0, second.seat1, second.watcher})
   {
      expect(*client, "$draw:1,1");
      expect(*client, "$gamo:UserRequest,-1");
      expect(*client, "$chst:GameEnded");
   }
}

TEST_F(LobbyServerTest, APlayerWhoseGameConnectionClosesLeavesTheOthersAndTheTable)
{
   start();
   // Dan joins no table and stays in the lobby to see how the loss shows in the table list.
   RawClient& dan = logOnToLobby("Dan");
   dan.send("$redy");
   expect(dan, tableList({}));
   const Game game = startGame("Ann", "Bob", "Cid", false);
   RawClient& annChat = logOnToChat("gameChat", "Ann");
   expect(annChat, "$all:" + card("Ann"));
   RawClient& bobChat = logOnToChat("gameChat", "Bob");
   expect(annChat, "$add:" + card("Bob"));

   // Closes just the game connection; Bob's chat is a connection of its own and is closed
   // separately below.
   game.seat1->close();
   for (RawClient* client : {game.seat0, game.watcher})
   {
      expect(*client, "$dplr:Bob");
      expect(*client, "$gamo:Unexpected,1");
      expect(*client, "$chst:GameEnded");
   }
   // Dan gets several lists while the table fills up. This one, with the watcher counted and the
   // second seat free, can only follow Bob's leaving.
   expect(dan, tableList({tableRow(1, 1, "Ann", "")}));
   bobChat.close();
   expect(annChat, "$sub:Bob");
}

TEST_F(LobbyServerTest, AMisbehavingClientIsClosedAndTheOthersGoOn)
{
   start();
   RawClient& ann = logOnToLobby("Ann");
   RawClient& chat = logOnToChat("lobbyChat", "Ann");

   RawClient& garbage = open("lobby", LobbyConnectionNumber);
   // The explicit length keeps the zero byte at the end, where a plain literal would stop short of
   // it.
   garbage.sendBytes(std::string("\x01\xff$%zz:,,\0", 10));
   EXPECT_TRUE(expectClosed(garbage));
   EXPECT_TRUE(server.waitForLine("lobby: peer 2 closed (a user message: not logged on)"));

   RawClient& endless = open("game", GameConnectionNumber);
   // A text as long as the limit with no end in it, so the server has to give up and cannot go on
   // collecting.
   endless.sendBytes(std::string(TextFraming::MaxTextBytes, 'x'));
   EXPECT_TRUE(expectClosed(endless));

   RawClient& halfway = open("lobbyChat", LobbyChatConnectionNumber);
   // Breaks off inside a field name, leaving the server with an unfinished message when the
   // connection ends.
   halfway.sendBytes("$cath:netVersion,256,userTok");
   halfway.poll(); // the bytes leave
   halfway.close();
   EXPECT_TRUE(server.waitForLine("lobbyChat: peer 2 closed (ended or failed)", pumping()));

   // The lobby and its chat still answer.
   ann.send("$redy");
   expect(ann, tableList({}));
   chat.send("$chat:still here,User");
   expect(chat, "$chat:still here,Ann");
   EXPECT_FALSE(ann.closed() || chat.closed());
}

TEST_F(LobbyServerTest, ServerMessagesFromTheFaultScriptReachTheClient)
{
   start();
   RawClient& ann = logOnToLobby("Ann");
   // Each blank-separated text goes out as a message of its own, whether or not it makes sense.
   // The broken escape %zz reaches the client unchanged.
   ASSERT_TRUE(server.command("send lobby $quit $stat:odd,1,pair $refr:0 $vers:%zz", pumping()));
   for (const char* text : {"$quit", "$stat:odd,1,pair", "$refr:0", "$vers:%zz"})
      expect(ann, text);
}

TEST_F(LobbyServerTest, AnUnreadableSettingsEntryStopsTheServerAtStart)
{
   // The temporary stream is destroyed at the end of the statement, so the file is complete before
   // the server starts.
   std::ofstream(directory / "lobby.settings") << "turnSeconds = soon\n";
   // The started flag stays false, so TearDown does not stop the server a second time.
   EXPECT_FALSE(server.start({"--settings", "lobby.settings"}, directory));
   EXPECT_EQ(server.stop(), 1);
}
}
