// Instruction sequences the interpreter runs as one step (a local combined with a
// constant, `%x op= y`, a comparison feeding a jump) give what the single instructions
// give, on locals, globals and engine-bound variables, and stop at breakpoints that are
// patched in while the loop runs.
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/core/consoleServices.h"
#include "console/script/codeBlock.h"
#include "core/stringTable.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using morvel::test::ConsoleTest;

namespace
{
std::vector<U32> gHitLines;

void recordBreakpoint(CodeBlock*, U32 line)
{
   gHitLines.push_back(line);
}

void setBreakpointOnLine(SimObject*, S32, const char** argv)
{
   CodeBlock::find(StringTable->insert("test/fused.cs"))->setBreakpoint(U32(std::atoi(argv[1])));
}

void clearBreakpointOnLine(SimObject*, S32, const char** argv)
{
   CodeBlock::find(StringTable->insert("test/fused.cs"))->clearBreakpoint(U32(std::atoi(argv[1])));
}
}

class InterpFusedSteps : public ConsoleTest
{
protected:
   InterpFusedSteps()
   {
      Con::addCommand(nullptr, "setBreakpointOnLine", setBreakpointOnLine, "(line)", 2, 2);
      Con::addCommand(nullptr, "clearBreakpointOnLine", clearBreakpointOnLine, "(line)", 2, 2);
      ConsoleServices::hooks().debuggerBreakpointHit = recordBreakpoint;
      gHitLines.clear();
   }
   ~InterpFusedSteps() override { ConsoleServices::hooks().debuggerBreakpointHit = nullptr; }
};

TEST_F(InterpFusedSteps, ArithmeticAndComparisonsMatchTheSingleInstructions)
{
   static S32 bound;
   bound = 7;
   Con::addVariable("$fusedBound", TypeS32, &bound);
   struct Case
   {
      const char* body;
      const char* result;
   } cases[] = {
      {"%x = 16777216; %x += 1; return %x - 16777216;", "0"}, // stored numbers are rounded to F32
      {"%x = 16777216; %x += 1; return %x;", "1.67772e+07"},
      {"%x = 10; %x -= 2.5; %x *= 3; %x /= 4; return %x;", "5.625"},
      {"%x = \"12abc\"; %x += 1; return %x;", "13"},
      {"%x += 2; return %x;", "2"}, // made by the compound assignment
      {"$fusedGlobal = 0.5; $fusedGlobal += 0.25; return $fusedGlobal;", "0.75"},
      {"$fusedBound += 1.75; return $fusedBound;", "8"}, // the engine value takes the text
      {"%n = 0; for (%i = 0; %i < 5; %i++) %n++; return %n;", "5"},
      {"%n = 0; for (%i = 10; %i > 0; %i -= 3) %n++; return %n;", "4"},
      {"%n = 0; for (%i = 0; %i <= 4; %i++) if (%i == 2) %n += 10; else if (%i != 3) %n++; return %n;", "13"},
      {"%n = 0; for (%i = 0; 3 >= %i; %i++) %n++; return %n;", "4"},
      {"%i = 2; return (%i < 3) @ (%i > 3) @ (%i >= 2) @ (%i <= 1) @ (%i == 2) @ (%i != 2);", "101010"},
   };
   for (const Case& c : cases)
   {
      std::string function = std::string("function fusedCase() { ") + c.body + " }";
      Con::evaluate(function.c_str(), false, nullptr);
      EXPECT_STREQ(Con::executef(1, "fusedCase"), c.result) << c.body;
   }
   EXPECT_EQ(bound, 8);
}

TEST_F(InterpFusedSteps, BreakpointsPatchedInsideARunningLoopAreHit)
{
   const char* script = "function fusedLoop()\n"           // 1
                        "{\n"                              // 2
                        "   %sum = 0;\n"                   // 3
                        "   for (%i = 0; %i < 8; %i++)\n" // 4
                        "   {\n"                           // 5
                        "      if (%i == 3)\n"             // 6
                        "         setBreakpointOnLine(8);\n" // 7
                        "      %sum += %i;\n"              // 8
                        "      if (%i == 5)\n"             // 9
                        "         clearBreakpointOnLine(8);\n" // 10
                        "   }\n"                           // 11
                        "   return %sum;\n"                // 12
                        "}\n";
   Con::evaluate(script, false, "test/fused.cs");
   EXPECT_STREQ(Con::executef(1, "fusedLoop"), "28");
   EXPECT_EQ(gHitLines, (std::vector<U32>{8, 8, 8}));
}
