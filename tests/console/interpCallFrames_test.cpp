// Call frames of script functions: locals kept in slots stay reachable by name from
// every other path (evaluation in the caller's frame, array names, engine functions that
// set a local), arguments that cross as numbers read as their text, and calls between
// script functions keep their limits and hooks.
#include "console/console.h"
#include "console/script/consoleExec.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

#include <string>

using morvel::test::ConsoleTest;

namespace
{
/// Runs script text in the calling function's frame, as the debugger's evaluation does.
const char* evalHere(SimObject*, S32, const char** argv)
{
   return Con::runScriptText(nullptr, argv[1], false, 0);
}
}

class InterpCallFrames : public ConsoleTest
{
protected:
   InterpCallFrames() { Con::addCommand(nullptr, "evalHere", evalHere, "(text)", 2, 2); }
};

TEST_F(InterpCallFrames, SlotLocalsAndLocalsNamedAtRunTimeAreOneVariable)
{
   const char* cases[][2] = {
      // Evaluation in the caller's frame: it sees the slot locals and its own locals reach the slots.
      {"%a = 1; evalHere(\"%b = %a + 1;\"); return %a @ %b;", "12"},
      {"evalHere(\"%c = 9;\"); %c++; return %c;", "10"},
      {"%d = 4; evalHere(\"%d = %d * 3;\"); return %d;", "12"},
      // Array names built at run time meet the locals of the same name, in either order.
      {"%ab = 7; return %a[\"b\"];", "7"},
      {"%a[\"b\"] = 3; return %ab;", "3"},
      {"%x = 5; %x[\"\"] = %x + 1; return %x;", "6"},
      {"%i = 2; %row[%i] = \"two\"; return %row2;", "two"},
      // An engine function that stores into the running function's local.
      {"%rest = nextToken(\"first second\", \"tok\", \" \"); return %tok @ \"|\" @ %rest;", "first|second"},
      {"%tok = \"old\"; nextToken(\"new\", \"tok\", \" \"); return %tok;", "new"},
   };
   for (auto& c : cases)
   {
      Con::evaluate((std::string("function frameCase() { ") + c[0] + " }").c_str());
      EXPECT_STREQ(Con::evaluate("return frameCase();"), c[1]) << c[0];
   }
}

TEST_F(InterpCallFrames, UndefinedLocalsStayUndefinedWithTheirWarning)
{
   Con::evaluate("function readsUnset(%p) { %set = 1; evalHere(\"%late = 2;\"); return %p @ %unset @ %late; }");
   Con::setBoolVariable("Con::warnUndefinedVariables", true);
   EXPECT_STREQ(Con::evaluate("return readsUnset(\"p\") @ readsUnset(\"q\");"), "p2q2");
   Con::setBoolVariable("Con::warnUndefinedVariables", false);
   EXPECT_TRUE(capture.contains("Variable referenced before assignment: %unset"));
   EXPECT_FALSE(capture.contains("Variable referenced before assignment: %late"));
   EXPECT_FALSE(capture.contains("Variable referenced before assignment: %p"));
}
