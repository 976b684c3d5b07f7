// Call frames of script functions: locals kept in slots stay reachable by name from
// every other path (evaluation in the caller's frame, array names, engine functions that
// set a local), arguments that cross as numbers read as their text, and calls between
// script functions keep their limits and hooks.
#include "console/console.h"
#include "console/script/consoleExec.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using morvel::test::ConsoleTest;

namespace
{
/// Runs script text in the calling function's frame, as the debugger's evaluation does.
const char* evalHere(SimObject*, S32, const char** argv)
{
   return Con::runScriptText(nullptr, argv[1], false, 0);
}

/// Calls the function named by its first argument from engine code, as `call` once did
/// for every function.
const char* callThrough(SimObject*, S32 argc, const char** argv)
{
   return Con::execute(argc - 1, argv + 1);
}
}

class InterpCallFrames : public ConsoleTest
{
protected:
   InterpCallFrames()
   {
      Con::addCommand(nullptr, "evalHere", evalHere, "(text)", 2, 2);
      Con::addCommand(nullptr, "callThrough", callThrough, "(name, ...)", 2, 0);
   }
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

TEST_F(InterpCallFrames, ArgumentsCrossingAsNumbersKeepTheirTextForm)
{
   // Each value goes in as an expression and from a variable; the parameter, its text
   // comparison, its number and a result handed back must all read as the text shown.
   const char* cases[][2] = {
      {"7 | 0", "7"},           {"-2147483647 - 1 | 0", "-2147483648"},
      {"2147483647 | 0", "2147483647"}, {"999999 + 0", "999999"},
      {"1000000 + 0", "1e+06"}, {"-1000000 + 0", "-1e+06"},
      {"0.1 + 0", "0.1"},       {"-0", "-0"},
      {"0 * -1", "-0"},         {"3 / 2", "1.5"},
      {"16777217 | 0", "16777217"}, {"\"007\"", "007"},
      {"\" 5\"", " 5"},         {"\"5 \"", "5 "},
      {"\"\"", ""},             {"12 @ \"\"", "12"},
      {"\"1e3\"", "1e3"},       {"\"-0.50\"", "-0.50"},
   };
   Con::evaluate("function crossText(%p) { return %p; }"
                 "function crossCheck(%p, %text) { return (%p $= %text) @ strlen(%p); }"
                 "function crossTwice(%p) { return crossText(crossText(%p)); }");
   for (auto& c : cases)
   {
      SCOPED_TRACE(c[0]);
      const std::string value = c[0];
      const std::string text = c[1];
      const std::string length = std::to_string(text.size());
      EXPECT_STREQ(Con::evaluate(("return crossText(" + value + ") @ \"\";").c_str()), c[1]);
      EXPECT_STREQ(Con::evaluate(("%v = " + value + "; return crossTwice(%v) @ \"\";").c_str()), c[1]);
      EXPECT_EQ(Con::evaluate(("return crossCheck(" + value + ", \"" + text + "\");").c_str()), "1" + length);
      EXPECT_EQ(Con::evaluate(("%v = " + value + "; return crossCheck(%v, \"" + text + "\");").c_str()), "1" + length);
      // The number a parameter reads as is that of its text.
      const std::string fromText = Con::evaluate(("return \"" + text + "\" + 0.5;").c_str());
      EXPECT_EQ(Con::evaluate(("return crossText(" + value + ") + 0.5;").c_str()), fromText);
      EXPECT_EQ(Con::evaluate(("%v = " + value + "; return crossText(%v) + 0.5;").c_str()), fromText);
   }
   Con::evaluate("trace(1); crossText(40 + 2); crossText(0.25 * 2); trace(0);");
   EXPECT_TRUE(capture.contains("Entering crossText(42)"));
   EXPECT_TRUE(capture.contains("Leaving crossText() - return 42"));
   EXPECT_TRUE(capture.contains("Entering crossText(0.5)"));
}

TEST_F(InterpCallFrames, ParametersOfARecycledFrameReadWhatTheLatestCallPassed)
{
   // A call's frame comes back with the variables of the call before: a parameter whose
   // variable held a long text or a float takes a whole number in its place, and back. The
   // field keeps the function off the frameless path.
   Con::evaluate("new ScriptObject(ParameterHolder);"
                 "function both(%a, %b) { ParameterHolder.last = %a; return %a @ \"|\" @ %b; }");
   const std::string text(100, 'x');
   const std::string textArg = "\"" + text + "\"";
   const std::string cases[][2] = {
      {"both(" + textArg + ", 0.5)", text + "|0.5"},
      {"both(7, -3)", "7|-3"},
      {"both(0.25, " + textArg + ")", "0.25|" + text},
      {"both(8)", "8|"},
      {"both(" + textArg + ", 2 * 3)", text + "|6"},
   };
   for (const auto& [call, expected] : cases)
      EXPECT_EQ(Con::evaluate(("return " + call + ";").c_str()), expected) << call;
}

TEST_F(InterpCallFrames, RecursionEndsAtTheSameDepthWhateverPathItTakes)
{
   // Straight recursion, recursion by name through call(), and recursion that passes
   // through engine code between calls.
   Con::evaluate("function plunge(%n) { $deepest = %n; return plunge(%n + 1) + 1; }"
                 "function byName(%n) { $deepest = %n; return call(\"byName\", %n + 1); }"
                 "function viaEngine(%n) { $deepest = %n; return callThrough(\"viaEngine\", %n + 1); }");
   for (const char* start : {"plunge(0);", "byName(0);", "viaEngine(0);"})
   {
      capture.clear();
      Con::evaluate(start);
      EXPECT_STREQ(Con::getVariable("$deepest"), "998") << start;
      EXPECT_TRUE(capture.contains("script call stack overflow in")) << start;
      EXPECT_STREQ(Con::evaluate("return 1 + 1;"), "2");
   }
}

TEST_F(InterpCallFrames, CallByNameHandsOverTheArgumentsAfterTheName)
{
   Con::evaluate("function shown(%a, %b) { return %a @ \"|\" @ %b @ \"|\" @ (%a + %b); }"
                 "function none() { return \"none\"; }"
                 "package Louder { function none() { return \"NONE\"; } };"
                 "function deeper(%n) { return %n <= 0 ? 0 : 1 + call(\"deeper\", %n - 1); }"
                 "function shownByALongerName(%a) { return \"long\" @ %a; }");
   const char* cases[][2] = {
      {"call(\"shown\", 2, 0.5)", "2|0.5|2.5"},
      {"call(\"SHOWN\", \"7\", 1 / 3)", "7|0.333333|7.33333"},
      {"%name = \"shown\"; %x = 4; return call(%name, %x * 2, %x @ \"\");", "8|4|12"},
      {"call(\"shown\", 9)", "9||9"},
      {"call(\"shown\", 1, 2, 3)", "1|2|3"},
      {"call(\"none\", 1)", "none"},
      {"activatePackage(Louder); %r = call(\"none\"); deactivatePackage(Louder); return %r;", "NONE"},
      {"call(\"deeper\", 5) + 1", "6"},
      // Names longer than a short copy, in either case, from a global's text too.
      {"call(\"shownByALongerName\", 1) @ call(\"SHOWNBYALONGERNAME\", 2)", "long1long2"},
      {"$calledName = \"shownByALongerName\"; return call($calledName, $calledName);", "longshownByALongerName"},
      // Engine functions run as before, and a missing one yields nothing.
      {"call(\"strlen\", \"four\")", "4"},
      {"call(\"noSuchFunction\", 1) @ \"-\"", "-"},
   };
   for (const auto& [script, expected] : cases)
   {
      const std::string text = std::string(script).find("return") == std::string::npos
                                  ? "return " + std::string(script) + ";"
                                  : std::string(script);
      EXPECT_STREQ(Con::evaluate(text.c_str()), expected) << script;
   }
   EXPECT_TRUE(capture.contains("noSuchFunction: Unknown command."));
}

TEST_F(InterpCallFrames, AFunctionRedefinedWhileItRunsFinishesItsOldCode)
{
   // Both functions lose their code block while each is still running in it.
   Con::evaluate("function oldOuter() { %s = \"a\"; %s = %s @ replaceBoth() @ \"b\"; return %s @ 0.5; }"
                 "function replaceBoth() {"
                 "  eval(\"function oldOuter() { return 1; } function replaceBoth() { return 2; }\");"
                 "  return \"-\" @ 0.25; }");
   EXPECT_STREQ(Con::evaluate("return oldOuter();"), "a-0.25b0.5");
   EXPECT_STREQ(Con::evaluate("return oldOuter() @ replaceBoth();"), "12");
}

TEST_F(InterpCallFrames, NestedCallsPublishTheirFileAndIndentTheirTrace)
{
   Con::evaluate("function fromA() { return $Con::File @ \",\" @ fromB() @ \",\" @ $Con::File; }", false, "a.cs");
   Con::evaluate("function fromB() { return $Con::File; }", false, "b.cs");
   EXPECT_STREQ(Con::evaluate("return fromA();"), "a.cs,b.cs,a.cs");

   Con::evaluate("trace(1); fromA(); trace(0);");
   const std::vector<std::string> texts = capture.texts();
   auto has = [&texts](const std::string& line) {
      return std::find(texts.begin(), texts.end(), line) != texts.end();
   };
   EXPECT_TRUE(has("   Entering fromA()"));
   EXPECT_TRUE(has("      Entering fromB()"));
   EXPECT_TRUE(has("      Leaving fromB() - return b.cs"));
   EXPECT_TRUE(has("   Leaving fromA() - return a.cs,b.cs,a.cs"));
}

TEST_F(InterpCallFrames, RecycledFramesStartEmptyWhateverTheirLastCallLeft)
{
   // The same recycled frame runs functions whose locals sit in slots, are named at run
   // time, or both, in turn: every call starts with all its locals undefined.
   Con::evaluate("function many() { %a = 1; %b = \"a long text that a recycled local must not keep around\";"
                 "  %c = 2.5; %d = %a @ %b; return %a @ %c; }"
                 "function named() { evalHere(\"%a = 5; %e = 6;\"); return %a @ %e @ \"[\" @ %b @ \"]\"; }"
                 "function unset() { return \"[\" @ %a @ %b @ %c @ %d @ %e @ \"]\"; }");
   Con::setBoolVariable("Con::warnUndefinedVariables", true);
   const char* cases[][2] = {
      {"many", "12.5"}, {"unset", "[]"}, {"named", "56[]"}, {"unset", "[]"},
      {"many", "12.5"}, {"named", "56[]"}, {"many", "12.5"}, {"unset", "[]"},
   };
   for (auto& c : cases)
   {
      capture.clear();
      EXPECT_STREQ(Con::evaluate((std::string("return ") + c[0] + "();").c_str()), c[1]) << c[0];
      if (std::string(c[0]) == "unset")
         EXPECT_TRUE(capture.contains("Variable referenced before assignment: %d"));
   }
   Con::setBoolVariable("Con::warnUndefinedVariables", false);
}

TEST_F(InterpCallFrames, RecursionWithinABlockOutlivesTheBlockBeingReplaced)
{
   // The innermost call replaces the function, so the file's block loses its last holder
   // but the calls still running in it; each finishes its old code with its file published.
   Con::evaluate("function countDown(%n) {"
                 "  if (%n == 1) eval(\"function countDown(%n) { return \\\"new\\\"; }\");"
                 "  if (%n > 0) return %n @ countDown(%n - 1) @ $Con::File; return \"|\"; }",
                 false, "countDown.cs");
   Con::evaluate("function startCountDown() { return countDown(3) @ \",\" @ $Con::File; }", false, "start.cs");
   EXPECT_STREQ(Con::evaluate("return startCountDown();"), "321newcountDown.cscountDown.cscountDown.cs,start.cs");
}
