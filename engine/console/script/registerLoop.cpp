// The register loop (see registerLoop.h): one computed-goto dispatch over register code.
// Each call's registers follow its caller's in one array; a call copies its arguments
// into the callee's parameters and its result back into the caller's register.
#include "console/script/registerLoop.h"

#include "console/script/codeBlock.h"
#include "console/script/textEquality.h"

#include <cstring>

// Reads a local's text as a number once and keeps the whole and the single reading side by side in
// `numbers`. Setting Parsed with |= leaves the rest of the head, such as its kind, as it was.
void ScriptValues::parse(ScriptValue& local)
{
   char buffer[32];
   const F64 number = scriptAtof(text(local, buffer));
   local.numbers = ScriptValue::numberWord(scriptFloatToS32(number), F32(number));
   local.head |= ScriptValue::Parsed;
}

// A value of kind Outer carries no text of its own; its text is whatever the string stack holds
// now. That works because the loop itself writes gStringStack only when the root function returns.
const char* ScriptValues::outerText()
{
   return gStringStack.getStringValue();
}

namespace
{
/// A caller, kept while its call runs.
struct Frame
{
   // The caller's function, needed again for its code, its slot names and its register count.
   const RegisterFunction* function;
   // The instruction after the call, not the call itself.
   const RegisterInstruction* resume;
   // The caller's first register, a pointer into Machine::registers, so that array must not be
   // resized during a run.
   ScriptValue* registers;
   // Read when the callee returns, to learn which register takes the result and in what form.
   const RegisterCallSite* site;
   /// What the limits count below the caller (RegisterCallSite::depths summed).
   U64 depths;
};

// What a run works on. The root function has no frame, since `depth` starts at 1 and the first
// call is kept in frames[1]; frames[0] stays unused.
struct Machine
{
   std::vector<ScriptValue> registers;
   Frame frames[ScriptLimits::MaxCallDepth];
};

// Shared by every run, and each run starts at the first register, so a second run begun inside
// another would overwrite its locals.
Machine gMachine;

/// The register at a byte offset from the first.
[[gnu::always_inline]] inline ScriptValue& at(ScriptValue* registers, U32 offset)
{
   // The offset is in bytes: register n lies at n * sizeof(ScriptValue). Call sites and
   // currentRegister hold plain register numbers instead and are indexed as r[n].
   return *reinterpret_cast<ScriptValue*>(reinterpret_cast<char*>(registers) + offset);
}

[[gnu::noinline]] void warnUnset(const RegisterFunction* function, U32 offset)
{
   // Turns the byte offset back into a slot number. slotNames covers the locals alone, so a
   // temporary must not be of kind Unset when it is read.
   warnUnassignedVariable(function->slotNames[offset / sizeof(ScriptValue)]);
}

// The kinds floatOf does not settle inline. The value is passed by reference, not copied, to
// localFloat.
[[gnu::noinline]] F64 floatOfSlow(ScriptValue& value, const RegisterFunction* function, U32 reg)
{
   if (value.kind() == ScriptValue::Unset)
   {
      warnUnset(function, reg);
      // The register stays Unset, so a later read of the same local warns again.
      return 0.0;
   }
   return F64(ScriptValues::localFloat(value));
}

/// A register read as a float: a temporary as it is, a local as a variable gives it.
[[gnu::always_inline]] inline F64 floatOf(ScriptValue* registers, U32 reg, const RegisterFunction* function)
{
   ScriptValue& value = at(registers, reg);
   const U8 kind = value.kind();
   // A Real keeps its full F64, while Whole and Single below give only the precision of an F32.
   if (kind == ScriptValue::Real)
      return value.real();
   if (kind == ScriptValue::Whole || kind == ScriptValue::Single)
      return F64(value.single());
   return floatOfSlow(value, function, reg);
}

[[gnu::noinline]] U32 wholeOfSlow(ScriptValue& value, const RegisterFunction* function, U32 reg)
{
   if (value.kind() == ScriptValue::Unset)
   {
      warnUnset(function, reg);
      return 0;
   }
   // The signed reading is taken over bit for bit: -1 becomes 4294967295.
   return U32(ScriptValues::localInt(value));
}

/// The same as a whole number.
[[gnu::always_inline]] inline U32 wholeOf(ScriptValue* registers, U32 reg, const RegisterFunction* function)
{
   ScriptValue& value = at(registers, reg);
   const U8 kind = value.kind();
   if (kind == ScriptValue::Word || kind == ScriptValue::Whole)
      return U32(value.whole());
   return wholeOfSlow(value, function, reg);
}

/// The same as a value (an unset local warns and reads empty).
[[gnu::always_inline]] inline ScriptValue valueOf(ScriptValue* registers, U32 reg, const RegisterFunction* function)
{
   // The caller gets a copy that is neither Unset nor Single; the register itself is not changed.
   const ScriptValue& value = at(registers, reg);
   if (value.kind() == ScriptValue::Unset) [[unlikely]]
   {
      warnUnset(function, reg);
      return ScriptValue::empty();
   }
   if (value.kind() == ScriptValue::Single)
      return ScriptValue::fromFloat(F64(value.single()));
   return value;
}

/// A value stored into a local: what the temporaries stand for, the outer string's text.
inline ScriptValue stored(const ScriptValue& value)
{
   // A local must hold the text itself, because the mark Outer would change its meaning as soon as
   // the string stack does. Call arguments pass through here too, as they become the callee's
   // locals.
   if (value.kind() == ScriptValue::Outer) [[unlikely]]
   {
      const char* text = gStringStack.getStringValue();
      return ScriptValue::textOf(text, U32(std::strlen(text)));
   }
   return ScriptValues::settled(value);
}

inline void setReal(ScriptValue& value, F64 number)
{
   // Replaces the whole head, so nothing of the register's former value, such as Parsed, remains.
   value.head = ScriptValue::Real;
   value.payload = ScriptValue::realBits(number);
}

inline void setWord(ScriptValue& value, U32 word)
{
   // Sets a whole number without a single reading beside it. wholeOf can therefore take a Word
   // inline, while floatOf leaves it to the slow path.
   value.head = ScriptValue::Word;
   value.numbers = word;
}

/// Two values' texts compared ignoring case.
inline bool sameText(const ScriptValue& a, const ScriptValue& b)
{
   // Two buffers, because both texts may have to be written out as numbers and must exist at the
   // same time.
   char bufferA[32], bufferB[32];
   return sameTextIgnoringCase(ScriptValues::text(a, bufferA), ScriptValues::text(b, bufferB));
}

/// The end of a run: its result made the current string.
[[gnu::noinline]] RegisterLoop::Result finish(const ScriptValue& result)
{
   // Each way out of a run has to clear this: here, the inline whole result and the overflow at a
   // call.
   RegisterLoop::gRunning = false;
   switch (result.kind())
   {
   case ScriptValue::Whole:
   case ScriptValue::Word:
      gStringStack.setIntValue(result.whole());
      break;
   case ScriptValue::FloatText:
   case ScriptValue::Real:
      gStringStack.setFloatValue(result.real());
      break;
   case ScriptValue::Text:
      gStringStack.setStringValue(result.text(), result.length());
      break;
   default: // Outer: the current string stays as the run found it
      break;
   }
   return RegisterLoop::Result::Ran;
}
}

namespace RegisterLoop
{
// Tells apart the two reasons for refusing a call, a pending interrupt or a full stack. The line
// reported is that of the function's declaration, found through functionIp, not that of the call.
void reportNoRoom(CodeBlock* block, const RegisterFunction* function, const char* name)
{
   if (ScriptInterrupt::pending())
      ScriptInterrupt::reportStop(block->getFileLine(function->functionIp), name);
   else
      reportCallStackOverflow(block->getFileLine(function->functionIp), name);
}

bool gRunning = false;
ScriptValue* gRegisters = nullptr;

// Must come before a run and not during one: growing the array can move it, while the loop and its
// frames hold pointers into it.
void reserve(U32 registerCount)
{
   // Room for the deepest chain of calls, so registerCount has to be the largest among the
   // functions the run can reach. With a depth limit of 100 and 20 registers each, that is 101 *
   // 20 = 2020.
   const size_t needed = size_t(ScriptLimits::MaxCallDepth + 1) * registerCount;
   if (gMachine.registers.size() < needed)
      gMachine.registers.resize(needed);
   gRegisters = gMachine.registers.data();
}

// Runs `root` until it returns, with nested calls handled in the same loop instead of by C++
// recursion. The registers must be reserved and the root's locals already in place at their start,
// since only its current-string register is set here. On Ran the result is the current string.
Result run(CodeBlock* block, const RegisterFunction* root, U32 callDepth)
{
   // Built from the same list as the RegisterOp numbers, so an instruction's number is the index
   // of its label.
   static const void* const labels[] = {
#define REGISTER_OP_LABEL(name, operands, jumps) &&op##name,
      REGISTER_INSTRUCTIONS(REGISTER_OP_LABEL)
#undef REGISTER_OP_LABEL
   };
   static_assert(sizeof(labels) / sizeof(labels[0]) == RegisterOp::Count, "an instruction without its label");

   const Limits limits{callDepth};
   U64 lanes = 0; ///< Limits::lanesOver, found at the first call
   Machine& m = gMachine;
   RegisterLoop::gRunning = true;
   const RegisterFunction* fn = root;
   ScriptValue* r = m.registers.data();
   const RegisterInstruction* s = root->code.data();
   // The root counts as one. A call from it makes this 2, the callee's return brings it back to 1,
   // and the root's own return reaches 0, which ends the run.
   U32 depth = 1;
   U64 depths = 0; ///< what the limits count below the running call
   ScriptValue result;
   if (root->readsEntryCurrent)
      r[root->currentRegister] = ScriptValue::outer();

#define DISPATCH() goto* labels[s->op]
// Nothing checks for the end of the code, so the last instruction must be a return or a jump.
#define NEXT()                                                                                                 \
   do                                                                                                          \
   {                                                                                                           \
      ++s;                                                                                                     \
      DISPATCH();                                                                                              \
   } while (0)
// The target is an index from the start of the function's code, not a distance from `s`. Both
// branches dispatch, so nothing written after this macro in a handler is reached.
#define JUMP_IF(test)                                                                                          \
   do                                                                                                          \
   {                                                                                                           \
      if (test)                                                                                                \
      {                                                                                                        \
         s = fn->code.data() + s->target;                                                                      \
         DISPATCH();                                                                                           \
      }                                                                                                        \
      NEXT();                                                                                                  \
   } while (0)
// These use the current `r` and `fn`, which must belong together: a warning takes the local's name
// from `fn`.
#define R(offset) at(r, offset)
#define F(reg) floatOf(r, reg, fn)
#define I(reg) wholeOf(r, reg, fn)

   DISPATCH();

// Both sources are read before the destination is written, so `a` may be the same register as `b`
// or `c`.
#define FLOAT_ARITHMETIC(name, op)                                                                             \
   op##name##RR : setReal(R(s->a), floatArithmetic<F64>(Op::name, F(s->b), F(s->c)));                          \
   NEXT();                                                                                                     \
   op##name##RK : setReal(R(s->a), floatArithmetic<F64>(Op::name, F(s->b), s->constant.number));               \
   NEXT();
   FLOAT_ARITHMETIC(Add, op)
   FLOAT_ARITHMETIC(Subtract, op)
   FLOAT_ARITHMETIC(Multiply, op)
   FLOAT_ARITHMETIC(Divide, op)

#define COMPARISON(name, op)                                                                                   \
   op##name##RR : setWord(R(s->a), compareFloats(Op::Compare##name, F(s->b), F(s->c)));                        \
   NEXT();                                                                                                     \
   op##name##RK : setWord(R(s->a), compareFloats(Op::Compare##name, F(s->b), s->constant.number));            \
   NEXT();                                                                                                     \
   op##JumpIf##name##RR : JUMP_IF(compareFloats(Op::Compare##name, F(s->a), F(s->b)));                         \
   op##JumpIf##name##RK : JUMP_IF(compareFloats(Op::Compare##name, F(s->a), s->constant.number));              \
   op##JumpUnless##name##RR : JUMP_IF(!compareFloats(Op::Compare##name, F(s->a), F(s->b)));                    \
   op##JumpUnless##name##RK : JUMP_IF(!compareFloats(Op::Compare##name, F(s->a), s->constant.number));
   COMPARISON(Equal, op)
   COMPARISON(Greater, op)
   COMPARISON(GreaterEqual, op)
   COMPARISON(Less, op)
   COMPARISON(LessEqual, op)
   COMPARISON(NotEqual, op)

#define WHOLE_OPERATION(name, op)                                                                              \
   op##name##RR : setWord(R(s->a), wholeOperation(Op::name, I(s->b), I(s->c)));                                \
   NEXT();                                                                                                     \
   op##name##RK : setWord(R(s->a), wholeOperation(Op::name, I(s->b), s->constant.word));                       \
   NEXT();
   WHOLE_OPERATION(BitXor, op)
   WHOLE_OPERATION(Modulo, op)
   WHOLE_OPERATION(BitAnd, op)
   WHOLE_OPERATION(BitOr, op)
   WHOLE_OPERATION(ShiftRight, op)
   WHOLE_OPERATION(ShiftLeft, op)
   WHOLE_OPERATION(LogicalAnd, op)
   WHOLE_OPERATION(LogicalOr, op)

opNegate:
   setReal(R(s->a), -F(s->b));
   NEXT();
opLogicalNot:
   setWord(R(s->a), I(s->b) == 0);
   NEXT();
opBitNot:
   setWord(R(s->a), ~I(s->b));
   NEXT();
opFloatNot:
   // Tests the float without truncating it: 0.5 gives 0, where a conversion to a whole first would
   // give 1.
   setWord(R(s->a), F(s->b) == 0.0);
   NEXT();
opFloatToWhole:
   setWord(R(s->a), floatToWord(F(s->b)));
   NEXT();
opWholeToFloat:
   // The word is unsigned here, so the bits of -1 become 4294967295.0.
   setReal(R(s->a), F64(I(s->b)));
   NEXT();
opValueToWhole:
   setWord(R(s->a), ScriptValues::textInt(ScriptValues::settled(valueOf(r, s->b, fn))));
   NEXT();
opValueToFloat:
   setReal(R(s->a), ScriptValues::textFloat(ScriptValues::settled(valueOf(r, s->b, fn))));
   NEXT();
opMoveFloat:
   setReal(R(s->a), F(s->b));
   NEXT();
opMoveWhole:
   setWord(R(s->a), I(s->b));
   NEXT();
opMoveValue:
   R(s->a) = valueOf(r, s->b, fn);
   NEXT();
opCopy:
   // Takes the register as it is, with no warning for Unset and no change of Single, so the source
   // has to be a temporary.
   R(s->a) = R(s->b);
   NEXT();
opLoadFloat:
   setReal(R(s->a), s->constant.number);
   NEXT();
opLoadWhole:
   setWord(R(s->a), s->constant.word);
   NEXT();
opLoadText:
   R(s->a) = ScriptValue::textOf(s->constant.text, s->length);
   NEXT();

// From here on a read of the local no longer warns. One that is already set keeps its value.
opCreateLocal:
   if (R(s->a).kind() == ScriptValue::Unset)
      R(s->a) = ScriptValue::created();
   NEXT();
opStoreFloat:
   // Narrowing loses digits: 0.1 stored here reads back as about 0.10000000149, which no longer
   // equals the F64 constant 0.1.
   R(s->a) = ScriptValue::singleOf(F32(F(s->b)));
   NEXT();
opStoreFloatK:
   R(s->a) = ScriptValue::singleOf(F32(s->constant.number));
   NEXT();
opStoreWhole:
   // The word becomes signed in the local: 4294967295 is stored as -1.
   R(s->a) = ScriptValue::number(S32(I(s->b)));
   NEXT();
opStoreWholeK:
   R(s->a) = ScriptValue::number(S32(s->constant.word));
   NEXT();
opStoreValue:
   R(s->a) = stored(R(s->b));
   NEXT();
opStoreText:
   R(s->a) = ScriptValue::textOf(s->constant.text, s->length);
   NEXT();

opTextEqualRR:
   setWord(R(s->a), sameText(valueOf(r, s->b, fn), valueOf(r, s->c, fn)));
   NEXT();
opTextEqualRK:
   setWord(R(s->a), sameText(valueOf(r, s->b, fn), ScriptValue::textOf(s->constant.text, s->length)));
   NEXT();
opJumpIfTextEqualRR:
   JUMP_IF(sameText(valueOf(r, s->a, fn), valueOf(r, s->b, fn)));
opJumpUnlessTextEqualRR:
   JUMP_IF(!sameText(valueOf(r, s->a, fn), valueOf(r, s->b, fn)));
opJumpIfTextEqualRK:
{
   char buffer[32];
   // The text may lie in `buffer`, so it is fetched and compared in one expression. The constant
   // is compared without its length and so must end in a zero.
   JUMP_IF(sameTextIgnoringCase(ScriptValues::text(valueOf(r, s->a, fn), buffer), s->constant.text));
}
opJumpUnlessTextEqualRK:
{
   char buffer[32];
   JUMP_IF(!sameTextIgnoringCase(ScriptValues::text(valueOf(r, s->a, fn), buffer), s->constant.text));
}

opJump:
   s = fn->code.data() + s->target;
   DISPATCH();
opJumpIfFloat:
   // A NaN differs from 0.0, so it jumps here and does not jump in JumpUnlessFloat.
   JUMP_IF(F(s->a) != 0.0);
opJumpUnlessFloat:
   JUMP_IF(F(s->a) == 0.0);
opJumpIfWhole:
   JUMP_IF(I(s->a) != 0);
opJumpUnlessWhole:
   JUMP_IF(I(s->a) == 0);

opCall:
{
   const RegisterCallSite& site = fn->callSites[s->constant.word];
   const RegisterFunction* callee = site.callee;
   // One addition sums four 16-bit counts, which holds while none passes 65535 and carries into
   // its neighbour. Two calls made at 2 ints and 1 float give 0x10002 + 0x10002 = 0x20004, that is
   // 4 ints and 2 floats.
   const U64 here = depths + site.depths;
   // Zero means not asked yet, so a run that makes no call never asks.
   if (!lanes) [[unlikely]]
      lanes = Limits::lanesOver();
   // Has to come before the frame and the callee's registers are written, as those writes check no
   // bounds themselves.
   if (limits.noRoom(depth, here, lanes)) [[unlikely]]
   {
      reportNoRoom(block, callee, site.name);
      RegisterLoop::gRunning = false;
      // Ends the whole run, not just this call: the callers kept in the frames are dropped and no
      // result is set.
      return Result::Overflow;
   }
   // Keeps the sum from before this call, so the return restores it without subtracting.
   m.frames[depth++] = Frame{fn, s + 1, r, &site, depths};
   depths = here;
   // The callee starts just past the caller's registers, which stay untouched until it returns.
   ScriptValue* const next = r + fn->registerCount;
   const ScriptValue* const given = r + site.firstArgument;
   // The callee's registers may still hold values of earlier calls, so its locals must be set
   // before its first instruction. `given` still points at the caller's registers.
   enterLocals(callee, next, site.argumentCount, [given](ScriptValue& local, U32 i) { local = stored(given[i]); });
   // Hands over the current string by register number. An Outer goes along as a mark, without its
   // text being copied.
   if (site.savedCurrent != RegisterCallSite::NoRegister)
      next[callee->currentRegister] = r[site.savedCurrent];
   r = next;
   fn = callee;
   s = callee->code.data();
   DISPATCH();
}

opReturn:
   // Settled before the caller's registers come back, since the code at `returned` relies on a
   // settled result.
   result = ScriptValues::settled(valueOf(r, s->a, fn));
   goto returned;
opReturnFloat:
   // Reads the payload without testing the kind, so the register must be a Real; a local needs
   // Return instead.
   result = ScriptValue::fromFloat(R(s->a).real());
   goto returned;
opReturnWhole:
   result = ScriptValue::number(R(s->a).whole());
   goto returned;
opReturnText:
   result = ScriptValue::textOf(s->constant.text, s->length);
   goto returned;
returned:
   // The callee's registers need no clearing, because `result` already holds a copy of what it
   // returns.
   if (--depth == 0)
   {
      // Inline for a whole number, what most results are.
      if (result.kind() == ScriptValue::Whole)
      {
         RegisterLoop::gRunning = false;
         gStringStack.setIntValue(result.whole());
         return Result::Ran;
      }
      return finish(result);
   }
   {
      // After the decrement this is the frame the matching call wrote. Function, registers,
      // instruction and depths must all be restored before the caller goes on.
      const Frame& caller = m.frames[depth];
      fn = caller.function;
      r = caller.registers;
      s = caller.resume;
      depths = caller.depths;
      const RegisterCallSite& site = *caller.site;
      // Converts once on arrival, so the caller finds a Real temporary that floatOf reads inline.
      if (site.resultAs == RegisterCallSite::AsFloat) // (results are settled)
         setReal(r[site.result], ScriptValues::textFloat(result));
      else
         r[site.result] = result;
      DISPATCH();
   }
#undef DISPATCH
#undef NEXT
#undef JUMP_IF
#undef R
#undef F
#undef I
#undef FLOAT_ARITHMETIC
#undef COMPARISON
#undef WHOLE_OPERATION
}
}
