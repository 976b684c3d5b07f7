// Interrupts (how a quit signal stops scripts): a script that never ends stops at its next
// loop pass or call, whichever way the interpreter runs the loop, the whole evaluation
// stops with one message, and scripts run again once the interrupt is cleared.
#include "console/console.h"
#include "console/objects/simBase.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using morvel::test::ConsoleTest;

namespace
{
std::atomic<bool> gLoopStarting{false};

void noteLoopStarting(SimObject*, S32, const char**)
{
   gLoopStarting = true;
}

class InterpInterrupt : public ConsoleTest
{
protected:
   InterpInterrupt()
   {
      Sim::init();
      Con::addCommand(nullptr, "noteLoopStarting", noteLoopStarting, "", 1, 1);
      gLoopStarting = false;
   }
   ~InterpInterrupt() override
   {
      Con::clearScriptInterrupt();
      Sim::shutdown();
   }

   /// Evaluates the script, interrupting it from another thread (as a signal would) once
   /// it called noteLoopStarting() and had a moment to get into its loop.
   std::string runInterrupted(const std::string& script)
   {
      std::thread interrupter(
         []
         {
            while (!gLoopStarting)
               std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            Con::interruptScripts();
         });
      const std::string result = Con::evaluate(script.c_str());
      interrupter.join();
      return result;
   }

   int interruptReports() const
   {
      int count = 0;
      for (const std::string& text : capture.texts())
         count += text.find("script interrupted") != std::string::npos;
      return count;
   }
};
} // namespace

TEST_F(InterpInterrupt, EveryKindOfEndlessLoopStops)
{
   const struct
   {
      const char* name;
      const char* script;
   } cases[] = {
      {"empty while", "noteLoopStarting(); while (1) {} $after = 1;"},
      {"global counter", "noteLoopStarting(); for ($i = 0; $i >= 0; $i++) {} $after = 1;"},
      // Locals that hold floats and a counter that stops growing.
      {"counting loop over locals",
       "function spin() { %s = 0.5; %n = 0.5; for (%i = 0.5; %i < 1e30; %i++) { %s += %i; %n += 2; } }"
       "noteLoopStarting(); spin(); $after = 1;"},
      {"loop of expressions over locals",
       "function spin() { %s = 1; for (%i = 0.5; %i < 1e30; %i++) %s = (%s * 3 + %i) % 1009; }"
       "noteLoopStarting(); spin(); $after = 1;"},
      {"compare with a local",
       "function spin() { %end = 1e30; for (%i = 0; %i < %end; %i += 0) {} } noteLoopStarting(); spin(); $after = 1;"},
      {"field updates through a local",
       "function spin(%o) { %o.v = 0; for (%i = 0.5; %i < 1e30; %i++) %o.v = %o.v + 1; }"
       "if (!isObject(SpinTarget)) new ScriptObject(SpinTarget); noteLoopStarting(); spin(SpinTarget); $after = 1;"},
      // Loops whose test compares texts take the jump back with the comparison.
      {"text comparison with a constant",
       "function spin() { for (%c = \"go\"; %c $= \"GO\"; %c = %c) {} } noteLoopStarting(); spin(); $after = 1;"},
      {"joined text compared with a constant",
       "function spin() { for (%c = \"g\"; %c @ \"o\" $= \"GO\"; %c = %c) {} } noteLoopStarting(); spin(); $after = 1;"},
      // Recursion without a loop, run by the frameless executor.
      {"frameless recursion",
       "function fib(%n) { if (%n < 2) return %n; return fib(%n - 1) + fib(%n - 2); }"
       "noteLoopStarting(); fib(200); $after = 1;"},
      {"calls through the engine",
       "function step() { return eval(\"1;\"); } noteLoopStarting(); while (1) step(); $after = 1;"},
      // The inner evaluation stops, and so does the script around it.
      {"nested evaluation", "noteLoopStarting(); eval(\"while (1) {}\"); while (1) {} $after = 1;"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      Con::evaluate("$after = 0;");
      capture.clear();
      gLoopStarting = false;
      runInterrupted(c.script);
      EXPECT_EQ(interruptReports(), 1);
      Con::clearScriptInterrupt();
      EXPECT_STREQ(Con::getVariable("$after"), "0");
   }
}

TEST_F(InterpInterrupt, NothingRunsWhileInterruptedAndAllRunsOnceCleared)
{
   Con::evaluate("function answer() { return 42; }");
   Con::interruptScripts();
   EXPECT_STREQ(Con::executef(1, "answer"), "");
   EXPECT_STREQ(Con::evaluate("return answer();"), "");
   EXPECT_EQ(interruptReports(), 1);

   Con::clearScriptInterrupt();
   EXPECT_STREQ(Con::executef(1, "answer"), "42");
   EXPECT_STREQ(Con::evaluate("%s = 0; for (%i = 0; %i < 10; %i++) %s += answer(); return %s;"), "420");
}
