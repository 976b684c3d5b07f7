// Instruction layouts and the conversion chooser of the script byte code.
#include "console/script/opcodes.h"

namespace Op
{
namespace
{
// Indexed by instruction number; the order must follow the numbering in opcodes.h.
constexpr Info infoTable[] = {
   {"DeclareFunction", 6, {Operand::Identifier, Operand::OptionalIdentifier, Operand::OptionalIdentifier, Operand::Value, Operand::Target, Operand::Value}},
   {"CreateObject", 3, {Operand::Identifier, Operand::Value, Operand::Target}},
   {"Reserved2", 0, {}},
   {"Reserved3", 0, {}},
   {"AddObject", 1, {Operand::Value}},
   {"EndObject", 1, {Operand::Value}},
   {"JumpIfFloatZero", 1, {Operand::Target}},
   {"JumpIfZero", 1, {Operand::Target}},
   {"JumpIfFloatNonZero", 1, {Operand::Target}},
   {"JumpIfNonZero", 1, {Operand::Target}},
   {"JumpIfZeroKeep", 1, {Operand::Target}},
   {"JumpIfNonZeroKeep", 1, {Operand::Target}},
   {"Jump", 1, {Operand::Target}},
   {"Return", 0, {}},
   {"CompareEqual", 0, {}},
   {"CompareGreater", 0, {}},
   {"CompareGreaterEqual", 0, {}},
   {"CompareLess", 0, {}},
   {"CompareLessEqual", 0, {}},
   {"CompareNotEqual", 0, {}},
   {"BitXor", 0, {}},
   {"Modulo", 0, {}},
   {"BitAnd", 0, {}},
   {"BitOr", 0, {}},
   {"LogicalNot", 0, {}},
   {"FloatNot", 0, {}},
   {"BitNot", 0, {}},
   {"ShiftRight", 0, {}},
   {"ShiftLeft", 0, {}},
   {"LogicalAnd", 0, {}},
   {"LogicalOr", 0, {}},
   {"Add", 0, {}},
   {"Subtract", 0, {}},
   {"Multiply", 0, {}},
   {"Divide", 0, {}},
   {"Negate", 0, {}},
   {"SelectVariable", 1, {Operand::Identifier}},
   {"SelectVariableCreate", 1, {Operand::Identifier}},
   {"SelectArrayVariable", 0, {}},
   {"SelectArrayVariableCreate", 0, {}},
   {"LoadVariableInt", 0, {}},
   {"LoadVariableFloat", 0, {}},
   {"LoadVariableString", 0, {}},
   {"StoreVariableInt", 0, {}},
   {"StoreVariableFloat", 0, {}},
   {"StoreVariableString", 0, {}},
   {"SelectObject", 0, {}},
   {"SelectNewObject", 0, {}},
   {"SelectField", 1, {Operand::Identifier}},
   {"SelectFieldIndex", 0, {}},
   {"LoadFieldInt", 0, {}},
   {"LoadFieldFloat", 0, {}},
   {"LoadFieldString", 0, {}},
   {"StoreFieldInt", 0, {}},
   {"StoreFieldFloat", 0, {}},
   {"StoreFieldString", 0, {}},
   {"StringToInt", 0, {}},
   {"StringToFloat", 0, {}},
   {"StringToNone", 0, {}},
   {"FloatToInt", 0, {}},
   {"FloatToString", 0, {}},
   {"FloatToNone", 0, {}},
   {"IntToFloat", 0, {}},
   {"IntToString", 0, {}},
   {"IntToNone", 0, {}},
   {"LoadInt", 1, {Operand::Value}},
   {"LoadFloat", 1, {Operand::Float}},
   {"LoadTaggedString", 1, {Operand::String}},
   {"LoadString", 1, {Operand::String}},
   {"LoadIdentifier", 1, {Operand::Identifier}},
   {"CallResolve", 3, {Operand::Identifier, Operand::OptionalIdentifier, Operand::Value}},
   {"Call", 3, {Operand::Identifier, Operand::CallEntry, Operand::Value}},
   {"Reserved72", 0, {}},
   {"AdvanceString", 0, {}},
   {"AdvanceStringAppendChar", 1, {Operand::Value}},
   {"AdvanceStringComma", 0, {}},
   {"AdvanceStringTerminate", 0, {}},
   {"RewindString", 0, {}},
   {"TerminateRewindString", 0, {}},
   {"CompareString", 0, {}},
   {"PushArgument", 0, {}},
   {"PushFrame", 0, {}},
   {"Breakpoint", 0, {}},};
static_assert(sizeof(infoTable) / sizeof(infoTable[0]) == Last + 1, "one entry per instruction");

constexpr Info unknownInfo = {nullptr, 0, {}};
}

const Info& info(U32 op)
{
   return op <= Last ? infoTable[op] : unknownInfo;
}

StackEffect stackEffect(U32 op, U32 operand)
{
   switch (op)
   {
   case JumpIfFloatZero:
   case JumpIfFloatNonZero:
   case FloatToString:
   case FloatToNone:
      return {0, 0, 1, 0};
   case JumpIfZero:
   case JumpIfNonZero:
   case JumpIfZeroKeep:
   case JumpIfNonZeroKeep:
   case IntToString:
   case IntToNone:
      return {1, 0, 0, 0};
   case EndObject:
      return {U8(operand == 0 ? 1 : 0), 0, 0, 0};
   case AddObject:
      // The new object's id pushed (0), or put in place of the one below (1).
      return {U8(operand != 0 ? 1 : 0), 1, 0, 0};
   case CompareEqual:
   case CompareGreater:
   case CompareGreaterEqual:
   case CompareLess:
   case CompareLessEqual:
   case CompareNotEqual:
      return {0, 1, 2, 0};
   case BitXor:
   case Modulo:
   case BitAnd:
   case BitOr:
   case ShiftRight:
   case ShiftLeft:
   case LogicalAnd:
   case LogicalOr:
      return {2, 1, 0, 0};
   case LogicalNot:
   case BitNot:
   case StoreVariableInt:
   case StoreFieldInt:
      return {1, 1, 0, 0};
   case FloatNot:
   case FloatToInt:
      return {0, 1, 1, 0};
   case Add:
   case Subtract:
   case Multiply:
   case Divide:
      return {0, 0, 2, 1};
   case Negate:
   case StoreVariableFloat:
   case StoreFieldFloat:
      return {0, 0, 1, 1};
   case LoadVariableInt:
   case LoadFieldInt:
   case StringToInt:
   case LoadInt:
   case CompareString:
      return {0, 1, 0, 0};
   case LoadVariableFloat:
   case LoadFieldFloat:
   case StringToFloat:
   case LoadFloat:
      return {0, 0, 0, 1};
   case IntToFloat:
      return {1, 0, 0, 1};
   default:
      return {0, 0, 0, 0};
   }
}
}

U32 chooseConversion(U32 requested, U32 produced)
{
   // Rows: produced kind; columns: requested kind (none, int, float, string).
   static constexpr U32 table[3][4] = {
      {Op::IntToNone, Op::Invalid, Op::IntToFloat, Op::IntToString},
      {Op::FloatToNone, Op::FloatToInt, Op::Invalid, Op::FloatToString},
      {Op::StringToNone, Op::StringToInt, Op::StringToFloat, Op::Invalid},
   };
   if (produced < KindInt || produced > KindString || requested > KindString)
      return Op::Invalid;
   return table[produced - KindInt][requested];
}
