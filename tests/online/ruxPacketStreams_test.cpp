// The packet streams and their pumps, driven by hand: target ticks, the order packets
// play in, moving between send ids, the frame and physics pumps, the intake in each
// mode, the console lines of every type and the script's controls.
#include "console/simTestSupport.h"
#include "online/client/asyncClient.h"
#include "online/ruxBase64.h"
#include "online/ruxNetManager.h"
#include "recordingReceiver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using RuxNet::ClientMode;
using RuxNet::ServerMode;

/// A client whose game state the test sets.
class GameStateClient : public AsyncClient
{
public:
   // The client is built but not connected in these tests; what a test needs from it is the answer
   // of GetGameState(), which comes from the public field below.
   GameStateClient() : AsyncClient("pool", 3, 4, GameStats::monotonicNanoseconds) {}
   int GetGameState() override { return state; }
   // Starts as a game being played. A test changes it through a reference it keeps, because the
   // manager owns the client.
   int state = GameStatePlaying;
};

// Each test starts with a manager that has no client and a receiver that records what is played.
// Tests bring packets in with receive() and move time on with ticks() or advanceTime(), so nothing
// depends on a real clock or network.
class RuxPacketStreamsTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      // Set before the manager is made, so that the manager works with it. The 100 ms are what the
      // tests of ruxBufferCheck wait for on the simulation clock.
      Con::setVariable("$pref::Network::BufferTime", "100");
      makeManager(nullptr);
   }
   void TearDown() override
   {
      // One test points the global at this fixture's manager, so it is cleared before that manager
      // is destroyed and cannot be left dangling.
      gRuxNetManager = nullptr;
      // The manager holds a plain pointer to the receiver. Members are destroyed in reverse order,
      // receiver first, so the manager has to go here while the receiver still exists.
      manager.reset();
      SimTest::TearDown();
   }
   // Replaces the manager and hooks the same receiver to the new one. Packets already recorded
   // stay in the receiver; a test that wants a fresh record clears it.
   void makeManager(std::unique_ptr<AsyncClient> client)
   {
      manager = std::make_unique<RuxNetManager>(std::move(client));
      manager->setReceiver(&receiver);
   }
   /// A message as the game connection delivers it. A packet given without its body (a
   /// send id and a tick only) carries its type's empty record, for a body cut short
   /// plays nothing.
   void receive(const std::string& text)
   {
      UserMessage message = AsyncPacket::Parse(GameConnectionNumber, text).ToUserMessage();
      // Two parameters mean a send id and a tick. "2:0,0" becomes command 2 with "0", "0" and an
      // empty shot as third parameter, while "0:17", "0" or a text with its own body goes through
      // as it is.
      if (message.params.size() == 2)
         if (const std::string body = emptyBody(U32(std::stoul(message.command))); !body.empty())
            message.params.push_back(body);
      manager->onUserMessage(message);
   }
   /// A queued packet given its type's empty record.
   static void withEmptyBody(RuxGeneralData* packet)
   {
      // Packets queued straight on a stream bypass receive(), so their body is filled in here,
      // decoded to at most MaxBodyBytes.
      packet->length = base64Decode(emptyBody(packet->type), packet->body, RuxNet::MaxBodyBytes);
   }
   /// The Base64 body of the type's empty record; "" for a type without a body.
   static std::string emptyBody(U32 type)
   {
      // The writers fill the packet stream that BitStream hands out, and the bytes up to its
      // position are encoded before the function returns, so no caller depends on the stream
      // afterwards.
      BitStream& stream = *BitStream::getPacketStream();
      switch (type)
      {
      case RuxNet::PacketCue: RuxNet::writeCue(stream, {}); break;
      case RuxNet::PacketShot: RuxNet::writeShot(stream, {}); break;
      case RuxNet::PacketCollisions: RuxNet::writeCollisions(stream, {}); break;
      case RuxNet::PacketBallUpdate: RuxNet::writeBallUpdate(stream, {}); break;
      case RuxNet::PacketBallHandM:
      case RuxNet::PacketBallHandP: RuxNet::writeBallInHand(stream, {}); break;
      case RuxNet::PacketCall: RuxNet::writeCalledShot(stream, {}); break;
      case RuxNet::PacketCommand: RuxNet::writeCommand(stream, {}); break;
      case RuxNet::PacketStats: RuxNet::writeShotStats(stream, {}); break;
      // PacketTurn, PacketPlayerInfo, PacketGame and unknown types end here, and receive() then
      // adds no parameter.
      default: return {};
      }
      return base64Encode(stream.getBuffer(), stream.getPosition());
   }
   void ticks(int count)
   {
      for (int i = 0; i < count; ++i)
         manager->processTick();
   }
   std::vector<U32> playedTypes() const
   {
      std::vector<U32> types;
      for (const auto& played : receiver.played)
         types.push_back(played.type);
      return types;
   }
   std::vector<S32> playedTicks() const
   {
      std::vector<S32> ticks;
      for (const auto& played : receiver.played)
         ticks.push_back(played.tick);
      return ticks;
   }
   // Compares whole lines, prefix included, so a changed wording counts as zero.
   int countLines(const std::string& line) const
   {
      int count = 0;
      for (const std::string& text : lines())
         count += text == line ? 1 : 0;
      return count;
   }

   std::unique_ptr<RuxNetManager> manager;
   // Tells the receiver on which tick a packet plays. The counter of the current mode has already
   // moved on when packets play, hence the minus one: a packet played in the first tick is
   // recorded at 0. The manager is looked up at call time, so this also works after makeManager().
   RecordingReceiver receiver{[this] {
      return (manager->getMode() == ServerMode ? manager->getServerTick() : manager->getClientTick()) - 1;
   }};
};

TEST_F(RuxPacketStreamsTest, FollowingPacketsPlaySixteenTicksAfterTheirPredecessor)
{
   RuxClientStream& stream = manager->getClientStream();
   // The 500 passed in is ignored for a cue packet. With nothing before it in the group it counts
   // from 0, so three of them land on 16, 32 and 48.
   for (U32 expected : {16u, 32u, 48u})
      EXPECT_EQ(stream.addPacket(0, RuxNet::PacketCue, 500)->targetTick, expected);
   // A shot keeps the tick it is given, and the new send id starts its own chain: the 48 reached
   // under send id 0 has no effect here.
   EXPECT_EQ(stream.addPacket(1, RuxNet::PacketShot, 100)->targetTick, 100u);
   const std::pair<U32, U32> following[] = {
      {RuxNet::PacketCue, 116}, {RuxNet::PacketBallHandM, 132}, {RuxNet::PacketBallHandP, 148}, {RuxNet::PacketCall, 164}};
   for (const auto& [type, target] : following)
      EXPECT_EQ(stream.addPacket(1, type, 3)->targetTick, target);
   // Stats keep their own tick too, even one earlier than that of the packet queued before them.
   EXPECT_EQ(stream.addPacket(1, RuxNet::PacketStats, 7)->targetTick, 7u);
}

TEST_F(RuxPacketStreamsTest, DuePacketsPlayInQueueOrderAndNoneHoldsBackALaterOne)
{
   S32 tick = 10;
   RecordingReceiver local([&] { return tick - 1; });
   RuxClientStream stream(0);
   const std::pair<U32, U32> packets[] = {
      {RuxNet::PacketShot, 3}, {RuxNet::PacketCommand, 12}, {RuxNet::PacketStats, 1}, {RuxNet::PacketBallUpdate, 10}};
   for (const auto& [type, target] : packets)
      withEmptyBody(stream.addPacket(0, type, target));
   // At tick 10 the packets for 3, 1 and 10 are due and play in the order they were queued, not by
   // target. The one for 12 sits between them and is passed over. The call also raises tick, so
   // the next two calls run ticks 11 and 12.
   stream.process(tick, local);
   ASSERT_EQ(local.played.size(), 3u);
   EXPECT_EQ(local.played[0].type, RuxNet::PacketShot);
   EXPECT_EQ(local.played[1].type, RuxNet::PacketStats);
   EXPECT_EQ(local.played[2].type, RuxNet::PacketBallUpdate);
   EXPECT_EQ(local.played[2].tick, 10);
   stream.process(tick, local);
   EXPECT_EQ(local.played.size(), 3u);
   stream.process(tick, local);
   ASSERT_EQ(local.played.size(), 4u);
   EXPECT_EQ(local.played[3].tick, 12);
   EXPECT_EQ(stream.getWaitingCount(), 0u);
}

// With no other send id to move to, the stream keeps its empty group and goes on playing, unlike
// the next test, where a waiting group makes it stop.
TEST_F(RuxPacketStreamsTest, AnExhaustedOnlyGroupStaysCurrentAndTheTickCounts)
{
   manager->setMode(ClientMode);
   receive("2:0,0");
   ticks(5);
   EXPECT_EQ(playedTicks(), std::vector<S32>{0});
   EXPECT_EQ(manager->getClientTick(), 5);
   EXPECT_TRUE(manager->getClientStream().isPlaying());
   EXPECT_EQ(manager->getClientStream().getGroupCount(), 1u);
}

TEST_F(RuxPacketStreamsTest, SendIdsPlayOneAfterAnotherEachStartedByTheScript)
{
   Con::evaluate("function ruxBufferCheck() { $bufferChecks++; }");
   Con::setIntVariable("$bufferChecks", 0);
   // Ticks run by hand leave the simulation clock where it is, so both buffer checks below are
   // timed from this moment.
   const U32 start = Sim::getCurrentTime();
   manager->setMode(ClientMode);
   receive("2:0,0");
   receive("10:1,0");
   ticks(1);
   EXPECT_EQ(playedTicks(), std::vector<S32>{0});
   // Send id 0 is exhausted and 1 waits: playing stops until the script restarts it.
   RuxClientStream& stream = manager->getClientStream();
   EXPECT_FALSE(stream.isPlaying());
   EXPECT_EQ(stream.getCurrentSendId(), 1);
   ticks(3);
   EXPECT_EQ(receiver.played.size(), 1u);
   // The three ticks while stopped did not count: the client tick is still 1.
   EXPECT_EQ(manager->getClientTick(), 1);

   // Send id 5 arrives before send id 2, to show that the next group is chosen by its number and
   // not by its arrival. The shot for send id 1 joins the group that is already waiting.
   receive("4:5,0");
   receive("11:2,0");
   receive("2:1,2");
   // Restarts the client tick at 0, so the command of send id 1 plays at 0 and its shot at 2. That
   // empties the group, and the stream stops again, now on send id 2.
   manager->canPlayBuffer();
   ticks(3);
   ASSERT_EQ(receiver.played.size(), 3u);
   EXPECT_EQ(receiver.played[1].type, RuxNet::PacketCommand);
   EXPECT_EQ(receiver.played[1].tick, 0);
   EXPECT_EQ(receiver.played[2].tick, 2);
   EXPECT_EQ(stream.getCurrentSendId(), 2);
   EXPECT_FALSE(stream.isPlaying());

   Sim::advanceToTime(start + 99);
   EXPECT_EQ(Con::getIntVariable("$bufferChecks"), 0);
   Sim::advanceToTime(start + 100);
   // Two moves, from 0 to 1 and from 1 to 2, each asked for one check after the buffer time of 100
   // ms.
   EXPECT_EQ(Con::getIntVariable("$bufferChecks"), 2);
}

TEST_F(RuxPacketStreamsTest, WithNoGroupToChooseEveryTickSaysSo)
{
   // Forces a state by hand: stopped and in need of a next group while no group exists. The stream
   // has to report this and stay as it is, so three calls give three error lines.
   class LostStream : public RuxClientStream
   {
   public:
      LostStream() : RuxClientStream(0)
      {
         mPlaying = false;
         mNeedNext = true;
      }
   } stream;
   S32 tick = 0;
   for (int i = 0; i < 3; ++i)
      stream.process(tick, receiver);
   EXPECT_EQ(countLines("error: RuxClientStream::process: nextIdx can't be negative!"), 3);
   EXPECT_TRUE(stream.needsNext());
}

TEST_F(RuxPacketStreamsTest, TheFramePumpRunsATickPerSixteenMsBoundary)
{
   manager->setMode(ClientMode);
   receive("2:0,1000"); // a group to play, so that the client tick counts
   struct Step
   {
      U32 ms;
      S32 clientTick;
      S32 tickTime;
   };
   // The numbers fit a first call that only starts the clock, so its 7 ms run nothing, and later
   // time rounded up to a multiple of 16: 5 gives 16, 45 gives 48, 46 and 48 stay at 48, and 49
   // gives 64.
   for (const Step& step : {Step{7, 0, 0}, Step{5, 1, 16}, Step{40, 3, 48}, Step{1, 3, 48}, Step{2, 3, 48},
                            Step{1, 4, 64}})
   {
      manager->advanceTime(step.ms);
      EXPECT_EQ(manager->getClientTick(), step.clientTick) << step.ms;
      EXPECT_EQ(manager->getTickTime(), step.tickTime) << step.ms;
   }
}

TEST_F(RuxPacketStreamsTest, TicksPassedInModeZeroRunAllAtOnceLater)
{
   manager->advanceTime(30);
   receive("2:0,1000"); // dropped: no turn
   manager->advanceTime(100);
   EXPECT_EQ(manager->getTickTime(), 0);
   EXPECT_EQ(manager->getClientStream().getWaitingCount(), 0u);
   manager->setMode(ClientMode);
   receive("2:0,1000");
   // The first 30 ms start the clock, and the 100 ms passed without a mode are kept. With these 10
   // they make 110, rounded up to 112, which is seven ticks in one call.
   manager->advanceTime(10);
   EXPECT_EQ(manager->getClientTick(), 7);
   EXPECT_EQ(manager->getTickTime(), 112);
}

TEST_F(RuxPacketStreamsTest, AnUnknownTypeIsQueuedThenDiscardedWithErrors)
{
   manager->setMode(ClientMode);
   // The text brings its own body, so receive() adds none. The packet still takes a place in the
   // queue and is removed when due, without reaching the receiver.
   receive("12:0,0,AAAA");
   EXPECT_EQ(lines(), std::vector<std::string>{"error: ...receiving invalid packet type!"});
   clearLines();
   ticks(1);
   EXPECT_EQ(lines(), std::vector<std::string>{"error: RuxGeneralData::process: found invalid packet type!"});
   EXPECT_TRUE(receiver.played.empty());
   EXPECT_EQ(manager->getClientStream().getWaitingCount(), 0u);
}

TEST_F(RuxPacketStreamsTest, AcknowledgementsQueueOnlyForTheShooter)
{
   manager->setMode(ClientMode);
   // Texts without both a send id and a tick are dropped silently in client mode. In server mode
   // such a message is queued and plays on the next tick, here 2, whatever its number 17 says.
   receive("0:17");
   receive("0");
   EXPECT_TRUE(lines().empty());
   EXPECT_EQ(manager->getClientStream().getWaitingCount(), 0u);

   manager->setMode(ServerMode);
   ticks(2);
   receive("9:17");
   ticks(1);
   ASSERT_EQ(receiver.played.size(), 1u);
   EXPECT_EQ(receiver.played[0].type, RuxNet::PacketGame);
   EXPECT_EQ(receiver.played[0].tick, 2);
}

TEST_F(RuxPacketStreamsTest, AFullStreamDropsWhatComesWithAnErrorLine)
{
   manager->setMode(ClientMode);
   // Spread over seven send ids, to show that the limit of 4096 counts the whole stream and not
   // one group. The other 904 are dropped, yet all 5000 print their receiving line, since that
   // comes before queueing.
   for (int i = 0; i < 5000; ++i)
      receive("2:" + std::to_string(i % 7) + ",99999");
   EXPECT_EQ(manager->getClientStream().getWaitingCount(), RuxClientStream::MaxWaitingPackets);
   EXPECT_EQ(countLines("error: RuxClientStream::addPacket: 4096 packets are waiting, packet dropped!"), 904);
   EXPECT_EQ(countLines("net: ...receiving PacketShot data"), 5000);
}

TEST_F(RuxPacketStreamsTest, EveryTypeSaysWhenItIsReceivedAndWhenItPlays)
{
   manager->setMode(ClientMode);
   for (int type = 0; type < 12; ++type)
      receive(std::to_string(type) + ":0,0");
   const std::vector<std::string> receiving = {
      "net: ...receiving PacketTurn data",      "net: ...receiving PacketCue data",
      "net: ...receiving PacketShot data",      "net: ...receiving PacketCollisions data",
      "net: ...receiving PacketBallUpdate data", "net: ...receiving PacketBallHandM data",
      "net: ...receiving PacketBallHandP data", "net: ...receiving PacketCall data",
      "net: ...receiving PacketPlayerInfo data", "net: ...receiving PacketGame data",
      "net: ...receiving PacketCommand data",   "net ...receiving PacketStats data",
   };
   EXPECT_EQ(lines(), receiving);
   clearLines();
   // Runs client ticks 0 to 48. The last packet due is PacketCall: PacketBallUpdate plays at 0 and
   // the three after it at 16, 32 and 48, so one tick fewer would leave it waiting.
   ticks(49);
   const std::vector<std::string> processing = {
      "net: 0 <= 0, processing (PacketTurn) data...",
      "net: 0 <= 0, processing (PacketShot) data...",
      "net: 0 <= 0, processing (PacketCollisions) data...",
      "net: 0 <= 0, processing (PacketBallUpdate) data...",
      "net: 0 <= 0, processing (PacketPlayerInfo) data...",
      "net: 0 <= 0, processing (PacketGame) data...",
      "net: 0 <= 0, processing (PacketCommand) data...",
      "net 0 <= 0, processing (PacketStats) data...",
      // Each follows the packet queued just before it.
      "net: 16 <= 16, processing (PacketCue) data...",
      "net: 16 <= 16, processing (PacketBallHandM) data...",
      "net: 32 <= 32, processing (PacketBallHandP) data...",
      "net: 48 <= 48, processing (PacketCall) data...",
   };
   EXPECT_EQ(lines(), processing);
   EXPECT_EQ(receiver.played.size(), 11u); // PacketPlayerInfo plays nothing
}

TEST_F(RuxPacketStreamsTest, ABodyLongerThanAPacketIsCut)
{
   manager->setMode(ClientMode);
   BitStream& stream = *BitStream::getPacketStream();
   RuxNet::writeCommand(stream, RuxCommandBody{"kept"});
   std::vector<U8> bytes(stream.getBuffer(), stream.getBuffer() + stream.getPosition());
   // The record stays at the front and filler follows it, so cutting the body to the packet's size
   // loses filler alone and the command can still be read.
   bytes.resize(2000, 0xAB);
   receive("10:0,0," + base64Encode(bytes.data(), U32(bytes.size())));
   ticks(1);
   EXPECT_EQ(receiver.commands, std::vector<std::string>{"kept"});
}

TEST_F(RuxPacketStreamsTest, TheBufferTimeSetting)
{
   // The leading number counts: blanks before it and text after it are ignored, text without a
   // number gives 0, and a negative value is kept as it is.
   const std::pair<const char*, S32> settings[] = {{"", 0}, {"soon", 0}, {"250", 250}, {" 75ms", 75}, {"-20", -20}};
   for (const auto& [text, ms] : settings)
   {
      Con::setVariable("$pref::Network::BufferTime", text);
      makeManager(nullptr);
      EXPECT_EQ(manager->getBufferTime(), ms) << text;
   }
}

TEST_F(RuxPacketStreamsTest, ATurnPlaysWhatASpectatorHasNotPlayedYetAndDropsAPlayersRest)
{
   // Seat -2 is the spectator and seat 1 a player. Both passes use the same manager, which works
   // because onTurn() leaves the stream empty either way.
   for (const S32 seat : {-2, 1})
   {
      receiver.played.clear();
      manager->onLocalPlayerInfo(seat);
      manager->setMode(ClientMode);
      receive("2:0,0");
      receive("11:0,200");
      receive("0:0,300");
      ticks(1);
      ASSERT_EQ(playedTypes(), std::vector<U32>{RuxNet::PacketShot});
      // Stats due at 200 and the turn packet due at 300 are still waiting. The spectator gets them
      // at once, in queue order and ahead of their ticks; for the player they are discarded.
      manager->onTurn(0, 60);
      const std::vector<U32> played = seat == -2 ? std::vector<U32>{RuxNet::PacketShot, RuxNet::PacketStats, RuxNet::PacketTurn}
                                                 : std::vector<U32>{RuxNet::PacketShot};
      EXPECT_EQ(playedTypes(), played) << "seat " << seat;
      EXPECT_EQ(manager->getClientStream().getWaitingCount(), 0u);
   }
}

TEST_F(RuxPacketStreamsTest, ResettingEmptiesTheStreamsAndZeroesTheTicks)
{
   manager->setMode(ClientMode);
   receive("2:0,0");
   receive("2:1,40");
   // Plays the shot of send id 0 and leaves the stream stopped on send id 1, so the checks for
   // playing and for send id 0 below can pass only if the reset restores them.
   ticks(2);
   manager->setMode(ServerMode);
   ticks(3);
   manager->incSendId();
   manager->resetStreams();
   EXPECT_EQ(manager->getClientTick(), 0);
   EXPECT_EQ(manager->getServerTick(), 0);
   EXPECT_EQ(manager->getSendId(), 0);
   EXPECT_EQ(manager->getClientStream().getWaitingCount(), 0u);
   EXPECT_EQ(manager->getClientStream().getGroupCount(), 0u);
   EXPECT_TRUE(manager->getClientStream().isPlaying());
   EXPECT_EQ(manager->getClientStream().getCurrentSendId(), 0);
}

TEST_F(RuxPacketStreamsTest, TheScriptControlsActOnlyInAGameBeingPlayed)
{
   auto client = std::make_unique<GameStateClient>();
   GameStateClient& state = *client;
   makeManager(std::move(client));
   // The script functions reach the manager through the global, which is still null, so this call
   // has to do nothing.
   callFunction({"ruxIncSendId"}); // no manager yet
   gRuxNetManager = manager.get();
   manager->setMode(ServerMode);
   ticks(4);
   callFunction({"ruxIncSendId"});
   EXPECT_EQ(manager->getSendId(), 1);
   // Raising the send id also restarts the server tick, which stood at 4.
   EXPECT_EQ(manager->getServerTick(), 0);

   state.state = GameStateWaitForPlayers;
   callFunction({"ruxIncSendId"});
   EXPECT_EQ(manager->getSendId(), 1);

   state.state = GameStatePlaying;
   manager->setMode(ClientMode);
   clearLines();
   callFunction({"ruxIncSendId"});
   EXPECT_EQ(lines(), std::vector<std::string>{"net: ...failed, not currently the server"});

   receive("2:0,0");
   receive("2:1,0");
   // The first tick plays the shot of send id 0 and moves to 1, which stops the stream and asks
   // for a buffer check. The script function counting the checks may be defined later, as it is
   // looked up when the check is due.
   ticks(3);
   EXPECT_FALSE(manager->getClientStream().isPlaying());
   callFunction({"ruxCanPlayBuffer"});
   EXPECT_TRUE(manager->getClientStream().isPlaying());
   EXPECT_EQ(manager->getClientTick(), 0);

   Con::evaluate("function ruxBufferCheck() { $bufferChecks++; }");
   Con::setIntVariable("$bufferChecks", 0);
   callFunction({"ruxPostBufferEvent"});
   Sim::advanceToTime(Sim::getCurrentTime() + 200);
   // One check comes from the move to send id 1 and one from ruxPostBufferEvent; 200 ms cover the
   // buffer time of both.
   EXPECT_EQ(Con::getIntVariable("$bufferChecks"), 2);
}
} // namespace
