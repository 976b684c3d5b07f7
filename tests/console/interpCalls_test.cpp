// Calls through the interpreter: callback arguments while script grows the string
// stack, typed callback results, tracing, frames of top-level code and runaway recursion.
#include "console/console.h"
#include "console/consoleArguments.h"
#include "console/consoleObject.h"
#include "console/consoleTypes.h"
#include "console/core/consoleServices.h"
#include "console/script/stringStack.h"
#include "harness/consoleHarness.h"
#include "simTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using morvel::test::ConsoleTest;

namespace
{
const char* growThenJoin(SimObject*, S32, const char** argv)
{
   // Nested script that makes the string stack grow far beyond its first size.
   Con::evaluate("%s = \"\"; for (%i = 0; %i < 4000; %i++) %s = %s @ \"0123456789\"; return strlen(%s);");
   U32 len = U32(std::strlen(argv[1]) + std::strlen(argv[2]));
   char* out = Con::getReturnBuffer(len + 1);
   std::strcpy(out, argv[1]);
   std::strcat(out, argv[2]);
   return out;
}

S32 fortyOne(SimObject*, S32, const char**)
{
   return 41;
}

F32 half(SimObject*, S32, const char**)
{
   return 0.5f;
}

const char* joinArgs(SimObject*, S32 argc, const char** argv)
{
   // Each argument's text with its length, as an engine function measures it.
   std::string joined;
   for (S32 i = 1; i < argc; i++)
      joined += std::string(i > 1 ? "|" : "") + argv[i] + ":" + std::to_string(std::strlen(argv[i]));
   return Con::copyToReturnBuffer(joined.c_str(), U32(joined.size()));
}

/// What readNumbers read: per argument its text, marked where a number read differed
/// from what the text reads as.
std::string gNumbersRead;

// Reads every argument as a number before and after its text, and as a whole number.
ConsoleNumberFunction(readNumbers, S32, 1, 0, "(...)")
{
   gNumbersRead.clear();
   for (S32 i = 1; i < args.count(); i++)
   {
      const F64 before = args.getFloat(i);
      const S32 whole = args.getInt(i);
      const std::string text = args.getText(i);
      gNumbersRead += (i > 1 ? "|" : "") + text;
      if (before != scriptAtof(text.c_str()) || args.getFloat(i) != before || whole != scriptAtoi(text.c_str()))
         gNumbersRead += "!";
   }
   return args.count() - 1;
}

// Reads its arguments as numbers, runs script that pushes arguments of its own, then reads
// them again, as texts first.
ConsoleNumberFunction(readAroundScript, S32, 1, 0, "(...)")
{
   std::vector<F64> before;
   for (S32 i = 1; i < args.count(); i++)
      before.push_back(args.getFloat(i));
   Con::evaluate("joinArgs(1, 2.5, \"three\", 4 * 1, 5 + 0.25, joinArgs(6, 7 * 1), 8);");
   gNumbersRead.clear();
   for (S32 i = 1; i < args.count(); i++)
   {
      gNumbersRead += (i > 1 ? "|" : "") + std::string(args.getText(i));
      if (args.getFloat(i) != before[i - 1])
         gNumbersRead += "!";
   }
   return args.count() - 1;
}

void registerCommands()
{
   static bool done = false;
   if (done)
      return;
   done = true;
   Con::addCommand(nullptr, "growThenJoin", growThenJoin, "(a, b)", 3, 3);
   Con::addCommand(nullptr, "fortyOne", fortyOne, "()", 1, 1);
   Con::addCommand(nullptr, "half", half, "()", 1, 1);
   Con::addCommand(nullptr, "joinArgs", joinArgs, "(...)", 1, 0);
}
}

class InterpCalls : public ConsoleTest
{
protected:
   InterpCalls() { registerCommands(); }
};

TEST_F(InterpCalls, CallbackArgumentsSurviveNestedScriptThatGrowsTheStack)
{
   EXPECT_STREQ(Con::evaluate("return growThenJoin(\"first\" @ 1, \"second\" SPC 2);"), "first1second 2");
}

TEST_F(InterpCalls, NamesPassedAsArgumentsAreReadAsTheirTexts)
{
   Con::evaluate("function joinTwo(%a, %b) { return %a @ \"+\" @ %b; }"
                 "function joinInLocals(%a, %b) { %c = %a; %c = %c @ %b; return %c; }");
   EXPECT_STREQ(Con::evaluate("return joinArgs(Alpha, beta, 3);"), "Alpha:5|beta:4|3:1");
   EXPECT_STREQ(Con::evaluate("return readNumbers(Alpha, 7) @ joinTwo(Alpha, beta) @ joinInLocals(Gamma, 2);"),
                "2Alpha+betaGamma2");
   EXPECT_EQ(gNumbersRead, "Alpha|7");
}

TEST_F(InterpCalls, TypedCallbackResultsFeedTheNextConversion)
{
   EXPECT_STREQ(Con::evaluate("return fortyOne() + 1;"), "42");
   EXPECT_STREQ(Con::evaluate("return half() * 4;"), "2");
   EXPECT_STREQ(Con::evaluate("return fortyOne() @ \"!\";"), "41!");
   EXPECT_STREQ(Con::evaluate("return half() | 0;"), "0");
}

TEST_F(InterpCalls, TraceShowsEnteringAndLeaving)
{
   Con::evaluate("function traceMe(%a, %b) { return %a + %b; }");
   Con::evaluate("trace(1); traceMe(1, 2); trace(0);");
   EXPECT_TRUE(capture.contains("Entering traceMe(1, 2)"));
   EXPECT_TRUE(capture.contains("Leaving traceMe() - return 3"));
}

TEST_F(InterpCalls, TopLevelLinesGetTheirOwnLocals)
{
   Con::evaluate("%loc = 5;");
   EXPECT_STREQ(Con::evaluate("return \"[\" @ %loc @ \"]\";"), "[]");
}

TEST_F(InterpCalls, RunawayRecursionEndsOnlyItsEvaluation)
{
   Con::evaluate("function forever(%n) { return forever(%n + 1) + 1; }");
   EXPECT_STREQ(Con::evaluate("forever(0); return \"not reached\";"), "");
   EXPECT_TRUE(capture.contains("script call stack overflow in forever"));
   EXPECT_STREQ(Con::evaluate("return 1 + 1;"), "2");
   EXPECT_EQ(gValueStacks.intTop, 0u);
   EXPECT_EQ(gValueStacks.floatTop, 0u);
   EXPECT_EQ(gStringStack.frameCount(), 0u);
}

TEST_F(InterpCalls, PackageChangesReachResolvedCallSites)
{
   Con::evaluate("function site() { return which(); } function which() { return \"base\"; }"
                 "package Over { function which() { return \"over\"; } };");
   EXPECT_STREQ(Con::evaluate("return site();"), "base");
   Con::evaluate("activatePackage(Over);");
   EXPECT_STREQ(Con::evaluate("return site();"), "over");
   Con::evaluate("deactivatePackage(Over);");
   EXPECT_STREQ(Con::evaluate("return site();"), "base");
}

TEST_F(InterpCalls, LocalsOfAnEarlierCallNeverReachALaterOne)
{
   // Frames and variables are recycled between calls: each call must still start empty.
   Con::evaluate("function readLocals() { return \"[\" @ %v @ %w @ \"]\" @ (%v + 0); }");
   for (const char* setter : {"%v = \"stale text\"; %w = 1;", "%v = 7; %w = 2.5;", "%v = %w = 3.25;",
                              "%v = \"a long text that does not fit a kept buffer, not at all\";"})
   {
      SCOPED_TRACE(setter);
      Con::evaluate((std::string("function setLocals() { ") + setter + " }").c_str());
      EXPECT_STREQ(Con::evaluate("setLocals(); return readLocals();"), "[]0");
   }
}

TEST_F(InterpCalls, NumbersInVariablesReadAsTheTextOfTheirStoredValue)
{
   // Computed numbers are stored rounded to single precision and read as text through
   // "%g" (integers as integers), whether a local, a global or a parameter holds them.
   const char* cases[][2] = {
      {"7 | 0", "7"},
      {"-5 + 0", "-5"},
      {"-0", "-0"},
      {"999999 + 0", "999999"},
      {"1000000 + 0", "1e+06"},
      {"999999.5 + 0", "1e+06"},
      {"16777217 + 0", "1.67772e+07"},
      {"0.1 + 0", "0.1"},
      {"1 / 3", "0.333333"},
      {"2147483647 | 0", "2147483647"},
      {"1000000", "1000000"}, // a literal stays its text
      {"\"\"", ""},
   };
   Con::evaluate("function echoParam(%p) { return %p @ \"\"; }");
   for (auto& c : cases)
   {
      SCOPED_TRACE(c[0]);
      const std::string value = c[0];
      EXPECT_STREQ(Con::evaluate(("%v = " + value + "; return %v @ \"\";").c_str()), c[1]);
      EXPECT_STREQ(Con::evaluate(("$numberText = " + value + "; return $numberText @ \"\";").c_str()), c[1]);
      EXPECT_STREQ(Con::evaluate(("%v = " + value + "; return echoParam(%v);").c_str()), c[1]);
   }
}

TEST_F(InterpCalls, ArgumentsAndResultsMadeOfNumbersReadAsTheirText)
{
   // Whole numbers reach parameters, variables and conversions without their text being
   // parsed again; a text that only begins as a number reads as the text it became.
   static S32 boundParam;
   boundParam = 0;
   Con::addVariable("$boundParam", TypeS32, &boundParam);
   Con::evaluate("function twice(%x) { return %x * 2; }"
                 "function describe(%x, %y) { return %x @ \"|\" @ (%x + 0) @ \"|\" @ %y; }"
                 "function toGlobal($numberParam) { return $numberParam + 1; }"
                 "function toBound($boundParam) { return $boundParam; }");
   const char* cases[][2] = {
      {"return twice(twice(3));", "12"},
      {"return twice(4) | 1;", "9"},
      {"return describe(1 + 2 @ \"x\", 4);", "3x|3|4"},
      {"return describe(2.5, -7);", "2.5|2.5|-7"},
      {"return describe(999999 + 1, 0);", "1e+06|1e+06|0"},
      {"return describe(twice(5) @ twice(6), twice(7));", "1012|1012|14"},
      {"%r = fortyOne(); return %r @ \"|\" @ (%r + 1);", "41|42"},
      {"%r = twice(21) @ \"\"; return twice(%r) @ \"|\" @ %r;", "84|42"},
      {"return toGlobal(6) @ $numberParam;", "76"},
      {"return toBound(12 * 1);", "12"},
   };
   for (auto& c : cases)
      EXPECT_STREQ(Con::evaluate(c[0]), c[1]) << c[0];
   EXPECT_EQ(boundParam, 12);
}

TEST_F(InterpCalls, NumbersPassedOnWithoutTextReadAsTheirTextWhereverTextIsRead)
{
   // Whole numbers go to arguments, results and stores as numbers; every reader of their
   // text (engine functions, joins, comparisons, names built from them, a text that a
   // call leaves in place) sees what formatting at once gave.
   Con::evaluate("function twice(%x) { return %x * 2; } function pass(%x) { return %x; }"
                 "function nothing(%unused) {} function assignOnly() { %z = twice(5); }"
                 "function textOf(%x) { return %x @ \"\"; }");
   const char* cases[][2] = {
      {"return joinArgs(1 + 2, twice(3), -4 | 0, pass(-5), 2.5 * 1, 1e6 + 0, -0);",
       "3:1|6:1|-4:2|-5:2|2.5:3|1e+06:5|-0:2"},
      {"return joinArgs(2147483647 | 0, (-2147483647 - 1) | 0, 16777217 | 0, -2147483647 - 1);",
       "2147483647:10|-2147483648:11|16777217:8|-2.14748e+09:12"},
      {"return growThenJoin(twice(2), 5 + 5) @ joinArgs(pass(3));", "4103:1"},
      {"return twice(2) @ twice(3) SPC pass(7) TAB (1 + 1) NL twice(-1);", "46 7\t2\n-2"},
      {"return (twice(2) $= \"4\") @ (twice(2) $= twice(2)) @ (pass(1 + 1) $= \"2.0\");", "110"},
      {"return pass(0.5 + 0) @ \"|\" @ pass(1e7 + 1) @ \"|\" @ twice(1e6) @ \"|\" @ pass(-0) @ \"|\" @ textOf(0.1 * 3);",
       "0.5|1e+07|2e+06|-0|0.3"},
      {"%big = pass(2147483647 | 0); %f = pass(16777217 | 0); return %big @ \"|\" @ (%f * 1) @ \"|\" @ %f;",
       "2147483647|1.67772e+07|16777217"},
      {"%a[twice(2)] = twice(4); %a[pass(1) @ 2] = 3; return %a4 @ %a12 @ %a[2 * 2];", "838"},
      {"%n = twice(2); %s = \"x\"; %s = %s @ %n; return %s @ strlen(%n);", "x41"},
      // Functions that end without a return give what their last statement left.
      {"return assignOnly() @ \"|\" @ (twice(21) + nothing()) @ \"|\" @ twice(21) @ nothing();", "10|42|42"},
      {"return (twice(3) + 0) @ nothing(twice(4)) @ (twice(3) - nothing() @ \"|\");", "66|"},
   };
   for (auto& c : cases)
      EXPECT_STREQ(Con::evaluate(c[0]), c[1]) << c[0];
}

TEST_F(InterpCalls, NumbersPassedOnWithoutTextAreTracedAndExportedAsText)
{
   Con::evaluate("function twiceTraced(%x) { return %x * 2; }"
                 "function toGlobalParam($numberArg, %other) { return $numberArg @ %other; }");
   Con::evaluate("trace(1); twiceTraced(twiceTraced(1 + 1)); toGlobalParam(3 * 1, -0); trace(0);");
   for (const char* line : {"Entering twiceTraced(2)", "Leaving twiceTraced() - return 4", "Entering twiceTraced(4)",
                            "Leaving twiceTraced() - return 8", "Entering toGlobalParam(3, -0)",
                            "Leaving toGlobalParam() - return 3-0"})
      EXPECT_TRUE(capture.contains(line)) << line;
   Con::evaluate("export(\"$numberArg\");");
   EXPECT_TRUE(capture.contains("$numberArg = \"3\";"));
}

TEST_F(InterpCalls, LocalCombinedWithAConstantReadsAsItsTextWhenMadeTextAtOnce)
{
   // `f(%n - 1)`, `%n + 1` joined or returned: the result of a local and a constant goes
   // to the string stack as the number it is, or as its text where it is not a small
   // whole number.
   Con::evaluate("function pass(%x) { return %x; }"
                 "function shapes(%n) { return joinArgs(%n - 1, %n * -1, %n + 0.25) @ \"|\" @ pass(%n / 4) @ \"|\" @"
                 " (%n + 1) @ \"|\" @ pass(%n - 2); }"
                 "function minusOne(%n) { return %n - 1; }");
   const char* cases[][3] = {
      {"0", "-1:2|-0:2|0.25:4|0|1|-2", "-1"},
      {"5", "4:1|-5:2|5.25:4|1.25|6|3", "4"},
      {"0.5", "-0.5:4|-0.5:4|0.75:4|0.125|1.5|-1.5", "-0.5"},
      {"1000000", "999999:6|-1e+06:6|1e+06:5|250000|1e+06|999998", "999999"},
      {"1000001", "1e+06:5|-1e+06:6|1e+06:5|250000|1e+06|999999", "1e+06"},
      {"-999999", "-1e+06:6|999999:6|-999999:7|-250000|-999998|-1e+06", "-1e+06"},
      {"16777217", "1.67772e+07:11|-1.67772e+07:12|1.67772e+07:11|4.1943e+06|1.67772e+07|1.67772e+07",
       "1.67772e+07"},
   };
   for (auto& c : cases)
   {
      EXPECT_STREQ(Con::evaluate((std::string("return shapes(") + c[0] + ");").c_str()), c[1]) << c[0];
      EXPECT_STREQ(Con::evaluate((std::string("return minusOne(\"") + c[0] + "\");").c_str()), c[2]) << c[0];
   }
}

TEST_F(InterpCalls, ScriptCallsBindTheirArgumentsAsTheyWereMadeWithOrWithoutTracing)
{
   // A script function binds its arguments straight from where the caller built them;
   // tracing reads them as text first. Both give what the text of each argument gives:
   // missing parameters empty, extra arguments and those past the twentieth dropped.
   std::string params, joined;
   for (int i = 1; i <= 22; i++)
   {
      params += std::string(i > 1 ? ", " : "") + "%p" + std::to_string(i);
      joined += std::string(i > 1 ? " @ \"|\" @ " : "") + "%p" + std::to_string(i);
   }
   Con::evaluate(("function takes22(" + params + ") { return " + joined + "; }"
                  "function takes3(%a, %b, %c) { return %a @ \"|\" @ %b @ \"|\" @ %c @ \"|\" @ (%a + %b); }"
                  "function pass(%x) { return %x; }"
                  "function lengths(%a, %b, %c) { return strlen(%a) @ \"|\" @ strlen(%b) @ \"|\" @ strlen(%c) @ \"|\" @ "
                  "getSubStr(%b, 298, 4); }")
                    .c_str());
   std::string args22, expected22;
   for (int i = 1; i <= 22; i++)
   {
      args22 += std::string(i > 1 ? ", " : "") + (i % 2 ? std::to_string(i) + " * 1" : "\"t" + std::to_string(i) + "\"");
      if (i > 1)
         expected22 += "|";
      if (i <= 20)
         expected22 += i % 2 ? std::to_string(i) : "t" + std::to_string(i);
   }
   const std::string cases[][2] = {
      {"return takes3();", "|||0"},
      {"return takes3(1 + 1);", "2|||2"},
      {"return takes3(2.5 * 1, -0, 7 | 0, \"extra\");", "2.5|-0|7|2.5"},
      {"%t = \"12abc\"; return takes3(%t, pass(3) @ \"\", 1e6 + 0);", "12abc|3|1e+06|15"},
      {"%n = 4; return takes3(%n, %n - 1, %n * 0.5);", "4|3|2|7"},
      {"return takes22(" + args22 + ");", expected22},
      // Texts longer than a short length keeps, names, empty texts and names called by.
      {"%s = \"\"; for (%i = 0; %i < 30; %i++) %s = %s @ \"0123456789\"; return lengths(%s, %s @ \"xy\", \"abc\");",
       "300|302|3|89xy"},
      {"return lengths(abc, \"\", 1.5 * 1);", "3|0|3|"},
      {"%f = \"Leng\" @ \"ths\"; return call(%f, \"a\", \"bc\" @ \"d\", 12);", "1|3|2|"},
   };
   for (bool traced : {false, true})
      for (auto& c : cases)
      {
         Con::evaluate(traced ? "trace(1);" : "trace(0);");
         EXPECT_STREQ(Con::evaluate(c[0].c_str()), c[1].c_str()) << c[0] << (traced ? " traced" : "");
      }
   Con::evaluate("trace(0);");
   EXPECT_TRUE(capture.contains("Entering takes3(2.5, -0, 7)"));
}

TEST_F(InterpCalls, FloatArgumentsReadAsTheirTextWhetherPassedAsNumbersOrTexts)
{
   // Floats are passed on as numbers, their texts not written: the parameter reads as the
   // text, as a number, as a whole number and compared as it would holding the text.
   Con::evaluate("function readBoth(%x) { %y = %x; return %x @ \"|\" @ %x * 1 @ \"|\" @ (%x | 0) @ \"|\" @ %y @ "
                 "\"|\" @ (%x $= \"0.333333\") @ \"|\" @ (%y += 0.1); }");
   for (const char* argument : {"1 / 3", "-7.25 * 1", "2.5e7 / 3", "123456.7 * 1", "999999.6 * 1", "1e-40 / 3",
                                "3e38 * 3", "1.5e-37 * 1", "1e-37 * 1.1", "4e9 / 3", "-0.5 * 0", "-65536.7 * 1",
                                "0.0001 / 3", "999999.4 * 1"})
   {
      const std::string asNumber = Con::evaluate(("return readBoth(" + std::string(argument) + ");").c_str());
      EXPECT_EQ(asNumber, Con::evaluate(("return readBoth((" + std::string(argument) + ") @ \"\");").c_str()))
         << argument;
   }
   EXPECT_STREQ(Con::evaluate("return readBoth(1 / 3);"), "0.333333|0.333333|0|0.333333|1|0.433333");
}

TEST_F(InterpCalls, CallResultsReadAsNumbersOrStoredReadBackAsTheirText)
{
   // Results handed back without text (whole numbers) and with text (other numbers, texts,
   // nothing), read as numbers or stored into a local in use, a first-used local, a global
   // or an array element.
   Con::evaluate("function twice(%x) { return %x * 2; } function halve(%x) { return %x / 2; }"
                 "function named(%x) { return \"t\" @ %x; } function noResult() {}");
   const char* cases[][2] = {
      {"%r = twice(3); return %r @ \"|\" @ (%r + 1);", "6|7"},
      {"%r = 1; %r = twice(3); return %r @ \"|\" @ strlen(%r);", "6|1"},
      {"%r = 1; %r = halve(3); return %r;", "1.5"},
      {"%r = 1; %r = named(3); return %r + 0;", "0"},
      {"%r = 1; %r = noResult(); return \"[\" @ %r @ \"]\";", "[]"},
      {"$resultGlobal = 1; $resultGlobal = twice(4); return $resultGlobal;", "8"},
      {"%r = 0; for (%i = 0; %i < 3; %i++) %r = twice(%r + 1); return %r;", "14"},
      {"%r = 0; %r[1] = twice(2); return %r1 @ %r;", "40"},
      {"return twice(2) + 0.5 @ \"|\" @ halve(3) * 2 @ \"|\" @ (twice(1e6) - 1);", "4.5|3|2e+06"},
   };
   for (auto& c : cases)
      EXPECT_STREQ(Con::evaluate(c[0]), c[1]) << c[0];
}

TEST_F(InterpCalls, EngineFunctionsReadingNumbersReadWhatTheArgumentTextsSay)
{
   // Numbers made by the script reach a function reading numbers without their texts;
   // whatever it reads (number or text, in any order) is what the text gives, and called
   // with texts from engine code it reads those.
   Con::evaluate("function passNumbers(%x) { return readNumbers(%x, %x * 1); }");
   const char* cases[][2] = {
      {"readNumbers(2.5 * 1, 1 + 2, \"12abc\", 0.1 * 3, -0, 1234.5678 * 1);", "2.5|3|12abc|0.3|-0|1234.57"},
      {"readNumbers(1e30 * 1, 1e-30 * 1, 999999.5 * 1, 0.000123456789 * 1, -1e21 * 3);",
       "1e+30|1e-30|1e+06|0.000123457|-3e+21"},
      {"%f = 0.1234567 * 1; %i = 7; %s = \"4.75\"; readNumbers(%f, %i, %s, %f / 3, %i / 2, %s * 2);",
       "0.123457|7|4.75|0.0411522|3.5|9.5"},
      {"passNumbers(\"3.14159265\");", "3.14159265|3.14159"},
      {"passNumbers(\"-2.5e3\");", "-2.5e3|-2500"},
   };
   for (auto& c : cases)
   {
      Con::evaluate(c[0]);
      EXPECT_EQ(gNumbersRead, c[1]) << c[0];
   }
   const char* argv[] = {"readNumbers", "1.5", "x", "-7"};
   EXPECT_STREQ(Con::execute(4, argv), "3");
   EXPECT_EQ(gNumbersRead, "1.5|x|-7");
}

TEST_F(InterpCalls, ArgumentsOfAFunctionReadingNumbersOutlastScriptItRuns)
{
   // The arguments are read where the script pushed them: script run by the function
   // pushes its own beyond them.
   EXPECT_STREQ(Con::evaluate("%i = 9; return readAroundScript(1 + 1, 0.5 * 3, \"x\", %i, %i * 0.25);"), "5");
   EXPECT_EQ(gNumbersRead, "2|1.5|x|9|2.25");
}

TEST_F(InterpCalls, CallSitesOfEngineFunctionsReadingNumbersFollowPackages)
{
   // A call site resolved to an engine function reading numbers reaches a script
   // function of the name once a package defines one, and the engine function again once
   // the package is gone.
   Con::evaluate("package NumbersOverride { function readNumbers(%a, %b) { return \"script\" SPC %a SPC %b; } };"
                 "function callRead(%x) { return readNumbers(%x * 0.5, %x + 1); }");
   const char* steps[][2] = {
      {"", "2"},
      {"activatePackage(NumbersOverride);", "script 1.5 4"},
      {"deactivatePackage(NumbersOverride);", "2"},
   };
   for (auto& step : steps)
   {
      Con::evaluate(step[0]);
      EXPECT_STREQ(Con::evaluate("return callRead(3);"), step[1]) << step[0];
   }
}

TEST_F(InterpCalls, CallsEndAsWatchedWhenTracingOrADebuggerStartsOrStopsInside)
{
   // A call's end tells tracing and the debugger whatever they are when it ends.
   Con::evaluate("function tracedInner(%on) { trace(%on); return 5; }"
                 "function tracedOuter(%on) { return tracedInner(%on) + 1; }");
   Con::evaluate("trace(0); tracedOuter(1); trace(0);");
   for (const char* line : {"Leaving tracedInner() - return 5", "Leaving tracedOuter() - return 6"})
      EXPECT_TRUE(capture.contains(line)) << line;
   EXPECT_FALSE(capture.contains("Entering tracedInner"));
   capture.clear();
   Con::evaluate("trace(1); tracedOuter(0); trace(0);");
   EXPECT_TRUE(capture.contains("Entering tracedInner(0)"));
   EXPECT_FALSE(capture.contains("Leaving"));

   static S32 depth;
   depth = 0;
   ConsoleServices::Hooks& hooks = ConsoleServices::hooks();
   const auto savedEnter = hooks.debuggerEnterFrame, savedLeave = hooks.debuggerLeaveFrame;
   hooks.debuggerEnterFrame = [] { depth++; };
   hooks.debuggerLeaveFrame = [] { depth--; };
   Con::evaluate("function fibWatched(%n) { if (%n < 2) return %n; return fibWatched(%n - 1) + fibWatched(%n - 2); }");
   EXPECT_STREQ(Con::evaluate("return fibWatched(10);"), "55");
   EXPECT_EQ(depth, 0);
   hooks.debuggerEnterFrame = savedEnter;
   hooks.debuggerLeaveFrame = savedLeave;
}

using InterpMethodCalls = SimTest;

TEST_F(InterpMethodCalls, ThisNamesTheObjectItWasCalledOnWhateverItsNameLength)
{
   // A method's %this takes the name text of the local the call came through, with the
   // object it names; names of every length, a rename and a number left in the entry by
   // an earlier call all read back as the text the call was made with.
   Con::evaluate("function ScriptObject::who(%this, %n) { %this.seen = %n; return %this @ \"|\" @ %this.getName(); }"
                 "function ScriptObject::count(%this) { %this = 7; return %this; }"
                 "function callOn(%o, %n) { return %o.who(%n); }");
   for (const char* name : {"O", "Obj", "Obje", "ObjectA", "ObjectAB", "ObjectNamedLong", "ObjectNamedLonge",
                            "AnObjectNameLongerThanAnyShortCopy"})
   {
      Con::evaluate((std::string("new ScriptObject(") + name + ");").c_str());
      const std::string expected = std::string(name) + "|" + name;
      for (const std::string& call : {"return callOn(" + std::string(name) + ", 1);",
                                      "%o = " + std::string(name) + "; %o.count(); return %o.who(2);"})
         EXPECT_STREQ(Con::evaluate(call.c_str()), expected.c_str()) << call;
      EXPECT_STREQ(Con::evaluate((std::string("return ") + name + ".seen;").c_str()), "2") << name;
   }
   // Renamed between two calls through the same local: the old name finds nothing, the new
   // one the object.
   EXPECT_STREQ(Con::evaluate("function renamedBetween() { %o = ObjectA; %a = %o.who(1); ObjectA.setName(ObjectC);"
                              " %b = %o.who(2); %o = ObjectC; return %a @ \";\" @ %b @ \";\" @ %o.who(3); }"
                              "return renamedBetween();"),
                "ObjectA|ObjectA;;ObjectC|ObjectC");
}

TEST_F(InterpMethodCalls, MethodsCalledThroughLocalsHoldingIdsOrNamesBindAsPushedArgumentsWould)
{
   // `%o.f(%a, %b)` with every argument a local enters the method straight from the locals:
   // %this, numbers and texts bind as they would pushed, traced or not; an object deleted
   // (by the method itself, or between calls) is never reached through what a local held.
   Con::evaluate("function Walker::step(%this, %by, %tag) { %this.pos += %by;"
                 " return %tag @ \":\" @ %this.pos @ \":\" @ %this.getName() @ \":\" @ (%this == %this.getId()); }"
                 "function Walker::vanish(%this) { %this.delete(); return isObject(%this) @ \"/\" @ %this.pos; }"
                 "function walk(%o) { %n = 2; %t = \"go\"; return %o.step(%n, %t) @ \"|\" @ %o.step(%t, %n); }");
   for (bool traced : {false, true})
   {
      Con::evaluate(traced ? "trace(1);" : "trace(0);");
      Con::evaluate("$walker = new ScriptObject(Strider) { class = \"Walker\"; pos = 1; };");
      EXPECT_STREQ(Con::evaluate("return walk($walker);"), "go:3:Strider:1|2:3:Strider:1") << traced;
      EXPECT_STREQ(Con::evaluate("return walk(Strider);"), "go:5:Strider:0|2:5:Strider:0") << traced;
      EXPECT_STREQ(Con::evaluate("%o = $walker; %r = %o.vanish(); return %r @ \"|\" @ %o.step(1, 2) @ \"|\";"), "0/||")
         << traced;
      EXPECT_STREQ(Con::evaluate("return walk($walker) @ \"|\" @ walk(Strider);"), "|||") << traced;
   }
   Con::evaluate("trace(0);");
   // A site that met an engine method through an id leaves it to the ordinary path: a
   // script method reached there later still runs.
   Con::evaluate("function Namer::getName(%this) { %this.asked++; return \"named\" @ %this.asked; }"
                 "function nameOf(%o) { return %o.getName(); }"
                 "$plain = new ScriptObject(Plain); $namer = new ScriptObject() { class = \"Namer\"; };");
   EXPECT_STREQ(Con::evaluate("return nameOf($plain) @ nameOf($namer) @ nameOf($plain) @ nameOf($namer);"),
                "Plainnamed1Plainnamed2");
   EXPECT_TRUE(capture.contains("Unable to find object: '"));
   EXPECT_TRUE(capture.contains("Entering Walker::step("));
   EXPECT_TRUE(capture.contains(", 2, go)"));
   EXPECT_TRUE(capture.contains(", go, 2)"));
}
