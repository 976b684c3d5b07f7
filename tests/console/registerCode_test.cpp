// Register code: which instructions a translated body comes out as, and what values read
// as text and numbers.
#include "console/script/opcodes.h"
#include "console/script/registerCode.h"
#include "console/script/scriptValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Builds small stack-style instruction bodies by hand, has RegisterCode::translate turn them into
// register code, and checks which instructions and operands come out. The builders fill in one
// SourceInstruction each, landed marks jump targets, and names reduces a translated function to a
// list that can be compared. A function needs its slotCount before translation, and a body with
// jumps has to pass through landed first. The last test leaves translation aside and checks how
// ScriptValue gives numbers as text and text as numbers.
SourceInstruction plain(U32 op)
{
   SourceInstruction instruction{};
   instruction.op = op;
   return instruction;
}
SourceInstruction loadFloat(F64 value)
{
   SourceInstruction instruction = plain(Op::LoadFloat);
   instruction.number = value;
   return instruction;
}
SourceInstruction loadInt(U32 value)
{
   SourceInstruction instruction = plain(Op::LoadInt);
   instruction.word = value;
   return instruction;
}
SourceInstruction loadString(const char* text)
{
   SourceInstruction instruction = plain(Op::LoadString);
   instruction.text = text;
   // Counts the bytes without the terminator, so "go" has length 2.
   instruction.length = U32(std::char_traits<char>::length(text));
   return instruction;
}
// The name is "x" whatever the slot, so it is the slot that tells two locals apart in these
// bodies. With create set, the select also makes a local that does not exist yet, as an assignment
// needs.
SourceInstruction select(U16 slot, bool create = false)
{
   SourceInstruction instruction = plain(create ? Op::SelectVariableCreate : Op::SelectVariable);
   instruction.slot = slot;
   instruction.text = "x";
   return instruction;
}
// The target is an index into the source body, not a distance, so adding or removing an
// instruction before it means changing the number in the case.
SourceInstruction jump(U32 op, U32 target)
{
   SourceInstruction instruction = plain(op);
   instruction.target = target;
   return instruction;
}
SourceInstruction call(RegisterFunction* callee)
{
   SourceInstruction instruction = plain(Op::Call);
   instruction.callee = callee;
   instruction.text = "f";
   return instruction;
}

/// The body with the instructions jumps go to marked.
std::vector<SourceInstruction> landed(std::vector<SourceInstruction> body)
{
   // Marks go into the body that is being walked, which is fine because its size does not change.
   // Each target must be an index inside the body, as nothing here checks it.
   for (const SourceInstruction& instruction : body)
      if (Op::isJump(instruction.op))
         body[instruction.target].landed = true;
   return body;
}

// Gives the instructions by name in code order, so a failed comparison shows which instruction was
// chosen and not just a number.
std::vector<std::string> names(const RegisterFunction& function)
{
   std::vector<std::string> result;
   for (const RegisterInstruction& instruction : function.code)
      result.push_back(RegisterOp::info(instruction.op).name);
   return result;
}

constexpr U16 FirstLocal = 0;

struct Case
{
   const char* what;
   std::vector<SourceInstruction> body;
   std::vector<std::string> expected;
};
}

// Each body is stack code with the right operand pushed first and the left one last: `%x - 1`
// loads 1, then %x, then subtracts. Reading a case in the other order turns its meaning round.
TEST(RegisterCode, InstructionsAreChosenFromTheirOperands)
{
   RegisterFunction callee;
   // In the jump cases the target is the first instruction of the other branch. For `%x < 2` the
   // jump is at index 4, the first branch takes 5 and 6, and index 7 loads "b". JumpIfZero leaves
   // when the comparison is false, hence "Unless" in the expected name. Mirroring `2 < %x` gives
   // `%x > 2`, hence "Greater". In the call case 0.5 is pushed before the call but needs no load
   // of its own, since AddRK takes it as its constant.
   const Case cases[] = {
      {"`if (%x < 2)`: the comparison with a constant and its jump are one instruction, reading the local",
       landed({loadFloat(2), select(FirstLocal), plain(Op::LoadVariableFloat), plain(Op::CompareLess),
               jump(Op::JumpIfZero, 7), loadString("a"), plain(Op::Return), loadString("b"), plain(Op::Return)}),
       {"JumpUnlessLessRK", "ReturnText", "ReturnText"}},
      {"`if (2 < %x)`: the constant on the left is mirrored",
       landed({select(FirstLocal), plain(Op::LoadVariableFloat), loadFloat(2), plain(Op::CompareLess),
               jump(Op::JumpIfNonZero, 7), loadString("a"), plain(Op::Return), loadString("b"), plain(Op::Return)}),
       {"JumpIfGreaterRK", "ReturnText", "ReturnText"}},
      {"`return %x + 1;`: a local read where it is used, the sum returned as a float",
       {loadFloat(1), select(FirstLocal), plain(Op::LoadVariableFloat), plain(Op::Add), plain(Op::FloatToString),
        plain(Op::Return)},
       {"AddRK", "ReturnFloat"}},
      {"`return %x % 3;`: whole numbers take the constant form too",
       {loadInt(3), select(FirstLocal), plain(Op::LoadVariableInt), plain(Op::Modulo), plain(Op::IntToString),
        plain(Op::Return)},
       {"ModuloRK", "ReturnWhole"}},
      {"`return;`: the current string the call started with, in its register",
       {plain(Op::Return)},
       {"Return"}},
      {"`return 1 + 2;`: constants fold",
       {loadFloat(2), loadFloat(1), plain(Op::Add), plain(Op::FloatToString), plain(Op::Return)},
       {"LoadFloat", "Return"}},
      {"`switch$ (%x) case \"go\"`: a local compared with a text constant and the jump are one instruction",
       landed({select(FirstLocal), plain(Op::LoadVariableString), plain(Op::AdvanceStringTerminate), loadString("go"),
               plain(Op::CompareString), jump(Op::JumpIfZero, 8), loadString("1"), plain(Op::Return),
               loadString("0"), plain(Op::Return)}),
       {"JumpUnlessTextEqualRK", "ReturnText", "ReturnText"}},
      {"`return f(%x - 1) + 0.5;`: the argument computed into its register, the result taken as a float",
       {loadFloat(0.5), plain(Op::PushFrame), loadFloat(1), select(FirstLocal), plain(Op::LoadVariableFloat),
        plain(Op::Subtract), plain(Op::FloatToString), plain(Op::PushArgument), call(&callee),
        plain(Op::StringToFloat), plain(Op::Add), plain(Op::FloatToString), plain(Op::Return)},
       {"SubtractRK", "Call", "AddRK", "ReturnFloat"}},
      {"`%x += 2;`: the local made, read and stored",
       {loadFloat(2), select(FirstLocal, true), plain(Op::LoadVariableFloat), plain(Op::Add),
        plain(Op::StoreVariableFloat), plain(Op::FloatToNone), loadString(""), plain(Op::Return)},
       {"CreateLocal", "AddRK", "StoreFloat", "ReturnText"}},
      {"`%y = %x;`: a text copied through the current string, warning where it is read",
       {select(FirstLocal), plain(Op::LoadVariableString), select(1, true), plain(Op::StoreVariableString),
        plain(Op::StringToNone), loadString(""), plain(Op::Return)},
       {"MoveValue", "StoreValue", "ReturnText"}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      RegisterFunction function;
      // The copy case uses slots 0 and 1, so two locals are declared for all cases.
      function.slotCount = 2;
      // The names of a body that was refused would say nothing, so the case stops here.
      ASSERT_TRUE(RegisterCode::translate(c.body, function));
      EXPECT_EQ(names(function), c.expected);
   }
}

TEST(RegisterCode, OperandsAreTheLocalsRegistersAndTheArgumentsRow)
{
   RegisterFunction callee;
   RegisterFunction function;
   function.slotCount = 1;
   // This is `return f(%x - 1)` with the result turned into a float and back. It should come out
   // as three instructions: the subtraction, the call and the return.
   const std::vector<SourceInstruction> body{
      plain(Op::PushFrame),       loadFloat(1),        select(FirstLocal),        plain(Op::LoadVariableFloat),
      plain(Op::Subtract),        plain(Op::FloatToString), plain(Op::PushArgument), call(&callee),
      plain(Op::StringToFloat),   plain(Op::FloatToString), plain(Op::Return)};
   ASSERT_TRUE(RegisterCode::translate(body, function));
   ASSERT_EQ(function.code.size(), 3u);
   const RegisterInstruction& subtract = function.code[0];
   // Operands are byte offsets into the registers, not register numbers, so a slot is multiplied
   // by the size of a value.
   EXPECT_EQ(subtract.b, FirstLocal * sizeof(ScriptValue)); // the local itself, no copy
   EXPECT_EQ(subtract.constant.number, 1.0);
   ASSERT_EQ(function.callSites.size(), 1u);
   const RegisterCallSite& site = function.callSites[0];
   EXPECT_EQ(subtract.a, site.firstArgument * sizeof(ScriptValue)); // written where the callee takes it
   EXPECT_EQ(site.argumentCount, 1u);
   // The StringToFloat after the call becomes part of the call site, and no separate conversion is
   // left in the code.
   EXPECT_EQ(site.resultAs, RegisterCallSite::AsFloat);
   EXPECT_EQ(site.savedCurrent, RegisterCallSite::NoRegister); // the callee never reads it
   // Arguments lie above the locals: with one local in register 0, the first argument is in
   // register 1 or later, and still within the registers the function reserves.
   EXPECT_GE(site.firstArgument, function.slotCount);
   EXPECT_LT(site.firstArgument, function.registerCount);
}

TEST(RegisterCode, BodiesTheCompilerNeverWritesAreRefused)
{
   RegisterFunction function;
   function.slotCount = 1;
   // A load with no select before it, and a select whose load is a jump's target.
   EXPECT_FALSE(RegisterCode::translate({plain(Op::LoadVariableFloat), plain(Op::FloatToNone), plain(Op::Return)},
                                        function));
   // The jump goes to index 2, past the select at index 1, so the load could be reached with no
   // variable chosen. Joining the two into one operand would be wrong on that path.
   EXPECT_FALSE(RegisterCode::translate(landed({jump(Op::Jump, 2), select(FirstLocal), plain(Op::LoadVariableString),
                                                plain(Op::Return)}),
                                        function));
}

TEST(ScriptValue, TextsAndNumbersAsVariablesGiveThem)
{
   char buffer[32];
   // A whole number.
   EXPECT_STREQ(ScriptValues::text(ScriptValue::number(-12), buffer), "-12");
   // An F32 held by a local reads as its F32's text.
   const ScriptValue single = ScriptValues::settled(ScriptValue::singleOf(0.1f));
   // As an F64, 0.1f is about 0.10000000149; the text must not show those extra digits.
   EXPECT_STREQ(ScriptValues::text(single, buffer), "0.1");
   // An F64 gets six digits of text, and reads back as that text.
   const ScriptValue third = ScriptValue::fromFloat(1.0 / 3.0);
   EXPECT_EQ(third.kind(), ScriptValue::FloatText);
   EXPECT_STREQ(ScriptValues::text(third, buffer), "0.333333");
   // The number is taken from the six-digit text and not from the stored F64, so the digits after
   // 0.333333 are gone.
   EXPECT_EQ(ScriptValues::textFloat(third), 0.333333);
   // A temporary of float arithmetic is the same value once settled; a small whole number
   // stays whole.
   EXPECT_EQ(ScriptValues::settled(ScriptValue{ScriptValue::Real, 0, ScriptValue::realBits(2.0)}).kind(),
             ScriptValue::Whole);
   // A text local: its numbers found once, as a variable reads them.
   ScriptValue text = ScriptValue::textOf("2.5x", 4);
   // Reading stops at the first character that cannot belong to the number, so "2.5x" gives 2.5,
   // and 2 as a whole number.
   EXPECT_EQ(ScriptValues::localFloat(text), 2.5f);
   EXPECT_EQ(ScriptValues::localInt(text), 2);
   EXPECT_TRUE(text.parsed());
   // An F32 local read as a whole number is truncated.
   ScriptValue negative = ScriptValue::singleOf(-2.75f);
   // Truncation goes towards zero: -2.75 gives -2, where rounding down would give -3.
   EXPECT_EQ(ScriptValues::localInt(negative), -2);
}
