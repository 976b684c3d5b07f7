// Numeric expressions over locals run translated into registers: they give what the same
// expressions give over globals (run as single instructions), fall back to the
// instructions where a local is not set yet, and stop at breakpoints patched in while a
// loop runs over them.
#include "console/console.h"
#include "console/script/codeBlock.h"
#include "harness/breakpointRecorder.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using morvel::test::BreakpointRecorder;
using morvel::test::ConsoleTest;

namespace
{
/// The text with every `V` made the variable prefix: "%" (locals) or "$lx" (globals).
std::string withVariables(const std::string& text, const char* prefix)
{
   std::string out;
   for (char c : text)
      out += c == 'V' ? std::string(prefix) : std::string(1, c);
   return out;
}

/// Runs the body as a fresh function and returns its result.
std::string runBody(const std::string& body)
{
   Con::evaluate(("function localExpressionCase() { " + body + " }").c_str(), false, nullptr);
   return Con::executef(1, "localExpressionCase");
}

/// How many expressions of the function with this body run translated.
U32 translatedExpressions(const std::string& body)
{
   CodeBlock block;
   EXPECT_TRUE(block.compileSource(nullptr, ("function localExpressionCount() { " + body + " }").c_str()));
   U32 count = 0;
   for (U32 ip = 0; ip < block.codeSize; ip++)
      count += block.fusedSteps.dispatch()[ip] == FusedStep::LocalExpressionStep;
   return count;
}
}

class InterpLocalExpressions : public ConsoleTest
{
protected:
   BreakpointRecorder breakpoints{"test/expressions.cs"};
};

TEST_F(InterpLocalExpressions, ResultsMatchTheSingleInstructions)
{
   // Set up with `Va`, `Vb`, `Vc`; each statement is translated in the local version.
   const std::string setUp = "Va = 7; Vb = -3; Vc = 2.5; ";
   const char* statements[] = {
      "Vr = ((Va ^ Vb) + Va * Vc + 7) % 1000003;",
      "Vr = (Va & Vb) | (Va << 3) ^ (Vb >> 2);",
      "Vr = (Vb ^ 0) + 0.5 * Vc;", // a negative integer taken as a float is unsigned
      "Vr = Va * 16777217 + Vc;",  // stored rounded to F32
      "Vr = Va / (Vb + 3) - Vc;",  // a division by zero
      "Vr = (Va * 1e30) % 7 + (Vb * 1e30) % 7;", // truncation saturates
      "Vr = -Vc * Vb + !Va - ~Vb;",
      "Vt = \"12.5x\"; Vr = Vt * 2 + (Vt ^ 1);", // a local holding text reads as its number
      "Vr = (Va < Vb) + (Va >= Vc) * 2 + (Vc == 2.5) * 4 + (Va != Va) * 8;",
      "Vr = Va % (Vb + 3) + Va % 0 + Va % 1;", // remainders by zero give 0
      "Vr = 0; Vr += Va * Vb - Vc;",
      "Vr = 0; if (Va * Vb < Vc - 30) Vr = 1;",
      "Vr = 0; if (Va * Vb > Vc - 30) Vr = 1;",
      "Vr = 0; while ((Va + Vr) % 5 != 0) Vr++;",
      "Vr = 0; if (!(Vc * 2 - 5)) Vr = 1;",
      // Loops whose statements are all expressions over locals run whole.
      "Vr = 1; for (Vi = 0; Vi < 50; Vi++) Vr = (Vr * 31 + Vi ^ Va) % 65521;",
      "Vr = 1; for (Vi = 0.5; Vi < 9; Vi += Vc) { Vr = Vr * 1.5 - Vi / 3; Va = Va + Vr % 5; }",
      "Vr = 0; for (Vi = 10; Vi > 0; Vi--) { Vr = Vr * 2 + Vi % 3; if (Vr > 1000) Vr = Vr - 1000; }",
      // Loops run whole at the edges: words that wrap, remainders of negatives and by a
      // local zero, stores rounded to F32 and overflowing, locals changing type between
      // passes, counters that step by fractions, count down, divide or step another local.
      "Vr = 123457; for (Vi = 0; Vi < 40; Vi++) Vr = (Vr << 5) ^ (Vr >> 3) ^ Vi;",
      "Vz = 0; Vr = -5; for (Vi = -3; Vi < 4; Vi++) Vr = (Vr * 3 - Vi) % 7 + Vi % Vz;",
      "Vr = 1; for (Vi = 0; Vi < 6; Vi++) Vr = Vr * 1e20 - Vi * 16777217;",
      "Vt = \"7.5 apples\"; Vr = 0; for (Vi = 0; Vi < 5; Vi++) { Vr = Vr + (Vt ^ Vi); Vt = Vi * 2.5; }",
      "Va = 3; Vr = 0; for (Vi = 0; Vi < 6; Vi++) { Vr = (Va ^ Vi) % 100 + Vr; Va = Vr / 3; }",
      "Vr = 0; for (Vi = 0.1; Vi < 3; Vi += 0.7) Vr = Vr * 3 + Vi;",
      "Vr = 0; for (Vi = 20; Vi >= 0; Vi -= 3) Vr = (Vr ^ Vi) * 2 - 1;",
      "Vr = 0; for (Vi = 1000; Vi > 1; Vi = Vi / 3) Vr = Vr * 2 + Vi % 7;",
      "Vr = 0; for (Vi = 0; 12 > Vi; Vi += 2) Vr = (Vr + Vi) * 3 % 1001;",
      "Vr = 0; Vj = 0; for (Vi = 0; Vj < 10; Vi++) Vj = Vi * 2 + Vr;",
      "Vr = 0; for (Vi = 0; Vi < 30; Vi++) { Vr = Vr + Vi * 2; Vi = Vi + 1 * Vc; }",
   };
   for (const char* statement : statements)
   {
      const std::string local = withVariables(setUp + statement + " return Vr;", "%");
      EXPECT_EQ(runBody(local), runBody(withVariables(setUp + statement + " return Vr;", "$lx"))) << statement;
      EXPECT_GE(translatedExpressions(local), 1u) << statement; // a loop's test is there twice
   }
}

TEST_F(InterpLocalExpressions, RemaindersByConstantsAreExact)
{
   const char* dividends[] = {"0", "1", "6", "-1", "-7", "2147483647", "123456789", "4000000000"};
   const char* divisors[] = {"1", "2", "3", "7", "10", "65536", "1000003", "2147483647", "-1", "-3"};
   for (const char* dividend : dividends)
      for (const char* divisor : divisors)
      {
         const std::string statement = std::string("Va = ") + dividend + "; Vr = (Va ^ 0) % " + divisor + " + 0;";
         const std::string local = withVariables(statement + " return Vr;", "%");
         EXPECT_EQ(runBody(local), runBody(withVariables(statement + " return Vr;", "$lx"))) << statement;
         EXPECT_EQ(translatedExpressions(local), 1u) << statement;
      }
}

TEST_F(InterpLocalExpressions, ALocalNotSetYetRunsTheInstructionsAndWarnsOnEveryRead)
{
   Con::setBoolVariable("Con::warnUndefinedVariables", true);
   EXPECT_EQ(runBody("for (%i = 0; %i < 3; %i++) %z = %never * 2 + %i * 3; return %z;"), "6");
   Con::setBoolVariable("Con::warnUndefinedVariables", false);
   U32 warnings = 0;
   for (const std::string& text : capture.texts())
      warnings += text.find("Variable referenced before assignment: %never") != std::string::npos;
   EXPECT_EQ(warnings, 3u);
}

TEST_F(InterpLocalExpressions, ALoopRunWholeStopsAtABreakpointSetBeforeIt)
{
   const char* script = "function expressionWholeLoop(%line)\n"               // 1
                        "{\n"                                                 // 2
                        "   setBreakpointOnLine(%line);\n"                    // 3
                        "   %s = 1;\n"                                        // 4
                        "   for (%i = 0; %i < 3; %i++)\n"                     // 5
                        "   {\n"                                              // 6
                        "      %s = (%s * 7 + %i) % 1000;\n"                  // 7
                        "      %t = %s * 2 + %i;\n"                           // 8
                        "   }\n"                                              // 9
                        "   clearBreakpointOnLine(%line);\n"                  // 10
                        "   return %s + %t;\n"                                // 11
                        "}\n";
   Con::evaluate(script, false, "test/expressions.cs");
   // Line 7 starts the loop run whole; line 8 is a later statement of it.
   for (const U32 line : {7u, 8u})
      EXPECT_STREQ(Con::executef(2, "expressionWholeLoop", std::to_string(line).c_str()), "1058") << line;
   EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{7, 7, 7, 8, 8, 8}));
}

TEST_F(InterpLocalExpressions, ALoopRunWholeStopsAtABreakpointSetWhileAnOuterLoopRuns)
{
   const char* script = "function expressionInnerLoop()\n"                  // 1
                        "{\n"                                               // 2
                        "   %s = 1;\n"                                      // 3
                        "   for (%k = 0; %k < 3; %k++)\n"                   // 4
                        "   {\n"                                            // 5
                        "      if (%k == 1) setBreakpointOnLine(9);\n"      // 6
                        "      for (%i = 0; %i < 2; %i++)\n"                // 7
                        "      {\n"                                         // 8
                        "         %s = (%s * 7 + %i) % 1000;\n"             // 9
                        "         %t = %s * 2 + %i;\n"                      // 10
                        "      }\n"                                         // 11
                        "   }\n"                                            // 12
                        "   clearBreakpointOnLine(9);\n"                    // 13
                        "   return %s + %t;\n"                              // 14
                        "}\n";
   Con::evaluate(script, false, "test/expressions.cs");
   const std::string translated = Con::executef(1, "expressionInnerLoop");
   EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{9, 9, 9, 9}));
   EXPECT_EQ(translated, runBody("$lxS = 1; for (%k = 0; %k < 3; %k++) for (%i = 0; %i < 2; %i++) { "
                                 "$lxS = ($lxS * 7 + %i) % 1000; %t = $lxS * 2 + %i; } return $lxS + %t;"));
}

TEST_F(InterpLocalExpressions, BreakpointsOverATranslatedStatementInARunningLoopAreHit)
{
   const char* script = "function expressionLoop()\n"                     // 1
                        "{\n"                                              // 2
                        "   %s = 0;\n"                                     // 3
                        "   for (%i = 0; %i < 8; %i++)\n"                  // 4
                        "   {\n"                                           // 5
                        "      if (%i == 3) setBreakpointOnLine(8, 9);\n"  // 6
                        "      if (%i == 5) clearBreakpointOnLine(8, 9);\n" // 7
                        "      %s = (%s ^ %i) * 3 % 101;\n"                // 8
                        "      if (%s * 2 > %i + 50) %s -= 1;\n"           // 9
                        "   }\n"                                           // 10
                        "   return %s;\n"                                  // 11
                        "}\n";
   Con::evaluate(script, false, "test/expressions.cs");
   const std::string translated = Con::executef(1, "expressionLoop");
   EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{8, 9, 8, 9}));
   // The same loop over a global, run as single instructions.
   EXPECT_EQ(translated, runBody("$lxS = 0; for (%i = 0; %i < 8; %i++) { $lxS = ($lxS ^ %i) * 3 % 101; "
                                 "if ($lxS * 2 > %i + 50) $lxS -= 1; } return $lxS;"));
}
