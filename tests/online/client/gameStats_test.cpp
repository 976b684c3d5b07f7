/*
 * Feeds server messages to GameStats and checks both the notifications it sends and what its
 * getters return afterwards. The fixture writes each notification as a line into heard, while
 * receive parses a message and handle passes it on by name. The user's name and the clock are read
 * through callbacks on fixture fields, so a test can move time forward or take the clock away.
 */
#include "online/client/gameStats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
class GameStatsTest : public ::testing::Test
{
protected:
   GameStatsTest()
   {
      stats.setOnGameState(GameStats::GameStateNotification([this](int state) { said("state " + std::to_string(state)); }));
      stats.setOnLocalPlayerInfo(
         GameStats::LocalPlayerInfoNotification([this](int seat) { said("local " + std::to_string(seat)); }));
      stats.setOnPlayerJoin(GameStats::PlayerJoinNotification(
         [this](int seat, const std::string& name, const std::string& avatar, int flags, int number) {
            said("join " + std::to_string(seat) + " " + name + " " + avatar + " " + std::to_string(flags) + " " +
                 std::to_string(number));
         }));
      stats.setOnPlayerLeave(GameStats::PlayerLeaveNotification(
         [this](int seat, const std::string& name) { said("leave " + std::to_string(seat) + " " + name); }));
      stats.setOnScore(GameStats::ScoreNotification(
         [this](int score0, int score1) { said("score " + std::to_string(score0) + " " + std::to_string(score1)); }));
      // The seconds are cut to a whole number, so these lines cannot show a fraction.
      stats.setOnTurn(GameStats::TurnNotification(
         [this](int seat, float seconds) { said("turn " + std::to_string(seat) + " " + std::to_string(int(seconds))); }));
      stats.setOnDraw(GameStats::DrawNotification(
         [this](bool draw0, bool draw1) { said("draw " + std::to_string(draw0) + " " + std::to_string(draw1)); }));
   }

   void said(const std::string& line) { heard.push_back(line); }
   void receive(const char* text) { handle(AsyncPacket::Parse(GameConnectionNumber, text)); }
   // A name missing from this chain is dropped silently, so a test for a further message needs a
   // branch here.
   void handle(const AsyncPacket& packet)
   {
      if (packet.name == "scor")
         stats.onScore(packet);
      else if (packet.name == "chst")
         stats.onGameState(packet);
      else if (packet.name == "turn")
         stats.onTurn(packet);
      else if (packet.name == "draw")
         stats.onDraw(packet);
      else if (packet.name == "uplr")
         stats.onUpdatePlayer(packet);
      else if (packet.name == "dplr")
         stats.onRemovePlayer(packet);
      else if (packet.name == "itim")
         stats.onTurnClock(packet);
   }

   std::string localUser = "me";
   // The clock counts nanoseconds and starts at 1000 seconds. It is optional so that a test can
   // reset it to stand for a missing clock.
   std::optional<int64_t> now = int64_t(1000) * 1000000000;
   GameStats stats{[this] { return localUser; }, [this] { return now; }};
   std::vector<std::string> heard;
};

TEST_F(GameStatsTest, ADrawOfAnotherSeatChangesNoFlagButNotifies)
{
   // This sets the flag of seat 1. The next message names seat 2, which has no flag, so the same
   // pair is reported again.
   receive("$draw:1,1");
   receive("$draw:2,1");
   EXPECT_EQ(heard, (std::vector<std::string>{"draw 0 1", "draw 0 1"}));
   EXPECT_FALSE(stats.getDrawOffered0());
   EXPECT_TRUE(stats.getDrawOffered1());
}

TEST_F(GameStatsTest, PlayersJoinAndLeave)
{
   // %3a is an escaped colon, so the avatar field reads "A:12+F:3" and splits into avatar 12 and
   // flags 3. The 7 is the number and the last 1 the seat. The next player's "plain" has no such
   // form and is kept whole, with flags 0.
   receive("$uplr:me,A%3a12+F%3a3,7,1");
   receive("$uplr:other,plain,5,0");
   receive("$dplr:ghost");
   receive("$dplr:me");
   // The local seat is announced before the join or leave that changes it. A player nobody knows
   // still gives a leave line, with seat -1.
   EXPECT_EQ(heard, (std::vector<std::string>{"local 1", "join 1 me 12 3 7", "join 0 other plain 0 5", "leave -1 ghost",
                                              "local -1", "leave 1 me"}));
   EXPECT_EQ(stats.getLocalSeat(), -1);
   EXPECT_EQ(stats.getSeatName(0), "other");
   EXPECT_EQ(stats.getSeatName(1), "?");
   EXPECT_EQ(stats.getSeatNumber(1), 0);
}

TEST_F(GameStatsTest, SeatsAndSpectatorsAreReadInNameOrder)
{
   // Bob and Alice both claim seat 0, and Alice is returned although she came later. The two
   // players at -2 count as spectators, so Carl comes before Zed.
   receive("$uplr:bob,b,1,0");
   receive("$uplr:alice,a,2,0");
   receive("$uplr:zed,z,3,-2");
   receive("$uplr:carl,c,4,-2");
   EXPECT_EQ(stats.getSeatName(0), "alice");
   EXPECT_EQ(stats.getSeatAvatar(0), "a");
   EXPECT_EQ(stats.getSpectatorCount(), 2);
   EXPECT_EQ(stats.getSpectatorName(0), "carl");
   EXPECT_EQ(stats.getSpectatorNumber(1), 3);
   // An index outside the list reads as "?" or 0.
   EXPECT_EQ(stats.getSpectatorName(2), "?");
   EXPECT_EQ(stats.getSpectatorAvatarFlags(-1), 0);
}

TEST_F(GameStatsTest, AGameThatStartsClearsDrawsAndTurn)
{
   receive("$draw:0,1");
   receive("$turn:1,30");
   receive("$chst:GamePlaying");
   EXPECT_EQ(stats.getGameState(), GameStatePlaying);
   EXPECT_FALSE(stats.getDrawOffered0());
   EXPECT_EQ(stats.getTurnSeat(), -1);
   EXPECT_EQ(heard.back(), "state 3");
}

TEST_F(GameStatsTest, TheTurnClockCountsFromTheReportedTime)
{
   receive("$turn:0,30");
   receive("$itim:5.5");
   // 30 seconds less the 5.5 reported leaves 24.5; two more seconds on the clock leave 22.5.
   EXPECT_NEAR(stats.getTurnTimeLeft(), 24.5, 1e-3);
   *now += 2000000000;
   EXPECT_NEAR(stats.getTurnTimeLeft(), 22.5, 1e-3);
   now.reset();
   EXPECT_FLOAT_EQ(stats.getTurnTimeLeft(), 30); // without a clock: the turn's length
}

TEST_F(GameStatsTest, ResetEmptiesOnlyTheFirstFourNotifications)
{
   receive("$scor:3,4");
   stats.reset();
   // Forgets the score line and anything reset itself reported, so only later messages are
   // compared.
   heard.clear();
   for (const char* text : {"$chst:GameEnded", "$uplr:me,a,1,0", "$dplr:me", "$scor:", "$turn:1,9", "$draw:0,1"})
      receive(text);
   // The state, local player, join and leave delegates are gone after reset, while score, turn and
   // draw still report.
   EXPECT_EQ(heard, (std::vector<std::string>{"score 0 0", "turn 1 9", "draw 1 0"}));
   EXPECT_EQ(stats.getScore1(), 0);
}

TEST_F(GameStatsTest, ShortOrOddMessagesReadMissingArgumentsAsZero)
{
   receive("$scor");
   receive("$turn");
   receive("$uplr");
   // The empty name and avatar leave three spaces in a row in the join line.
   EXPECT_EQ(heard, (std::vector<std::string>{"score 0 0", "turn 0 0", "join 0   0 0"}));
}

TEST_F(GameStatsTest, ServerStatsArePrintedInPairsWithoutControlBytes)
{
   char* printed = nullptr;
   size_t length = 0;
   // The stream allocates the buffer itself; pointer and length are valid after fclose, and the
   // buffer is then freed here.
   std::FILE* out = open_memstream(&printed, &length);
   // Three values make one full pair and a key without a value, which prints as "b = ".
   GameStats::printServerStats(AsyncPacket::Parse(LobbyConnectionNumber, "$stat:a,1,b"), out);
   // The escape, bell and delete bytes vanish, but %5b is a plain bracket and stays, leaving
   // "x[2Jy".
   GameStats::printServerStats(AsyncPacket::Parse(LobbyConnectionNumber, "$stat:users,x%1b%5b2J%07y%7f"), out);
   std::fclose(out);
   EXPECT_EQ(std::string(printed, length), "SERVER STATS\n------------\na = 1\nb = \n\n"
                                           "SERVER STATS\n------------\nusers = x[2Jy\n\n");
   std::free(printed);
}
}
