// The server's side of searches on the virtual network: what a ping, an info query and a
// master's information request are answered with, when nothing is answered, and the
// heartbeat to the masters.
#include "game/net/infoPacket.h"
#include "game/version.h"
#include "platform/platformCPU.h"
#include "serverQueryTest.h"

#include <gtest/gtest.h>

namespace
{
// Packets carry the key low byte first, so this one shows up in the expected bytes below as 0x42,
// 0, 7, 0.
constexpr U32 Key = 0x00070042;

std::vector<U8> request(U8 type, U8 flags, U32 key = Key)
{
   return ServerQueryTest::packet(type, flags, key, [](BitStream&) {});
}

/// Reads an answer the way a client does.
struct AnswerReader
{
   // The stream reads from the copy in data, not from the caller's vector, so the reader may
   // outlive the bytes it was given. The six header bytes are consumed here, which leaves the
   // stream at the first field of the body.
   explicit AnswerReader(const std::vector<U8>& bytes)
      : data(bytes), stream(data.data(), S32(data.size()))
   {
      stream.readU8(&type);
      stream.readU8(&flags);
      stream.readU32(&key);
   }
   // Decodes by the flags the answer itself carries, so an answer whose flags did not match its
   // encoding would read wrongly here.
   std::string text() { return InfoPacket::readAnswerText(&stream, flags); }
   U8 u8()
   {
      U8 value = 0;
      stream.readU8(&value);
      return value;
   }
   U16 u16()
   {
      U16 value = 0;
      stream.readU16(&value);
      return value;
   }
   U32 u32()
   {
      U32 value = 0;
      stream.readU32(&value);
      return value;
   }

   // Must stay declared before stream: members are initialised in this order, and the stream is
   // built on data's buffer.
   std::vector<U8> data;
   BitStream stream;
   U8 type = 0, flags = 0;
   U32 key = 0;
};
} // namespace

class ServerAnswersTest : public ServerQueryTest
{
protected:
   /// Hands a request to this process as from peer A; the answers it sent there.
   std::vector<Datagram> ask(const std::vector<U8>& bytes, U8 answerType)
   {
      // No frame is run in between, because the answer is already recorded when inject returns.
      // The record covers the network's whole life, so a second call also returns the answers to
      // the first; callers look at the last element or count them all.
      network->inject(morvel::test::VirtualNetwork::peerA(), bytes);
      return sentTo(morvel::test::VirtualNetwork::peerA(), answerType);
   }
};

TEST_F(ServerAnswersTest, APingIsAnsweredWithTheVersionAndTheNameCutTo24Bytes)
{
   // 23 bytes, then a two-byte character that would end past the 24th.
   const std::string name = std::string(23, 'a') + "\xC3\xA9" + "tail";
   Con::setVariable("Pref::Server::Name", name.c_str());
   std::vector<Datagram> answers = ask(request(InfoPacket::PingQuery, InfoPacket::ShortTexts), InfoPacket::PingAnswer);
   ASSERT_EQ(answers.size(), 1u);
   // After the six header bytes come a length byte and the version text, then 1400 as four bytes,
   // low byte first (0x0578), then the name's length. That is 23 and not 24, as the two-byte
   // character is dropped whole.
   std::vector<U8> expected = {InfoPacket::PingAnswer, InfoPacket::ShortTexts, 0x42, 0, 7, 0, 4, 'V', 'E', 'R', '1',
                               0x78, 0x05, 0, 0, 23};
   expected.insert(expected.end(), 23, 'a');
   EXPECT_EQ(answers[0].bytes, expected);

   // Packed strings unless short texts are asked for.
   Con::setVariable("Pref::Server::Name", "Pool Hall");
   answers = ask(request(InfoPacket::PingQuery, 0), InfoPacket::PingAnswer);
   // The answer to the first request is still in the record, so the new one is at index 1.
   ASSERT_EQ(answers.size(), 2u);
   AnswerReader answer(answers[1].bytes);
   EXPECT_EQ(answer.key, Key);
   EXPECT_EQ(answer.text(), "VER1");
   EXPECT_EQ(answer.u32(), U32(VersionNumber));
   EXPECT_EQ(answer.text(), "Pool Hall");
   EXPECT_FALSE(answer.stream.hasError());
}

TEST_F(ServerAnswersTest, NothingIsAnsweredWhenTheServerMayNot)
{
   struct Case
   {
      const char* name;
      std::function<void()> setUp;
      U8 flags;
      bool info;   ///< info queries are still answered
   };
   // Only the ping depends on the server type: a single player server keeps silent to a ping but
   // still answers an info query. The other two cases silence both.
   const Case cases[] = {
      {"single player", [] { Con::setVariable("Server::ServerType", "singleplayer"); }, 0, true},
      {"request flag 0", [] {}, InfoPacket::NoAnswer, false},
      {"connections not allowed", [this] { net.setAllowConnections(false); }, 0, false},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      c.setUp();
      EXPECT_TRUE(ask(request(InfoPacket::PingQuery, c.flags), InfoPacket::PingAnswer).empty());
      EXPECT_EQ(ask(request(InfoPacket::InfoQuery, c.flags), InfoPacket::InfoAnswer).size(), c.info ? 1u : 0u);
      // Rebuilds the fixture so that one case's server type or refused connections do not reach
      // the next. The new network also starts with an empty record, which the checks for no answer
      // need.
      TearDown();
      SetUp();
   }
}

TEST_F(ServerAnswersTest, AnInfoQueryIsAnsweredWithTheServersVariablesAndItsState)
{
   gProcessor.mhz = 70000;   // more than 16 bits hold
   Con::setVariable("Pref::Server::Password", "secret");
   Con::setIntVariable("Server::BotCount", 300);
   for (U8 flags : {U8(0), U8(InfoPacket::ShortTexts)})
   {
      SCOPED_TRACE(int(flags));
      // The server is the same in both rounds, so only the encoding of the texts may differ. The
      // second round's record also holds the first answer, hence back() below.
      const std::vector<Datagram> answers = ask(request(InfoPacket::InfoQuery, flags), InfoPacket::InfoAnswer);
      ASSERT_FALSE(answers.empty());
      AnswerReader answer(answers.back().bytes);
      EXPECT_EQ(answer.flags, flags);
      EXPECT_EQ(answer.key, Key);
      EXPECT_EQ(answer.text(), "Pool");
      EXPECT_EQ(answer.text(), "EightBall");
      EXPECT_EQ(answer.text(), "hall.mis");
      // Dedicated is 1 and password is 2; the fixture's server is dedicated and the password was
      // set above.
      EXPECT_EQ(answer.u8(), 3);   // dedicated, password
      EXPECT_EQ(answer.u8(), 2);
      EXPECT_EQ(answer.u8(), 8);
      // The counts are single bytes, so 300 bots are sent as 255 instead of wrapping to 44. The
      // processor speed below is held at 0xFFFF in the same way.
      EXPECT_EQ(answer.u8(), 255);
      EXPECT_EQ(answer.u16(), 0xFFFF);
      EXPECT_EQ(answer.text(), "Welcome");
      EXPECT_EQ(InfoPacket::readLongText(&answer.stream), "Playing");
      EXPECT_FALSE(answer.stream.hasError());
   }
}

TEST_F(ServerAnswersTest, ALongStateTextIsCutToWhatTheDatagramHolds)
{
   std::string digits;
   for (U32 i = 0; i < 300; i++)
      digits += "0123456789";
   // Returns the same 3000 characters as digits, twice what a 1500-byte datagram can hold.
   Con::evaluate("function onServerInfoQuery() { %s = \"\"; for (%i = 0; %i < 300; %i++) %s = %s @ \"0123456789\"; return %s; }");
   const std::vector<Datagram> answers = ask(request(InfoPacket::InfoQuery, 0), InfoPacket::InfoAnswer);
   ASSERT_EQ(answers.size(), 1u);
   EXPECT_LE(answers[0].bytes.size(), 1500u);
   AnswerReader answer(answers[0].bytes);
   for (U32 i = 0; i < 3; i++)
      answer.text();
   // Four single-byte fields skipped in one read; the next two bytes are the processor speed, and
   // the text after them is the server's info text.
   answer.u32();   // status and the three counts
   answer.u16();
   answer.text();
   const std::string state = InfoPacket::readLongText(&answer.stream);
   // The lower bound shows that the text fills the datagram and is not cut at some smaller fixed
   // length.
   EXPECT_GT(state.size(), 1400u);
   EXPECT_EQ(state, digits.substr(0, state.size()));
   EXPECT_FALSE(answer.stream.hasError());
}

TEST_F(ServerAnswersTest, AMastersInfoRequestIsAnsweredWithThePlayerIds)
{
   gProcessor.mhz = 70000;
   Con::setVariable("Pref::Master0", ("1:" + text(masterAddress())).c_str());
   Con::evaluate("startHeartbeat();");
   Con::setIntVariable("Pref::Server::RegionMask", 6);
   Con::setIntVariable("Server::PlayerCount", 3);
   Con::setVariable("Server::GuidList", "11\t22");

   // The same IP address with another port still counts as the master, while the silent address is
   // logged as a mere machine. The answer goes back to the port that asked.
   NetAddress masterFromOtherPort = masterAddress();
   masterFromOtherPort.port = 5000;
   network->inject(masterFromOtherPort, request(InfoPacket::MasterInfoQuery, 0));
   EXPECT_TRUE(printed("Received info request from a master server [IP:127.0.0.9:5000]."));
   network->inject(silentAddress(), request(InfoPacket::MasterInfoQuery, 0));
   EXPECT_TRUE(printed("Received info request from a machine [IP:127.0.0.20:28000]."));

   const std::vector<Datagram> answers = sentTo(masterFromOtherPort, InfoPacket::MasterInfoAnswer);
   ASSERT_EQ(answers.size(), 1u);
   std::vector<U8> expected = {InfoPacket::MasterInfoAnswer, 0, 0x42, 0, 7, 0, 4, 'P', 'o', 'o', 'l', 9};
   for (char c : std::string("EightBall"))
      expected.push_back(U8(c));
   // In order: 8 players at most, region mask 6, version 1400, dedicated, no bots, the processor
   // speed, 3 players and their ids. The speed has four bytes here (0x00011170 is 70000), so it is
   // not capped as in the info answer. Three players but two listed ids make the third id 0.
   for (U8 byte : {8, 6, 0, 0, 0, 0x78, 5, 0, 0, 1, 0, 0x70, 0x11, 1, 0, 3, 11, 0, 0, 0, 22, 0, 0, 0, 0, 0, 0, 0})
      expected.push_back(byte);
   EXPECT_EQ(answers[0].bytes, expected);
}

TEST_F(ServerAnswersTest, OneHeartbeatEveryTwoMinutesWhateverTheStartsAndStops)
{
   Con::setVariable("Pref::Master0", ("1:" + text(masterAddress())).c_str());
   Con::evaluate("startHeartbeat(); stopHeartbeat(); startHeartbeat(); startHeartbeat();");
   // Each of the three starts sends a heartbeat at once; the stop sends none.
   EXPECT_EQ(fakeMaster.heartbeats.size(), 3u);
   for (U32 second = 0; second < 250; second++)
      network->runFrame(1000);
   const std::vector<Datagram> beats = sentTo(masterAddress(), InfoPacket::Heartbeat);
   // Three at the start plus those at 120 and 240 seconds. A timer left over from an earlier start
   // would add more.
   ASSERT_EQ(beats.size(), 5u);
   EXPECT_EQ(beats[3].sentAt - beats[2].sentAt, 120000u);
   EXPECT_EQ(beats[4].sentAt - beats[3].sentAt, 120000u);
   // A heartbeat is the bare header: type, flags and key.
   EXPECT_EQ(beats[0].bytes.size(), 6u);
   EXPECT_EQ(fakeMaster.heartbeats[0] & 0xFFFF, 0u);
   EXPECT_TRUE(printed("Sending heartbeat to master server [IP:127.0.0.9:27999]"));
   // The master asks each time for the server's information, as masters do.
   EXPECT_EQ(fakeMaster.infoAnswers.size(), 5u);

   // Another 250 seconds would bring two more heartbeats if the timer survived the stop.
   Con::evaluate("stopHeartbeat();");
   for (U32 second = 0; second < 250; second++)
      network->runFrame(1000);
   EXPECT_EQ(sentTo(masterAddress(), InfoPacket::Heartbeat).size(), 5u);
}
