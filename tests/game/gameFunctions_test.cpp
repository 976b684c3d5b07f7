// Script functions of the game object: journal files stay inside the game's tree.
#include "harness/consoleHarness.h"
#include "platform/gameInterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
class GameFunctionsTest : public morvel::test::ConsoleTest
{
protected:
   GameInterface game;
};

TEST_F(GameFunctionsTest, JournalsOutsideTheGameTreeAreRefused)
{
   // The working directory becomes a subfolder of the temporary one, so '../up.jrn' would land in
   // tempDir itself, where the test looks for it afterwards.
   std::filesystem::create_directories(tempDir / "game");
   std::filesystem::current_path(tempDir / "game");
   const std::string absolute = tempDir / "abs.jrn";
   const struct
   {
      std::string call;
      std::string error;
   } cases[] = {
      {"saveJournal(\"../up.jrn\");", "saveJournal: refusing to write '../up.jrn': '..' is not allowed."},
      {"saveJournal(\"" + absolute + "\");",
       "saveJournal: refusing to write '" + absolute + "': absolute paths are not allowed."},
      {"playJournal(\"../up.jrn\");", "playJournal: refusing to read '../up.jrn': '..' is not allowed."},
   };
   for (const auto& c : cases)
   {
      capture.clear();
      Con::evaluate(c.call.c_str());
      EXPECT_TRUE(capture.contains(c.error)) << c.call;
      // The mode must still be off: a refusal has to leave journaling unstarted, not merely print
      // an error.
      EXPECT_EQ(game.getJournalMode(), GameInterface::JournalOff) << c.call;
   }
   EXPECT_FALSE(std::filesystem::exists(tempDir / "up.jrn"));
   EXPECT_FALSE(std::filesystem::exists(absolute));

   // A plain relative name is accepted, which shows that the refusals above come from the paths
   // and not from journaling failing altogether.
   Con::evaluate("saveJournal(\"inside.jrn\");");
   EXPECT_EQ(game.getJournalMode(), GameInterface::JournalSave);
   EXPECT_TRUE(std::filesystem::exists(tempDir / "game/inside.jrn"));
}
}
