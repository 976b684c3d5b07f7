// Engine functions and methods that read their arguments as numbers, called from a
// function's loop straight from the values of its locals, constants and names: whatever the
// call reads, returns, prints or changes is what the same call gives at top level, where
// every call opens an argument frame.
#include "console/console.h"
#include "console/consoleArguments.h"
#include "console/consoleObject.h"
#include "console/objects/simBase.h"
#include "console/script/stringStack.h"
#include "harness/breakpointRecorder.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using morvel::test::BreakpointRecorder;
using morvel::test::ConsoleTest;

namespace
{
/// What the last call of readTwice read: per argument, its text read before and after a
/// number, then the number.
std::string gTwiceRead;

// Reads every argument as a number, as text, then as a number again.
ConsoleNumberFunction(readTwice, F32, 1, 0, "(...)")
{
   gTwiceRead.clear();
   F64 sum = 0;
   for (S32 i = 1; i < args.count(); i++)
   {
      const F64 before = args.getFloat(i);
      gTwiceRead += std::string(i > 1 ? "|" : "") + args.getText(i) + "=" + std::to_string(args.getInt(i));
      if (args.getFloat(i) != before)
         gTwiceRead += "!";
      sum += before;
   }
   return F32(sum);
}

ConsoleFunction(twiceRead, const char*, 1, 1, "()")
{
   return Con::copyToReturnBuffer(gTwiceRead.c_str(), U32(gTwiceRead.size()));
}

// Runs script that builds text and calls functions of its own, then reads its arguments.
ConsoleNumberFunction(readAfterScript, S32, 1, 0, "(...)")
{
   Con::evaluate("%t = \"\"; for (%i = 0; %i < 50; %i++) %t = %t @ readTwice(%i * 0.5, \"pad\" @ %i); return %t;");
   gTwiceRead.clear();
   for (S32 i = 1; i < args.count(); i++)
      gTwiceRead += std::string(i > 1 ? "|" : "") + args.getText(i) + "=" + std::to_string(args.getFloat(i));
   return args.count() - 1;
}

// Deletes the object it is called on, then reads its one argument.
ConsoleNumberMethod(SimObject, vanishReading, S32, 3, 3, "(n)")
{
   object->deleteObject();
   return args.getInt(2) + 1;
}

// The object's name `count` times over (a text returned with its length).
ConsoleNumberMethod(SimObject, nameRepeated, ConsoleText, 3, 3, "(count)")
{
   std::string repeated;
   for (S32 i = 0; i < args.getInt(2); i++)
      repeated += object->getName() ? object->getName() : "";
   return Con::copyToReturnText(repeated.c_str(), U32(repeated.size()));
}

/// What a loop's statements left in %r and printed (without where: the loop's line).
struct LoopRun
{
   std::string result;
   std::vector<std::string> lines = {};

   bool operator==(const LoopRun&) const = default;
};

void PrintTo(const LoopRun& run, std::ostream* out)
{
   *out << "result \"" << run.result << "\", lines:";
   for (const std::string& line : run.lines)
      *out << "\n  " << line;
}

/// The lines one pass prints, as every one of four passes prints them.
std::vector<std::string> everyPass(const std::vector<std::string>& lines)
{
   std::vector<std::string> all;
   for (int pass = 0; pass < 4; pass++)
      all.insert(all.end(), lines.begin(), lines.end());
   return all;
}
}

// The expected results are what the same statements give where every call opens an
// argument frame.
class InterpEngineCalls : public ConsoleTest
{
protected:
   InterpEngineCalls() { Sim::init(); }
   ~InterpEngineCalls() override { Sim::shutdown(); }

   /// `statements` run in four passes of a loop in a function (%pass counting them), whose
   /// call sites run from values once they have run; `setup` run before.
   LoopRun inLoop(const std::string& setup, const std::string& statements)
   {
      Con::evaluate(("function engineLoop() { %r = \"\"; for (%pass = 0; %pass < 4; %pass++) { " + statements +
                     " } return %r; }")
                       .c_str());
      Con::evaluate(setup.c_str());
      capture.clear();
      LoopRun run{Con::executef(1, "engineLoop"), {}};
      for (const std::string& line : capture.texts())
         run.lines.push_back(std::regex_replace(line, std::regex("^<input> \\([0-9]+\\): "), ""));
      return run;
   }

   struct Case
   {
      std::string statements;
      LoopRun expected;
   };

   BreakpointRecorder breakpoints{"test/engineCalls.cs"};
};

TEST_F(InterpEngineCalls, FunctionsReadingNumbersReadAndReturnWhatTheFramedCallGives)
{
   Con::evaluate("package TwiceOverride { function readTwice(%a, %b) { return \"script\" SPC %a SPC %b; } };");
   const std::string locals = "%f = 0.1234567 * 1; %i = 7 + %pass; %s = \"4.75\"; %w = %i @ \"\"; %n = -%i;"
                              "%long = \"a local text longer than the room one argument keeps\"; ";
   const Case cases[] = {
      // Numbers, floats that keep or lose digits in their text, texts, names.
      {"%r = %r @ readTwice(%f, %i, %s, %w, %n, %f / 3, %i / 2, %s * 2, -0, 1e-30 * %i) @ twiceRead();",
       {"24.91460.123457=0|7=7|4.75=4|7=7|-7=-7|0.0411522=0|3.5=3|9.5=9|-0=0|7e-30=7"
        "26.41460.123457=0|8=8|4.75=4|8=8|-8=-8|0.0411522=0|4=4|9.5=9|-0=0|8e-30=8"
        "27.91460.123457=0|9=9|4.75=4|9=9|-9=-9|0.0411522=0|4.5=4|9.5=9|-0=0|9e-30=9"
        "29.41460.123457=0|10=10|4.75=4|10=10|-10=-10|0.0411522=0|5=5|9.5=9|-0=0|1e-29=1"}},
      {"%r = %r @ readTwice(1e30 * %i, 999999.5 * %i, 0.000123456789 * %i, 1234.5678 * %i, %i * 0.25) @ twiceRead();",
       {"7e+307e+30=7|7e+06=7|0.000864198=0|8641.97=8641|1.75=1"
        "8e+308e+30=8|8e+06=8|0.000987654=0|9876.54=9876|2=2"
        "9e+309e+30=9|9e+06=9|0.00111111=0|11111.1=11111|2.25=2"
        "1e+311e+31=1|1e+07=1|0.00123457=0|12345.7=12345|2.5=2"}},
      {"%r = %r @ readTwice(Alpha, %long, \"a constant text longer than the room kept\", \"12abc\", \"2\") @ "
       "twiceRead() @ \";\";",
       {"14Alpha=0|a local text longer than the room one argument keeps=0|a constant text longer than the room "
        "kept=0|12abc=12|2=2;14Alpha=0|a local text longer than the room one argument keeps=0|a constant text longer "
        "than the room kept=0|12abc=12|2=2;14Alpha=0|a local text longer than the room one argument keeps=0|a "
        "constant text longer than the room kept=0|12abc=12|2=2;14Alpha=0|a local text longer than the room one "
        "argument keeps=0|a constant text longer than the room kept=0|12abc=12|2=2;"}},
      // The result taken as a float, an integer, a text, an argument, or dropped.
      {"%r = %r @ (readTwice(%i, 0.5) + 0.25) @ (mSqrt(%i * 4) | 1) @ mPow(2, %i % 5) @ mFloor(%f * -10) @ "
       "readTwice(mSqrt(%i * 0.5), mAbs(%n) * 2) @ twiceRead() @ \";\"; readTwice(%pass);",
       {"7.7554-215.87081.87083=1|14=14;8.7558-2182=2|16=16;9.75716-220.12132.12132=2|18=18;"
        "10.7571-222.23612.23607=2|20=20;"}},
      {"if (mSin(%i) > 0) %r = %r @ \"+\"; else %r = %r @ \"-\"; %r = %r @ (mCeil(%f) - mFloor(%f * 3) * 2);",
       {"+1+1+1-1"}},
      // No arguments, and counts the function does not take: warnings and usage.
      {"%r = %r @ readTwice() @ mFloor(%i, 2) @ mSqrt() @ \";\";",
       {"0;0;0;0;", everyPass({"::mFloor - wrong number of arguments.",
                               "usage: (float v) Round v down to the nearest whole number.",
                               "::mSqrt - wrong number of arguments.",
                               "usage: (float v) Returns the square root of the argument."})}},
      // A package defines the function, then goes.
      {"if (%pass == 2) activatePackage(TwiceOverride); if (%pass == 3) deactivatePackage(TwiceOverride);"
       " %r = %r @ readTwice(%i * 0.5, %s) @ \";\";",
       {"8.25;8.75;script 4.5 4.75;9.75;"}},
   };
   for (const Case& c : cases)
      EXPECT_EQ(inLoop("", locals + c.statements), c.expected) << c.statements;
   Con::evaluate("deactivatePackage(TwiceOverride);");
}

TEST_F(InterpEngineCalls, TextFunctionsReadingNumbersGiveWhatTheirTextsRead)
{
   Con::evaluate("function echoWord(%w) { return \"<\" @ %w @ \">\"; } new SimObject(Echo);");
   const std::string locals = "%words = \"zero one two three\"; %i = %pass; %f = %pass * 0.75; %n = -%pass;"
                              "%long = \"a word longer than sixteen bytes\" SPC %pass; ";
   // Every result as the same calls give it with every argument a text (at top level).
   const auto topLevel = [](const std::string& statements)
   {
      Con::evaluate(("$r = \"\"; for ($pass = 0; $pass < 4; $pass++) { %i = $pass; %f = $pass * 0.75; %n = -$pass;"
                     "%words = \"zero one two three\"; %long = \"a word longer than sixteen bytes\" SPC $pass; " +
                     statements + " $r = $r @ %r; %r = \"\"; }")
                       .c_str());
      return std::string(Con::getVariable("$r"));
   };
   const std::string statements[] = {
      // Indexes that are whole numbers, floats, negative, beyond the words, texts read as numbers.
      "%r = %r @ getWord(%words, %i) @ getWord(%words, %f) @ \"|\" @ getWord(%words, %n) @ getWord(%words, %i + 4) @"
      " getWord(%words, \"1x\") @ getWord(%words, 3000000000) @ \";\";",
      "%r = %r @ getWords(%words, %i) @ \"|\" @ getWords(%words, %n, 2) @ getWords(%words, 1, %i) @ \"|\" @"
      " getWords(%long, %i - 1, 9) @ \";\";",
      "%r = %r @ getField(\"a\\tb c\", %i % 2) @ getRecord(\"x\\ny\", %f) @ getSubStr(%long, %i, %f * 4) @"
      " getSubStr(%long, %i, 2 - %i) @ \";\";",
      // The result taken by a parameter, directly and through call(), and as a method's object.
      "%r = %r @ echoWord(getWord(%words, %i)) @ call(echoWord, getWords(%long, %i)) @ Echo.nameRepeated(%i) @"
      " Echo.nameRepeated(getWordCount(getWord(%words, %i)) + 1) @ \";\";",
   };
   for (const std::string& statement : statements)
   {
      const std::string expected = topLevel(statement);
      capture.clear();
      EXPECT_EQ(inLoop("", locals + statement).result, expected) << statement;
   }
   // An index beyond S32 reads as the largest S32.
   EXPECT_EQ(topLevel(statements[0]), "zerozero|zeroone;onezero|one;twoone|one;threetwo|one;");
   Con::evaluate("Echo.delete();");
   // Called by engine code with texts.
   EXPECT_STREQ(Con::executef(3, "getWord", "zero one two", "1.5"), "one");
   EXPECT_STREQ(Con::executef(4, "getWords", "a b c d", "1", "2"), "b c");
   EXPECT_STREQ(Con::executef(4, "getSubStr", "abcdef", "2", "3"), "cde");
   EXPECT_STREQ(Con::executef(3, "getField", "a\tb c", "-1"), "");
}

TEST_F(InterpEngineCalls, MethodsReadingNumbersReachTheObjectTheFramedCallReaches)
{
   const std::string members = "new SimSet(Counted); for (%j = 0; %j < 3; %j++) "
                               "Counted.add(new ScriptObject() { n = %j; class = $tallyClass; });";
   // Each run's members are of a class of their own, which the run may give methods.
   const std::string setup = "if (isObject(Counted)) Counted.delete(); if (isObject(Renamed)) Renamed.delete();"
                             "if (isObject(Doomed)) Doomed.delete(); new SimObject(Doomed);"
                             "$tallyRun++; $tallyClass = \"Tally\" @ $tallyRun;" +
                             members;
   Con::evaluate("package CountOverride { function SimSet::getCount(%this) { return \"script\" @ %this; } };");
   const auto notFound = [](const char* name, const char* method)
   { return std::string("Unable to find object: '") + name + "' attempting to call function '" + method + "'"; };
   const Case cases[] = {
      {"%r = %r @ Counted.getCount() @ Counted.getObject(%pass % 3).n @ \";\";", {"30;31;32;30;"}},
      // Deleted and made again, renamed away and back between calls.
      {"%r = %r @ Counted.getCount() @ Counted.getObject(1).n @ \";\"; if (%pass == 0) { Counted.delete(); " +
          members +
          " Counted.add(new ScriptObject() { n = 9; }); }"
          " if (%pass == 1) Counted.setName(Renamed); if (%pass == 2) Renamed.setName(Counted);",
       {"31;41;;41;", {notFound("Counted", "getCount"), notFound("Counted", "getObject")}}},
      // An argument local holding an integer, a whole float, another float, a text, or never set.
      {"if (%pass == 0) %k = 1; if (%pass == 1) %k = 2.5 - 0.5; if (%pass == 2) %k = 1.5; if (%pass == 3) %k = \"2\";"
       " %r = %r @ Counted.getObject(%k).n @ Counted.getObject(%none).n @ \";\";",
       {"10;20;10;20;"}},
      // Through locals holding the name or the id.
      {"%set = Counted; %id = Counted.getId(); %k = %pass % 3; %r = %r @ %set.getCount() @ %set.getObject(%k).n @ "
       "%id.getObject(%k + 0).n @ %id.getCount() @ (%set.getObject(%k) == %id.getObject(%k)) @ \";\";",
       {"30031;31131;32231;30031;"}},
      // A package, then a script method of the object's own class, over the engine one.
      {"if (%pass == 1) activatePackage(CountOverride); if (%pass == 2) deactivatePackage(CountOverride);"
       " %o = Counted.getObject(0); if (%pass == 3) eval(\"function \" @ $tallyClass @ \"::getId(%this) { return 7; "
       "}\"); %r = %r @ Counted.getCount() @ (%o.getId() == 7) @ \";\";",
       {"30;scriptCounted0;30;31;"}},
      // Counts the method does not take, and an object that is not found (a bare word reads back
      // in the first spelling the process interned: no other test spells this one).
      {"%r = %r @ Counted.getObject() @ Counted.getCount(1) @ NoSuchTally.getCount() @ \";\";",
       {";;;;", everyPass({"SimSet::getObject - wrong number of arguments.", "usage: set.getObject(objIndex)",
                           "SimSet::getCount - wrong number of arguments.", "usage: set.getCount()",
                           notFound("NoSuchTally", "getCount")})}},
      // The callback deletes the object it runs on; the next pass makes it again.
      {"%r = %r @ Doomed.vanishReading(%pass * 2) @ isObject(Doomed) @ \";\"; if (%pass == 1) new SimObject(Doomed);",
       {"10;0;50;0;", {notFound("Doomed", "vanishReading"), notFound("Doomed", "vanishReading")}}},
   };
   for (const Case& c : cases)
      EXPECT_EQ(inLoop(setup, c.statements), c.expected) << c.statements;
   Con::evaluate("deactivatePackage(CountOverride);");
}

TEST_F(InterpEngineCalls, ArgumentsOutlastScriptTheCallbackRuns)
{
   // The bare word is spelled as no other test spells it: it reads back as first interned.
   EXPECT_EQ(inLoop("", "%x = %pass * 0.75; %t = \"text\" @ %pass; %r = %r @ readAfterScript(%x + 1, %pass, %t, "
                        "BareWordArgument, %x * 3) @ twiceRead() @ \";\";"),
             (LoopRun{"51=1.000000|0=0.000000|text0=0.000000|BareWordArgument=0.000000|0=0.000000;"
                      "51.75=1.750000|1=1.000000|text1=0.000000|BareWordArgument=0.000000|2.25=2.250000;"
                      "52.5=2.500000|2=2.000000|text2=0.000000|BareWordArgument=0.000000|4.5=4.500000;"
                      "53.25=3.250000|3=3.000000|text3=0.000000|BareWordArgument=0.000000|6.75=6.750000;",
                      {}}));
}

TEST_F(InterpEngineCalls, BreakpointsOverAnEngineCallInARunningLoopAreHit)
{
   const char* script = "function engineBreaks()\n"                           // 1
                        "{\n"                                                 // 2
                        "   %n = 0;\n"                                        // 3
                        "   for (%i = 0; %i < 6; %i++)\n"                     // 4
                        "   {\n"                                              // 5
                        "      if (%i == 2) setBreakpointOnLine(7, 8);\n"     // 6
                        "      %c = Stepped.getCount();\n"                    // 7
                        "      %f = mFloor(%i * 0.5);\n"                      // 8
                        "      %n += %c + %f;\n"                              // 9
                        "      if (%i == 4) clearBreakpointOnLine(7, 8);\n"   // 10
                        "   }\n"                                              // 11
                        "   return %n;\n"                                     // 12
                        "}\n";
   Con::evaluate(script, false, "test/engineCalls.cs");
   Con::evaluate("new SimSet(Stepped); Stepped.add(new SimObject()); Stepped.add(new SimObject());");
   EXPECT_STREQ(Con::executef(1, "engineBreaks"), "18");
   EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{7, 8, 7, 8, 7, 8}));
}
