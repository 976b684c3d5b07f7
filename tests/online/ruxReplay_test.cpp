// A recorded turn carried by the lobby server program: the shooter's side sends its
// packets at its ticks, the other side's intake queues what the server delivers and its
// frame pump replays every packet at the shooter's tick, one send id after the other.
// The server does not seat players at tables yet: the shooter's client keeps the texts it
// sends and the server's fault script delivers them on the other client's connection, as
// the table's relay will.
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

/// The shooter's client: keeps what it is asked to send, in the protocol's wire form.
class SendingClient : public AsyncClient
{
public:
   SendingClient() : AsyncClient("pool", 3, 4, GameStats::monotonicNanoseconds) {}
   void SendUserMessage(const UserMessage& message, bool reliable) override
   {
      EXPECT_TRUE(reliable);
      texts.push_back(AsyncPacket::Build(GameConnectionNumber, false, message.command, message.params).text);
   }
   std::vector<std::string> texts;
};

/// A text as one word of the server's fault script.
std::string faultWord(const std::string& text)
{
   std::string word;
   for (char c : text)
      word += c == ' ' ? std::string("\\s") : c == '\\' ? std::string("\\\\") : std::string(1, c);
   return word;
}

class RuxReplayTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      ASSERT_TRUE(server.startWithAccounts({{"Ann", "token"}}));
      auto sending = std::make_unique<SendingClient>();
      sent = sending.get();
      shooter = std::make_unique<RuxNetManager>(std::move(sending));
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
   SendingClient* sent = nullptr;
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

   // Aiming, then the shot: send id 0. The balls' contacts and the result: send id 1.
   shoot({{2, cue({true, 45.0f})}, {5, cue({false, 0.0f, false, 0.0f, true, {0.5f, 0.0f}})},
          {9, cue({false, 0.0f, true, 0.6f})}, {60, shot}});
   shooter->incSendId();
   shoot({{3, collision("CueBall", "Ball1", 1.0f)}, {9, collision("Ball1", "Ball9", 5.0f)}, {20, ballUpdate},
          {21, stats}, {22, RuxNet::makeTurnMessage}});
   ASSERT_EQ(sent->texts.size(), 9u);

   // The server delivers the turn to the other side, in two segments.
   other->getClient()->BeginLobbyConnect("127.0.0.1", server.port("lobby"), "token");
   const auto poll = [this] { other->getClient()->Poll(); };
   ASSERT_TRUE(server.waitForLine("lobby: peer 1 connected", poll));
   for (size_t first : {size_t(0), size_t(4)})
   {
      std::string command = "send lobby";
      for (size_t i = first; i < (first == 0 ? 4 : sent->texts.size()); ++i)
         command += " " + faultWord(sent->texts[i]);
      ASSERT_TRUE(server.command(command, poll));
   }
   ASSERT_TRUE(server.pumpUntil([this] { return other->getClientStream().getWaitingCount() == 9; }, poll));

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
