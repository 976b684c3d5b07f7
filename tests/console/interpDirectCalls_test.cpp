// Frameless direct calls: functions whose run nothing can observe give the same results
// and messages as the ordinary path, and fall back to it where a condition fails.
#include "console/console.h"
#include "console/core/consoleInternal.h"
#include "console/core/consoleServices.h"
#include "console/objects/simBase.h"
#include "console/script/codeBlock.h"
#include "console/script/stringStack.h"
#include "core/stringTable.h"
#include "harness/breakpointRecorder.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using morvel::test::BreakpointRecorder;
using morvel::test::ConsoleTest;

namespace
{
void debuggerFrame() {}

struct Outcome
{
   std::string result;
   std::vector<std::string> messages;
};

class InterpDirectCalls : public ConsoleTest
{
protected:
   ~InterpDirectCalls() override { Con::setBoolVariable("Con::warnUndefinedVariables", false); }

   Outcome run(const char* expression)
   {
      capture.clear();
      const char* result = Con::evaluate(expression);
      return Outcome{result ? result : "", capture.texts()};
   }
   /// The same with a debugger's frame hook installed: every call takes the ordinary path.
   Outcome runOrdinary(const char* expression)
   {
      ConsoleServices::Hooks& hooks = ConsoleServices::hooks();
      hooks.debuggerEnterFrame = debuggerFrame;
      Outcome outcome = run(expression);
      hooks.debuggerEnterFrame = nullptr;
      return outcome;
   }
   static Namespace::Entry* function(const char* name)
   {
      return Namespace::global()->lookup(StringTable->insert(name));
   }
   /// Whether a call of the function from its own block runs frameless now.
   static bool frameless(const char* name)
   {
      Namespace::Entry* entry = function(name);
      return entry && entry->mCode && entry->mCode->directCalls.closedFunction(*entry->mCode, entry->mFunctionOffset);
   }
   void expectSameBothWays(const char* expression)
   {
      SCOPED_TRACE(expression);
      const Outcome direct = run(expression);
      const Outcome ordinary = runOrdinary(expression);
      EXPECT_EQ(direct.result, ordinary.result);
      EXPECT_EQ(direct.messages, ordinary.messages);
      EXPECT_EQ(gValueStacks.intTop, 0u);
      EXPECT_EQ(gValueStacks.floatTop, 0u);
      EXPECT_EQ(gStringStack.frameCount(), 0u);
   }
   /// The same for t() called by engine code, which runs t itself frameless.
   void expectSameFromEngine()
   {
      const auto call = [this]
      {
         capture.clear();
         const char* result = Con::executef(1, "t");
         return Outcome{result ? result : "", capture.texts()};
      };
      const Outcome direct = call();
      ConsoleServices::hooks().debuggerEnterFrame = debuggerFrame;
      const Outcome ordinary = call();
      ConsoleServices::hooks().debuggerEnterFrame = nullptr;
      EXPECT_EQ(direct.result, ordinary.result);
      EXPECT_EQ(direct.messages, ordinary.messages);
   }
};
}

TEST_F(InterpDirectCalls, SameResultsAndMessagesAsTheOrdinaryPath)
{
   // Each program's t() runs ordinarily and calls f (of its own block) frameless.
   struct Case
   {
      const char* program;
      const char* result;
   };
   const Case cases[] = {
      {"function f(%n) { if (%n < 2) return %n; return f(%n - 1) + f(%n - 2); } function t() { return f(15); }",
       "610"},
      {"function f(%x) { return %x * 1.5; } function t() { return f(0.1) @ \"|\" @ f(3) @ \"|\" @ f(-4); }",
       "0.15|4.5|-6"},
      {"function f(%x) { return %x + 0; } function t() { return f(\"12abc\") @ \"|\" @ f(\"1e3\") @ \"|\" @ f(\" 7\") @ "
       "\"|\" @ f(\"x\"); }",
       "12|1000|7|0"},
      {"function f(%x) { return %x | 0; } function t() { return f(\"1e3\") @ \"|\" @ f(\"12.9\") @ \"|\" @ f(-2.5); }",
       "1000|12|-2"},
      {"function f(%x) { return %x; } function g(%x) { return f(%x); } function t() { return g(1 / 3) @ \"|\" @ "
       "g(2000000) @ \"|\" @ g(\"text\") @ \"|\" @ g(-0.5 * 0); }",
       nullptr},
      {"function f(%x) { %y = %x * 1; return %y; } function g(%x) { %z = %x; %z += 0.1; return %z; }"
       "function t() { return f(16777217) @ \"|\" @ g(0.2) @ \"|\" @ g(16777215); }",
       nullptr},
      {"function f(%a, %b) { return %b; } function t() { return \"[\" @ f(1) @ \"|\" @ f(1, 2, 3) @ \"]\"; }",
       "[|2]"},
      // Parameters nothing reads are never bound; one stored into, or named twice, is.
      {"function f(%a, %b, %a) { return %a + %b * 10; } function g(%u, %x) { %u = %x; return %u + 1; } "
       "function t() { return f(1, 2, 3) @ \"|\" @ f(1, 2) @ \"|\" @ g(\"q\", 4) @ \"|\" @ g(5); }",
       nullptr},
      {"function f(%a) { %b = %a; } function g(%a) { %b = %a + 1; } function t() { return f(5) @ \"|\" @ f(\"q\"); }",
       "5|q"},
      // A run's locals are fresh: a missing argument or a local not stored yet reads as
      // unset, whatever an earlier run left in its place.
      {"function f(%a, %b) { return %b + %a * 10; } function g(%a) { if (%a) %x = %a; return %x; } "
       "function t() { return f(1, 2) @ \"|\" @ f(3) @ \"|\" @ g(5) @ \"|\" @ g(0) @ \"|\" @ f(g(7), 1); }",
       "12|30|5||71"},
      {"function f(%a) { return %a / 0; } function g(%a) { return 0 / %a; } "
       "function t() { return f(1) @ \"|\" @ f(-1) @ \"|\" @ g(0) @ \"|\" @ (f(1) + 0); }",
       nullptr},
      {"function f(%a, %b) { return (%a & %b) | (%a ^ %b) << 1 | %a % 3 | ~%b | (%a >> 1); }"
       "function g(%a, %b) { return (%a && %b) + (%a || %b) * 2 + !%a * 4 + (%a < %b) * 8 + (%a == %b) * 16 - -%b; }"
       "function t() { return f(13, 6) @ \"|\" @ f(7, 7) @ \"|\" @ g(0, 3) @ \"|\" @ g(2.5, 2.5); }",
       nullptr},
      // Whole-number operations on float expressions, and whole numbers returned.
      {"function f(%a, %b) { return (%a + %b) % 7 + ((%a * 2.5) ^ 5) + ((%b - %a) << 2); } "
       "function g(%a) { return (%a * 3) & 255; } "
       "function t() { return f(13, 6) @ \"|\" @ f(-7.5, 2.25) @ \"|\" @ f(1e10, 3) @ \"|\" @ g(100.5) @ g(-2); }",
       nullptr},
      {"function f(%a) { if (%a > 2 && %a < 5 || %a == 10) return \"in\"; else return \"out\"; } "
       "function t() { return f(3) @ f(10) @ f(1) @ f(\"4\"); }",
       "ininoutin"},
      // Texts compared as `$=` and `switch$` compare them: ignoring case, numbers by their
      // texts, a comparison inside an argument and a call inside a comparison.
      {"function f(%a, %b) { switch$ (%a) { case \"walk\": return 1; case \"JUMP\" or \"hop\": return %b * 2; "
       "case \"1.5\": return 15; default: return (%a $= %b) + (%a !$= \"\") * 10 + g(%a $= \"x\"); } } "
       "function g(%c) { return %c * 100; } function h() {} "
       "function t() { return f(\"Walk\") @ f(\"jump\", 4) @ f(\"HOP\", 0.25) @ f(1.5) @ f(3 / 2) @ f(\"x\") @ \"|\" @ "
       "f(7, 7.0) @ f(\"\") @ f(h() $= h()) @ \"|\" @ f(\"a\", g(1) $= \"100\"); }",
       "180.51515110|11110|10"},
      // Float arguments whose texts are not written yet: read as numbers, whole numbers and
      // texts as their six-digit texts read.
      {"function f(%x) { return (%x $= \"0.333333\") + (%x | 0) * 10 + %x * 1000; } function g(%x) { return %x; } "
       "function t() { return f(1 / 3) @ \"|\" @ f(-7.25) @ \"|\" @ f(123456.7) @ \"|\" @ f(2.5e7 / 3) @ \"|\" @ "
       "g(1e-7 / 3) @ \"|\" @ g(-2.5 * 3.1) @ \"|\" @ g(999999.6); }",
       "334.333|4.29497e+10|1.24692e+08|8.41666e+09|3.33333e-08|-7.75|1e+06"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.program);
      Con::evaluate(c.program);
      EXPECT_TRUE(frameless("f"));
      expectSameBothWays("return t();");
      expectSameFromEngine();
      if (c.result)
      {
         EXPECT_EQ(run("return t();").result, c.result);
      }
   }
}

TEST_F(InterpDirectCalls, ValuesCrossJumpsStoresAndCallsAsInTheOrdinaryPath)
{
   // Values left on the stacks where paths meet, stores within expressions, calls among
   // comparisons, and unset locals read among them.
   const char* const programs[] = {
      "function f(%a, %b, %c) { return (%a ? %b : %c) + (%b && %c ? 1 : 2) * 10 + g(%a ? 3 : 4, %b || %c); }"
      "function g(%x, %y) { return %x * 100 + %y; } function t() { return f(1, 2, 0) @ \"|\" @ f(0, 0, 5); }",
      "function f(%a) { %b = %c = %a + 1; %d = %d; %e += %b; %e *= %e; %w = 7; %w %= 3; %w <<= 2;"
      "return %b * 1000 + %c * 100 + %d * 10 + %e + %w / 1000; } function g() { return 1; }"
      "function t() { return f(2) @ \"|\" @ f(\"x\"); }",
      "function f(%a, %b) { return (%a $= g(%b)) + (g(%a) $= %b) * 10 + (%u $= %a) * 100 + (%a < %v) * 1000 +"
      "(%q + %a) * 10000; } function g(%x) { return %x; } function t() { return f(\"k\", \"K\") @ f(1, 2); }",
   };
   Con::setBoolVariable("Con::warnUndefinedVariables", true);
   for (const char* program : programs)
   {
      SCOPED_TRACE(program);
      Con::evaluate(program);
      expectSameBothWays("return t();");
      expectSameFromEngine();
      EXPECT_TRUE(frameless("f"));
      EXPECT_TRUE(frameless("g"));
   }
}

TEST_F(InterpDirectCalls, UnsetLocalsWarnAsInTheOrdinaryPath)
{
   Con::evaluate("function f(%a) { return %zz + %a + %b; } function h(%a, %b) { %c++; return %b + %c; }"
                 "function k() { return f(%q - 1) + none(%q * 2); } function none() { return 1; }"
                 "function u() { return %nope * 2; } function t() { return f(1) @ h(1) @ f(2) @ k() @ u(); }");
   Con::setBoolVariable("Con::warnUndefinedVariables", true);
   expectSameBothWays("return t();");
   EXPECT_EQ(run("return t();").messages.size(), 10u);

   // A text comparison of an unset local: "" compared, after the warning.
   Con::evaluate("function s(%a) { switch$ (%unset) { case \"\": return %a; } return 0; }"
                 "function u2() { if (%none !$= \"\") return 5; return s(1) @ s(2); }");
   EXPECT_TRUE(frameless("s"));
   expectSameBothWays("return u2();");
   EXPECT_EQ(run("return u2();").messages.size(), 3u);
   EXPECT_EQ(run("return u2();").result, "12");
}

TEST_F(InterpDirectCalls, RunawayRecursionEndsTheEvaluationAtTheSameDepth)
{
   for (const char* program :
        {"function f(%n) { return f(%n + 1) + 1; } function t() { return f(0); }",
         "function f(%n) { if (%n > 900) return g(%n); return f(%n + 1); } function g(%n) { return g(%n); }"
         "function t() { return f(0); }",
         // Pending values on the stacks fill them before the call depth runs out.
         "function f(%n) { return 1 + (2 + (3 + (4 + (5 + f(%n + 1))))); } function t() { return f(0); }"})
   {
      SCOPED_TRACE(program);
      Con::evaluate(program);
      expectSameBothWays("%r = t(); return \"after\" @ %r;");
      expectSameFromEngine();
      EXPECT_TRUE(run("return t();").messages.back().find("script call stack overflow in ") != std::string::npos);
      EXPECT_STREQ(Con::evaluate("return 1 + 1;"), "2");
   }
}

TEST_F(InterpDirectCalls, VerdictFollowsDefinitionsPackagesAndBreakpoints)
{
   Con::evaluate("function f(%n) { return g(%n) + 1; } function g(%n) { return %n * 2; }"
                 "function t() { return f(4); }");
   EXPECT_TRUE(frameless("f"));
   EXPECT_STREQ(Con::evaluate("return t();"), "9");

   // A callee redefined to read a global: no longer a closed world.
   Con::evaluate("function g(%n) { return %n * $scale; }");
   Con::evaluate("$scale = 3;");
   EXPECT_FALSE(frameless("f"));
   EXPECT_STREQ(Con::evaluate("return t();"), "13");
   Con::evaluate("function g(%n) { return %n * 2; } function f(%n) { return g(%n) + 1; }"
                 "function t() { return f(4); }");
   EXPECT_TRUE(frameless("f"));

   // A package's function of the same name: calls reach it (it is another block's).
   Con::evaluate("package Over { function g(%n) { return %n * 10; } };");
   EXPECT_STREQ(Con::evaluate("return t();"), "9");
   Con::evaluate("activatePackage(Over);");
   EXPECT_FALSE(frameless("f"));
   EXPECT_STREQ(Con::evaluate("return t();"), "41");
   Con::evaluate("deactivatePackage(Over);");
   EXPECT_TRUE(frameless("f"));
   EXPECT_STREQ(Con::evaluate("return t();"), "9");

   // A loop keeps its function, and every function reaching it, on the ordinary path.
   const char* withLoop = "function g(%n) { %s = 0; for (%i = 0; %i < %n; %i++) { if (%i < 2) %s += %i; else %s -= 1; } "
                          "return %s; } function f(%n) { return g(%n) + 1; } function t() { return f(4); }";
   Con::evaluate(withLoop);
   EXPECT_FALSE(frameless("f"));
   EXPECT_STREQ(Con::evaluate("return t();"), "0");
   Con::evaluate("function g(%n) { return %n * 2; } function f(%n) { return g(%n) + 1; }"
                 "function t() { return f(4); }");
   EXPECT_TRUE(frameless("f"));

   // A breakpoint over a line of the closure, set and cleared.
   CodeBlock* block = function("g")->mCode;
   ASSERT_TRUE(block->setBreakpoint(1));
   EXPECT_FALSE(frameless("f"));
   block->clearBreakpoint(1);
   EXPECT_TRUE(frameless("f"));
}

namespace
{
U32 gFramesEntered = 0;
bool gClientAttached = false;
void countFrame()
{
   gFramesEntered++;
}
bool clientAttached()
{
   return gClientAttached;
}
}

TEST_F(InterpDirectCalls, OnlyAnAttachedDebuggerClientSeesEveryFrame)
{
   Con::evaluate("function f(%n) { if (%n < 1) return 0; return f(%n - 1) + 1; } function t() { return f(5); }");
   ConsoleServices::Hooks& hooks = ConsoleServices::hooks();
   hooks.debuggerEnterFrame = countFrame;
   hooks.debuggerAttached = clientAttached;
   U32 frames[2];
   for (bool attached : {false, true})
   {
      gClientAttached = attached;
      gFramesEntered = 0;
      EXPECT_STREQ(Con::evaluate("return t();"), "5");
      frames[attached] = gFramesEntered;
   }
   hooks.debuggerEnterFrame = nullptr;
   hooks.debuggerAttached = nullptr;
   EXPECT_EQ(frames[0], 2u); // the evaluated line and t
   EXPECT_EQ(frames[1], 8u); // and the six calls of f
}

TEST_F(InterpDirectCalls, ABreakpointSetInARunningLoopIsHitAndTheCalleeIsTakenAgainOnceCleared)
{
   // f's record (its steps, the locals a call clears) is made again after each patch: the
   // local %odd, unset on every even call, must not keep an earlier call's value.
   const char* script = "function f(%n)\n"                                  // 1
                        "{\n"                                               // 2
                        "   if (%n % 2) %odd = %n;\n"                       // 3
                        "   return %odd + %n;\n"                            // 4
                        "}\n"                                               // 5
                        "function t()\n"                                    // 6
                        "{\n"                                               // 7
                        "   for (%i = 0; %i < 6; %i++)\n"                   // 8
                        "   {\n"                                            // 9
                        "      if (%i == 2) setBreakpointOnLine(4);\n"      // 10
                        "      if (%i == 4) clearBreakpointOnLine(4);\n"    // 11
                        "      %s = %s @ f(%i) @ \",\";\n"                  // 12
                        "   }\n"                                            // 13
                        "   return %s;\n"                                   // 14
                        "}\n";
   BreakpointRecorder breakpoints{"test/directCalls.cs"};
   // A debugger whose client is not attached lets calls run frameless.
   ConsoleServices::hooks().debuggerAttached = clientAttached;
   gClientAttached = false;
   Con::evaluate(script, false, "test/directCalls.cs");
   EXPECT_TRUE(frameless("f"));
   EXPECT_STREQ(Con::evaluate("return t();"), "0,2,2,6,4,10,");
   EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{4, 4}));
   EXPECT_TRUE(frameless("f"));
   ConsoleServices::hooks().debuggerAttached = nullptr;
}

TEST_F(InterpDirectCalls, TracingSendsEveryCallDownTheOrdinaryPath)
{
   Con::evaluate("function f(%n) { if (%n < 1) return 0; return f(%n - 1) + 1; } function t() { return f(2); }");
   Con::evaluate("trace(1);");
   EXPECT_EQ(run("return t();").result, "2");
   Con::evaluate("trace(0);");
   EXPECT_TRUE(capture.contains("Entering f(0)"));
   EXPECT_TRUE(capture.contains("Leaving f() - return 1"));
}

namespace
{
class InterpDirectMethodCalls : public InterpDirectCalls
{
protected:
   void SetUp() override { Sim::init(); }
   void TearDown() override { Sim::shutdown(); }
};
}

TEST_F(InterpDirectMethodCalls, CalleeRunsFramelessWithTheSameResults)
{
   Con::evaluate("new ScriptObject(DirectCallsTarget);"
                 "function ScriptObject::bump(%this, %n) { return %n + 1; } function ScriptObject::self(%this) { return %this; }"
                 "function t() { %o = DirectCallsTarget; return %o.bump(1) @ %o.self() @ %o.bump(\"2.5\") @ %o.bump(); }");
   expectSameBothWays("return t();");
   EXPECT_EQ(run("return t();").result, "2DirectCallsTarget3.51");
}

TEST_F(InterpDirectCalls, EngineCallsPublishTheRunningFileAsTheOrdinaryPathDoes)
{
   CodeBlock* file = new CodeBlock(); // kept by the function it declares
   ASSERT_TRUE(file->compileSource("game/direct.cs", "function fileSeven() { return 7; }"));
   file->exec(0, "game/direct.cs", nullptr, 0, nullptr, false, nullptr, -1);
   ASSERT_TRUE(frameless("fileSeven"));
   std::string files[2];
   for (std::string& file : files)
   {
      Con::setVariable("$Con::File", "elsewhere");
      EXPECT_STREQ(Con::executef(1, "fileSeven"), "7");
      file = Con::getVariable("$Con::File");
      ConsoleServices::hooks().debuggerEnterFrame = debuggerFrame;
   }
   ConsoleServices::hooks().debuggerEnterFrame = nullptr;
   EXPECT_EQ(files[0], files[1]);
   EXPECT_EQ(files[0], "game/direct.cs");
}

TEST_F(InterpDirectMethodCalls, CallsWithLocalArgumentsFollowEveryChangeBetweenCalls)
{
   // `%o.f(%n)` with locals only takes the object %o remembers and reads the arguments from
   // the locals; each program changes what that relies on between two calls.
   Con::evaluate("new ScriptObject(DirectCallsTarget);");
   struct Case
   {
      const char* body;
      const char* result;
   };
   const Case cases[] = {
      {"%n = 1; %n = %o.bump(%n); %n = %o.bump(%n); return %n;", "3"},
      {"%n = 0.5; %t = \"2x\"; return %o.bump(%n) @ \"|\" @ %o.bump(%t) @ \"|\" @ %o.bump(%unset) @ \"|\" @ "
       "%o.self(%n);",
       "1.5|3|1|DirectCallsTarget"},
      {"%n = 1; %a = %o.bump(%n); DirectCallsTarget.setName(\"Renamed\"); %b = %o.bump(%n); "
       "Renamed.setName(\"DirectCallsTarget\"); %c = %o.bump(%n); return %a @ \"|\" @ %b @ \"|\" @ %c;",
       "2||2"},
      {"%n = 1; new ScriptObject(DirectCallsGone); %o = DirectCallsGone; %a = %o.bump(%n); %o.delete(); "
       "%b = %o.bump(%n); return %a @ \"|\" @ %b;",
       "2|"},
      {"%n = 1; %a = %o.bump(%n); activatePackage(DirectCallsPackage); %b = %o.bump(%n); "
       "deactivatePackage(DirectCallsPackage); return %a @ \"|\" @ %b @ \"|\" @ %o.bump(%n);",
       "2|101|2"},
      {"%n = 1; %a = %o.bump(%n); eval(\"function ScriptObject::bump(%this, %n) { return %this @ %n; }\"); "
       "%b = %o.bump(%n); eval(\"function ScriptObject::bump(%this, %n) { return %n + 1; }\"); "
       "return %a @ \"|\" @ %b @ \"|\" @ %o.bump(%n);",
       "2|DirectCallsTarget1|2"},
      {"%n = 1; %a = %o.bump(%n); trace(1); %b = %o.bump(%n); trace(0); return %a @ \"|\" @ %b;", "2|2"},
      {"%n = 1; %o = DirectCallsTarget.getId(); return %o.bump(%n);", "2"},
      {"%n = 4; %s = %o.none(%n); return \"[\" @ %s @ \"]\" @ %o.none(%n);", nullptr},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.body);
      const std::string program =
         std::string("function ScriptObject::bump(%this, %n) { return %n + 1; }"
                     "function ScriptObject::self(%this, %n) { return %this; }"
                     "function ScriptObject::none(%this, %n) { }"
                     "package DirectCallsPackage { function ScriptObject::bump(%this, %n) { return %n + 100; } };"
                     "function t() { %o = DirectCallsTarget; ") +
         c.body + " }";
      Con::evaluate(program.c_str());
      expectSameBothWays("return t();");
      if (c.result)
      {
         EXPECT_EQ(run("return t();").result, c.result);
      }
   }
}

TEST_F(InterpDirectCalls, CallsWithComputedArgumentsFollowEveryChangeBetweenCalls)
{
   // `f(%n + 1, %n % 3)` computes its arguments from the locals and runs f from the numbers,
   // no argument frame opened; each program changes what that relies on between two calls.
   struct Case
   {
      const char* body;
      const char* result;
   };
   const Case cases[] = {
      {"%n = 1; %n = f(%n + 1, %n % 3); %n = f(%n + 1, %n % 3); return %n;", "220"},
      // Whole numbers and floats as their texts read, past the float range of six digits.
      {"%n = 7; return f(%n / 3, %n % 4) @ \"|\" @ f(%n * 1e10, %n << 28) @ \"|\" @ f(%n - 7.5, -%n) @ \"|\" @ "
       "g(%n * 0.1 + 0) @ g(%n * 1e-40) @ g((%n | 0) * 306783378) @ g(0 + 16777217) @ g(%n / 0);",
       nullptr},
      {"%n = 1; return f(%n + 1, %unset * 2) @ \"|\" @ f(%n + 1, %n * 2) @ \"|\" @ f(%unset + 1);", nullptr},
      {"%n = 1; %a = f(%n + 1, 0 + %n); eval(\"function f(%a, %b) { return %a @ \\\"x\\\" @ %b; }\"); "
       "%b = f(%n + 1, 0 + %n); eval(\"function f(%a, %b) { return %a * 10 + %b; }\"); "
       "return %a @ \"|\" @ %b @ \"|\" @ f(%n + 1, 0 + %n);",
       "21|2x1|21"},
      {"%n = 1; %a = f(%n + 1, %n * 2); activatePackage(DirectCallsPackage); %b = f(%n + 1, %n * 2); "
       "deactivatePackage(DirectCallsPackage); return %a @ \"|\" @ %b @ \"|\" @ f(%n + 1, %n * 2);",
       "22|1002|22"},
      {"%n = 1; %a = f(%n + 1, %n * 2); trace(1); %b = f(%n + 1, %n * 2); trace(0); return %a @ \"|\" @ %b;",
       "22|22"},
      // Locals' texts and constant texts, in a function's code and in code evaluated within it.
      {"%s = \"Walk\"; %n = 2.5; %i = 7; return h(%s, \"walk\", %n) @ \"|\" @ h(%s, \"run\", %i) @ \"|\" @ "
       "h(\"12\", %i + 5, \"3\") @ \"|\" @ h(%unset, \"\", %i);",
       "2.5|14|3|7"},
      {"%s = \"a\"; %x = h(%s, \"a\", 1); %s = \"b\"; %y = h(%s, \"a\", 1); %s = 4; "
       "%z = eval(\"%s = 4; return h(%s, \\\"4\\\", 5) @ h(%s, \\\"x\\\", 5);\"); "
       "return %x @ \"|\" @ %y @ \"|\" @ %z;",
       "1|2|510"},
      // No argument, and more than the twenty a call takes (the others are dropped).
      {"%n = 1; return k() @ \"|\" @ k(%n+0, %n+1, %n+2, %n+3, %n+4, %n+5, %n+6, %n+7, %n+8, %n+9, %n+10, %n+11, "
       "%n+12, %n+13, %n+14, %n+15, %n+16, %n+17, %n+18, %n+19, %n+20);",
       "0|20"},
      // A call inside a call's arguments, and a long current string the frame would keep.
      {"%n = 3; %s = \"" "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
       "xxxxxxxxxxxxxxxx\"; return strlen(%s @ f(%n + 1, g(f(%n * 2, %n - 1)))) @ \"|\" @ %s @ f(%n - 1, 1);",
       nullptr},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.body);
      const std::string program = std::string("function f(%a, %b) { return %a * 10 + %b; } function g(%x) { return %x; }"
                                              "function h(%a, %b, %c) { if (%a $= %b) return %c; return %c * 2; }"
                                              "function k(%a0, %a1, %a2, %a3, %a4, %a5, %a6, %a7, %a8, %a9, %a10, %a11,"
                                              "%a12, %a13, %a14, %a15, %a16, %a17, %a18, %a19, %a20) "
                                              "{ return %a19 + %a20 + 0; }"
                                              "package DirectCallsPackage { function f(%a, %b) { return %b + 1000; } };"
                                              "function t() { ") +
                                  c.body + " }";
      Con::evaluate(program.c_str());
      EXPECT_TRUE(frameless("f"));
      Con::setBoolVariable("Con::warnUndefinedVariables", true);
      expectSameBothWays("return t();");
      Con::setBoolVariable("Con::warnUndefinedVariables", false);
      if (c.result)
      {
         EXPECT_EQ(run("return t();").result, c.result);
      }
   }
}

TEST_F(InterpDirectMethodCalls, ACallSiteTakesItsCalleeAgainOnceTheFunctionsAreForgotten)
{
   // Making the object links its class and deleting it unlinks it again: the namespaces come
   // back to an earlier state, but the functions known between were forgotten meanwhile (run
   // is called from engine code), and the call sites in the loop must find theirs again.
   Con::evaluate("function Calculator::combine(%this, %a, %b) { return (%a + %b) % 10007; }"
                 "function square(%x) { return %x * %x % 10007; } function twice(%x) { return %x + %x; }"
                 "function run() { %calculator = new ScriptObject() { class = \"Calculator\"; }; %acc = 1;"
                 "for (%i = 0; %i < 500; %i++) %acc = %calculator.combine(square(%acc + %i % 1000), twice(%i % 100));"
                 "%calculator.delete(); return %acc; }");
   for (int pass = 0; pass < 3; pass++)
      EXPECT_STREQ(Con::executef(1, "run"), "6564");
   expectSameBothWays("return run();");
}

TEST_F(InterpDirectMethodCalls, CallsAmongAMethodCallsArgumentsFollowEveryChangeBetweenCalls)
{
   // `%o.f(g(%n + 1), %n % 3)` runs g and then f frameless from values, no argument frame
   // opened; each program changes what that relies on between two calls.
   Con::evaluate("new ScriptObject(DirectCallsTarget);");
   struct Case
   {
      const char* body;
      const char* result;
   };
   const Case cases[] = {
      {"%n = 1; %n = %o.add(g(%n + 1), %n % 3); %n = %o.add(g(%n + 1), %n % 3); return %n;", "40"},
      // Results given as texts (floats, words) and the object held as an id.
      {"%n = 3; %a = %o.add(g(%n * 0.5), h(%n)); %o = DirectCallsTarget.getId(); "
       "return %a @ \"|\" @ %o.add(h(%n), g(%n / 7)) @ \"|\" @ %o.cat(h(%n), h(%n + 1), \"z\");",
       "6|1.71428|w3w4z"},
      // A local not set after a call has run leaves the whole call to the ordinary path.
      {"%n = 1; return %o.add(g(%n), %unset + 1) @ \"|\" @ %o.add(%unset2, g(%n));", "5|4"},
      {"%n = 1; %a = %o.add(g(%n), %n); DirectCallsTarget.setName(\"Renamed\"); %b = %o.add(g(%n), %n); "
       "Renamed.setName(\"DirectCallsTarget\"); return %a @ \"|\" @ %b @ \"|\" @ %o.add(g(%n), %n);",
       "5||5"},
      {"%n = 1; new ScriptObject(DirectCallsGone); %o = DirectCallsGone; %a = %o.add(g(%n), %n); %o.delete(); "
       "%b = %o.add(g(%n), %n); return %a @ \"|\" @ %b;",
       "5|"},
      {"%n = 1; %a = %o.add(g(%n), %n); activatePackage(DirectCallsPackage); %b = %o.add(g(%n), %n); "
       "deactivatePackage(DirectCallsPackage); return %a @ \"|\" @ %b @ \"|\" @ %o.add(g(%n), %n);",
       "5|1104|5"},
      // The inner function or the method redefined, to code that does not run frameless.
      {"%n = 1; %a = %o.add(g(%n), %n); eval(\"function g(%x) { $directCallsSeen = %x; return %x; }\"); "
       "%b = %o.add(g(%n), %n); eval(\"function g(%x) { return %x * 4; }\"); "
       "return %a @ \"|\" @ %b @ \"|\" @ %o.add(g(%n), %n) @ \"|\" @ $directCallsSeen;",
       "5|2|5|1"},
      {"%n = 1; %a = %o.add(g(%n), %n); eval(\"function ScriptObject::add(%this, %a, %b) { %this.seen = %a; "
       "return %a - %b; }\"); %b = %o.add(g(%n), %n); "
       "eval(\"function ScriptObject::add(%this, %a, %b) { return %a + %b; }\"); "
       "return %a @ \"|\" @ %b @ \"|\" @ %o.add(g(%n), %n) @ \"|\" @ %o.seen;",
       "5|3|5|4"},
      {"%n = 1; %a = %o.add(g(%n), %n); trace(1); %b = %o.add(g(%n), %n); trace(0); return %a @ \"|\" @ %b;",
       "5|5"},
      // An engine method.
      {"%n = 1; return %o.isMemberOfClass(h(%n)) @ %o.isMemberOfClass(h(%n));", "00"},
      // One call site seeing a change made inside the loop that runs it, and undone later.
      {"%n = 1; %r = \"\"; %p = new ScriptObject() { class = \"DirectCallsOther\"; }; %q = %o;"
       "for (%k = 0; %k < 4; %k++) { if (%k == 1) %o = %p; if (%k == 3) %o = %q; "
       "%r = %r @ %o.add(g(%n), %n) @ \",\"; } %p.delete(); return %r;",
       "5,401,401,5,"},
      {"%n = 1; %r = \"\"; for (%k = 0; %k < 4; %k++) { "
       "if (%k == 1) eval(\"function ScriptObject::add(%this, %a, %b) { %this.seen = %a; return %a - %b; }\"); "
       "if (%k == 3) eval(\"function ScriptObject::add(%this, %a, %b) { return %a + %b; }\"); "
       "%r = %r @ %o.add(g(%n), %n) @ \",\"; } return %r;",
       "5,3,3,5,"},
      {"%n = 1; %r = \"\"; for (%k = 0; %k < 4; %k++) { "
       "if (%k == 1) eval(\"function g(%x) { $directCallsSeen = %x; return %x; }\"); "
       "if (%k == 3) eval(\"function g(%x) { return %x * 4; }\"); "
       "%r = %r @ %o.add(g(%n), %n) @ \",\"; } return %r;",
       "5,2,2,5,"},
      {"%n = 1; %r = \"\"; for (%k = 0; %k < 4; %k++) { if (%k == 1) activatePackage(DirectCallsPackage); "
       "if (%k == 3) deactivatePackage(DirectCallsPackage); %r = %r @ %o.add(g(%n), %n) @ \",\"; } return %r;",
       "5,1104,1104,5,"},
      {"%n = 1; %r = \"\"; for (%k = 0; %k < 4; %k++) { if (%k == 1) trace(1); if (%k == 3) trace(0); "
       "%r = %r @ %o.add(g(%n), %n) @ \",\"; } return %r;",
       "5,5,5,5,"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.body);
      const std::string program =
         std::string("function ScriptObject::add(%this, %a, %b) { return %a + %b; }"
                     "function ScriptObject::cat(%this, %a, %b, %c) { return %a @ %b @ %c; }"
                     "function DirectCallsOther::add(%this, %a, %b) { return %a * 100 + %b; }"
                     "function g(%x) { return %x * 4; } function h(%x) { return \"w\" @ %x; }"
                     "package DirectCallsPackage { function ScriptObject::add(%this, %a, %b) { return %a + 1100; } };"
                     "function t() { %o = DirectCallsTarget; ") +
         c.body + " }";
      Con::evaluate(program.c_str());
      Con::setBoolVariable("Con::warnUndefinedVariables", true);
      expectSameBothWays("return t();");
      Con::setBoolVariable("Con::warnUndefinedVariables", false);
      if (c.result)
      {
         EXPECT_EQ(run("return t();").result, c.result);
      }
   }
}
