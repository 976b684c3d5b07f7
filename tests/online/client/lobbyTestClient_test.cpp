// End to end: the small command-line test client, built from the library alone, logs on to
// the lobby server program; the server's fault script sends it the protocol's messages in
// every framing, and the client's log shows each dispatched in order.
#include "childProcess.h"

#include <gtest/gtest.h>

namespace
{
using morvel::test::ChildProcess;
using morvel::test::LobbyServerProcess;

TEST(LobbyTestClient, LogsEveryMessageTheServerSends)
{
   const std::string token = "s3cr3t-token";
   LobbyServerProcess server;
   ASSERT_TRUE(server.startWithAccounts({{"Ann", token}}));
   ChildProcess client;
   ASSERT_TRUE(client.start({MORVEL_LOBBY_TEST_CLIENT, "127.0.0.1", std::to_string(server.port("lobby")), token}));
   ASSERT_TRUE(server.waitForLine("lobby: peer 1 connected"));
   ASSERT_TRUE(client.waitForLine("log: AsyncClient::BeginLobbyConnect(): host = 127.0.0.1, port = " +
                                  std::to_string(server.port("lobby"))));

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
      {"raw lobby $GAMEPLAYING\\0$%63hat:\\0", "GAMEPLAYING"},
      {"", "chat"},
   };
   for (const auto& [command, name] : messages)
   {
      if (*command)
      {
         ASSERT_TRUE(server.command(command)) << command;
      }
      ASSERT_TRUE(client.waitForLine(dispatched + name)) << name;
   }
   ASSERT_TRUE(server.command("send lobby shot:1,0.5"));
   ASSERT_TRUE(client.waitForLine("user: shot:1,0.5"));
   ASSERT_TRUE(server.command("big lobby 40000"));
   ASSERT_TRUE(client.waitForLine("user: big:" + std::string(39996, 'x')));

   // The server closes: the lobby connection's failure is reported and the client logs off.
   ASSERT_TRUE(server.command("close lobby"));
   ASSERT_TRUE(client.waitForLine("lobby connect: false"));
   ASSERT_TRUE(client.waitForLine("log: AsyncClient::PrivateDisconnect() type = 5"));

   EXPECT_EQ(client.stop(), 0);
   EXPECT_EQ(server.stop(), 0);
   for (const std::string& line : client.lines())
      EXPECT_EQ(line.find(token), std::string::npos) << line;
   for (const std::string& line : server.lines())
      EXPECT_EQ(line.find(token), std::string::npos) << line;
}
}
