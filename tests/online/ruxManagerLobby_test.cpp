// The script's manager against the lobby server program: a manager made again during a
// game resigns it once, through the script, and starts over with a client of its own;
// connections lost under it are told to the script.
#include "client/childProcess.h"
#include "console/simTestSupport.h"
#include "online/ruxNetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using morvel::test::LobbyServerProcess;

class RuxManagerLobbyTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      ASSERT_TRUE(server.startWithAccounts({{"Ann", "ann-token"}, {"Bob", "bob-token"}}));
   }
   void TearDown() override
   {
      RuxNet::destroyManager();
      other.reset();
      EXPECT_EQ(server.stop(), 0);
      SimTest::TearDown();
   }

   /// Polls the script's manager and the other player until `done` holds.
   bool pollUntil(const std::function<bool()>& done)
   {
      return server.pumpUntil(done, [this] {
         if (gRuxNetManager)
            gRuxNetManager->advanceTime(16);
         if (other)
            other->Poll();
      });
   }
   int serverLines(const std::string& line) const
   {
      return int(std::count(server.lines().begin(), server.lines().end(), line));
   }

   LobbyServerProcess server;
   std::unique_ptr<AsyncClient> other;
   std::vector<int> endReasons;
};

TEST_F(RuxManagerLobbyTest, MakingTheManagerAgainDuringAGameResignsItOnce)
{
   Con::evaluatef("ruxCreateNet(); ruxLogOn(\"ann-token\", \"127.0.0.1\", %d);", server.port("lobby"));
   ASSERT_NE(gRuxNetManager, nullptr);
   ASSERT_TRUE(pollUntil([] { return gRuxNetManager->isInLobby(); }));
   Con::evaluate("ruxGameCreate();");
   other = AsyncClient::create("pool", 1400, 0);
   other->SetOnGameOver(AsyncClient::GameOverDelegate([this](int, int reason) { endReasons.push_back(reason); }));
   other->BeginLobbyConnect("127.0.0.1", server.port("lobby"), "bob-token");
   ASSERT_TRUE(pollUntil([this] { return other->GetLobbyState() == LobbyStateInLobby && other->GetTableCount(); }));
   other->JoinTable(other->GetTableId(0), -3);
   ASSERT_TRUE(pollUntil([this] { return gRuxNetManager->isInGame() && other->GetGameState() == GameStatePlaying; }));

   const AsyncClient* first = gRuxNetManager->getClient();
   Con::evaluate("ruxCreateNet();");
   // The server's log line may reach the pipe after the other player hears of the end.
   ASSERT_TRUE(pollUntil(
      [this] { return other->GetGameState() == GameStateEnded && serverLines("table 1: GameEnded") > 0; }));
   Con::evaluate("ruxCreateNet();");
   ASSERT_NE(gRuxNetManager, nullptr);
   EXPECT_NE(gRuxNetManager->getClient(), first);
   EXPECT_EQ(gRuxNetManager->getClient()->GetLobbyState(), LobbyStateOffline);
   // The game ended once, by the resignation (a closed connection would end it as unexpected).
   EXPECT_EQ(endReasons, std::vector<int>{EndReasonForfeit});
   EXPECT_EQ(serverLines("table 1: GameEnded"), 1);
}
TEST_F(RuxManagerLobbyTest, TheScriptHearsOfAConnectionLostOnceAndOfItsOwnLogOffOnlyFromIt)
{
   Con::evaluate("function ruxOnDisconnected(%reason) { $heard = $heard @ %reason @ \";\"; }");
   const auto pump = [] { gRuxNetManager->advanceTime(16); };
   struct Case
   {
      const char* how;
      std::vector<std::string> serverCommands;
      const char* logOff;
      const char* heard;
   };
   const Case cases[] = {
      {"closed by the server", {"close lobby", "close lobbyChat"}, nullptr, "The connection to the server was lost.;"},
      {"logged off", {}, "ruxLogOff(\"Logged off.\");", "Logged off.;"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.how);
      Con::evaluatef("$heard = \"\"; ruxCreateNet(); ruxLogOn(\"ann-token\", \"127.0.0.1\", %d);", server.port("lobby"));
      ASSERT_TRUE(pollUntil([] { return gRuxNetManager->isInLobby(); }));
      for (const std::string& command : c.serverCommands)
         ASSERT_TRUE(server.command(command, pump));
      if (c.logOff)
         Con::evaluate(c.logOff);
      ASSERT_TRUE(pollUntil([] { return gRuxNetManager->getClient()->GetLobbyState() == LobbyStateOffline; }));
      // Polls after the end tell nothing more.
      for (int frame = 0; frame < 10; ++frame)
         pump();
      EXPECT_STREQ(Con::getVariable("$heard"), c.heard);
   }
}
} // namespace
