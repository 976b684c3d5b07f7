// Instruction sequences the interpreter runs as one step (a local combined with a
// constant, `%x op= y`, a comparison feeding a jump) give what the single instructions
// give, on locals, globals and engine-bound variables, and stop at breakpoints that are
// patched in while the loop runs.
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"
#include "console/script/codeBlock.h"
#include "harness/breakpointRecorder.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using morvel::test::BreakpointRecorder;
using morvel::test::ConsoleTest;

namespace
{
/// Runs the body as a fresh function and returns its result.
std::string runBody(const char* body)
{
   // The body is wrapped on one line with no newline added, and as function code it reads and
   // writes its `%` names in a frame of its own. `$` globals outlive the call, so a body that
   // reads one has to set it first.
   std::string function = std::string("function fusedCase() { ") + body + " }";
   // Evaluating the text only declares `fusedCase`, replacing the one left by the previous case.
   // The body runs in the next statement, so a body that fails to compile shows up as a wrong
   // result there, not here.
   Con::evaluate(function.c_str(), false, nullptr);
   // The returned pointer is copied into a std::string at once, so callers can run more script
   // before they compare the result.
   return Con::executef(1, "fusedCase");
}

/// A loop whose steps run specialised where the stacks' depths are known.
const std::string specialisedLoop = "%s = 0; for (%i = 0; %i < 10; %i++) { if (%i < 5) %s += %i; else %s *= 2; } ";

/// `inner` with 1 added `depth` times, `inner` run with the float stack that deep.
std::string nestedSum(int depth, const std::string& inner)
{
   // Builds the text from the outside in: `nestedSum(2, "%i")` gives `((%i + 1) + 1)`. The value
   // is therefore `inner` plus `depth`, which lets a test check a deep expression by simple
   // addition.
   std::string text(depth, '(');
   text += inner;
   // One closing piece for each opening parenthesis written above; the two counts have to stay
   // equal or the text no longer parses.
   for (int i = 0; i < depth; i++)
      text += " + 1)";
   return text;
}

/// The body compiled as a function into `block`, its steps chosen as it is compiled.
bool buildSteps(CodeBlock& block, const std::string& body)
{
   // Compiles without executing, so `fusedDepth` is never called and a body may name objects or
   // globals that do not exist yet. The result is false when the text does not compile.
   return block.compileSource(nullptr, ("function fusedDepth() { " + body + " }").c_str());
}

/// The code positions where the body, compiled as a function, runs the step `entry`.
U32 stepsOf(const std::string& body, U32 entry)
{
   // The result is the number of such positions. The block lives on the stack because nothing runs
   // from it: it is compiled, inspected and dropped. A body that does not compile gives 0 as well.
   CodeBlock block;
   U32 count = 0;
   if (buildSteps(block, body))
      for (U32 ip = 0; ip < block.codeSize; ip++)
         count += block.fusedSteps.dispatch()[ip] == entry;
   return count;
}

/// True where the body, compiled as a function, has steps that take stack room unchecked.
bool runsSpecialised(const std::string& body)
{
   CodeBlock block;
   // A body that does not compile counts as not specialised, so a test expecting false should also
   // check the body's result, as the tests below do with `runBody`.
   if (!buildSteps(block, body))
      return false;
   bool specialised = false;
   // One matching position is enough. The test is a range over the order of the `FusedStep`
   // entries, with both ends excluded: a new entry that takes stack room unchecked has to be
   // placed between `ByCode` and `SelectLocalStep`, and any other entry outside them, or this
   // answer changes.
   for (U32 ip = 0; ip < block.codeSize; ip++)
      specialised |= block.fusedSteps.dispatch()[ip] > FusedStep::ByCode &&
                     block.fusedSteps.dispatch()[ip] < FusedStep::SelectLocalStep; // steps taking room
   return specialised;
}
}

// Fixture for the fused step tests. googletest builds a new one for each test, so every test
// starts with a newly initialised Sim and an empty list of breakpoint hits, while static C++
// variables keep their values from one test to the next.
class InterpFusedSteps : public ConsoleTest
{
protected:
   // The base class and the `breakpoints` member are constructed before this body runs, and they
   // are destroyed after the shutdown in the destructor. The Sim is thus up only while both exist.
   // It is needed by the tests that create script objects.
   InterpFusedSteps() { Sim::init(); }
   ~InterpFusedSteps() override { Sim::shutdown(); }

   // The name has to equal the file name given to `Con::evaluate` or `compileSource` by the tests
   // that set breakpoints. Hits add up over the whole test: a second run of the same function
   // appends to `hitLines()` and does not start it afresh.
   BreakpointRecorder breakpoints{"test/fused.cs"};
};

// Covers compound assignment with a constant and comparisons feeding a jump, on locals, on a
// global and on a variable bound to C++ memory. Each body states its expected text outright, so
// the check does not depend on a second way of running the code.
TEST_F(InterpFusedSteps, ArithmeticAndComparisonsMatchTheSingleInstructions)
{
   // The console is given this variable's address and the test does not take the variable back, so
   // it has to outlive the function. Being static, it also keeps its last value, which is why it
   // is assigned separately below.
   static S32 bound;
   bound = 7;
   Con::addVariable("$fusedBound", TypeS32, &bound);
   // Some results traced: 10 - 2.5 is 7.5, times 3 is 22.5, divided by 4 is 5.625. The bound value
   // goes from 7 to 8.75 and is kept as 8 in its S32. Counting down from 10 by 3 passes at 10, 7,
   // 4 and 1, so 4 times. In the nested ifs, 0, 1 and 4 add one each and 2 adds ten, giving 13. `3
   // >= %i` has the constant on the left and holds for 0 to 3.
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
      EXPECT_EQ(runBody(c.body), c.result) << c.body;
   // Looks at the C++ variable itself: the script's return value alone would not show that the
   // store reached the engine's memory.
   EXPECT_EQ(bound, 8);
}

// The right-hand side here is a single variable: another local, a global, an engine-bound value or
// the target itself. It also covers such a store standing as the branch of an if, where the jump
// over the else follows it directly.
TEST_F(InterpFusedSteps, CompoundStoresOfOneVariableIntoALocal)
{
   // Static for the same reason as in the test above. It is only read by the scripts: 1 + 5 + 5
   // gives the 11 expected below.
   static S32 bound;
   bound = 5;
   Con::addVariable("$fusedOperand", TypeS32, &bound);
   // `%z += %z` has to read the operand before it stores, so 1 becomes 2 and then 4. Text operands
   // count by their leading number, 3 + 2.5 being 5.5. In the first branch case 0 + 1 + 2 gives 3
   // and three doublings give 8; in the second, 3, 4 and 5 doubled take away 24 while 1 is halved
   // three times to 0.125.
   struct Case
   {
      const char* body;
      const char* result;
   } cases[] = {
      {"%z = 16777216; %x = 1; %z += %x; return %z - 16777216;", "0"}, // rounded to F32
      {"%z = 0; %x = 0.1; %z += %x; return %z;", "0.1"},
      {"%z = 0; %x = 0.1; %z += %x; %z += %x; %z += %x; return %z;", "0.3"},
      {"%z = 10; %x = 4; %z -= %x; return %z;", "6"},
      {"%z = 10; %x = 4; %z *= %x; return %z;", "40"},
      {"%z = 10; %x = 4; %z /= %x; return %z;", "2.5"},
      {"%z = 1; %x = 0; %z /= %x; return %z;", "inf"},
      {"%z = \"3xyz\"; %x = \"2.5abc\"; %z += %x; return %z;", "5.5"},
      {"%z = 1; $fusedGlobalOperand = 0.5; %z += $fusedGlobalOperand; return %z;", "1.5"},
      {"%z = 1; %z += $fusedOperand; %z += $fusedOperand; return %z;", "11"},
      {"%z = 1; %z += %z; %z += %z; return %z;", "4"},
      {"%z = 0; for (%i = 0; %i < 1000; %i++) %z += %i; return %z;", "499500"},
      {"%z = 0; for (%i = 0; %i < 10; %i++) %z -= %i; return %z @ \" \" @ %i;", "-45 10"},
      {"%z = 0; for (%i = 0; %i < 3; %i++) { %z += %i; %w = %z; } return %w;", "3"},
      // A store as an if's branch, before its else.
      {"%a = 0; %b = 1; for (%i = 0; %i < 6; %i++) { if (%i < 3) %a += %i; else %b *= 2; } return %a @ \" \" @ %b;",
       "3 8"},
      {"%a = 0; %b = 1; for (%i = 0; %i < 6; %i++) { if (%i >= 3) %a -= %i * 2; else %b /= 2; } return %a @ \" \" @ %b;",
       "-24 0.125"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(runBody(c.body), c.result) << c.body;
}

// The counterpart to the stores above: a result that goes straight into a larger expression keeps
// its full precision, and rounding to F32 happens only where a variable is written or read.
TEST_F(InterpFusedSteps, ALocalCombinedWithAConstantGivesTheUnroundedResult)
{
   // As F32, 0.1 is slightly above a tenth, so times 10 less 1 leaves 1.49012e-08; a product
   // rounded to F32 would be exactly 1 and leave 0. In the case with arguments, `strlen` sees
   // "700" and gives 3, `getWord` gives "6.5" and the division gives 14, joined as "36.514". An
   // undefined local counts as 0.
   struct Case
   {
      const char* body;
      const char* result;
   } cases[] = {
      {"%x = 7; return (%x - 2) @ \" \" @ (%x * 0.5) @ \" \" @ (%x / 2) @ \" \" @ (%x + 0.25);", "5 3.5 3.5 7.25"},
      {"%x = 16777217; return %x - 16777216;", "0"}, // the variable reads as F32
      {"%x = 0.1; return %x * 10 - 1;", "1.49012e-08"}, // the result itself is not rounded
      {"%x = \"4 apples\"; return %x + 1;", "5"},
      {"%x = 1; return %x / 0;", "inf"},
      {"$fusedGlobalOperand = 7; return $fusedGlobalOperand - 2;", "5"},
      {"%x = 3; %y = 2 * (%x + 1) - (%x - 1); return %y;", "6"},
      {"%x = 7; return strlen(%x * 100) @ getWord(%x - 0.5, 0) @ (%x / 0.5);", "36.514"}, // arguments, text
      {"return %never * 2;", "0"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(runBody(c.body), c.result) << c.body;
}

// An integer operator reading a variable that holds a float drops the fraction towards zero and
// limits the value to the S32 range. Computed results, tested next, follow a different rule for
// values that do not fit, so the two conversions must not be merged.
TEST_F(InterpFusedSteps, AFloatVariableReadAsAnIntegerTruncatesAndSaturates)
{
   // Every body applies a compound assignment before the integer operator reads `%x`. With 3.75
   // the remainder is 3 % 2, so 1; -3.75 becomes -3 and not -4; 30000000000 stops at the largest
   // S32 and its negative at the smallest. 0 / 0 is not a number and reads as 0. 2.75 becomes 2
   // before the shift, giving 4.
   struct Case
   {
      const char* body;
      const char* result;
   } cases[] = {
      {"%x = 3.5; %x += 0.25; return %x % 2;", "1"},
      {"%x = -3.5; %x -= 0.25; return %x | 0;", "-3"},
      {"%x = 1; %x *= 30000000000; return %x | 0;", "2147483647"},
      {"%x = -1; %x *= 30000000000; return %x | 0;", "-2147483648"},
      {"%x = 0; %x /= 0; return %x | 0;", "0"},
      {"%x = 2.75; %x += 0; %x = %x << 1; return %x;", "4"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(runBody(c.body), c.result) << c.body;
}

// Here the float comes from an operation and not from a variable. A result too large for 32 bits
// wraps to its low bits where a variable would stop at the S32 limit.
TEST_F(InterpFusedSteps, AFloatResultTakenAsAnIntegerKeepsTheLowBitsOfItsTruncation)
{
   // 1e10 is exact as F32, and 20000000000 less five times 4294967296 is -1474836480. For 1e30 and
   // -1e30 the answers -1 and 0 are the low 32 bits of the largest and smallest 64-bit integers. A
   // remainder by zero gives 0. With 13 and 6, the operators `^`, `%`, `&` and `|` give 11, 1, 4
   // and 15, joined as "111415"; `+` binds tighter than the bit operators, so `%b + 0` is computed
   // first.
   struct Case
   {
      const char* body;
      const char* result;
   } cases[] = {
      {"%a = 2.5; return (%a * 2) % 3;", "2"},
      {"%a = -1.5; return (%a * 1) | 0;", "-1"},
      {"%a = 1e10; return (%a * 2) | 0;", "-1474836480"},
      {"%a = 1e30; return (%a * 1) | 0;", "-1"},
      {"%a = -1e30; return (%a * 1) | 0;", "0"},
      {"%a = 0; return (%a / %a) | 0;", "0"},
      {"%s = 5; %i = 3; return ((%s ^ %i) + %i * 2 + 7) % 10;", "9"},
      // A local as the first operand of each operation, the second one computed.
      {"%a = 7.5; %b = 2; return (%a + %b * 1) @ \" \" @ (%a - %b * 1) @ \" \" @ (%a * (%b + 0)) @ \" \" @ (%a / (%b + 0));",
       "9.5 5.5 15 3.75"},
      {"%a = \"13x\"; %b = 6; return (%a ^ %b + 0) @ (%a % (%b + 0)) @ (%a & %b + 0) @ (%a | %b + 0);", "111415"},
      {"%a = 7.9; %z = 0; return (%a % (%z + 0)) @ \" \" @ (%a % (%z + 3));", "0 1"},
      // Stores into locals of each type.
      {"%x = 7 % 3; %y = %x * 0.5; %z = %y @ \"!\"; return %x @ %y @ %z;", "10.50.5!"},
      {"%a = 1; %y = 16777217 * %a; return %y - 16777216;", "0"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(runBody(c.body), c.result) << c.body;
}

// The expected count is worked out in C++ with the same operator, so all six operators are checked
// against values below, equal to and above the constant without a table of results.
TEST_F(InterpFusedSteps, ComparisonsWithAConstantTakeEveryJumpDirection)
{
   // Pairs the operator as script text with the same comparison in C++. The two have to agree,
   // since the expected value comes from `holds` alone.
   struct Comparison
   {
      const char* op;
      bool (*holds)(S32, S32);
   } comparisons[] = {
      {"<", [](S32 a, S32 b) { return a < b; }},   {">", [](S32 a, S32 b) { return a > b; }},
      {"<=", [](S32 a, S32 b) { return a <= b; }}, {">=", [](S32 a, S32 b) { return a >= b; }},
      {"==", [](S32 a, S32 b) { return a == b; }}, {"!=", [](S32 a, S32 b) { return a != b; }},
   };
   for (const Comparison& c : comparisons)
   {
      // The test before the body (jump when false) and after the step (jump when true).
      std::string function = std::string("function fusedCompare(%v) { %n = 0; for (%i = %v; %i ") + c.op +
                             " 2; %i += 1) { %n++; if (%n >= 3) break; } if (%v " + c.op +
                             " 2) %n += 10; return %n; }";
      // Defines `fusedCompare` anew for each operator, so the constant 2 and the operator are part
      // of the compiled code and only `%v` varies between calls.
      Con::evaluate(function.c_str(), false, nullptr);
      // The values 0 to 4 lie on both sides of 2. Each is passed as text, so the first comparison
      // reads a number out of a string, and later ones read what `%i += 1` stored.
      for (S32 v = 0; v <= 4; v++)
      {
         S32 expected = 0;
         // Mirrors the script loop, counting before the test for 3. That cap ends the loops which
         // would otherwise run on, such as `>` starting from 3. For `<` and 0, the values 0 and 1
         // pass, giving 2.
         for (S32 i = v; c.holds(i, 2); i++)
            if (++expected >= 3)
               break;
         // The second if in the script adds ten, so the tens digit tells whether the plain if went
         // right and the units digit whether the loop did. For `<` and 0 the total is 12.
         if (c.holds(v, 2))
            expected += 10;
         EXPECT_EQ(std::atoi(Con::executef(2, "fusedCompare", std::to_string(v).c_str())), expected)
            << c.op << " " << v;
      }
   }
}

// Both operands are variables here, and a value that is not a number separates `<` from a negated
// `>=`: with it every comparison is false except `!=`. Code that turns a jump around by swapping
// the operator would fail this test.
TEST_F(InterpFusedSteps, ComparisonsOfTwoLocalsTakeEveryJumpDirection)
{
   // Each comparison before a body (jump when false) and as a loop's test (jump when true),
   // with a value that is not a number among the operands.
   struct Comparison
   {
      // The C++ side compares as F32, the type the locals are stored in, so that a NaN can be
      // passed and behaves as it does in the script.
      const char* op;
      bool (*holds)(F32, F32);
   } comparisons[] = {
      {"<", [](F32 a, F32 b) { return a < b; }},   {">", [](F32 a, F32 b) { return a > b; }},
      {"<=", [](F32 a, F32 b) { return a <= b; }}, {">=", [](F32 a, F32 b) { return a >= b; }},
      {"==", [](F32 a, F32 b) { return a == b; }}, {"!=", [](F32 a, F32 b) { return a != b; }},
   };
   const char* values[] = {"1", "2", "nan"};
   // Gives the C++ side the same operand that the script makes for itself: a real NaN for the text
   // "nan", otherwise the parsed number.
   const auto number = [](const char* value) { return value[0] == 'n' ? std::nanf("") : F32(std::atof(value)); };
   for (const Comparison& c : comparisons)
   {
      // (The text "nan" reads as 0: the value is made by a division, and kept a number.)
      std::string function = std::string("function fusedPairCompare(%a, %b) { %i = %a;"
                                         " if (%a $= \"nan\") { %a = 0; %a /= 0; %i = 0; %i /= 0; }"
                                         " %n = 0; for (%i += 0; %i ") +
                             c.op + " %b; %i++) { if (%n >= 3) break; %n++; } if (%a " + c.op +
                             " %b) %n += 10; return %n; }";
      // In the script, `%i += 0` in the loop's head makes the counter a stored number before the
      // first test. The cap is tested before counting here and after counting in the C++ loop
      // below; both stop at 3.
      Con::evaluate(function.c_str(), false, nullptr);
      for (const char* a : values)
         for (const char* b : values)
         {
            // The script turns only `%a` into a NaN. `%b` would stay the text "nan" and read as 0,
            // while `number` would give a NaN, so the two sides would not compare the same values.
            if (b[0] == 'n')
               continue;
            S32 expected = 0;
            // For 1 < 2 the loop passes once and the if holds, giving 11. A NaN stays one after
            // `i++`, so `!=` runs to the cap and gives 13, while the other operators give 0.
            for (F32 i = number(a); c.holds(i, number(b)); i++)
               if (++expected >= 3)
                  break;
            if (c.holds(number(a), number(b)))
               expected += 10;
            EXPECT_EQ(std::atoi(Con::executef(3, "fusedPairCompare", a, b)), expected) << a << c.op << b;
         }
   }
}

TEST_F(InterpFusedSteps, CodeRunningDeepGivesWhatTheSingleInstructionsGive)
{
   // The loop's steps run specialised only in code whose stacks stay shallow: with a deep
   // expression in the same function they run as single instructions, with the same result.
   struct Case
   {
      // `specialisedLoop` adds 0 to 4, making 10, and then doubles five times, making 320. It
      // leaves `%i` at 10, so the sum nested 300 deep gives 310. The flag states what
      // `runsSpecialised` must answer: the deep expression turns specialising off for the entire
      // function, the loop before it included, while creating an object does not.
      std::string body;
      const char* result;
      bool specialised;
   } cases[] = {
      {specialisedLoop + "return %s;", "320", true},
      {specialisedLoop + "%d = " + nestedSum(300, "%i") + "; return %s @ \" \" @ %d;", "320 310", false},
      {specialisedLoop + "%o = new SimObject(); %o.delete(); return %s;", "320", true},
   };
   for (const Case& c : cases)
   {
      // Failure messages are cut to 120 characters because the deep body is well over a thousand
      // long.
      EXPECT_EQ(runBody(c.body.c_str()), c.result) << c.body.substr(0, 120);
      // Checked apart from the result, which is the same either way and so could not reveal that
      // the steps were chosen wrongly.
      EXPECT_EQ(runsSpecialised(c.body), c.specialised) << c.body.substr(0, 120);
   }
}

// Creating objects keeps state beside the float stack, and a creation can fail halfway. The 320
// that begins every result shows that the loop's sum survived the creations, and the rest shows
// which objects came out.
TEST_F(InterpFusedSteps, CodeCreatingObjectsRunsSpecialisedWithTheSameResultsAndMessages)
{
   // Each body runs with its steps specialised, and again after an expression too deep for
   // them, where they run as single instructions: the results and messages are the same.
   Con::evaluate("function FusedRefused::onAdd(%this) { %this.delete(); }", false, nullptr);
   // Put in front of a body, this takes the same function past the depth at which steps are
   // specialised. Its value lands in `%d`, which no case reads without assigning it again.
   const std::string tooDeep = "%d = " + nestedSum(300, "0") + "; ";
   // In the nested group only the object, the set and the second object remain, so the count is 3
   // and the set is found at index 1. The outer object still receives `v = 5` after a creation
   // inside its field list, and a refused outer object leaves its inner one alive. In the last
   // case 0 + 250 and 1 + 250 make 501, and the group keeps one of its two children. 250 levels
   // must still be specialised, while 300 must not.
   struct Case
   {
      std::string body;
      const char* result;
   } cases[] = {
      {"%o = new SimObject() { v = %s; }; %r = %o.v; %o.delete(); return %s SPC %r;", "320 320"},
      // Failed creations: an unknown class, an onAdd that refuses, a name already taken.
      {"%o = new FusedNoSuchClass() { v = %s; }; return %s SPC %o;", "320 0"},
      {"%o = new ScriptObject() { class = FusedRefused; v = %s; }; return %s SPC %o;", "320 0"},
      {"%a = new SimObject(FusedTaken); %b = new SimObject(FusedTaken);"
       " %r = isObject(%a) @ isObject(%b) @ (FusedTaken.getId() == %a); %b.delete(); %a.delete(); return %s SPC %r;",
       "320 110"},
      // Nested creations, some failing.
      {"%g = new SimGroup() { new SimObject() { v = %s; }; new FusedNoSuchClass(); new SimSet() { new SimObject(); };"
       " new ScriptObject() { class = FusedRefused; }; new SimObject() { v = 2; }; };"
       " %r = %g.getCount() SPC %g.getObject(0).v SPC %g.getObject(2).v SPC %g.getObject(1).getCount();"
       " %g.delete(); return %s SPC %r;",
       "320 3 320 2 1"},
      // A creation in another's field values: the outer one keeps its own object and end.
      {"%o = new SimObject() { inner = new SimObject() { w = %s; }; v = 5; };"
       " %r = %o.v SPC %o.inner.w SPC (%o.inner.v $= \"\"); %o.inner.delete(); %o.delete(); return %s SPC %r;",
       "320 5 320 1"},
      {"%o = new SimObject() { inner = new FusedNoSuchClass(); v = 7; }; %r = %o.inner SPC %o.v; %o.delete();"
       " return %s SPC %r;",
       "320 0 7"},
      {"%o = new ScriptObject() { class = FusedRefused; inner = new SimObject(FusedInner); };"
       " %r = %o SPC isObject(FusedInner); FusedInner.delete(); return %s SPC %r;",
       "320 0 1"},
      // Creations in a loop, each other one refused.
      {"%t = \"\"; for (%k = 0; %k < 6; %k++) { if (%k % 2) %c = FusedRefused; else %c = FusedKept;"
       " %o = new ScriptObject() { class = %c; n = %k; }; if (%o) { %t = %t @ %o.n; %o.delete(); } else %t = %t @ \"x\"; }"
       " return %s SPC %t;",
       "320 0x2x4x"},
      // Creations deep in the float stack, near the depth the steps are specialised to.
      {"%d = " + nestedSum(250, "isObject(new FusedNoSuchClass())") + " + " +
           nestedSum(250, "isObject(new SimGroup(FusedDeep) { new FusedNoSuchClass(); new SimObject(); })") +
           "; %r = FusedDeep.getCount(); FusedDeep.delete(); return %s SPC %d SPC %r;",
       "320 501 1"},
   };
   for (const Case& c : cases)
   {
      const std::string body = specialisedLoop + c.body;
      // Without this check both runs could go through single instructions, and comparing them
      // would prove nothing.
      EXPECT_TRUE(runsSpecialised(body)) << c.body.substr(0, 120);
      // Cleared right before the run, so that only this run's messages are compared. The same is
      // done before the second run.
      capture.clear();
      EXPECT_EQ(runBody(body.c_str()), c.result) << c.body.substr(0, 120);
      // Copied, since the capture is cleared before the second run.
      const std::vector<std::string> specialisedMessages = capture.texts();
      // An assertion that ends the test: if the deep version were specialised too, the comparison
      // below would set one way of running against itself.
      ASSERT_FALSE(runsSpecialised(tooDeep + body)) << c.body.substr(0, 120);
      capture.clear();
      EXPECT_EQ(runBody((tooDeep + body).c_str()), c.result) << c.body.substr(0, 120);
      // Compares the complete lists, so a message that is missing, doubled or out of order fails,
      // and so does one that is worded differently.
      EXPECT_EQ(capture.texts(), specialisedMessages) << c.body.substr(0, 120);
   }
}

// The breakpoints are set by the loop they lie in, after two passes have already run over the same
// code. Patched code must take effect on the next time through and the removal likewise.
TEST_F(InterpFusedSteps, BreakpointsOverACreationInARunningLoopAreHit)
{
   const char* script = "function fusedCreations()\n"                         // 1
                        "{\n"                                                 // 2
                        "   %s = 0;\n"                                        // 3
                        "   for (%i = 0; %i < 6; %i++)\n"                     // 4
                        "   {\n"                                              // 5
                        "      if (%i == 2) setBreakpointOnLine(10, 11);\n"   // 6
                        "      %o = new SimObject()\n"                        // 7
                        "      {\n"                                           // 8
                        "         v = %i;\n"                                  // 9
                        "      };\n"                                          // 10
                        "      %s += %o.v;\n"                                 // 11
                        "      %o.delete();\n"                                // 12
                        "      if (%i == 4) clearBreakpointOnLine(10, 11);\n" // 13
                        "   }\n"                                              // 14
                        "   return %s;\n"                                     // 15
                        "}\n";
   // A creation's statement has the line it ends on.
   Con::evaluate(script, false, "test/fused.cs");
   EXPECT_STREQ(Con::executef(1, "fusedCreations"), "15");
   EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{10, 11, 10, 11, 10, 11}));
}

// The value of an undefined local is 0, so a fused step could easily give the right number and
// lose the message. The count of messages is what this test is about.
TEST_F(InterpFusedSteps, AnUndefinedOperandWarnsOnEveryRead)
{
   Con::setBoolVariable("Con::warnUndefinedVariables", true);
   // The loop reads `%never` three times and the next line reads it once, which makes the 4
   // warnings expected below. Reading it must not define it, or only the first pass would warn.
   EXPECT_EQ(runBody("%z = 1; for (%i = 0; %i < 3; %i++) %z += %never; return %z;"), "1");
   EXPECT_EQ(runBody("return %never - 1;"), "-1");
   Con::setBoolVariable("Con::warnUndefinedVariables", false);
   U32 warnings = 0;
   // The capture is not cleared in this test, so the texts of both runs are searched together.
   for (const std::string& text : capture.texts())
      warnings += text.find("Variable referenced before assignment: %never") != std::string::npos;
   EXPECT_EQ(warnings, 4u);
}

// The line under the breakpoint is a single `%sum += %i`, and the loop is already running when it
// is patched. A step that had fused that statement must give way to the breakpoint and take over
// again once it is cleared.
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
   EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{8, 8, 8}));
}

// Text comparison ignores the case of ASCII letters and compares other bytes exactly. The cases
// cover its use in an if, a loop test, a kept result and a chain of `switch$` cases.
TEST_F(InterpFusedSteps, TextComparisonsOfALocalWithAConstantMatchTheSingleInstructions)
{
   // The byte strings differ from the local first in the letter T alone, which matches, and then
   // in the bytes C9 and E9, which do not; hence "10". In the loop `%c` is "a", "A" and "A" before
   // it turns to "b", so it passes 3 times. The six words of the last case pick the branches 1, 2,
   // 3, 4, 0 and 3.
   struct Case
   {
      const char* body;
      const char* result;
   } cases[] = {
      {"%c = \"Fire\"; if (%c $= \"fIRE\") return 1; return 0;", "1"},
      {"%c = \"fire\"; if (%c $= \"fires\") return 1; return 0;", "0"},
      {"%c = \"\xC9t\xC9\"; return (%c $= \"\xC9T\xC9\") @ (%c $= \"\xE9t\xE9\");", "10"},
      {"%c = 12; if (%c $= \"12\") return 1; return 0;", "1"}, // a number's text
      {"%c = \"b\"; %r = %c $= \"B\"; return %r;", "1"},     // the flag kept
      {"%c = \"hop\"; switch$ (%c) { case \"jump\" or \"HOP\": return 2; default: return 0; }", "2"},
      {"%n = 0; for (%c = \"a\"; %c $= \"a\"; %c = %n < 3 ? \"A\" : \"b\") %n++; return %n;", "3"},
      // The cases of a switch$ compared one after the other.
      {"%r = \"\"; for (%i = 0; %i < 6; %i++) { %c = getWord(\"walk RUN hop duck x jump\", %i); switch$ (%c) { "
       "case \"walk\": %r = %r @ 1; case \"run\": %r = %r @ 2; case \"jump\" or \"hop\": %r = %r @ 3; "
       "case \"duck\": %r = %r @ 4; default: %r = %r @ 0; } } return %r;",
       "123403"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(runBody(c.body), c.result) << c.body;
}

TEST_F(InterpFusedSteps, AnElementsTextCopiedToALocalIsTheElementsText)
{
   // `%x = $a[k];` copies the element's text to the local where the next statement
   // replaces the current string before reading it: texts, a number's text, an object's
   // name, an element changed while the loop runs, a local array's elements; the local
   // changed after leaves the element as it was.
   const char* copies = "%out = \"\";"
                        "  $fsT[0] = \"walk\"; $fsT[1] = \"12.50\"; $fsT[2] = \"fsTextObject\"; $fsT[3] = \"\";"
                        "  %l[0] = \"run\"; %l[1] = \"7\";"
                        "  for (%i = 0; %i < 8; %i++) {"
                        "    if (%i == 3) $fsT[0] = \"jump\";"
                        "    %x = $fsT[%i % 4];"
                        "    %out = %out @ %x @ \":\" @ (%x + 1) @ \",\";"
                        "    %y = %l[%i % 2];"
                        "    %out = %out @ %y @ \";\";"
                        "    %x = %x @ \"!\"; }"
                        "  %o = $fsT[2];"
                        "  return %out @ %o.size @ $fsT[0] @ $fsT[1];";
   // The three copies are those into `%x`, `%y` and `%o`. The body is only compiled here, so the
   // object it names need not exist yet.
   EXPECT_EQ(stepsOf(copies, FusedStep::TextIntoLocalStep), 3u);
   // Must be created before the body runs, because `%o.size` at the end finds the object through
   // the name copied out of the array.
   Con::evaluate("new ScriptObject(fsTextObject) { size = 3; };");
   // "12.50" keeps its last zero, which shows that the text was copied and not a number printed
   // again, while adding 1 to it gives 13.5. Element 0 reads "walk" in pass 0 and "jump" in pass
   // 4, after pass 3 changed it. Appending "!" to `%x` must not show up in the second round of
   // elements. The tail "3jump12.50" is the object's size and two elements.
   EXPECT_EQ(runBody(copies), "walk:1,run;12.50:13.5,7;fsTextObject:1,run;:1,7;jump:1,run;12.50:13.5,7;"
                              "fsTextObject:1,run;:1,7;3jump12.50");

   // A function ending with the copy gives the text copied: the current string is read
   // after it, so it is made.
   const char* last = "%x = $fsT[%i % 4];";
   // A body that failed to compile would also give 0 here; the same statement is therefore run as
   // a real function below.
   EXPECT_EQ(stepsOf(last, FusedStep::TextIntoLocalStep), 0u);
   Con::evaluate("function fsTextLast(%i) { %x = $fsT[%i % 4]; }");
   // Reads the elements that the body above left in the globals, so it has to come after that run:
   // index 1 is "12.50", and 4 % 4 is index 0, which was changed to "jump".
   EXPECT_STREQ(Con::evaluate("return fsTextLast(1) @ fsTextLast(4);"), "12.50jump");
}

TEST_F(InterpFusedSteps, ABreakpointOverATextComparisonInARunningLoopIsHit)
{
   const char* script = "function fusedText()\n"                            // 1
                        "{\n"                                               // 2
                        "   %n = 0;\n"                                      // 3
                        "   for (%i = 0; %i < 6; %i++)\n"                   // 4
                        "   {\n"                                            // 5
                        "      %c = %i % 2 ? \"odd\" : \"even\";\n"         // 6
                        "      if (%i == 1) setBreakpointOnLine(8);\n"      // 7
                        "      if (%c $= \"ODD\") %n++;\n"                  // 8
                        "      if (%i == 3) clearBreakpointOnLine(8);\n"    // 9
                        "   }\n"                                            // 10
                        "   return %n;\n"                                   // 11
                        "}\n";
   Con::evaluate(script, false, "test/fused.cs");
   EXPECT_STREQ(Con::executef(1, "fusedText"), "3");
   EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{8, 8, 8}));
}

// Cases compared one after the other can be run as a single step, which must not carry control
// past a breakpoint lying on a case further down.
TEST_F(InterpFusedSteps, ABreakpointOverALaterCaseOfARunningSwitchIsHit)
{
   const char* script = "function fusedSwitch()\n"                            // 1
                        "{\n"                                                 // 2
                        "   %n = 0;\n"                                        // 3
                        "   for (%i = 0; %i < 6; %i++)\n"                     // 4
                        "   {\n"                                              // 5
                        "      if (%i == 1) setBreakpointOnLine(12);\n"       // 6
                        "      if (%i == 3) clearBreakpointOnLine(12);\n"     // 7
                        "      %c = %i % 2 ? \"odd\" : \"even\";\n"         // 8
                        "      switch$ (%c)\n"                                // 9
                        "      {\n"                                           // 10
                        "         case \"none\": %n += 100;\n"                // 11
                        "         case \"odd\": %n++;\n"                      // 12
                        "      }\n"                                           // 13
                        "   }\n"                                              // 14
                        "   return %n;\n"                                     // 15
                        "}\n";
   Con::evaluate(script, false, "test/fused.cs");
   EXPECT_STREQ(Con::executef(1, "fusedSwitch"), "3");
   EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{12, 12}));
}

// Three neighbouring statements, each of a different fused kind, have breakpoints at once.
// Stopping at one must not make the interpreter skip the next.
TEST_F(InterpFusedSteps, BreakpointsOverEachFusedStatementOfARunningLoopAreHit)
{
   const char* script = "function fusedLines()\n"                 // 1
                        "{\n"                                    // 2
                        "   %sum = 0;\n"                         // 3
                        "   %step = 2;\n"                        // 4
                        "   for (%i = 0; %i < 6; %i++)\n"        // 5
                        "   {\n"                                 // 6
                        "      if (%i == 2)\n"                   // 7
                        "         setBreakpointOnLine(10, 11, 12);\n" // 8
                        "      if (%i == 4) clearBreakpointOnLine(10, 11, 12);\n" // 9
                        "      %sum += %i;\n"                    // 10
                        "      %sum -= 0.5;\n"                   // 11
                        "      if (%i < 3) %sum += %step;\n"     // 12
                        "   }\n"                                 // 13
                        "   return %sum;\n"                      // 14
                        "}\n";
   Con::evaluate(script, false, "test/fused.cs");
   EXPECT_STREQ(Con::executef(1, "fusedLines"), "18");
   EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{10, 11, 12, 10, 11, 12}));
}

TEST_F(InterpFusedSteps, BreakpointsOverTheBranchesOfARunningLoopAreHit)
{
   const char* script = "function fusedBranches()\n"                         // 1
                        "{\n"                                                // 2
                        "   %a = 0;\n"                                       // 3
                        "   %b = 1;\n"                                       // 4
                        "   for (%i = 0; %i < 8; %i++)\n"                    // 5
                        "   {\n"                                             // 6
                        "      if (%i == 2) setBreakpointOnLine(9, 11);\n"   // 7
                        "      if (%i < 4)\n"                                // 8
                        "         %a += %i;\n"                               // 9
                        "      else\n"                                       // 10
                        "         %b *= 2;\n"                                // 11
                        "      if (%i == 5) clearBreakpointOnLine(9, 11);\n" // 12
                        "   }\n"                                             // 13
                        "   return %a @ \" \" @ %b;\n"                       // 14
                        "}\n";
   Con::evaluate(script, false, "test/fused.cs");
   EXPECT_STREQ(Con::executef(1, "fusedBranches"), "6 16");
   EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{9, 9, 11, 11}));
}

// The same check for steps that work on object fields: a compound store from another object's
// field, a field compared with a constant, and a field computed from a field.
TEST_F(InterpFusedSteps, BreakpointsOverFieldStepsOfARunningLoopAreHit)
{
   const char* script = "function fieldSteps(%o, %p)\n"                        // 1
                        "{\n"                                                // 2
                        "   for (%i = 0; %i < 6; %i++)\n"                    // 3
                        "   {\n"                                             // 4
                        "      if (%i == 2) setBreakpointOnLine(7, 8, 9);\n" // 5
                        "      if (%i == 4) clearBreakpointOnLine(7, 8, 9);\n" // 6
                        "      %o.x += %p.vx;\n"                             // 7
                        "      if (%o.x > 2)\n"                              // 8
                        "         %o.n = %o.x * 2;\n"                        // 9
                        "   }\n"                                             // 10
                        "   return %o.x SPC %o.n;\n"                         // 11
                        "}\n";
   Con::evaluate(script, false, "test/fused.cs");
   Con::evaluate("$moved = new ScriptObject() { x = 0; }; $pushing = new ScriptObject() { vx = 0.75; };");
   EXPECT_STREQ(Con::evaluate("return fieldSteps($moved, $pushing);"), "4.5 9");
   EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{7, 8, 9, 7, 8, 9}));
}

// The breakpoints are placed before the code first runs, not patched into a running loop, so the
// steps have to cope with finding break instructions where they expect the plain ones.
TEST_F(InterpFusedSteps, StepsFoundUnderBreakpointsRunAsTheInstructionsTheyCover)
{
   const char* script = "function fusedAllBreaks()\n"        // 1
                        "{\n"                                // 2
                        "   %sum = 0;\n"                     // 3
                        "   for (%i = 0; %i < 3; %i++)\n"    // 4
                        "      %sum += %i;\n"                // 5
                        "   return %sum - 0.5;\n"            // 6
                        "}\n";
   // On the heap, unlike the blocks of the helpers above, because the function declared by `exec`
   // goes on running from this block when it is called by name.
   CodeBlock* block = new CodeBlock();
   ASSERT_TRUE(block->compileSource("test/fused.cs", script));
   block->setAllBreaks();
   // Runs the top-level code, which only declares the function; this has to happen before
   // `executef` can find it.
   block->exec(0, "test/fused.cs", nullptr, 0, nullptr, false, nullptr, -1);
   EXPECT_STREQ(Con::executef(1, "fusedAllBreaks"), "2.5");
   EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{3, 4, 5, 5, 5, 6}));
   block->clearAllBreaks();
   EXPECT_STREQ(Con::executef(1, "fusedAllBreaks"), "2.5");
   // Still six: the hits of the first call stay in the list, and the second call adds none after
   // the clearing.
   EXPECT_EQ(breakpoints.hitLines().size(), 6u);
}

// Loops made up entirely of steps can run without going back to the interpreter between passes, so
// the rounding, the order of the steps and the final counter value have to be exactly those of the
// plain loop.
TEST_F(InterpFusedSteps, LoopsWhoseBodyIsStepsAloneGiveWhatTheSingleInstructionsGive)
{
   // Each body runs on locals (as fused steps) and on globals (instruction by instruction):
   // both give the expected text.
   struct Case
   {
      // Some cases turn on rounding at each store: adding 0.1 to the counter ends just below 3
      // after 30 passes, so a 31st runs. Others change what the loop tests: with `%i += 2` and
      // `%i++` each pass moves by 3, from 99 to 102, and with the bound growing by 0.5 a pass the
      // counter catches up at 10.
      const char* body;
      const char* result;
   } cases[] = {
      {"%s = 0; for (%i = 0; %i < 1000; %i++) %s += %i; return %s @ \" \" @ %i;", "499500 1000"},
      {"%s = 0; for (%i = 0; %i < 5000; %i++) %s += %i; return %s;", "1.24975e+07"}, // rounded to F32
      {"%s = 16777216; for (%i = 0; %i < 10; %i++) %s += 1; return %s - 16777216;", "0"},
      {"%s = 0; for (%i = 0; %i < 1000; %i++) %s += 0.1; return %s;", "99.999"}, // 0.1 is no F32
      {"%s = 0; for (%i = 0; %i < 3; %i += 0.25) %s += %i; return %s @ \" \" @ %i;", "16.5 3"},
      {"%s = 0; for (%i = 0; %i < 3; %i += 0.1) %s += 1; return %s;", "31"},
      {"%s = 1; for (%i = 0; %i < 40; %i++) %s *= 2; return %s;", "1.09951e+12"},
      {"%s = 0; %x = 0.1; for (%i = 0; %i < 1000; %i++) %s += %x; return %s @ \" \" @ %x;", "99.999 0.1"},
      {"for (%i = 0; %i < 100; %i++) %i += 2; return %i;", "102"},
      {"%s = 1; for (%i = 0; %i < 10; %i++) %s += %s; return %s;", "1024"},
      {"%s = 0; for (%i = 10; %i > -10; %i -= 3) %s -= %i; return %s @ \" \" @ %i;", "-7 -11"},
      {"%s = \"5 apples\"; for (%i = 0; %i < 3; %i++) %s += %i; return %s;", "8"},
      {"%s = 1; for (%i = 0; %i < 4; %i++) %s /= %i; return %s;", "inf"},
      {"%s = 0; for (%i = 0; %i != 7; %i++) %s -= 0.5; return %s;", "-3.5"},
      {"%n = 1000; %s = 0; for (%i = 0; %i < %n; %i++) %s += %i; return %s;", "499500"},
      {"%n = \"7 things\"; %s = 0; for (%i = 0; %i < %n; %i++) %s += 2; return %s;", "14"},
      {"%n = 5; %s = 0; for (%i = 10; %i > %n; %i--) %s += %i; return %s;", "40"},
      {"%s = 1; for (%i = 0; %i < %s; %i++) %s += 0.5; return %s @ \" \" @ %i;", "2 2"},
      {"$fusedLimit = 5; %s = 0; for (%i = 0; %i < $fusedLimit; %i++) %s += %i; return %s;", "10"},
      // Bodies of several steps, run in order: a target may be a later step's operand, the
      // counter or the bound.
      {"%a = 0; %b = 0; for (%i = 0; %i < 1000; %i++) { %a += %i; %b += 2; } return %a @ \" \" @ %b @ \" \" @ %i;",
       "499500 2000 1000"},
      {"%a = 0; %b = 0; for (%i = 0; %i < 10; %i++) { %a += %i; %b += %a; } return %a @ \" \" @ %b;", "45 165"},
      {"%a = 16777216; %b = 0; for (%i = 0; %i < 10; %i++) { %a += 1; %b += %a; } return (%a - 16777216) @ \" \" @ %b;",
       "0 1.67772e+08"},
      {"%a = 1; %b = 0; for (%i = 0; %i < 30; %i++) { %a *= 3; %b -= 0.25; %a /= 2; } return %a @ \" \" @ %b;",
       "191751 -7.5"},
      {"%a = 0; %b = 0; for (%i = 0; %i < 100; %i++) { %a += 0.1; %b += %i; } return %a @ \" \" @ %b;", "10 4950"},
      {"%x = 0.5; %a = 1; %b = 0; %c = 0; for (%i = 0; %i < 8; %i++) { %a *= 2; %b += %x; %c -= %i; } "
       "return %a @ \" \" @ %b @ \" \" @ %c;",
       "256 4 -28"},
      {"%a = 0; %b = 0; %c = 0; %d = 0; %e = 0; for (%i = 0; %i < 10; %i++) { %a += 1; %b += 2; %c += 3; %d += 4; "
       "%e += %i; } return %a @ \" \" @ %b @ \" \" @ %c @ \" \" @ %d @ \" \" @ %e;",
       "10 20 30 40 45"},
      {"%s = 0; for (%i = 0; %i < 20; %i++) { %s += %i; %i += 2; } return %s @ \" \" @ %i;", "63 21"},
      {"%n = 5; %s = 0; for (%i = 0; %i < %n; %i++) { %s += 1; %n += 0.5; } return %s @ \" \" @ %n;", "10 10"},
      {"%a = \"3 apples\"; %b = 0; for (%i = 0; %i < 3; %i++) { %a += %i; %b += %a; } return %a @ \" \" @ %b;", "6 13"},
      {"%a = 0; for (%i = 0; %i < 4; %i++) { %a += 1; %a += 1; %a += 1; %a += 1; %a += 1; %a += 1; %a += 1; %a += 1; "
       "%a += 1; } return %a;",
       "36"},
      {"%a = 3; %b = 4; return (%a < %b) @ (%a > %b) @ (%a <= %b) @ (%a >= %b) @ (%a == %b) @ (%a != %b);",
       "101001"},
   };
   for (const Case& c : cases)
   {
      // Turns each local into a global, `%s` becoming `$fusedLoops`. Every `%` is replaced, so a
      // body here cannot use the remainder operator. The globals also keep their values from one
      // case to the next, so each body has to assign a variable before reading it.
      std::string globals = c.body;
      // The replacement holds no `%`, so searching on from the same position finds the next one
      // and the loop ends.
      for (size_t at = globals.find('%'); at != std::string::npos; at = globals.find('%', at))
         globals.replace(at, 1, "$fusedLoop");
      EXPECT_EQ(runBody(c.body), c.result) << c.body;
      EXPECT_EQ(runBody(globals.c_str()), c.result) << globals;
   }

   // A local bound that is not defined warns at every test, as it always did.
   Con::setBoolVariable("Con::warnUndefinedVariables", true);
   // The undefined bound counts as 0, so the tests at -3, -2 and -1 pass and the one at 0 fails:
   // three passes but four reads, and so four warnings.
   EXPECT_EQ(runBody("%s = 0; for (%i = -3; %i < %never; %i++) %s += 1; return %s;"), "3");
   Con::setBoolVariable("Con::warnUndefinedVariables", false);
   U32 warnings = 0;
   for (const std::string& text : capture.texts())
      warnings += text.find("Variable referenced before assignment: %never") != std::string::npos;
   EXPECT_EQ(warnings, 4u);
}

// The tightest form of loop, a body of one step, with a variable bound in the first loop and a
// constant bound in the second. No pass may slip by between two stops.
TEST_F(InterpFusedSteps, ABreakpointOverALoopBodyOfOneStepIsHitOnEveryPass)
{
   const char* script = "function fusedTight(%n)\n" // 1
                        "{\n"                       // 2
                        "   %sum = 0;\n"            // 3
                        "   for (%i = 0; %i < %n; %i++)\n" // 4
                        "      %sum += %i;\n"       // 5
                        "   for (%i = 0; %i < 4; %i++)\n" // 6
                        "      %sum += 2;\n"        // 7
                        "   return %sum;\n"         // 8
                        "}\n";
   Con::evaluate(script, false, "test/fused.cs");
   // A first run without breakpoints, so they are later patched into code that has already run
   // fused. The bound arrives as the text "5"; 0 to 4 add up to 10 and four times 2 makes 18.
   EXPECT_STREQ(Con::executef(2, "fusedTight", "5"), "18");
   Con::evaluate("setBreakpointOnLine(5, 7);");
   EXPECT_STREQ(Con::executef(2, "fusedTight", "5"), "18");
   EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{5, 5, 5, 5, 5, 7, 7, 7, 7}));
}

TEST_F(InterpFusedSteps, ALoopBodyOfSeveralStepsStopsAtBreakpointsAndWarnsOnEveryRead)
{
   // The outer loop sets the breakpoint for its pass 1 and clears it at the start of pass 2, so
   // the inner loop runs fused, then with stops, then fused again. Three rounds of 0 + 1 + 2 + 3
   // give 18, and twelve additions of 2 give 24.
   const char* script = "function fusedPair()\n"                    // 1
                        "{\n"                                       // 2
                        "   %a = 0;\n"                              // 3
                        "   %b = 0;\n"                              // 4
                        "   for (%j = 0; %j < 3; %j++)\n"           // 5
                        "   {\n"                                    // 6
                        "      if (%j == 1) setBreakpointOnLine(11);\n" // 7
                        "      if (%j == 2) clearBreakpointOnLine(11);\n" // 8
                        "      for (%i = 0; %i < 4; %i++)\n"        // 9
                        "      {\n"                                 // 10
                        "         %a += %i;\n"                      // 11
                        "         %b += 2;\n"                       // 12
                        "      }\n"                                 // 13
                        "   }\n"                                    // 14
                        "   return %a @ \" \" @ %b;\n"              // 15
                        "}\n";
   Con::evaluate(script, false, "test/fused.cs");
   EXPECT_STREQ(Con::executef(1, "fusedPair"), "18 24");
   EXPECT_EQ(breakpoints.hitLines(), (std::vector<U32>{11, 11, 11, 11}));
   Con::evaluate("setBreakpointOnLine(12);");
   EXPECT_STREQ(Con::executef(1, "fusedPair"), "18 24");
   EXPECT_EQ(breakpoints.hitLines(),
             (std::vector<U32>{11, 11, 11, 11, 12, 12, 12, 12, 11, 12, 11, 12, 11, 12, 11, 12, 12, 12, 12, 12}));

   Con::setBoolVariable("Con::warnUndefinedVariables", true);
   // The undefined operand is in the second step of the body, so the warning has to come once in
   // each of the three passes even where the steps run together. It adds 0, which leaves the sum
   // at 3.
   EXPECT_EQ(runBody("%s = 0; for (%i = 0; %i < 3; %i++) { %s += 1; %s += %never; } return %s;"), "3");
   Con::setBoolVariable("Con::warnUndefinedVariables", false);
   U32 warnings = 0;
   for (const std::string& text : capture.texts())
      warnings += text.find("Variable referenced before assignment: %never") != std::string::npos;
   EXPECT_EQ(warnings, 3u);
}
