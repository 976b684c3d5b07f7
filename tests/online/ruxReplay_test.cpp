// A recorded turn carried by the lobby server program: two clients log on and sit down at
// one table; the shooter's side sends its packets at its ticks on its game connection, the
// table relays them, and the other side's intake queues them and its frame pump replays
// every packet at the shooter's tick, one send id after the other.
#include "client/childProcess.h"
#include "console/simTestSupport.h"
#include "online/ruxNetManager.h"
#include "online/ruxPacketCarriage.h"
#include "recordingReceiver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using morvel::test::LobbyServerProcess;

class RuxReplayTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      ASSERT_TRUE(server.startWithAccounts({{"Ann", "ann-token"}, {"Bob", "bob-token"}}));
      shooter = std::make_unique<RuxNetManager>(AsyncClient::create("pool", 3, 4));
      shooter->setMode(RuxNet::ServerMode);
      other = std::make_unique<RuxNetManager>(AsyncClient::create("pool", 3, 4));
      other->setMode(RuxNet::ClientMode);
      other->setReceiver(&replayed);
   }
   void TearDown() override
   {
      other.reset();
      shooter.reset();
      EXPECT_EQ(server.stop(), 0);
      SimTest::TearDown();
   }

   /// Polls both clients until `done` holds; false on time-out.
   bool pollUntil(const std::function<bool()>& done)
   {
      return server.pumpUntil(done, [this] {
         shooter->getClient()->Poll();
         other->getClient()->Poll();
      });
   }
   /// Logs the user on and asks for a seat at the table (0: a new one), then waits until
   /// the client is in the table's game.
   bool sitDown(AsyncClient& client, const std::string& token, int table)
   {
      client.BeginLobbyConnect("127.0.0.1", server.port("lobby"), token);
      // A table to join is one the client has seen in its table list.
      if (!pollUntil([&] { return client.GetLobbyState() == LobbyStateInLobby && (!table || client.GetTableCount()); }))
         return false;
      client.JoinTable(table, -3);
      return pollUntil([&] { return client.GetLobbyState() == LobbyStateInGame; });
   }

   /// One packet of the recorded turn, sent when the shooter's server tick reaches `tick`.
   struct Recorded
   {
      S32 tick;
      std::function<UserMessage(S32 sendId, S32 tick)> make;
   };
   /// Plays the shooter's side of one send id: its physics pump ticks, the packets leave
   /// at their ticks.
   void shoot(const std::vector<Recorded>& packets)
   {
      for (const Recorded& packet : packets)
      {
         while (shooter->getServerTick() < packet.tick)
            shooter->processTick();
         shooter->send(packet.make(shooter->getSendId(), shooter->getServerTick()));
      }
   }

   LobbyServerProcess server;
   std::unique_ptr<RuxNetManager> shooter;
   std::unique_ptr<RuxNetManager> other;
   RecordingReceiver replayed{[this] { return other->getClientTick() - 1; }};
};

TEST_F(RuxReplayTest, TheOtherSideReplaysARecordedTurnAtItsTicks)
{
   const auto cue = [](RuxCueBody body) {
      return [body](S32 sendId, S32 tick) {
         return RuxNet::makeBodyMessage(RuxNet::PacketCue, sendId, tick, RuxNet::writeCue, body);
      };
   };
   const auto shot = [](S32 sendId, S32 tick) {
      return RuxNet::makeBodyMessage(RuxNet::PacketShot, sendId, tick, RuxNet::writeShot,
                                     RuxShotBody{90.0f, 0.8f, {0.0f, 0.25f}});
   };
   const auto collision = [](const char* a, const char* b, F32 x) {
      return [=](S32 sendId, S32 tick) {
         RuxCollisionRecord record;
         record.kind = RuxCollisionRecord::BallBall;
         record.contactX = x;
         record.stateA = {StringTable->insert(a), true, 1, {}, {3.0f, 0.0f, 1.0f}, {x, 2.0f}};
         record.stateB = {StringTable->insert(b), true, 0, {}, {}, {x + 2.25f, 2.0f}};
         return RuxNet::makeBodyMessage(RuxNet::PacketCollisions, sendId, tick, RuxNet::writeCollisions, record);
      };
   };
   const auto ballUpdate = [](S32 sendId, S32 tick) {
      RuxBallUpdateBody body;
      body.balls = {{StringTable->insert("CueBall"), false, {-10.0f, 4.5f}}, {StringTable->insert("Ball9"), true}};
      return RuxNet::makeBodyMessage(RuxNet::PacketBallUpdate, sendId, tick, RuxNet::writeBallUpdate, body);
   };
   const auto stats = [](S32 sendId, S32 tick) {
      RuxShotStatsBody body;
      body.pocketedBalls = {StringTable->insert("Ball9")};
      body.numBallsPocketed = 1;
      return RuxNet::makeBodyMessage(RuxNet::PacketStats, sendId, tick, RuxNet::writeShotStats, body);
   };

   // Both sides sit at one table and its game starts.
   AsyncClient& shooting = *shooter->getClient();
   AsyncClient& replaying = *other->getClient();
   ASSERT_TRUE(sitDown(shooting, "ann-token", 0));
   ASSERT_TRUE(sitDown(replaying, "bob-token", shooting.GetTableId(0)));
   ASSERT_TRUE(pollUntil([&] {
      return shooting.GetGameState() == GameStatePlaying && replaying.GetGameState() == GameStatePlaying;
   }));

   // Aiming, then the shot: send id 0. The balls' contacts and the result: send id 1. The
   // table relays them to the other side.
   shoot({{2, cue({true, 45.0f})}, {5, cue({false, 0.0f, false, 0.0f, true, {0.5f, 0.0f}})},
          {9, cue({false, 0.0f, true, 0.6f})}, {60, shot}});
   shooter->incSendId();
   shoot({{3, collision("CueBall", "Ball1", 1.0f)}, {9, collision("Ball1", "Ball9", 5.0f)}, {20, ballUpdate},
          {21, stats}, {22, RuxNet::makeTurnMessage}});
   ASSERT_TRUE(pollUntil([this] { return other->getClientStream().getWaitingCount() == 9; }));

   // The replay: the script starts each send id; the frame pump runs a tick per 16 ms.
   other->advanceTime(16);
   other->canPlayBuffer();
   for (int frame = 0; frame < 200 && replayed.played.size() < 9; ++frame)
   {
      if (!other->getClientStream().isPlaying())
         other->canPlayBuffer();
      other->advanceTime(16);
   }
   const std::vector<std::pair<U32, S32>> expected = {
      {RuxNet::PacketCue, 16},       {RuxNet::PacketCue, 32},        {RuxNet::PacketCue, 48},
      {RuxNet::PacketShot, 60},      {RuxNet::PacketCollisions, 3},  {RuxNet::PacketCollisions, 9},
      {RuxNet::PacketBallUpdate, 20}, {RuxNet::PacketStats, 21},     {RuxNet::PacketTurn, 22},
   };
   std::vector<std::pair<U32, S32>> played;
   for (const auto& packet : replayed.played)
      played.push_back({packet.type, packet.tick});
   EXPECT_EQ(played, expected);

   ASSERT_EQ(replayed.cues.size(), 3u);
   EXPECT_EQ(replayed.cues[0].angle, 45.0f);
   EXPECT_TRUE(replayed.cues[1].hasEnglish);
   EXPECT_EQ(replayed.cues[2].power, 0.6f);
   ASSERT_EQ(replayed.shots.size(), 1u);
   EXPECT_EQ(replayed.shots[0].english.y, 0.25f);
   ASSERT_EQ(replayed.collisions.size(), 2u);
   EXPECT_STREQ(replayed.collisions[1].stateB.name, "Ball9");
   EXPECT_EQ(replayed.collisions[1].stateB.position.x, 7.25f);
   ASSERT_EQ(replayed.ballUpdates.size(), 1u);
   EXPECT_EQ(replayed.ballUpdates[0].balls[0].position.y, 4.5f);
   EXPECT_TRUE(replayed.ballUpdates[0].balls[1].pocketed);
   ASSERT_EQ(replayed.stats.size(), 1u);
   EXPECT_STREQ(replayed.stats[0].pocketedBalls.at(0), "Ball9");
}
} // namespace
