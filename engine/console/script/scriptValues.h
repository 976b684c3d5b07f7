#pragma once
// The integer and float value stacks as the dispatch loop pushes, pops and combines them,
// and the flag that ends a run once a stack or the call depth overflowed.
// Internal to the interpreter: interpreter.cpp alone includes it. Its helpers keep
// internal linkage, so that the dispatch loop inlines, specialises and register-allocates
// them as its own code.
#include "console/script/scriptOps.h"
#include "console/script/stringStack.h"

namespace
{
/// Set when a run overflowed the stacks or the call depth: every run unwinds until
/// the outermost one ends. The stacks set it first; every part of the loop reads it.
bool gAbortEvaluation = false;

// ---- Value stacks: index 0 is a scratch slot, so an empty stack reads as 0 ----

template <class T>
inline void pushValue(T* stack, U32& top, T value)
{
   if (top + 1 < ValueStacks::Size)
      stack[++top] = value;
   else
      gAbortEvaluation = true;
}

template <class T>
inline T popValue(T* stack, U32& top)
{
   T value = stack[top];
   top -= top != 0;
   stack[0] = 0;
   return value;
}

inline void pushInt(U32 value)
{
   pushValue(gValueStacks.intStack, gValueStacks.intTop, value);
}

inline U32 popInt()
{
   return popValue(gValueStacks.intStack, gValueStacks.intTop);
}

inline U32& topInt()
{
   return gValueStacks.intStack[gValueStacks.intTop];
}

inline void pushFloat(F64 value)
{
   pushValue(gValueStacks.floatStack, gValueStacks.floatTop, value);
}

inline F64 popFloat()
{
   return popValue(gValueStacks.floatStack, gValueStacks.floatTop);
}

inline F64& topFloat()
{
   return gValueStacks.floatStack[gValueStacks.floatTop];
}

/// The two top values (a the top, b the one below) taken off, as two pops take them, with
/// the top read and written once.
template <class T>
[[gnu::always_inline]] inline void popTwo(T* stack, U32& topRef, T& a, T& b)
{
   const U32 top = topRef;
   if (top >= 2) [[likely]]
   {
      a = stack[top];
      b = stack[top - 1];
      topRef = top - 2;
      stack[0] = 0;
      return;
   }
   a = popValue(stack, topRef);
   b = popValue(stack, topRef);
}

/// The two top values replaced by combine(a, b), as two pops and a push replace them, with
/// the top read and written once.
template <class T, class Combine>
[[gnu::always_inline]] inline void combineTop(T* stack, U32& topRef, Combine combine)
{
   const U32 top = topRef;
   if (top >= 2) [[likely]]
   {
      stack[top - 1] = combine(stack[top], stack[top - 1]);
      topRef = top - 1;
      stack[0] = 0;
      return;
   }
   const T a = popValue(stack, topRef), b = popValue(stack, topRef);
   pushValue(stack, topRef, combine(a, b));
}

/// An integer instruction that takes two values and pushes one (wholeOperation).
[[gnu::always_inline]] inline void combineInts(U32 op)
{
   combineTop(gValueStacks.intStack, gValueStacks.intTop, [op](U32 a, U32 b) { return wholeOperation(op, a, b); });
}

/// + - * / on the float stack.
[[gnu::always_inline]] inline void combineFloats(U32 op)
{
   combineTop(gValueStacks.floatStack, gValueStacks.floatTop,
              [op](F64 a, F64 b) { return floatArithmetic(op, a, b); });
}

/// Makes text the current string unless it already is (a number whose text is not
/// written yet stays so).
inline void setResult(const char* text)
{
   if (!gStringStack.isCurrent(text))
      gStringStack.setStringValue(text);
}

} // namespace
