#pragma once
// Script byte code: instruction numbers, operand layouts and value kinds.
// The numbering is part of the compiled-script file format (version 33): never renumber.
#include "platform/types.h"

namespace Op
{
enum : U32
{
   DeclareFunction = 0,
   CreateObject = 1,
   Reserved2 = 2,
   Reserved3 = 3,
   AddObject = 4,
   EndObject = 5,
   JumpIfFloatZero = 6,
   JumpIfZero = 7,
   JumpIfFloatNonZero = 8,
   JumpIfNonZero = 9,
   JumpIfZeroKeep = 10,
   JumpIfNonZeroKeep = 11,
   Jump = 12,
   Return = 13,
   CompareEqual = 14,
   CompareGreater = 15,
   CompareGreaterEqual = 16,
   CompareLess = 17,
   CompareLessEqual = 18,
   CompareNotEqual = 19,
   BitXor = 20,
   Modulo = 21,
   BitAnd = 22,
   BitOr = 23,
   LogicalNot = 24,
   FloatNot = 25,
   BitNot = 26,
   ShiftRight = 27,
   ShiftLeft = 28,
   LogicalAnd = 29,
   LogicalOr = 30,
   Add = 31,
   Subtract = 32,
   Multiply = 33,
   Divide = 34,
   Negate = 35,
   SelectVariable = 36,
   SelectVariableCreate = 37,
   SelectArrayVariable = 38,
   SelectArrayVariableCreate = 39,
   LoadVariableInt = 40,
   LoadVariableFloat = 41,
   LoadVariableString = 42,
   StoreVariableInt = 43,
   StoreVariableFloat = 44,
   StoreVariableString = 45,
   SelectObject = 46,
   SelectNewObject = 47,
   SelectField = 48,
   SelectFieldIndex = 49,
   LoadFieldInt = 50,
   LoadFieldFloat = 51,
   LoadFieldString = 52,
   StoreFieldInt = 53,
   StoreFieldFloat = 54,
   StoreFieldString = 55,
   StringToInt = 56,
   StringToFloat = 57,
   StringToNone = 58,
   FloatToInt = 59,
   FloatToString = 60,
   FloatToNone = 61,
   IntToFloat = 62,
   IntToString = 63,
   IntToNone = 64,
   LoadInt = 65,
   LoadFloat = 66,
   LoadTaggedString = 67,
   LoadString = 68,
   LoadIdentifier = 69,
   CallResolve = 70,
   Call = 71,
   Reserved72 = 72,
   AdvanceString = 73,
   AdvanceStringAppendChar = 74,
   AdvanceStringComma = 75,
   AdvanceStringTerminate = 76,
   RewindString = 77,
   TerminateRewindString = 78,
   CompareString = 79,
   PushArgument = 80,
   PushFrame = 81,
   Breakpoint = 82,

   /// Highest real instruction; executing any larger number ends a run like Return.
   Last = Breakpoint,
   /// No-instruction marker: an invalid conversion, or a position without a line entry.
   Invalid = 83,
};

/// What an operand word means (see codeBlock.h for how each is held in memory).
enum class Operand : U8
{
   Target,             ///< absolute word index in the same code block
   Identifier,         ///< interned name, never none
   OptionalIdentifier, ///< interned name or 0 (none)
   CallEntry,          ///< Call's second operand: optional namespace identifier, or the resolved entry
   String,             ///< byte offset into the running string table
   Float,              ///< index into the running float table
   Value,              ///< plain 32-bit number
};

/// What an instruction does to the integer and float value stacks: how many values it
/// takes from each and leaves on each.
struct StackEffect
{
   U8 takesInts, leavesInts, takesFloats, leavesFloats;
};

/// Where a jump goes on, for the instructions whose first operand is their jump target
/// (the others go on to the next instruction or, for a creation or a declaration, to ends
/// of their own).
enum class Branch : U8
{
   None,        ///< not a jump
   Conditional, ///< to the target or on to the next instruction, the flag taken either way
   KeepsFlag,   ///< to the target with the flag kept there, or on with it taken
   Always,      ///< to the target only
};

/// Fixed operands of an instruction, its effect on the value stacks (stackEffect gives
/// the effect of the two whose effect depends on their operand) and how it jumps.
/// DeclareFunction is followed, in addition, by as many Identifier operands (parameter
/// names) as its sixth operand says.
struct Info
{
   const char* name;
   U8 operandCount;
   Operand operands[6];
   StackEffect effect;
   Branch branch = Branch::None;
};

/// Layout of instruction `op`; numbers above Last have no operands and a null name.
const Info& info(U32 op);

/// Whether `op` jumps to its first operand (see Branch).
inline bool isJump(U32 op)
{
   return info(op).branch != Branch::None;
}

/// Words of the instruction at ip (the instruction word and its operands), or 0 when
/// its operands would not fit below codeSize. Works on 32- and 64-bit code words.
template <class Word> U32 instructionSize(const Word* code, U32 ip, U32 codeSize)
{
   const U32 op = U32(code[ip]);
   U64 size = 1 + U64(info(op).operandCount);
   if (op == DeclareFunction && ip + 6 < codeSize)
      size += U32(code[ip + 6]);
   return U64(ip) + size <= codeSize ? U32(size) : 0;
}

/// The effect of instruction `op`, whose first operand word is `operand` (EndObject takes
/// its flag only when that is 0; AddObject, where it succeeds, pushes the id when that is 0
/// and replaces the value below otherwise). A jump that keeps its flag where it jumps
/// (JumpIfZeroKeep, JumpIfNonZeroKeep) is given as it is where it does not jump.
StackEffect stackEffect(U32 op, U32 operand);

/// Classes of instructions, by their fixed numbering.
/// Add, Subtract, Multiply, Divide: two floats to one.
constexpr bool isFloatArithmetic(U32 op)
{
   return op >= Add && op <= Divide;
}
/// CompareEqual to CompareNotEqual: two floats to a flag.
constexpr bool isFloatComparison(U32 op)
{
   return op >= CompareEqual && op <= CompareNotEqual;
}
/// The operations on two whole numbers (BitXor to LogicalOr but the three of one value).
constexpr bool isWholeBinary(U32 op)
{
   return op >= BitXor && op <= LogicalOr && op != LogicalNot && op != FloatNot && op != BitNot;
}

/// Word offsets of DeclareFunction's operands, relative to its name operand.
enum : U32
{
   DeclareNamespaceOffset = 1,
   DeclarePackageOffset = 2,
   DeclareHasBodyOffset = 3,
   DeclareEndOffset = 4,
   DeclareParamCountOffset = 5,
   DeclareFirstParamOffset = 6,
};
}

/// Value kinds an expression is evaluated for.
enum ValueKind : U32
{
   KindNone = 0,
   KindInt = 1,
   KindFloat = 2,
   KindString = 3,
};

/// The conversion instruction that turns a value of kind `produced` into kind `requested`,
/// or Op::Invalid when the kinds are equal (no conversion needed).
U32 chooseConversion(U32 requested, U32 produced);
