// `%s = %s @ ...` joins the pieces to the variable's own text: every form of the statement
// reads and stores what building the whole text anew gives, including the variable read
// again among the pieces, a call among them that changes it meanwhile, engine-bound
// variables, undefined ones and breakpoints over the statement.
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"
#include "harness/breakpointRecorder.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using morvel::test::BreakpointRecorder;
using morvel::test::ConsoleTest;

class InterpTextAppend : public ConsoleTest
{
protected:
   InterpTextAppend() { Sim::init(); }
   ~InterpTextAppend() override { Sim::shutdown(); }

   BreakpointRecorder breakpoints{"test/append.cs"};
};

TEST_F(InterpTextAppend, EveryFormGivesTheWholeTextBuiltAnew)
{
   Con::evaluate("function changeText() { $text = \"zz\"; %s = \"local\"; return \"b\"; }");
   Con::evaluate("new SimObject(AppendObj) { value = 1; }; new SimObject(AppendObj2) { value = 2; };");
   const char* cases[][2] = {
      {"%s = \"\"; for (%i = 0; %i < 40; %i++) %s = %s @ %i; return strlen(%s) @ \":\" @ getSubStr(%s, 60, 10);",
       "70:3536373839"},
      {"%s = \"a\"; %s = %s @ %s; %s = %s @ %s; return %s;", "aaaa"},
      {"%s = \"a\"; %s = %s SPC \"b\" TAB \"c\" NL \"d\" @ \"e\"; return %s;", "a b\tc\nde"},
      {"%s = \"a\"; %t = \"t\"; %s = %t @ \"x\"; %t = %t @ %s; return %s @ \"|\" @ %t;", "tx|ttx"},
      {"%s = \"a\"; %n = 2; %s = %s @ (%n * 1.5) @ -%n @ (%n + 1); return %s;", "a3-23"},
      // The stored text reads as its number, and names its object again.
      {"%s = \"1\"; %s = %s @ \"2\"; return %s + 1;", "13"},
      {"%s = \"1\"; %s = %s @ \".5\"; return %s * 2;", "3"},
      {"%s = \"AppendObj\"; %v = %s.value; %s = %s @ \"2\"; return %v @ %s.value;", "12"},
      // Numbers that the variable holds as numbers are formatted first.
      {"%s = 5; %s = %s @ \"x\"; %f = 0.5; %f = %f @ \"y\"; return %s @ %f;", "5x0.5y"},
      // A call among the pieces that changes the variable meanwhile.
      {"$text = \"a\"; $text = $text @ changeText() @ \"c\"; return $text;", "abc"},
      {"%s = \"a\"; %s = %s @ changeText() @ \"c\"; return %s;", "abc"},
      // Globals, and the stored value used further.
      {"$text = \"g\"; for (%i = 0; %i < 3; %i++) $text = $text @ %i; return $text;", "g012"},
      {"%s = \"a\"; %t = %s = %s @ \"b\"; return %t @ %s;", "abab"},
      {"%s = \"a\"; %s = %s @ (%s $= \"a\") @ (%s = \"q\"); return %s;", "a1q"},
      // A return without a value hands on the text the statement left.
      {"%s = \"a\"; %s = %s @ \"b\";", "ab"},
      {"%s = \"a\"; for (%i = 0; %i < 2; %i++) %s = %s @ %i;", "a01"},
      {"%s = \"a\"; for (%i = 0; %i < 3; %i++) { %s = %s @ %i; if (%i == 1) return; } return \"end\";", "a01"},
      {"%s = \"a\"; if (%s !$= \"\") %s = %s @ \"b\"; else return \"no\";", "ab"},
   };
   for (auto& c : cases)
   {
      Con::evaluate((std::string("function appendCase() { ") + c[0] + " }").c_str());
      EXPECT_STREQ(Con::evaluate("return appendCase();"), c[1]) << c[0];
   }
}

TEST_F(InterpTextAppend, UndefinedAndEngineBoundVariablesBehaveAsBefore)
{
   static S32 bound;
   bound = 4;
   Con::addVariable("$appendBound", TypeS32, &bound);
   Con::setBoolVariable("Con::warnUndefinedVariables", true);
   Con::evaluate("function appendUnset() { %u = %u @ \"x\"; return %u; }");
   EXPECT_STREQ(Con::evaluate("return appendUnset();"), "x");
   EXPECT_TRUE(capture.contains("Variable referenced before assignment: %u"));
   Con::setBoolVariable("Con::warnUndefinedVariables", false);

   Con::evaluate("function appendBound() { $appendBound = $appendBound @ \"2\"; return $appendBound; }");
   EXPECT_STREQ(Con::evaluate("return appendBound();"), "42");
   EXPECT_EQ(bound, 42);
}

TEST_F(InterpTextAppend, BreakpointSetOverTheStatementInsideARunningLoopIsHit)
{
   const char* script = "function appendLoop()\n"                       // 1
                        "{\n"                                          // 2
                        "   %s = \"\";\n"                              // 3
                        "   for (%i = 0; %i < 4; %i++)\n"              // 4
                        "   {\n"                                       // 5
                        "      if (%i == 2) setBreakpointOnLine(8);\n" // 6
                        "      %t = %i;\n"                             // 7
                        "      %s = %s @ \"x\" @ %t;\n"                // 8
                        "   }\n"                                       // 9
                        "   return %s;\n"                              // 10
                        "}\n";
   Con::evaluate(script, false, "test/append.cs");
   EXPECT_STREQ(Con::executef(1, "appendLoop"), "x0x1x2x3");
   EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{8, 8}));
}
