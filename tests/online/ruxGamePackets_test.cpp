// Game packet bodies and their carriage: the exact bits of an aiming packet, what a
// pocketed ball and a missing object cost, names cut to 24 characters, every body read
// back as written, and the user messages packets and acknowledgements ride in.
#include "harness/consoleStartup.h"
#include "online/client/asyncClient.h"
#include "online/ruxBase64.h"
#include "online/ruxGamePackets.h"
#include "online/ruxPacketCarriage.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// 30 characters, and below it the first 24 of them, which is what a cut name must read back as.
const char* const LongName = "AVeryLongBallNameOfThirtyChars";
const char* const LongNameCut = "AVeryLongBallNameOfThirt";

class RuxGamePacketsTest : public ::testing::Test
{
protected:
   void SetUp() override { morvel::test::startConsole(); }

   /// Writes a body, then reads it back from exactly the bytes written.
   template<class Body, class Read>
   auto roundTrip(void (*write)(BitStream&, const Body&), const Body& body, Read read)
   {
      // The reading stream covers only the bytes written, so a reader that asks for more than the
      // writer gave runs into the end and sets the error flag. getCurPos() counts bits and
      // getPosition() whole bytes: 35 bits are 5 bytes.
      BitStream out(buffer, sizeof(buffer));
      write(out, body);
      EXPECT_FALSE(out.hasError());
      written = out.getCurPos();
      BitStream in(buffer, S32(out.getPosition()));
      auto result = read(in);
      EXPECT_FALSE(in.hasError());
      return result;
   }
   // Bodies hold names as string table entries, which stay valid after the text passed in is gone.
   static StringTableEntry name(const char* text) { return StringTable->insert(text); }

   // Every roundTrip() of a test overwrites this buffer, and `written` with it, so a size must be
   // checked or saved before the next call.
   U8 buffer[RuxNet::MaxBodyBytes] = {};
   S32 written = 0;
};

TEST_F(RuxGamePacketsTest, APowerCueIsThirtyFiveBits)
{
   RuxCueBody power;
   power.hasPower = true;
   power.power = 0.75f;
   // This local stream hides the fixture's member `written`.
   BitStream written(buffer, sizeof(buffer));
   RuxNet::writeCue(written, power);
   // A clear flag for the angle, a set one for the power, 32 bits of float and a clear flag for
   // the english: 1 + 1 + 32 + 1.
   EXPECT_EQ(written.getCurPos(), 35);

   const UserMessage message = RuxNet::makeBodyMessage(RuxNet::PacketCue, 0, 5, RuxNet::writeCue, power);
   ASSERT_EQ(message.params.size(), 3u);
   // 35 bits fill 5 bytes, and Base64 turns each started group of 3 bytes into 4 characters, so
   // two groups make 8.
   EXPECT_EQ(message.params[2].size(), 8u);
   U8 body[8] = {};
   ASSERT_EQ(base64Decode(message.params[2], body, sizeof(body)), 5u);
   BitStream bits(body, 5);
   EXPECT_FALSE(bits.readFlag());
   EXPECT_TRUE(bits.readFlag());
   F32 read = 0;
   bits.readF32(&read);
   EXPECT_EQ(read, 0.75f);
   EXPECT_FALSE(bits.readFlag());
}

TEST_F(RuxGamePacketsTest, APocketedBallIsItsNameAndASetFlag)
{
   // The cost of a name is measured with the same string writer instead of being assumed, so the
   // sum below holds however strings are packed.
   BitStream nameOnly(buffer, sizeof(buffer));
   nameOnly.writeString("Ball3", RuxNet::LongTextLength);
   const S32 nameBits = nameOnly.getCurPos();

   RuxBallUpdateBody update;
   update.balls.push_back({name("Ball3"), true, {5.0f, 6.0f}});
   update.balls.push_back({name("CueBall"), false, {-1.5f, 2.25f}});
   const RuxBallUpdateBody read = roundTrip(RuxNet::writeBallUpdate, update, RuxNet::readBallUpdate);
   BitStream cueOnly(buffer, sizeof(buffer));
   cueOnly.writeString("CueBall", RuxNet::LongTextLength);
   // 5 bits of count, the first name and its flag, then the second name, its flag and two floats
   // of 32 bits. The pocketed ball adds no position.
   EXPECT_EQ(written, 5 + nameBits + 1 + cueOnly.getCurPos() + 1 + 64);
   ASSERT_EQ(read.balls.size(), 2u);
   EXPECT_STREQ(read.balls[0].name, "Ball3");
   EXPECT_TRUE(read.balls[0].pocketed);
   // The 5.0 given above was never sent, so the reader leaves zero.
   EXPECT_EQ(read.balls[0].position.x, 0.0f);
   EXPECT_FALSE(read.balls[1].pocketed);
   EXPECT_EQ(read.balls[1].position.x, -1.5f);
   EXPECT_EQ(read.balls[1].position.y, 2.25f);
}

TEST_F(RuxGamePacketsTest, ABallUpdateCarriesThirtyOneBallsAtMost)
{
   RuxBallUpdateBody update;
   // The count has 5 bits and so reaches 31 at most; the last 9 of the 40 balls are left out.
   update.balls.resize(40, {name("Ball1"), true, {0.0f, 0.0f}});
   EXPECT_EQ(roundTrip(RuxNet::writeBallUpdate, update, RuxNet::readBallUpdate).balls.size(), 31u);
}

TEST_F(RuxGamePacketsTest, AMissingStatisticsObjectIsOneClearFlagYetCounted)
{
   const RuxShotStatsBody none;
   // The size of a body with empty lists is the base to measure one entry against.
   roundTrip(RuxNet::writeShotStats, none, RuxNet::readShotStats);
   const S32 emptyBits = written;

   RuxShotStatsBody missing;
   // The null entry is counted in the list and costs one clear flag, with no name after it. It
   // reads back as null and keeps its place.
   missing.pocketedBalls = {nullptr};
   const RuxShotStatsBody read = roundTrip(RuxNet::writeShotStats, missing, RuxNet::readShotStats);
   EXPECT_EQ(written, emptyBits + 1);
   ASSERT_EQ(read.pocketedBalls.size(), 1u);
   EXPECT_EQ(read.pocketedBalls[0], nullptr);
}

TEST_F(RuxGamePacketsTest, NamesAreCutToTwentyFourInCollisionsAndStatistics)
{
   RuxCollisionRecord record;
   record.stateA.name = name(LongName);
   record.stateB.name = name(LongName);
   const RuxCollisionRecord collision = roundTrip(RuxNet::writeCollisions, record, RuxNet::readCollisions);
   EXPECT_STREQ(collision.stateA.name, LongNameCut);
   EXPECT_STREQ(collision.stateB.name, LongNameCut);

   RuxShotStatsBody stats;
   // The limit is tried both on a name in a list and on a single one.
   stats.railHitBalls = {name(LongName)};
   stats.firstHitObject = name(LongName);
   const RuxShotStatsBody read = roundTrip(RuxNet::writeShotStats, stats, RuxNet::readShotStats);
   ASSERT_EQ(read.railHitBalls.size(), 1u);
   EXPECT_STREQ(read.railHitBalls[0], LongNameCut);
   EXPECT_STREQ(read.firstHitObject, LongNameCut);

   // Elsewhere names keep up to 255 characters.
   RuxCalledShotBody call{name(LongName), nullptr};
   EXPECT_STREQ(roundTrip(RuxNet::writeCalledShot, call, RuxNet::readCalledShot).ball, LongName);
}

TEST_F(RuxGamePacketsTest, EveryBodyRoundTrips)
{
   // Only the parts whose flag is set are compared.
   RuxCueBody cue{true, 12.5f, false, 0.0f, true, {0.25f, -0.5f}};
   const RuxCueBody cueRead = roundTrip(RuxNet::writeCue, cue, RuxNet::readCue);
   EXPECT_TRUE(cueRead.hasAngle && !cueRead.hasPower && cueRead.hasEnglish);
   EXPECT_EQ(cueRead.angle, 12.5f);
   EXPECT_EQ(cueRead.english.y, -0.5f);

   // 0.9 has no exact binary form, yet it compares equal because the float travels with all its
   // bits.
   const RuxShotBody shotRead = roundTrip(RuxNet::writeShot, RuxShotBody{270.0f, 0.9f, {0.1f, 0.2f}}, RuxNet::readShot);
   EXPECT_EQ(shotRead.angle, 270.0f);
   EXPECT_EQ(shotRead.power, 0.9f);
   EXPECT_EQ(shotRead.english.x, 0.1f);
   EXPECT_EQ(shotRead.english.y, 0.2f);

   RuxCollisionRecord record;
   record.kind = RuxCollisionRecord::BallBall;
   record.contactX = 3.5f;
   record.contactY = -4.0f;
   record.stateA = {name("Ball1"), true, 2, {1.0f, 2.0f, 3.0f}, {4.0f, 0.0f, 5.0f}, {6.0f, 7.0f}};
   record.stateB = {name("Cushion"), false};
   const RuxCollisionRecord collision = roundTrip(RuxNet::writeCollisions, record, RuxNet::readCollisions);
   EXPECT_EQ(collision.kind, RuxCollisionRecord::BallBall);
   EXPECT_EQ(collision.contactY, -4.0f);
   EXPECT_TRUE(collision.stateA.isBall);
   EXPECT_EQ(collision.stateA.motionState, 2);
   EXPECT_EQ(collision.stateA.english.z, 3.0f);
   EXPECT_EQ(collision.stateA.velocity.z, 5.0f);
   EXPECT_EQ(collision.stateA.position.y, 7.0f);
   EXPECT_STREQ(collision.stateB.name, "Cushion");
   EXPECT_FALSE(collision.stateB.isBall);

   const RuxBallInHandBody hand =
      roundTrip(RuxNet::writeBallInHand, RuxBallInHandBody{{-20.0f, 8.5f}}, RuxNet::readBallInHand);
   EXPECT_EQ(hand.position.x, -20.0f);
   EXPECT_EQ(hand.position.y, 8.5f);

   const RuxCalledShotBody call =
      roundTrip(RuxNet::writeCalledShot, RuxCalledShotBody{nullptr, name("CornerPocket")}, RuxNet::readCalledShot);
   EXPECT_EQ(call.ball, nullptr);
   EXPECT_STREQ(call.pocket, "CornerPocket");

   EXPECT_EQ(roundTrip(RuxNet::writeCommand, RuxCommandBody{"rack 9"}, RuxNet::readCommand).text, "rack 9");

   RuxShotStatsBody stats;
   // The null in the middle shows that a missing object does not shift its neighbours: "Ball9" is
   // still at index 2.
   stats.pocketedBalls = {name("Ball2"), nullptr, name("Ball9")};
   stats.numRailsHitBeforeObject = 2;
   stats.pockets = {name("SidePocket")};
   stats.numBallsPocketed = 3;
   stats.cueballPocketed = true;
   stats.firstHitPosition = "10.5 -3";
   stats.hitObjectBall = name("Ball2");
   stats.railHit = true;
   // A negative number and a mask with bits 0 and 30 set come back only if sign and high bits are
   // carried.
   stats.numNumberedBallRailHits = -1;
   stats.objectBallHit = true;
   stats.cueballHitRail = true;
   stats.foulMask = 0x40000001;
   const RuxShotStatsBody read = roundTrip(RuxNet::writeShotStats, stats, RuxNet::readShotStats);
   ASSERT_EQ(read.pocketedBalls.size(), 3u);
   EXPECT_STREQ(read.pocketedBalls[2], "Ball9");
   EXPECT_EQ(read.pocketedBalls[1], nullptr);
   EXPECT_EQ(read.numRailsHitBeforeObject, 2);
   ASSERT_EQ(read.pockets.size(), 1u);
   EXPECT_EQ(read.numBallsPocketed, 3);
   EXPECT_TRUE(read.cueballPocketed && read.railHit && read.objectBallHit && read.cueballHitRail);
   // The one clear flag among set ones would show a reader that takes the flags in another order.
   EXPECT_FALSE(read.railHitAfterObjectBallHit);
   EXPECT_EQ(read.firstHitPosition, "10.5 -3");
   EXPECT_EQ(read.firstHitObject, nullptr);
   EXPECT_STREQ(read.hitObjectBall, "Ball2");
   EXPECT_TRUE(read.railHitBalls.empty());
   EXPECT_EQ(read.numNumberedBallRailHits, -1);
   EXPECT_EQ(read.foulMask, 0x40000001);
}

TEST_F(RuxGamePacketsTest, AShortBodyReadsZerosAndEndsItsLists)
{
   // A count of 2^31 - 1 over a body of four bytes: the list ends with the body.
   const U8 body[4] = {0xFF, 0xFF, 0xFF, 0x7F};
   // The cast only fits the constructor, as this stream is just read from. The bytes are low byte
   // first, so the count is 0x7FFFFFFF and uses up all 32 bits. The flag of the first entry
   // already lies past the end: that entry is kept as the only one, and the error stops the loop.
   BitStream stream(const_cast<U8*>(body), sizeof(body));
   const RuxShotStatsBody read = RuxNet::readShotStats(stream);
   EXPECT_TRUE(stream.hasError());
   EXPECT_EQ(read.pocketedBalls.size(), 1u);
   EXPECT_EQ(read.foulMask, 0);
}

TEST_F(RuxGamePacketsTest, CarriageOfEveryKind)
{
   RuxCommandBody command{"x"};
   const UserMessage packet = RuxNet::makeBodyMessage(RuxNet::PacketCommand, 3, 40, RuxNet::writeCommand, command);
   // The command is the packet type as decimal text. The two numbers and the Base64 body follow as
   // parameters.
   EXPECT_EQ(packet.command, "10");
   ASSERT_EQ(packet.params.size(), 3u);
   EXPECT_EQ(packet.params[0], "3");
   EXPECT_EQ(packet.params[1], "40");
   // Writes the same body directly to learn its size in bytes, which the decoded parameter must
   // match.
   BitStream& written = *BitStream::getPacketStream(0);
   RuxNet::writeCommand(written, command);
   U8 decoded[8] = {};
   EXPECT_EQ(base64Decode(packet.params[2], decoded, sizeof(decoded)), written.getPosition());

   // Turns a message into its text on the wire: the command, a colon and the parameters with
   // commas between them.
   const auto wire = [](const UserMessage& message) {
      return AsyncPacket::Build(GameConnectionNumber, false, message.command, message.params).text;
   };
   EXPECT_EQ(wire(RuxNet::makeTurnMessage(2, 7)), "0:2,7");
   // The game's text travels as it is, without Base64, unlike the bodies above.
   EXPECT_EQ(RuxNet::makeGameMessage(1, 9, "left wins").params, (std::vector<std::string>{"1", "9", "left wins"}));
   // An acknowledgement repeats the command of the packet it answers and has one parameter where
   // the packet has at least two: "0:17" against "0:2,7".
   EXPECT_EQ(wire(RuxNet::makeAcknowledgement(RuxNet::PacketTurn, 17)), "0:17");
   EXPECT_EQ(wire(RuxNet::makeAcknowledgement(RuxNet::PacketGame, 4)), "9:4");
}
} // namespace
