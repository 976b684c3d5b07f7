// Instructions run on hand-assembled code: arithmetic on unsigned words, float rules,
// conversions, string building, tagged strings, the end-of-run marker, and which instructions jump.
#include "console/script/codeBlock.h"
#include "console/core/consoleServices.h"
#include "console/script/opcodes.h"
#include "console/script/stringStack.h"
#include "core/stringTable.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using morvel::test::ConsoleTest;

namespace
{
/// A top-level program: code words, a string table and a float table.
struct Program
{
   // Operands sit in the same array as instructions, so a jump target is a word index into this
   // vector and shifts when an earlier word is added.
   std::vector<CodeWord> code;
   // Texts lie end to end, each closed by a zero byte; LoadString operands are byte offsets into
   // this buffer.
   std::string strings;
   std::vector<F64> floats;

   // Appends one instruction followed by its operand words and returns the program for chaining.
   // Nothing checks the operand count, so a missing word would make the next instruction be read
   // as an operand.
   Program& op(U32 instruction, std::initializer_list<CodeWord> operands = {})
   {
      code.push_back(instruction);
      code.insert(code.end(), operands.begin(), operands.end());
      return *this;
   }
   /// Offset of a string (tagged strings keep 7 bytes).
   U32 string(const char* text, bool tagged = false)
   {
      // Taken before the text is appended, so it points at the first character.
      U32 offset = U32(strings.size());
      strings += text;
      strings.push_back(0);
      // Pads the slot with zeros because LoadTaggedString may rewrite the text in place: "hi"
      // takes 3 bytes with its zero and grows to the slot size. Longer texts are not cut.
      while (tagged && strings.size() - offset < CodeBlock::TaggedStringSize)
         strings.push_back(0);
      return offset;
   }
   // Returns an index into the float table, not a byte offset. Equal values are not merged.
   U32 number(F64 value)
   {
      floats.push_back(value);
      return U32(floats.size() - 1);
   }

   /// Runs the program in a fresh code block; `keep` receives the block (still referenced).
   std::string run(CodeBlock** keep = nullptr)
   {
      CodeBlock* block = new CodeBlock();
      block->codeSize = U32(code.size());
      block->code = new CodeWord[code.size()];
      std::memcpy(block->code, code.data(), code.size() * sizeof(CodeWord));
      block->globalStringsSize = U32(strings.size());
      block->globalStrings = new char[strings.size() + 1];
      std::memcpy(block->globalStrings, strings.data(), strings.size());
      // The spare byte ends the table with a zero even when the program has no strings;
      // globalStringsSize leaves it out.
      block->globalStrings[strings.size()] = 0;
      block->globalFloatsCount = U32(floats.size());
      block->globalFloats = new F64[floats.size() + 1];
      std::copy(floats.begin(), floats.end(), block->globalFloats);
      // Must follow the filling of code, strings and floats, and precede exec.
      block->translate();
      if (keep)
      {
         // The extra reference is taken before exec so that the block outlives the run. The caller
         // must give it back with decRefCount.
         block->incRefCount();
         *keep = block;
      }
      return block->exec(0, nullptr, nullptr, 0, nullptr, false, nullptr, -1);
   }
};

/// Pushes b then a (a ends on top), applies the integer instruction, returns the text.
std::string intBinary(U32 instruction, U32 a, U32 b)
{
   Program p;
   // IntToString moves the result to the string stack, where Return finds the text to hand back.
   p.op(Op::LoadInt, {b}).op(Op::LoadInt, {a}).op(instruction).op(Op::IntToString).op(Op::Return);
   return p.run();
}

std::string floatBinary(U32 instruction, F64 a, F64 b)
{
   Program p;
   U32 fb = p.number(b), fa = p.number(a);
   p.op(Op::LoadFloat, {fb}).op(Op::LoadFloat, {fa}).op(instruction);
   // Comparisons leave their flag on the integer stack, arithmetic leaves its result on the float
   // stack, and the conversion must read the right one. The range test relies on the comparison
   // opcodes being numbered contiguously from CompareEqual to CompareNotEqual.
   bool compares = instruction >= Op::CompareEqual && instruction <= Op::CompareNotEqual;
   p.op(compares ? Op::IntToString : Op::FloatToString).op(Op::Return);
   return p.run();
}

const F64 nan = std::numeric_limits<F64>::quiet_NaN();
}

class InterpInstructions : public ConsoleTest
{
};

TEST_F(InterpInstructions, IntegerInstructionsWorkOnUnsignedWords)
{
   // The divisor is 4294967295, so 7 remains; a signed remainder by -1 would be 0.
   EXPECT_EQ(intBinary(Op::Modulo, 7, U32(-1)), "7");
   // A zero divisor, undefined in C++, gives 0 here.
   EXPECT_EQ(intBinary(Op::Modulo, 7, 0), "0");
   // 4294967288 shifted right by one is 2147483644; a sign-keeping shift would give -4.
   EXPECT_EQ(intBinary(Op::ShiftRight, U32(-8), 1), "2147483644");
   // Only the low five bits of the count matter: 33 acts as 1, so 1 becomes 2.
   EXPECT_EQ(intBinary(Op::ShiftLeft, 1, 33), "2");
   EXPECT_EQ(intBinary(Op::BitXor, 6, 3), "5");
   EXPECT_EQ(intBinary(Op::BitAnd, 6, 3), "2");
   EXPECT_EQ(intBinary(Op::BitOr, 6, 3), "7");
   EXPECT_EQ(intBinary(Op::LogicalAnd, 2, 0), "0");
   // Logical results are normalised to 0 or 1, so the operand 2 does not come through.
   EXPECT_EQ(intBinary(Op::LogicalOr, 2, 0), "1");

   Program notOps;
   // All 32 bits end up set, and IntToString prints the word as signed, hence "-1".
   notOps.op(Op::LoadInt, {0}).op(Op::BitNot).op(Op::IntToString).op(Op::Return);
   EXPECT_EQ(notOps.run(), "-1");
   Program logicalNot;
   logicalNot.op(Op::LoadInt, {5}).op(Op::LogicalNot).op(Op::IntToString).op(Op::Return);
   EXPECT_EQ(logicalNot.run(), "0");
}

TEST_F(InterpInstructions, FloatInstructionsFollowIeee)
{
   EXPECT_EQ(floatBinary(Op::Divide, 1, 0), "inf");
   // Shows the operand order: the value on top is the left one, so this is 1 - 3.
   EXPECT_EQ(floatBinary(Op::Subtract, 1, 3), "-2");
   EXPECT_EQ(floatBinary(Op::CompareGreater, 3, 1), "1");
   EXPECT_EQ(floatBinary(Op::CompareLessEqual, 3, 1), "0");
   // NaN is unordered, so each of these comparisons is false, even the ones that include equality.
   for (U32 compare : {Op::CompareEqual, Op::CompareGreater, Op::CompareGreaterEqual, Op::CompareLess,
                       Op::CompareLessEqual})
      EXPECT_EQ(floatBinary(compare, nan, 1), "0") << compare;
   EXPECT_EQ(floatBinary(Op::CompareNotEqual, nan, 1), "1");

   // A NaN counts as not zero for the jump.
   Program jump;
   U32 fnan = jump.number(nan);
   U32 yes = jump.string("jumped"), no = jump.string("fell through");
   // LoadFloat fills words 0-1, the jump 2-3, LoadString 4-5 and Return 6, so target 7 is the
   // second LoadString.
   jump.op(Op::LoadFloat, {fnan}).op(Op::JumpIfFloatNonZero, {7}).op(Op::LoadString, {no}).op(Op::Return);
   jump.op(Op::LoadString, {yes}).op(Op::Return);
   EXPECT_EQ(jump.run(), "jumped");
}

TEST_F(InterpInstructions, Conversions)
{
   Program wordToFloat;
   // The word is widened as unsigned 4294967295; a signed reading would print "-1".
   wordToFloat.op(Op::LoadInt, {U32(-1)}).op(Op::IntToFloat).op(Op::FloatToString).op(Op::Return);
   EXPECT_EQ(wordToFloat.run(), "4.29497e+09");

   Program truncate;
   // Conversion truncates toward zero; rounding down would give -3.
   U32 f = truncate.number(-2.7);
   truncate.op(Op::LoadFloat, {f}).op(Op::FloatToInt).op(Op::IntToString).op(Op::Return);
   EXPECT_EQ(truncate.run(), "-2");

   Program nanToInt;
   // Casting NaN to an integer is undefined in C++, so the instruction has to settle on a value,
   // and that is 0.
   U32 fn = nanToInt.number(nan);
   nanToInt.op(Op::LoadFloat, {fn}).op(Op::FloatToInt).op(Op::IntToString).op(Op::Return);
   EXPECT_EQ(nanToInt.run(), "0");

   Program saturate;
   // Too large for 32 bits, so the result stops at the largest signed value instead of wrapping.
   U32 big = saturate.string("99999999999");
   saturate.op(Op::LoadString, {big}).op(Op::StringToInt).op(Op::IntToString).op(Op::Return);
   EXPECT_EQ(saturate.run(), "2147483647");

   // Text to float to text keeps "%g" forms at the edges of the fast paths.
   const char* roundTrips[][2] = {{"-0", "-0"},       {"007", "7"},          {"999999", "999999"},
                                  {"1000000", "1e+06"}, {"-999999", "-999999"}, {"1234567890", "1.23457e+09"},
                                  {"2.5", "2.5"},       {" 12", "12"},         {"-", "0"}};
   // "%g" keeps six significant digits: 999999 prints whole, while 1000000 switches to an
   // exponent. The sign of zero survives, leading zeros and spaces vanish, and a lone minus reads
   // as 0.
   for (auto& trip : roundTrips)
   {
      Program p;
      U32 text = p.string(trip[0]);
      p.op(Op::LoadString, {text}).op(Op::StringToFloat).op(Op::FloatToString).op(Op::Return);
      EXPECT_EQ(p.run(), trip[1]) << trip[0];
   }

   Program decimalOnly;
   // Parsing stops at the 'x' and keeps the leading 0; C's strtod would read 16.
   U32 hex = decimalOnly.string("0x10");
   decimalOnly.op(Op::LoadString, {hex}).op(Op::StringToFloat).op(Op::FloatToString).op(Op::Return);
   EXPECT_EQ(decimalOnly.run(), "0");
}

TEST_F(InterpInstructions, StringBuildingJoinsAndCompares)
{
   Program join;
   U32 a = join.string("5"), x = join.string("x"), y = join.string("y");
   join.op(Op::LoadString, {a}).op(Op::AdvanceStringAppendChar, {'_'}).op(Op::LoadString, {x});
   // Each advance needs its own rewind: the first joins "x" and "y" into "xy", the second joins
   // that to "5_".
   join.op(Op::AdvanceString).op(Op::LoadString, {y}).op(Op::RewindString).op(Op::RewindString).op(Op::Return);
   EXPECT_EQ(join.run(), "5_xy");

   Program compare;
   U32 lower = compare.string("abc"), upper = compare.string("ABC");
   // The terminating advance keeps the two texts apart for CompareString, which ignores case and
   // leaves 1 for equal.
   compare.op(Op::LoadString, {lower}).op(Op::AdvanceStringTerminate).op(Op::LoadString, {upper});
   compare.op(Op::CompareString).op(Op::IntToString).op(Op::Return);
   EXPECT_EQ(compare.run(), "1");

   Program keepOlder;
   U32 keep = keepOlder.string("keep"), drop = keepOlder.string("drop");
   keepOlder.op(Op::LoadString, {keep}).op(Op::AdvanceStringTerminate).op(Op::LoadString, {drop});
   // Drops the newer text instead of joining it, so the older one is on top again.
   keepOlder.op(Op::TerminateRewindString).op(Op::Return);
   EXPECT_EQ(keepOlder.run(), "keep");
}

TEST_F(InterpInstructions, NumbersAboveTheLastInstructionEndTheRun)
{
   for (U32 marker : {83u, 200u})
   {
      Program p;
      U32 first = p.string("first"), second = p.string("second");
      // Were the marker skipped as a no-op, the result would be "second".
      p.op(Op::LoadString, {first}).op(marker).op(Op::LoadString, {second}).op(Op::Return);
      EXPECT_EQ(p.run(), "first");
   }
}

// Whoever follows the code's flow (the verifier of fused steps, the frameless executor)
// takes a jump's target from its first operand, as the table says which instructions jump.
TEST(InstructionTable, JumpsAreTheInstructionsWithABranchAndTargetFirst)
{
   const std::pair<U32, Op::Branch> jumps[] = {
      {Op::JumpIfFloatZero, Op::Branch::Conditional},  {Op::JumpIfZero, Op::Branch::Conditional},
      {Op::JumpIfFloatNonZero, Op::Branch::Conditional}, {Op::JumpIfNonZero, Op::Branch::Conditional},
      {Op::JumpIfZeroKeep, Op::Branch::KeepsFlag},     {Op::JumpIfNonZeroKeep, Op::Branch::KeepsFlag},
      {Op::Jump, Op::Branch::Always},
   };
   for (const auto& [op, branch] : jumps)
   {
      EXPECT_EQ(Op::info(op).branch, branch) << Op::info(op).name;
      // Fatal on failure, since the next check reads the first operand.
      ASSERT_GE(Op::info(op).operandCount, 1u) << Op::info(op).name;
      EXPECT_EQ(Op::info(op).operands[0], Op::Operand::Target) << Op::info(op).name;
   }
   U32 jumpCount = 0;
   // Goes one past the last instruction, so that number is queried too. Together with the list
   // above, the total catches an instruction newly marked as a jump but not listed.
   for (U32 op = 0; op <= Op::Last + 1; op++)
      jumpCount += Op::isJump(op);
   EXPECT_EQ(jumpCount, std::size(jumps));
}

TEST_F(InterpInstructions, TaggedStringIsTaggedOnceInPlace)
{
   Program p;
   U32 text = p.string("hello", true);
   p.op(Op::LoadTaggedString, {text}).op(Op::Return);
   CodeBlock* block = nullptr;
   std::string result = p.run(&block);
   ASSERT_GE(result.size(), 2u);
   EXPECT_EQ(result[0], '\x01');
   // The instruction was rewritten to a plain load, so another run would use the tagged text as it
   // is and not tag it again.
   EXPECT_EQ(U32(block->code[0]), U32(Op::LoadString));
   block->decRefCount();
}

TEST_F(InterpInstructions, LongTagIdsDoNotOverflowTheSlot)
{
   ConsoleServices::Hooks& hooks = ConsoleServices::hooks();
   // The hooks are shared by the whole process, so the original must be put back before the test
   // ends.
   auto saved = hooks.addTaggedString;
   hooks.addTaggedString = [](const char*) -> U32 { return 1234567; };
   Program p;
   U32 text = p.string("hi", true);
   p.op(Op::LoadTaggedString, {text}).op(Op::Return);
   CodeBlock* block = nullptr;
   // The literal is split because a hex escape would otherwise swallow the digits after it.
   EXPECT_EQ(p.run(&block), "\x01" "1234567");
   // The marker, seven digits and closing zero need 9 bytes, more than the slot holds. The text is
   // therefore not written back and the instruction stays unchanged.
   EXPECT_EQ(U32(block->code[0]), U32(Op::LoadTaggedString));
   block->decRefCount();
   hooks.addTaggedString = saved;
}

TEST_F(InterpInstructions, DamagedStackUseStaysInBounds)
{
   // Pops from empty stacks read 0; pushes past the end are refused; nothing leaks out.
   Program underflow;
   // Modulo finds 0 and 0, and its zero-divisor rule gives 0.
   underflow.op(Op::Add).op(Op::Modulo).op(Op::IntToString).op(Op::Return);
   EXPECT_EQ(underflow.run(), "0");

   Program overflow;
   for (int i = 0; i < ValueStacks::Size + 10; i++)
      overflow.op(Op::LoadInt, {1});
   overflow.op(Op::Return);
   // The returned text does not matter here; the checks below show that values left on the stacks
   // are cleared away when the run ends.
   overflow.run();
   EXPECT_EQ(gValueStacks.intTop, 0u);
   EXPECT_EQ(gValueStacks.floatTop, 0u);

   // A call whose argument frame was rewound away gets no arguments (not stale texts).
   Con::addCommand(nullptr, "countArguments", [](SimObject*, S32 argc, const char**) { return argc; }, "", 1, 0);
   Program lostFrame;
   // Rewinds the string stack past the frame that PushFrame opened, so the call below finds no
   // frame of its own.
   lostFrame.op(Op::PushFrame).op(Op::TerminateRewindString);
   lostFrame.op(Op::CallResolve, {identifierToCode(StringTable->insert("countArguments")), 0, 0});
   lostFrame.op(Op::Return);
   // The count includes the function name, so 1 means no arguments.
   EXPECT_EQ(lostFrame.run(), "1");
}
