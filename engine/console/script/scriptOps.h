#pragma once
// Semantics of the numeric instructions, the call limits, how a plain call site names its
// namespace, and the messages of variable and call errors, shared by the interpreter's dispatch loop and the register loop
// (registerLoop.*), so that both give the same results. The helpers are local to each file that includes them, as they
// were to the interpreter: its dispatch loop is compiled around them as before.
#include "console/script/opcodes.h"
#include "platform/types.h"

namespace ScriptLimits
{
enum : U32
{
   /// Nested script calls allowed before a runaway recursion ends the evaluation.
   MaxCallDepth = 1000,
   /// Room every call keeps free on the stacks for its own expressions.
   StackHeadroom = 512,
};
}

/// Truncation toward zero, keeping the low 32 bits of the 64-bit result; values
/// beyond the 64-bit range saturate there first and NaN gives 0.
static inline U32 floatToWord(F64 value)
{
   // Within the 64-bit range first: one comparison on the common path (NaN fails it).
   if (__builtin_fabs(value) < 9223372036854775807.0)
      return U32(U64(S64(value)));
   if (value != value)
      return 0;
   if (value >= 9223372036854775807.0)
      return 0xFFFFFFFFu;
   if (value <= -9223372036854775808.0)
      return 0;
   return U32(U64(S64(value)));
}

/// `a op b` for + - * /. In F32, for two F32 values, it gives the F64 result rounded to
/// F32 (rounding twice over through F64 never differs from rounding once).
template <class Number> static inline Number floatArithmetic(U32 op, Number a, Number b)
{
   switch (op)
   {
   case Op::Add:
      return a + b;
   case Op::Subtract:
      return a - b;
   case Op::Multiply:
      return a * b;
   default:
      return a / b;
   }
}

/// `a op b` for the integer instructions that take two values (bit, modulo, shift and
/// logical operations), a the top of the stack and b the one below.
static inline U32 wholeOperation(U32 op, U32 a, U32 b)
{
   switch (op)
   {
   case Op::BitXor:
      return a ^ b;
   case Op::Modulo:
      return b ? a % b : 0;
   case Op::BitAnd:
      return a & b;
   case Op::BitOr:
      return a | b;
   case Op::ShiftRight:
      return a >> (b & 31);
   case Op::ShiftLeft:
      return a << (b & 31);
   case Op::LogicalAnd:
      return a && b;
   default:
      return a || b;
   }
}

/// Comparison `op` of a (the top) with b (the one below).
static inline bool compareFloats(U32 op, F64 a, F64 b)
{
   switch (op)
   {
   case Op::CompareEqual:
      return a == b;
   case Op::CompareGreater:
      return a > b;
   case Op::CompareGreaterEqual:
      return a >= b;
   case Op::CompareLess:
      return a < b;
   case Op::CompareLessEqual:
      return a <= b;
   default:
      return a != b;
   }
}

/// The warning for a variable read before anything was stored in it (when such warnings
/// are on).
void warnUnassignedVariable(const char* name);

/// The error of a call that found no room (`where`: the file and line of the function
/// called); the caller ends the evaluation.
void reportCallStackOverflow(const char* where, const char* functionName);

/// The namespace a plain call site at callIp names (null: the global one), whether the
/// site is still unresolved or holds the entry it was last resolved to; `op` is its
/// instruction (CallResolve or Call, also where a breakpoint covers it).
const char* plainCallNamespace(U32 op, const U64* code, U32 callIp);
