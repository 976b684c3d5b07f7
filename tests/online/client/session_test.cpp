// A whole session against the lobby server program, three clients in one process: Ann and
// Bob log on, chat in the lobby, sit down at one table and play until Ann resigns; Cid
// watches. The same with the server's games over ENet.
#include "sessionFixture.h"

#include <gtest/gtest.h>

namespace
{
using morvel::test::SessionClient;

class Session : public morvel::test::SessionTest, public ::testing::WithParamInterface<const char*>
{
protected:
   bool overEnet() const { return std::string(GetParam()) == "udp"; }
   /// The server's name for the service games are played on.
   std::string gameService() const { return overEnet() ? "gameUdp" : "game"; }
   /// Waits until every line was heard by the client.
   bool waitForAll(SessionClient& client, const std::vector<std::string>& lines)
   {
      return pumpUntil([&] {
         return std::all_of(lines.begin(), lines.end(), [&](const std::string& line) { return client.heard(line); });
      });
   }
};

TEST_P(Session, ThreeClientsMeetChatPlayAndResign)
{
   startServer(GetParam());
   SessionClient& ann = addClient("Ann");
   SessionClient& bob = addClient("Bob");
   SessionClient& cid = addClient("Cid");
   AsyncClient& a = *ann.client;
   AsyncClient& b = *bob.client;
   AsyncClient& c = *cid.client;
   const std::string dispatchedLobby = "log: AsyncClient::ProcessSystemPacketLobby(): func = ";
   const std::string chatWelcome = "log: talking to chat server version = 1.0.0";

   // Log-on: the server names the users; "redy" and "chat" were sent, for the table list
   // and the lobby chat's address came back.
   for (SessionClient* client : {&ann, &bob, &cid})
      logOn(*client);
   EXPECT_EQ(a.GetUserName(), "Ann");
   EXPECT_EQ(b.GetUserName(), "Bob");
   EXPECT_EQ(a.GetLobbyState(), LobbyStateInLobby);
   for (SessionClient* client : {&ann, &bob, &cid})
      ASSERT_TRUE(waitForAll(*client, {"log: talking to lobby server version = 1.1.0", dispatchedLobby + "refr",
                                       dispatchedLobby + "chat", "log: AsyncClient::BeginLobbyChatConnect()",
                                       chatWelcome}))
         << client->name;

   // The lobby chat: Ann hears of Bob with his avatar and flags, and his line.
   ASSERT_TRUE(waitFor(ann, "lobby join: Bob 4 2 1320"));
   b.SendLobbyChat("hello, Ann: 100% sure");
   ASSERT_TRUE(waitFor(ann, "lobby chat: Bob: hello, Ann: 100% sure"));
   EXPECT_EQ(a.GetLobbyChatMemberCount(), 3);

   ASSERT_TRUE(server.command("send lobby $vers:Ann,2.09,Bob", pump()));
   ASSERT_TRUE(waitForAll(ann, {"log: received SrvLobbyVersionPacket", "log:     player Ann has version 2.09"}));
   ASSERT_TRUE(server.command("send lobbyChat $vers:Cid,2.10 $mute $nwat", pump()));
   ASSERT_TRUE(waitForAll(bob, {"log: lobby received SrvChatVersionPacket", "log:     player Cid has version 2.10",
                                "log: lobby chat received 'mute' -- ignoring",
                                "log: lobby chat received 'nwat' -- ignoring"}));

   // Ann opens a table: every table list shows it; the poll after the "play" answer opens
   // the game connection and closes the lobby's.
   a.JoinTable(0, -3);
   EXPECT_EQ(a.GetLobbyState(), LobbyStateJoiningGame);
   ASSERT_TRUE(waitFor(ann, "game connect: 1"));
   EXPECT_EQ(ann.pollOf("log: AsyncClient::BeginGameConnectAndAuth()"), ann.pollOf(dispatchedLobby + "play") + 1);
   EXPECT_EQ(a.GetLobbyState(), LobbyStateInGame);
   EXPECT_TRUE(ann.heard("log: talking to game server version = 1.1.0"));
   int32_t port = 0;
   EXPECT_EQ(a.GetGameServer(port), "127.0.0.1");
   EXPECT_EQ(port, server.port(gameService()));
   ASSERT_TRUE(pumpUntil([&] { return b.GetTableCount() == 1 && c.GetTableCount() == 1; }));
   EXPECT_EQ(a.GetTableCount(), 1);
   EXPECT_EQ(b.GetTableName0(0), "Ann");
   EXPECT_EQ(b.GetTableAvatar0(0), "12");
   EXPECT_EQ(b.GetTableAvatarFlags0(0), 3);
   EXPECT_EQ(b.GetTableName1(0), "");
   ASSERT_TRUE(waitFor(bob, "lobby leave: Ann"));

   // The game chat lies on the lobby's host ("0").
   ASSERT_TRUE(pumpUntil([&] { return ann.count(chatWelcome) == 2; }));
   EXPECT_EQ(a.GetGameChatServer(port), "127.0.0.1");
   EXPECT_EQ(port, server.port("gameChat"));

   // Alone at the table: a draw offer sends nothing and leaves the flags.
   ASSERT_TRUE(waitFor(ann, "game state: 1"));
   a.SendDraw(true);
   EXPECT_FALSE(a.GetDrawOffered0());
   EXPECT_FALSE(ann.heard("draw state: 1 0"));

   // Bob takes the free seat: both are asked to start, say so once, and the game begins
   // with Ann's turn.
   const int table = b.GetTableId(0);
   b.JoinTable(table, -3);
   ASSERT_TRUE(pumpUntil([&] { return c.GetTableName1(0) == "Bob"; }));
   for (SessionClient* player : {&ann, &bob})
      ASSERT_TRUE(waitForAll(*player, {"game state: 2", "initialize", "game state: 3", "turn: 0 60"})) << player->name;
   for (SessionClient* player : {&ann, &bob})
   {
      EXPECT_LT(player->find("game state: 2"), player->find("initialize"));
      EXPECT_EQ(player->find("initialize") + 1, player->find("game state: 3"));
      EXPECT_EQ(serverCount(gameService() + ": peer " + std::to_string(peerOf(gameService(), player->name)) +
                            " sent 4 bytes"),
                1)
         << "one \"pat\" from " << player->name;
   }
   EXPECT_EQ(a.GetTurnSeat(), 0);
   EXPECT_EQ(a.GetPlayerName1(), "Bob");
   EXPECT_EQ(b.GetPlayerAvatarFlags0(), 3);

   // Cid watches: the game chat registers him as a spectator, not the players.
   c.JoinTable(table, -2);
   ASSERT_TRUE(waitFor(cid, "game connect: 1"));
   ASSERT_TRUE(waitFor(ann, "game chat join: Cid 7 0 900"));
   ASSERT_TRUE(pumpUntil([&] { return ann.count("player join: -2 Cid 7 0 900") == 2; }));
   for (const char* name : {"Ann", "Bob"})
      for (SessionClient* client : {&ann, &bob, &cid})
         EXPECT_FALSE(client->heard("player join: -2 " + std::string(name) + " " +
                                    (name[0] == 'A' ? "12 3 1500" : "4 2 1320")));
   EXPECT_EQ(a.GetSpectatorCount(), 1);
   EXPECT_EQ(a.GetSpectatorName(0), "Cid");
   EXPECT_EQ(c.GetPlayerName0(), "Ann");
   EXPECT_EQ(c.GetPlayerName1(), "Bob");
   c.SendGameChat("good luck");
   ASSERT_TRUE(waitFor(bob, "game chat: Cid: good luck"));

   // The turn clock: "itim" tells the seconds gone; the clock moves by hand.
   EXPECT_FLOAT_EQ(a.GetTurnTimeLeft(), 60.0f);
   clockNs += 5000000000;
   EXPECT_FLOAT_EQ(a.GetTurnTimeLeft(), 55.0f);
   ASSERT_TRUE(server.command("send " + gameService() + " $itim:10.5", pump()));
   ASSERT_TRUE(pumpUntil([&] { return a.GetTurnTimeLeft() == 49.5f; }));
   clockNs += 1500000000;
   EXPECT_FLOAT_EQ(a.GetTurnTimeLeft(), 48.0f);

   // Ann offers a draw: her seat's flag is set at once, and Bob hears it.
   a.SendDraw(true);
   EXPECT_TRUE(a.GetDrawOffered0());
   EXPECT_TRUE(ann.heard("draw state: 1 0"));
   ASSERT_TRUE(waitFor(bob, "draw state: 1 0"));
   EXPECT_TRUE(b.GetDrawOffered0());

   ASSERT_TRUE(server.command("send " + gameService() + " $vers:Bob,2.09", pump()));
   ASSERT_TRUE(waitForAll(cid, {"log: received SrvGameVersionPacket", "log:     player Bob has version 2.09"}));
   ASSERT_TRUE(server.command("send gameChat $vers:Ann,2.09", pump()));
   ASSERT_TRUE(waitForAll(cid, {"log: game received SrvChatVersionPacket", "log:     player Ann has version 2.09"}));

   // Ann resigns: the game is over, forfeited by seat 0.
   a.Resign();
   for (SessionClient* client : {&ann, &bob, &cid})
      ASSERT_TRUE(waitForAll(*client, {"game over: 0 0", "game state: 4"})) << client->name;
   const int annPeer = peerOf(gameService(), "Ann");
   EXPECT_EQ(serverCount(gameService() + ": peer " + std::to_string(annPeer) + " sent 5 bytes"), 2)
      << "\"chat\" and \"resg\"";
   EXPECT_EQ(serverCount(gameService() + ": peer " + std::to_string(annPeer) + " sent 7 bytes"), 1)
      << "one \"draw\", in play";
   if (overEnet())
   {
      for (const std::string& line : server.lines())
         EXPECT_FALSE(line.starts_with("game: ")) << line;
   }

   // The fixture's end finds no token in the clients' notifications or the server's output.
}

INSTANTIATE_TEST_SUITE_P(GamesOver, Session, ::testing::Values("tcp", "udp"));
}
