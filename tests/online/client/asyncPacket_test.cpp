/*
 * Checks the text form of messages in both directions: Parse splits a received text into name and
 * arguments, and Build joins and encodes them. A leading "$" marks a system message, ":" ends the
 * name and "," separates arguments. The state and end-reason parsers then look up the first
 * argument of a parsed packet.
 */
#include "online/client/asyncPacket.h"

#include <gtest/gtest.h>

namespace
{
using Args = std::vector<std::string>;

TEST(AsyncPacket, ParsesSystemAndUserMessagesWithTheirArguments)
{
   struct Case
   {
      const char* text;
      bool isSystem;
      const char* name;
      Args args;
   };
   // The ":" decides whether there are arguments: "$quit" has none, "$chat:" has one empty one,
   // and "$play:,,0" keeps both empty ones before the 0. Names are decoded too, %63 being "c".
   const Case cases[] = {
      {"$quit", true, "quit", {}},
      {"quit", false, "quit", {}},
      {"$chat:", true, "chat", {""}},
      {"$play:,,0", true, "play", {"", "", "0"}},
      {"$%63hat", true, "chat", {}},
      {"$chat:a:b,c", true, "chat", {"a:b", "c"}}, // only the first ":" separates
      {"", false, "", {}},
      {"$", true, "", {}},
   };
   for (const Case& c : cases)
   {
      const AsyncPacket packet = AsyncPacket::Parse(3, c.text);
      EXPECT_EQ(packet.connection, 3u) << c.text;
      EXPECT_EQ(packet.isSystem, c.isSystem) << c.text;
      EXPECT_EQ(packet.name, c.name) << c.text;
      EXPECT_EQ(packet.args, c.args) << c.text;
      EXPECT_EQ(packet.text, c.text);
   }
}

TEST(AsyncPacket, BuildsTheWireText)
{
   EXPECT_EQ(AsyncPacket::Build(3, false, "draw", {}).text, "draw");
   EXPECT_EQ(AsyncPacket::Build(3, true, "draw", {"1"}).text, "$draw:1");
   EXPECT_EQ(AsyncPacket::Build(1, true, "play", {"7", "-2", "0"}).text, "$play:7,-2,0");

   // The comma inside the first argument becomes %2c, so parsing the text again does not split
   // there. `args` holds the plain values while `text` holds the encoded ones.
   const AsyncPacket built = AsyncPacket::Build(2, true, "chat", {"a b,c%", "User"});
   EXPECT_EQ(built.text, "$chat:a+b%2cc%25,User");
   EXPECT_EQ(built.args, (Args{"a b,c%", "User"}));
   EXPECT_EQ(built.connection, 2u);
   EXPECT_EQ(AsyncPacket::Parse(2, built.text).args, built.args);
}

TEST(AsyncPacket, PercentCodec)
{
   EXPECT_EQ(PercentEncode("a b,c%"), "a+b%2cc%25");
   EXPECT_EQ(PercentDecode("a+b%2cc%25"), "a b,c%");
   EXPECT_EQ(PercentEncode("\"<>%\\^[]`+$,@:;/!#?=&"),
             "%22%3c%3e%25%5c%5e%5b%5d%60%2b%24%2c%40%3a%3b%2f%21%23%3f%3d%26");
   // These pass through unchanged, including a control character and a byte above 127.
   EXPECT_EQ(PercentEncode("-._*'()|\x01\xff"), "-._*'()|\x01\xff");
   EXPECT_EQ(PercentDecode("+"), " ");
   EXPECT_EQ(PercentDecode("%2b"), "+");
   // The length is given because the decoded text contains a zero byte, at which a plain C string
   // would end.
   EXPECT_EQ(PercentDecode("%2B%00x"), std::string("+\0x", 3));
   // A "%" without two hexadecimal digits after it stays as it is.
   const std::pair<const char*, const char*> kept[] = {{"%", "%"},     {"%4", "%4"}, {"%zz", "%zz"},
                                                       {"%4z", "%4z"}, {"a%", "a%"}, {"%%41", "%A"}};
   // In "%%41" the first "%" has no two digits after it and is kept; decoding resumes at the very
   // next character, so %41 still becomes "A".
   for (const auto& [text, decoded] : kept)
      EXPECT_EQ(PercentDecode(text), decoded) << text;
}

TEST(AsyncPacket, GameStatesAndEndReasonsByName)
{
   const auto state = [](const char* text) { return ParseGameState(AsyncPacket::Parse(3, text)); };
   EXPECT_EQ(state("$chst:Initial"), GameStateInitial);
   EXPECT_EQ(state("$chst:WaitForPlayers"), GameStateWaitForPlayers);
   EXPECT_EQ(state("$chst:WaitForGameStart"), GameStateWaitForGameStart);
   EXPECT_EQ(state("$chst:GamePlaying"), GameStatePlaying);
   EXPECT_EQ(state("$chst:GameEnded"), GameStateEnded);
   EXPECT_EQ(state("$chst:WaitForRankings"), GameStateWaitForRankings);
   // Names are matched with their case, and an unknown or absent one falls back to Initial.
   EXPECT_EQ(state("$chst:GAMEPLAYING"), GameStateInitial);
   EXPECT_EQ(state("$chst"), GameStateInitial);

   const auto reason = [](const char* text) { return ParseEndReason(AsyncPacket::Parse(3, text)); };
   EXPECT_EQ(reason("$gamo:Forfeit,1"), EndReasonForfeit);
   EXPECT_EQ(reason("$gamo:OutOfTime"), EndReasonOutOfTime);
   EXPECT_EQ(reason("$gamo:OutOfRounds"), EndReasonOutOfRounds);
   EXPECT_EQ(reason("$gamo:UserRequest"), EndReasonUserRequest);
   EXPECT_EQ(reason("$gamo:Unexpected"), EndReasonUnexpected);
   // An unknown or absent reason counts as Unexpected, while the extra argument of "Forfeit,1"
   // above is ignored.
   EXPECT_EQ(reason("$gamo:Resigned"), EndReasonUnexpected);
   EXPECT_EQ(reason("$gamo"), EndReasonUnexpected);
}
}
