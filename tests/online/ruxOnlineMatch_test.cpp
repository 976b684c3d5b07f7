// A networked match of two programs: the lobby server and two runs of the program, each
// a player's script on the fixture table (tests/online/match/onlineMatch.cs). They log
// on, greet each other in the lobby chat, sit at one table and play three turns; the
// server passes the turn on each time the other side has replayed it. At the start of
// every turn, and after the last, both tables must hold the same balls in the same places
// and the same balls pocketed (the cue ball is shot into a pocket and placed again).
#include "client/childProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using morvel::test::ChildProcess;
using morvel::test::LobbyServerProcess;
namespace fs = std::filesystem;

/// One player: the program in a folder of its own (its own runtime folder too, for the
/// program runs one instance per user session).
struct Player
{
   fs::path folder;
   ChildProcess program;

   bool start(const std::string& token, int port, const std::string& name, const std::string& other, bool creates)
   {
      char pattern[] = "/tmp/morvel-player-XXXXXX";
      if (!::mkdtemp(pattern))
         return false;
      folder = pattern;
      fs::create_directory(folder / "run");
      fs::permissions(folder / "run", fs::perms::owner_all);
      fs::copy_file(std::string(MORVEL_FIXTURES) + "/pool/table.cs", folder / "table.cs");
      fs::copy_file(std::string(MORVEL_SOURCE_DIR) + "/tests/online/match/onlineMatch.cs", folder / "onlineMatch.cs");
      return program.start({MORVEL_PROGRAM, "onlineMatch.cs", token, std::to_string(port), name, other,
                            creates ? "create" : "join"},
                           folder.string(),
                           {"XDG_RUNTIME_DIR=" + (folder / "run").string(),
                            "MORVEL_SETTINGS=" + (folder / "no-settings.ini").string(), "CI=1", "ALSOFT_DRIVERS=null"});
   }
   ~Player()
   {
      program.stop();
      if (!folder.empty())
      {
         std::error_code ignored;
         fs::remove_all(folder, ignored);
      }
   }
   /// The lines that begin with `prefix`.
   std::vector<std::string> linesStarting(const std::string& prefix) const
   {
      std::vector<std::string> found;
      for (const std::string& line : program.lines())
         if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
      return found;
   }
};

class RuxOnlineMatchTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(RuxOnlineMatchTest, TwoProgramsPlayThreeTurnsAndKeepTheirTablesAlike)
{
   LobbyServerProcess server;
   ASSERT_TRUE(server.startWithAccounts({{"Ann", "ann-token"}, {"Bob", "bob-token"}},
                                        {std::string("gameTransport = ") + GetParam()}));
   Player ann;
   Player bob;
   ASSERT_TRUE(ann.start("ann-token", server.port("lobby"), "Ann", "Bob", true));
   ASSERT_TRUE(bob.start("bob-token", server.port("lobby"), "Bob", "Ann", false));
   // The server's lines are read meanwhile, so that it never waits to print them.
   const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);
   while ((ann.linesStarting("done").empty() || bob.linesStarting("done").empty()) &&
          std::chrono::steady_clock::now() < deadline)
   {
      server.readOutput(0);
      ann.program.readOutput(0);
      bob.program.readOutput(10);
   }
   ASSERT_FALSE(ann.linesStarting("done").empty() || bob.linesStarting("done").empty())
      << "Ann: " << (ann.program.lines().empty() ? "" : ann.program.lines().back())
      << "\nBob: " << (bob.program.lines().empty() ? "" : bob.program.lines().back());

   EXPECT_EQ(ann.linesStarting("chat Bob: "), (std::vector<std::string>{"chat Bob: hello from Bob"}));
   EXPECT_EQ(bob.linesStarting("chat Ann: "), (std::vector<std::string>{"chat Ann: hello from Ann"}));
   const std::vector<std::string> turns = {"turn 1 left", "turn 2 right", "turn 3 left", "turn 4 right"};
   EXPECT_EQ(ann.linesStarting("turn "), turns);
   EXPECT_EQ(bob.linesStarting("turn "), turns);
   const std::vector<std::string> table = ann.linesStarting("table ");
   EXPECT_EQ(bob.linesStarting("table "), table);
   for (const char* turn : {"1", "2", "3", "4"})
      EXPECT_EQ(ann.linesStarting(std::string("table ") + turn + " pocketed").size(), 1u) << "the table of turn " << turn;
   // The shots moved the balls: the last table is not the first.
   const auto ofTurn = [&](const char* turn) {
      std::vector<std::string> lines;
      for (const std::string& line : table)
         if (line.rfind(turn, 0) == 0)
            lines.push_back(line.substr(8));
      return lines;
   };
   EXPECT_NE(ofTurn("table 1 "), ofTurn("table 4 "));
   // The second shot aims the cue ball at a pocket; the third places it again, in hand.
   EXPECT_EQ(ofTurn("table 3 pocketed"), std::vector<std::string>{"pocketed CueBall"});
   EXPECT_EQ(ann.program.stop(), 0);
   EXPECT_EQ(bob.program.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Transports, RuxOnlineMatchTest, ::testing::Values("tcp", "udp"));
} // namespace
