// Console core services: object field paths, script file names and tab completion.
#include "console/core/consoleInternal.h"
#include "console/objects/simBase.h"
#include "core/stringTable.h"
#include "harness/consoleHarness.h"

#include <optional>
#include <string>

namespace
{
// Checks how the console reads fields through dotted object names, expands "~" and "." in script
// paths, and completes typed text, including texts that must stay unchanged and buffers that are
// too small. The fixture starts Sim, registers two objects linked by name for the lookups, and
// shuts Sim down after each test. Completion tests feed each result into the next call, as
// repeated presses of Tab would. Commands registered for completion are never run, so they share
// an empty callback.
void noOp(SimObject*, S32, const char**) {}

class ConsoleCoreTest : public morvel::test::ConsoleTest
{
protected:
   ConsoleCoreTest()
   {
      Sim::init();
      // The weapon field holds the text "gun", not a pointer, so the object of that name can be
      // created afterwards.
      makeObject("player", {{"weapon", "gun"}, {"name", "Bob"}});
      makeObject("gun", {{"ammo", "12"}});
   }
   ~ConsoleCoreTest() override { Sim::shutdown(); }

   // Returns void because ASSERT_TRUE needs that; the constructor could not use the macro
   // directly.
   static void makeObject(const char* name, std::initializer_list<std::pair<const char*, const char*>> fields)
   {
      SimObject* object = new SimObject();
      for (const auto& [field, value] : fields)
         object->setDataField(StringTable->insert(field), nullptr, value);
      ASSERT_TRUE(object->registerObject(name));
      Sim::getRootGroup()->addObject(object);
   }

   /// Runs tab completion on text with the cursor at its end.
   static std::string complete(std::string& text, bool forward = true)
   {
      char buffer[64];
      Platform::strcpyBounded(buffer, sizeof(buffer), text.c_str());
      U32 cursor = Con::tabComplete(buffer, U32(text.size()), sizeof(buffer), forward);
      // Writing the result back lets the next call with the same string step on to the following
      // candidate.
      text = buffer;
      EXPECT_EQ(cursor, text.size());
      return text;
   }
};

TEST_F(ConsoleCoreTest, DottedNamesReadFieldsOfNamedObjects)
{
   EXPECT_STREQ(Con::getVariable("player.name"), "Bob");
   // Resolved in steps: player's weapon is "gun", and the object named gun has ammo "12".
   EXPECT_STREQ(Con::getVariable("player.weapon.ammo"), "12");
   EXPECT_STREQ(Con::getVariable("player.missing.ammo"), "");
   EXPECT_STREQ(Con::getVariable("nobody.name"), "");
   EXPECT_STREQ(Con::getVariable("player."), "");
   EXPECT_STREQ(Con::getVariable((std::string(Con::MaxLineLength + 10, 'p') + ".name").c_str()), "")
      << "a name too long to copy whole";
   Con::setVariable("$player.name", "global");
   EXPECT_STREQ(Con::getVariable("$player.name"), "global") << "a $ name is always a variable";
}

TEST_F(ConsoleCoreTest, ScriptFileNamesExpandAgainstTheRunningFile)
{
   char out[32];
   EXPECT_TRUE(Con::expandScriptFilename(out, sizeof(out), "~/data/x"));
   EXPECT_STREQ(out, "~/data/x") << "no script runs";

   // Held as an optional so that the running file can appear halfway through the test and be
   // replaced later.
   std::optional<morvel::test::RunningFile> running;
   running.emplace("game/ui/main.cs");
   struct Case
   {
      const char* in;
      // Counts the ending zero byte: "game/ui/abc" has 11 characters and fits 12, while
      // "plain/path.cs" has 13 and does not fit 13.
      U32 size;
      bool ok;
      const char* out;
   } cases[] = {
      {"~/data/x", 32, true, "game/data/x"},
      {"./x", 32, true, "game/ui/x"},
      {"plain/path.cs", 32, true, "plain/path.cs"},
      {"./abc", 12, true, "game/ui/abc"},  // exactly fits
      {"./abcd", 12, false, ""},           // one too long
      {"plain/path.cs", 13, false, ""},
   };
   for (const Case& c : cases)
   {
      // Each row checks whether the overflow message appeared, so one from an earlier row must not
      // remain.
      capture.clear();
      EXPECT_EQ(Con::expandScriptFilename(out, c.size, c.in), c.ok) << c.in;
      EXPECT_STREQ(out, c.out) << c.in;
      EXPECT_EQ(capture.contains("Buffer overflow attempting to expand filename: "), !c.ok) << c.in;
   }

   running.emplace("main.cs");
   EXPECT_FALSE(Con::expandScriptFilename(out, sizeof(out), "./x"));
   EXPECT_TRUE(capture.contains("Illegal CodeBlock path detected (no mod directory): main.cs"));
}

TEST_F(ConsoleCoreTest, TabSteppingThroughGlobalFunctions)
{
   // The mixed case shows that candidates are ordered without regard to case; by character code
   // ZQTABGAMMA would come first.
   for (const char* fn : {"zqTabBeta", "zqtabAlpha", "ZQTABGAMMA"})
      Con::addCommand(nullptr, fn, noOp, "", 1, 1);
   std::string text = "echo(zqtab";
   EXPECT_EQ(complete(text), "echo(zqtabAlpha");
   EXPECT_EQ(complete(text), "echo(zqTabBeta");
   EXPECT_EQ(complete(text), "echo(ZQTABGAMMA");
   EXPECT_EQ(complete(text), "echo(ZQTABGAMMA") << "no further candidate";
   EXPECT_EQ(complete(text, false), "echo(zqTabBeta");

   text = "zqtab";
   EXPECT_EQ(complete(text, false), "ZQTABGAMMA") << "backwards from the prefix starts at the greatest";
}

TEST_F(ConsoleCoreTest, TabCompletesVariablesAndObjectMethods)
{
   Con::setVariable("$zqVarOne", "1");
   Con::setVariable("$zqVarTwo", "2");
   std::string text = "$zqvar";
   EXPECT_EQ(complete(text), "$zqVarOne");
   EXPECT_EQ(complete(text), "$zqVarTwo");

   // The object's own methods (those of its class here).
   text = "player.dum";
   EXPECT_EQ(complete(text), "player.dump");
   EXPECT_EQ(complete(text), "player.dump") << "no further candidate";

   for (const char* unknown : {"nobody.d", ".d", "x .d"})
   {
      text = unknown;
      EXPECT_EQ(complete(text), unknown);
   }
   char empty[4] = "";
   EXPECT_EQ(Con::tabComplete(empty, 0, sizeof(empty), true), 0u);
}

TEST_F(ConsoleCoreTest, TabCompletionStaysInsideTheCallersBuffer)
{
   Con::addCommand(nullptr, "zqLongFunctionNameForCompletion", noOp, "", 1, 1);
   char buffer[12] = "zqLong";
   U32 cursor = Con::tabComplete(buffer, 6, sizeof(buffer), true);
   // The 12-byte buffer holds 11 characters and the zero byte, so the name is cut there and the
   // cursor stays at the end of what was kept.
   EXPECT_EQ(cursor, 11u);
   EXPECT_STREQ(buffer, "zqLongFunct");
}
} // namespace
