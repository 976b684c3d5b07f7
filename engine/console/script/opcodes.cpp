// Instruction layouts and the conversion chooser of the script byte code.
#include "console/script/opcodes.h"

namespace Op
{
namespace
{
// Indexed by instruction number; the order must follow the numbering in opcodes.h.
constexpr Info infoTable[] = {
   {"DeclareFunction", 6, {Operand::Identifier, Operand::OptionalIdentifier, Operand::OptionalIdentifier, Operand::Value, Operand::Target, Operand::Value}, {0, 0, 0, 0}},
   {"CreateObject", 3, {Operand::Identifier, Operand::Value, Operand::Target}, {0, 0, 0, 0}},
   {"Reserved2", 0, {}, {0, 0, 0, 0}},
   {"Reserved3", 0, {}, {0, 0, 0, 0}},
   {"AddObject", 1, {Operand::Value}, {0, 0, 0, 0}},
   {"EndObject", 1, {Operand::Value}, {0, 0, 0, 0}},
   {"JumpIfFloatZero", 1, {Operand::Target}, {0, 0, 1, 0}, Branch::Conditional},
   {"JumpIfZero", 1, {Operand::Target}, {1, 0, 0, 0}, Branch::Conditional},
   {"JumpIfFloatNonZero", 1, {Operand::Target}, {0, 0, 1, 0}, Branch::Conditional},
   {"JumpIfNonZero", 1, {Operand::Target}, {1, 0, 0, 0}, Branch::Conditional},
   {"JumpIfZeroKeep", 1, {Operand::Target}, {1, 0, 0, 0}, Branch::KeepsFlag},
   {"JumpIfNonZeroKeep", 1, {Operand::Target}, {1, 0, 0, 0}, Branch::KeepsFlag},
   {"Jump", 1, {Operand::Target}, {0, 0, 0, 0}, Branch::Always},
   {"Return", 0, {}, {0, 0, 0, 0}},
   {"CompareEqual", 0, {}, {0, 1, 2, 0}},
   {"CompareGreater", 0, {}, {0, 1, 2, 0}},
   {"CompareGreaterEqual", 0, {}, {0, 1, 2, 0}},
   {"CompareLess", 0, {}, {0, 1, 2, 0}},
   {"CompareLessEqual", 0, {}, {0, 1, 2, 0}},
   {"CompareNotEqual", 0, {}, {0, 1, 2, 0}},
   {"BitXor", 0, {}, {2, 1, 0, 0}},
   {"Modulo", 0, {}, {2, 1, 0, 0}},
   {"BitAnd", 0, {}, {2, 1, 0, 0}},
   {"BitOr", 0, {}, {2, 1, 0, 0}},
   {"LogicalNot", 0, {}, {1, 1, 0, 0}},
   {"FloatNot", 0, {}, {0, 1, 1, 0}},
   {"BitNot", 0, {}, {1, 1, 0, 0}},
   {"ShiftRight", 0, {}, {2, 1, 0, 0}},
   {"ShiftLeft", 0, {}, {2, 1, 0, 0}},
   {"LogicalAnd", 0, {}, {2, 1, 0, 0}},
   {"LogicalOr", 0, {}, {2, 1, 0, 0}},
   {"Add", 0, {}, {0, 0, 2, 1}},
   {"Subtract", 0, {}, {0, 0, 2, 1}},
   {"Multiply", 0, {}, {0, 0, 2, 1}},
   {"Divide", 0, {}, {0, 0, 2, 1}},
   {"Negate", 0, {}, {0, 0, 1, 1}},
   {"SelectVariable", 1, {Operand::Identifier}, {0, 0, 0, 0}},
   {"SelectVariableCreate", 1, {Operand::Identifier}, {0, 0, 0, 0}},
   {"SelectArrayVariable", 0, {}, {0, 0, 0, 0}},
   {"SelectArrayVariableCreate", 0, {}, {0, 0, 0, 0}},
   {"LoadVariableInt", 0, {}, {0, 1, 0, 0}},
   {"LoadVariableFloat", 0, {}, {0, 0, 0, 1}},
   {"LoadVariableString", 0, {}, {0, 0, 0, 0}},
   {"StoreVariableInt", 0, {}, {1, 1, 0, 0}},
   {"StoreVariableFloat", 0, {}, {0, 0, 1, 1}},
   {"StoreVariableString", 0, {}, {0, 0, 0, 0}},
   {"SelectObject", 0, {}, {0, 0, 0, 0}},
   {"SelectNewObject", 0, {}, {0, 0, 0, 0}},
   {"SelectField", 1, {Operand::Identifier}, {0, 0, 0, 0}},
   {"SelectFieldIndex", 0, {}, {0, 0, 0, 0}},
   {"LoadFieldInt", 0, {}, {0, 1, 0, 0}},
   {"LoadFieldFloat", 0, {}, {0, 0, 0, 1}},
   {"LoadFieldString", 0, {}, {0, 0, 0, 0}},
   {"StoreFieldInt", 0, {}, {1, 1, 0, 0}},
   {"StoreFieldFloat", 0, {}, {0, 0, 1, 1}},
   {"StoreFieldString", 0, {}, {0, 0, 0, 0}},
   {"StringToInt", 0, {}, {0, 1, 0, 0}},
   {"StringToFloat", 0, {}, {0, 0, 0, 1}},
   {"StringToNone", 0, {}, {0, 0, 0, 0}},
   {"FloatToInt", 0, {}, {0, 1, 1, 0}},
   {"FloatToString", 0, {}, {0, 0, 1, 0}},
   {"FloatToNone", 0, {}, {0, 0, 1, 0}},
   {"IntToFloat", 0, {}, {1, 0, 0, 1}},
   {"IntToString", 0, {}, {1, 0, 0, 0}},
   {"IntToNone", 0, {}, {1, 0, 0, 0}},
   {"LoadInt", 1, {Operand::Value}, {0, 1, 0, 0}},
   {"LoadFloat", 1, {Operand::Float}, {0, 0, 0, 1}},
   {"LoadTaggedString", 1, {Operand::String}, {0, 0, 0, 0}},
   {"LoadString", 1, {Operand::String}, {0, 0, 0, 0}},
   {"LoadIdentifier", 1, {Operand::Identifier}, {0, 0, 0, 0}},
   {"CallResolve", 3, {Operand::Identifier, Operand::OptionalIdentifier, Operand::Value}, {0, 0, 0, 0}},
   {"Call", 3, {Operand::Identifier, Operand::CallEntry, Operand::Value}, {0, 0, 0, 0}},
   {"Reserved72", 0, {}, {0, 0, 0, 0}},
   {"AdvanceString", 0, {}, {0, 0, 0, 0}},
   {"AdvanceStringAppendChar", 1, {Operand::Value}, {0, 0, 0, 0}},
   {"AdvanceStringComma", 0, {}, {0, 0, 0, 0}},
   {"AdvanceStringTerminate", 0, {}, {0, 0, 0, 0}},
   {"RewindString", 0, {}, {0, 0, 0, 0}},
   {"TerminateRewindString", 0, {}, {0, 0, 0, 0}},
   {"CompareString", 0, {}, {0, 1, 0, 0}},
   {"PushArgument", 0, {}, {0, 0, 0, 0}},
   {"PushFrame", 0, {}, {0, 0, 0, 0}},
   {"Breakpoint", 0, {}, {0, 0, 0, 0}},
};
// Catches a missing or surplus row, but not two rows swapped: info() indexes by number alone, so a
// new instruction's row must stand at its own position.
static_assert(sizeof(infoTable) / sizeof(infoTable[0]) == Last + 1, "one entry per instruction");

// Stands in for numbers past Last: a null name, no operands and no stack effect, so code that adds
// operandCount to one steps over a single word.
constexpr Info unknownInfo = {nullptr, 0, {}, {0, 0, 0, 0}};
}

// Accepts any number without reading outside the table. The reference is to static data and stays
// valid. Breakpoint has a row without operands, so whoever needs the length of a patched
// instruction must look up the original one first.
const Info& info(U32 op)
{
   return op <= Last ? infoTable[op] : unknownInfo;
}

// The four numbers are integers taken, integers pushed, floats taken and floats pushed.
// CompareLess is {0, 1, 2, 0}: two floats go and one integer comes. Strings are not counted, so
// LoadString is all zeros and StringToInt shows only the integer it pushes.
StackEffect stackEffect(U32 op, U32 operand)
{
   // The operand decides here, so the table's row of zeros cannot serve: with operand 0 one
   // integer is taken, with any other value the stacks stay as they are.
   if (op == EndObject)
      return {U8(operand == 0 ? 1 : 0), 0, 0, 0};
   // One integer is pushed either way, so the depth grows by one for operand 0 and is unchanged
   // otherwise. The row in the table is all zeros and would lose this.
   if (op == AddObject)
      // The new object's id pushed (0), or put in place of the one below (1).
      return {U8(operand != 0 ? 1 : 0), 1, 0, 0};
   // For the other instructions the operand plays no part, and an unknown number gives four zeros.
   return info(op).effect;
}
}

// Gives the instruction that turns a value of the produced kind into the requested one, or drops
// it when none is requested. Invalid has two meanings a caller must allow for: the kinds are
// already equal and nothing needs emitting, or a kind is out of range.
U32 chooseConversion(U32 requested, U32 produced)
{
   // Rows: produced kind; columns: requested kind (none, int, float, string).
   static constexpr U32 table[3][4] = {
      {Op::IntToNone, Op::Invalid, Op::IntToFloat, Op::IntToString},
      {Op::FloatToNone, Op::FloatToInt, Op::Invalid, Op::FloatToString},
      {Op::StringToNone, Op::StringToInt, Op::StringToFloat, Op::Invalid},
   };
   // A produced kind of none is refused because there is no value to convert, and subtracting
   // KindInt below would index before the first row. A requested kind of none is allowed: it
   // selects the first column, whose instructions discard the value.
   if (produced < KindInt || produced > KindString || requested > KindString)
      return Op::Invalid;
   // An integer wanted as a string reads row 0, column 3, IntToString; a float wanted as nothing
   // reads row 1, column 0, FloatToNone. The rows start at KindInt and the columns at none, hence
   // the subtraction on one index only.
   return table[produced - KindInt][requested];
}
