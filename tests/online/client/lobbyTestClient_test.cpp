// End to end: the small command-line test client, built from the library alone, against
// the lobby server program. Two copies log on with their tokens, meet at a table and play
// until one resigns; one copy logs what the server's fault script sends it in every
// framing. No token ever shows in what either program prints.
#include "childProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using morvel::test::ChildProcess;
using morvel::test::LobbyServerProcess;

class LobbyTestClient : public ::testing::Test
{
protected:
   void SetUp() override { ASSERT_TRUE(server.startWithAccounts({{"Ann", AnnToken}, {"Bob", BobToken}})); }
   void TearDown() override
   {
      for (ChildProcess* client : started)
         EXPECT_EQ(client->stop(), 0);
      EXPECT_EQ(server.stop(), 0);
      for (const ChildProcess* program : {static_cast<ChildProcess*>(&server), &ann, &bob})
         for (const std::string& line : program->lines())
            for (const char* token : {AnnToken, BobToken})
               EXPECT_EQ(line.find(token), std::string::npos) << line;
   }
   /// Starts a copy of the test client with the user's token and waits until it is in the
   /// lobby with its chat.
   void logOn(ChildProcess& client, const char* token)
   {
      ASSERT_TRUE(client.start({MORVEL_LOBBY_TEST_CLIENT, "127.0.0.1", std::to_string(server.port("lobby"))}, {},
                               {std::string("LOBBY_TOKEN=") + token}));
      started.push_back(&client);
      ASSERT_TRUE(client.waitForLine("log: AsyncClient::BeginLobbyConnect(): host = 127.0.0.1, port = " +
                                     std::to_string(server.port("lobby"))));
      ASSERT_TRUE(client.waitForLine("lobby connect: 1"));
      ASSERT_TRUE(client.waitForLine("log: talking to chat server version = 1.0.0"));
   }

   static constexpr const char* AnnToken = "s3cr3t-token-of-ann";
   static constexpr const char* BobToken = "s3cr3t-token-of-bob";
   LobbyServerProcess server;
   ChildProcess ann;
   ChildProcess bob;
   std::vector<ChildProcess*> started;
};

TEST_F(LobbyTestClient, TwoCopiesMeetAtATableAndPlay)
{
   logOn(ann, AnnToken);
   ASSERT_TRUE(ann.writeLine("join 0 -3"));
   ASSERT_TRUE(ann.waitForLine("game connect: 1"));
   ASSERT_TRUE(ann.waitForLine("game state: 1"));

   logOn(bob, BobToken);
   ASSERT_TRUE(bob.writeLine("tables"));
   ASSERT_TRUE(bob.waitForLine("table: 1 Ann "));
   ASSERT_TRUE(bob.writeLine("join 1 -3"));
   for (ChildProcess* player : {&ann, &bob})
   {
      ASSERT_TRUE(player->waitForLine("game state: 2"));
      ASSERT_TRUE(player->waitForLine("initialize"));
      ASSERT_TRUE(player->waitForLine("game state: 3"));
      ASSERT_TRUE(player->waitForLine("turn: 0 60"));
   }
   // Bob's second chat handshake is the game chat's.
   ASSERT_TRUE(bob.pumpUntil([&] {
      return std::count(bob.lines().begin(), bob.lines().end(), "log: talking to chat server version = 1.0.0") == 2;
   }));
   ASSERT_TRUE(bob.writeLine("gamechat good luck, Ann"));
   ASSERT_TRUE(ann.waitForLine("game chat: Bob: good luck, Ann"));
   ASSERT_TRUE(ann.writeLine("resign"));
   for (ChildProcess* player : {&ann, &bob})
   {
      ASSERT_TRUE(player->waitForLine("game over: 0 0"));
      ASSERT_TRUE(player->waitForLine("game state: 4"));
   }
}

TEST_F(LobbyTestClient, LogsEveryMessageTheServerSends)
{
   logOn(ann, AnnToken);
   const std::string dispatched = "log: AsyncClient::ProcessSystemPacketLobby(): func = ";
   const std::pair<const char*, const char*> messages[] = {
      {"send lobby $draw:2,1", "draw"},
      {"send lobby $uplr:me,A%3a12+F%3a3,7,1 $dplr:ghost", "uplr"},
      {"", "dplr"},
      {"split lobby 3 $chst:GamePlaying", "chst"},
      {"send lobby $turn:0,30 $itim:5.5 $scor:", "turn"},
      {"", "itim"},
      {"", "scor"},
      {"send lobby $stat:a,1,b", "stat"},
      {"send lobby $refr:2,vrb,tid,upd,7,upd,7,del,7,del,99", "refr"},
      {"send lobby $add:ann,A%3a12,3,ann,x,4 $sub:nobody", "add"},
      {"", "sub"},
      {"raw lobby $GAMEPLAYING\\0$%63hat:0,1\\0", "GAMEPLAYING"},
      {"", "chat"},
   };
   for (const auto& [command, name] : messages)
   {
      if (*command)
      {
         ASSERT_TRUE(server.command(command)) << command;
      }
      ASSERT_TRUE(ann.waitForLine(dispatched + name)) << name;
   }
   ASSERT_TRUE(server.command("send lobby shot:1,0.5"));
   ASSERT_TRUE(ann.waitForLine("user: shot:1,0.5"));
   ASSERT_TRUE(server.command("big lobby 40000"));
   ASSERT_TRUE(ann.waitForLine("user: big:" + std::string(39996, 'x')));

   // The server closes: the lobby connection's failure is reported and the client logs off.
   ASSERT_TRUE(server.command("close lobby"));
   ASSERT_TRUE(ann.waitForLine("lobby connect: 0"));
   ASSERT_TRUE(ann.waitForLine("log: AsyncClient::PrivateDisconnect() type = 5"));
}
}
