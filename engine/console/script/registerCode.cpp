// Translation of byte code into register code (see registerCode.h).
//
// The byte code computes on stacks whose depths are known at every instruction, so each
// stack position has its register. The translation follows the stacks with what each
// position holds: a register, a constant, or a comparison not yet made. An operand is
// made in its register only when something needs it there; an instruction that uses it
// takes it as it is, choosing its form from it. Reading a local warns when the local is
// unset, and may meet a store: such a read is left pending only until the next thing that
// is done, so that reads, warnings and stores keep their order.
#include "console/script/registerCode.h"

#include "console/script/opcodes.h"
#include "console/script/scriptOps.h"
#include "console/script/stringStack.h"

#include <algorithm>
#include <optional>

// The table is expanded from REGISTER_INSTRUCTIONS and indexed by instruction number; a number
// outside the set gets row 0, so the lookup stays inside the table. The translator depends on the
// operands string: a leading 'D' marks an instruction that writes its field a, and each 'D' or 'R'
// uses up the next of the fields a, b, c.
const RegisterOp::Info& RegisterOp::info(U32 op)
{
   static const Info table[] = {
#define REGISTER_OP_INFO(name, operands, jumps) {#name, operands, jumps},
      REGISTER_INSTRUCTIONS(REGISTER_OP_INFO)
#undef REGISTER_OP_INFO
   };
   static_assert(sizeof(table) / sizeof(table[0]) == Count, "one entry per instruction");
   return table[op < Count ? op : 0];
}

namespace
{
/// Registers while translating: locals as they are, temporaries by class and position
/// (numbered for good once their counts are known).
enum : U16
{
   // The high four bits are the class and the low twelve the position, so 0x2003 is float position
   // 3. The classes must stay consecutive multiples of 0x1000, because remap and run turn one into
   // an index with cls / IntTemporaries - 1: 0 for whole numbers up to 4 for saved current
   // strings.
   IntTemporaries = 0x1000,
   FloatTemporaries = 0x2000,
   CurrentRegister = 0x3000,
   ArgumentRegisters = 0x4000,
   SavedCurrents = 0x5000,
   ClassBits = 0xF000,
};

// Locals have class 0, so their slot numbers must stay below 0x1000. They need care that
// temporaries do not: a read can warn, and a later store can change the value.
bool isLocal(U16 reg)
{
   return reg < IntTemporaries;
}

/// What a stack position holds.
struct Operand
{
   enum Kind : U8
   {
      Register,
      Number,      ///< a float constant (on the current string: the value fromFloat makes)
      Whole,       ///< a whole constant (on the current string: its "%d" text)
      Text,        ///< a text constant
      Compare,     ///< a float comparison: reg cmp reg2, or reg cmp number
      TextCompare, ///< reg $= reg2, or reg $= text
   };
   // With the other defaults this makes a fresh Operand the empty text, which is also what a fresh
   // State has as its current string.
   Kind kind = Text;
   U8 compare = 0;          ///< the Op:: comparison of a Compare
   bool constantRight = false; ///< of a comparison: its right operand is the constant
   U16 reg = 0, reg2 = 0;
   F64 number = 0;
   U32 word = 0;
   const char* text = "";
   U32 length = 0;
};

Operand inRegister(U16 reg)
{
   Operand o;
   o.kind = Operand::Register;
   o.reg = reg;
   return o;
}
Operand number(F64 value)
{
   Operand o;
   o.kind = Operand::Number;
   o.number = value;
   return o;
}
Operand whole(U32 value)
{
   Operand o;
   o.kind = Operand::Whole;
   o.word = value;
   return o;
}
Operand text(const char* value, U32 length)
{
   Operand o;
   o.text = value;
   o.length = length;
   return o;
}

// The place of an operand gives its home register (see canonical) and, when the operand is a
// local, picks the move that reads it: MoveFloat, MoveWhole or MoveValue.
enum class Place : U8
{
   Int,
   Float,
   Current,
   Aside, ///< an argument or a text set aside to be compared
};

/// An open argument frame: where its arguments start, where the current string it found
/// is kept (NoRegister: its callee never reads it).
struct OpenFrame
{
   // Nested calls share one stack of set-aside operands. This is its size when the frame was
   // opened, so the closing call owns everything from this index up.
   U32 firstAside;
   U16 saved;
   bool operator==(const OpenFrame&) const = default;
};

struct State
{
   std::vector<Operand> ints, floats, asides;
   Operand current;
   std::vector<OpenFrame> frames;
};

/// Where a label's paths meet: the stack depths and frames (every position in its register).
struct Shape
{
   U32 ints, floats, asides;
   std::vector<OpenFrame> frames;
   // Paths that meet with different shapes are not reconciled: the body is refused. Frames are
   // compared too, including where each one saved the current string.
   bool operator==(const Shape&) const = default;
};

/// The body index of the call that closes the frame each PushFrame opens.
std::vector<U32> callsOfFrames(const std::vector<SourceInstruction>& body)
{
   // Frames and calls pair like brackets. With PushFrame at 0 and 2 and Call at 4 and 6, the inner
   // frame gets callOf[2] = 4 and the outer callOf[0] = 6. Entries that stay ~0u have no call,
   // which step takes as a reason to refuse.
   std::vector<U32> callOf(body.size(), ~0u), open;
   for (U32 i = 0; i < body.size(); i++)
      if (body[i].op == Op::PushFrame)
         open.push_back(i);
      else if (body[i].op == Op::Call && !open.empty())
      {
         callOf[open.back()] = i;
         open.pop_back();
      }
   return callOf;
}

/// Per instruction: whether the current string it leaves (or finds, for liveIn) is read
/// later. Jumps go forward only, so one backward pass settles it.
struct CurrentLiveness
{
   std::vector<bool> liveIn, liveOut;
};

CurrentLiveness currentLiveness(const std::vector<SourceInstruction>& body)
{
   const std::vector<U32> callOf = callsOfFrames(body);
   // liveIn has one entry more than the body, left false, so the last instruction can look at i +
   // 1 without a test of its own.
   CurrentLiveness live{std::vector<bool>(body.size() + 1, false), std::vector<bool>(body.size(), false)};
   for (U32 i = U32(body.size()); i-- > 0;)
   {
      const U32 op = body[i].op;
      bool reads = false, writes = false;
      switch (op)
      {
      case Op::StoreVariableString:
      case Op::StringToInt:
      case Op::StringToFloat:
      case Op::Return:
         reads = true;
         break;
      case Op::PushArgument:
      case Op::AdvanceStringTerminate:
      case Op::CompareString:
         reads = writes = true;
         break;
      case Op::PushFrame:
         // Opening a frame replaces the current string with an empty one, so the old string
         // matters here only when the callee itself looks at it on entry.
         reads = callOf[i] != ~0u && body[callOf[i]].callee->readsEntryCurrent;
         writes = true;
         break;
      case Op::LoadString:
      case Op::LoadIdentifier:
      case Op::FloatToString:
      case Op::IntToString:
      case Op::LoadVariableString:
      case Op::Call:
         writes = true;
         break;
      default:
         break;
      }
      bool out = false;
      const Op::Branch branch = Op::info(op).branch;
      // Return and Jump never go on to the next instruction, so what that one reads says nothing
      // about the string left here.
      if (op != Op::Return && branch != Op::Branch::Always)
         out = live.liveIn[i + 1];
      if (branch != Op::Branch::None && body[i].target < body.size())
         out = out || live.liveIn[body[i].target];
      live.liveOut[i] = out;
      // A read counts even when the instruction also writes, because it reads first. A pure write
      // hides what comes later: before a LoadString followed by Return the old string is dead,
      // though the one LoadString leaves is live.
      live.liveIn[i] = reads || (!writes && out);
   }
   return live;
}

// Walks the body once: run handles labels and hands each instruction to step, which changes mState
// and emits code as needed. At most one operand is pending at a time. The working order is
// therefore to take the operands, settle what else is pending, emit, and then push the result.
// Emitting before settling would move a local's read, and its warning, behind later work. Every
// refusal is a false return that ends the whole translation.
class Translator
{
public:
   Translator(const std::vector<SourceInstruction>& body, RegisterFunction& function)
      : mBody(body), mFunction(function), mLive(currentLiveness(body)), mCallOf(callsOfFrames(body)),
        mShapes(body.size()), mLabelCode(body.size(), ~0u)
   {
   }

   bool run();

private:
   /// Translates instruction i (and the load a select goes with); false to refuse the body.
   bool step(U32& i);
   bool floatBinary(U32 op);
   bool wholeBinary(U32 op);
   bool store(U16 slot, U32 op);
   bool conditionalJump(U32 i, U32 op);
   bool jumpTo(U32 target);
   bool call(const SourceInstruction& instruction);

   // The home register of a position depends on nothing but its place and index, so all paths that
   // reach a label with the same depths agree on where each value is.
   U16 canonical(Place place, U32 index) const
   {
      switch (place)
      {
      case Place::Int:
         return U16(IntTemporaries + index);
      case Place::Float:
         return U16(FloatTemporaries + index);
      case Place::Current:
         return CurrentRegister;
      default:
         return U16(ArgumentRegisters + index);
      }
   }
   Operand& at(Place place, U32 index)
   {
      switch (place)
      {
      case Place::Int:
         return mState.ints[index];
      case Place::Float:
         return mState.floats[index];
      case Place::Current:
         return mState.current;
      default:
         return mState.asides[index];
      }
   }
   /// Whether an operand at a place is not yet what its register holds.
   bool deferred(const Operand& o, Place place, U32 index) const
   {
      // Constants do not count as deferred: making one has no side effect and no store can change
      // it, so it can wait on its stack for as long as it likes.
      return o.kind == Operand::Compare || o.kind == Operand::TextCompare ||
             (o.kind == Operand::Register && o.reg != canonical(place, index));
   }

   U32 emit(U8 op, U16 a = 0, U16 b = 0, U16 c = 0)
   {
      RegisterInstruction instruction{};
      instruction.op = op;
      instruction.a = a;
      instruction.b = b;
      instruction.c = c;
      mFunction.code.push_back(instruction);
      const U32 index = U32(mFunction.code.size() - 1);
      // Remembers an instruction that wrote a register so that retargetable can redirect it. The
      // call mark is dropped by every emit, which is why call sets mLastCall only after its own.
      mLastProducer = RegisterOp::info(op).operands[0] == 'D' ? index : ~0u;
      mLastCall = ~0u;
      return index;
   }
   U32 emitNumber(U8 op, U16 a, U16 b, F64 value)
   {
      const U32 index = emit(op, a, b);
      mFunction.code[index].constant.number = value;
      return index;
   }
   U32 emitWord(U8 op, U16 a, U16 b, U32 value)
   {
      const U32 index = emit(op, a, b);
      mFunction.code[index].constant.word = value;
      return index;
   }
   U32 emitText(U8 op, U16 a, U16 b, const char* value, U32 length)
   {
      const U32 index = emit(op, a, b);
      mFunction.code[index].constant.text = value;
      mFunction.code[index].length = length;
      return index;
   }

   /// Makes o's value in register `target` of a position at `place`.
   void moveInto(const Operand& o, Place place, U16 target);
   /// The same for the operand at a position, which then is its register.
   void materialize(Place place, U32 index)
   {
      Operand& o = at(place, index);
      if (!deferred(o, place, index) && o.kind == Operand::Register)
         return;
      // Constants get this far too: they are not deferred, but they have no register yet.
      const U16 target = canonical(place, index);
      moveInto(o, place, target);
      at(place, index) = inRegister(target);
   }
   /// Takes the top of a stack (the pending read, if it is that one).
   Operand take(Place place)
   {
      // The stack must not be empty, or size() - 1 wraps; callers check first. Dropping the
      // pending mark passes the read on to the caller, who can name the local directly in its own
      // instruction, and a settle that follows leaves this operand alone.
      std::vector<Operand>& stack = place == Place::Int ? mState.ints : place == Place::Float ? mState.floats : mState.asides;
      const U32 index = U32(stack.size() - 1);
      if (mPending && mPendingPlace == place && mPendingIndex == index)
         mPending = false;
      Operand o = stack.back();
      stack.pop_back();
      return o;
   }
   /// Takes the current string as an operand of what comes next.
   Operand takeCurrent()
   {
      if (mPending && mPendingPlace == Place::Current)
         mPending = false;
      // The operand also stays in mState.current, so a caller that uses it up must put something
      // else there.
      return mState.current;
   }
   /// Pushes a result; one that is not in its register stays pending.
   void push(Place place, const Operand& o)
   {
      std::vector<Operand>& stack = place == Place::Int ? mState.ints : place == Place::Float ? mState.floats : mState.asides;
      stack.push_back(o);
      notePending(place, U32(stack.size() - 1));
   }
   void setCurrent(const Operand& o)
   {
      mState.current = o;
      notePending(Place::Current, 0);
   }
   void notePending(Place place, U32 index)
   {
      if (!deferred(at(place, index), place, index))
         return;
      // There is a single mark, so whoever pushes a deferred operand has settled before.
      // Overwriting an unsettled mark would leave the earlier read to be made at some later, wrong
      // moment.
      mPending = true;
      mPendingPlace = place;
      mPendingIndex = index;
   }
   /// Makes the pending operand (if any) in its register: something else is done next.
   void settle()
   {
      if (!mPending)
         return;
      mPending = false;
      materialize(mPendingPlace, mPendingIndex);
   }
   /// Every position in its register (the current string only where it is read later), as
   /// a label expects; the shape recorded for `target`.
   bool canonicalize(U32 target);
   Shape shape() const
   {
      return Shape{U32(mState.ints.size()), U32(mState.floats.size()), U32(mState.asides.size()), mState.frames};
   }
   /// A register holding a value just written by the last instruction, whose destination
   /// can be changed instead of copying it.
   bool retargetable(U16 reg) const
   {
      // Only the very last instruction qualifies, since nothing can have read its result yet.
      // After the change the old register is not written at all, so the caller must have no more
      // use for it there.
      return !isLocal(reg) && mLastProducer != ~0u && mLastProducer + 1 == mFunction.code.size() &&
             mFunction.code[mLastProducer].a == reg;
   }
   U16 remap(U16 reg) const;

   const std::vector<SourceInstruction>& mBody;
   RegisterFunction& mFunction;
   CurrentLiveness mLive;
   std::vector<U32> mCallOf;
   State mState;
   bool mReachable = true; ///< the next instruction is reached by falling through
   std::vector<std::optional<Shape>> mShapes;
   std::vector<U32> mLabelCode;
   std::vector<std::pair<U32, U32>> mJumps; ///< code index, body target
   bool mPending = false;
   Place mPendingPlace = Place::Int;
   U32 mPendingIndex = 0;
   U32 mLastProducer = ~0u;
   U32 mLastCall = ~0u;
   /// A local created to be stored into after its read (`%x op= y`).
   std::optional<U16> mStoreTarget;
   /// Per temporary class (whole numbers, floats, the current string, arguments, saved
   /// current strings): how many registers, where the first is.
   U32 mCounts[5] = {0, 0, 1, 0, 0};
   U32 mBases[5] = {};
};

void Translator::moveInto(const Operand& o, Place place, U16 target)
{
   using namespace RegisterOp;
   switch (o.kind)
   {
   case Operand::Register:
      if (o.reg == target)
         return;
      // A temporary made by the last instruction needs no copy. When a sum in a float register
      // becomes a call argument, the add itself is changed to write the argument register. Locals
      // are left out of this: their register is the variable, and the value must stay there.
      if (isLocal(o.reg))
         emit(place == Place::Float ? MoveFloat : place == Place::Int ? MoveWhole : MoveValue, target, o.reg);
      else if (retargetable(o.reg))
         mFunction.code[mLastProducer].a = target;
      else
         emit(Copy, target, o.reg);
      return;
   case Operand::Number:
      emitNumber(LoadFloat, target, 0, o.number);
      return;
   case Operand::Whole:
      emitWord(LoadWhole, target, 0, o.word);
      return;
   case Operand::Text:
      emitText(LoadText, target, 0, o.text, o.length);
      return;
   case Operand::Compare:
   {
      // The forms lie in pairs, register and then constant, in the order of the Op comparisons.
      // CompareLess is 17, so with a constant on the right the form is EqualRR + 2 * (17 - 14) + 1
      // = EqualRR + 7.
      const U8 form = U8(EqualRR + 2 * (o.compare - Op::CompareEqual) + (o.constantRight ? 1 : 0));
      if (o.constantRight)
         emitNumber(form, target, o.reg, o.number);
      else
         emit(form, target, o.reg, o.reg2);
      return;
   }
   case Operand::TextCompare:
      if (o.constantRight)
         emitText(TextEqualRK, target, o.reg, o.text, o.length);
      else
         emit(TextEqualRR, target, o.reg, o.reg2);
      return;
   }
}

bool Translator::canonicalize(U32 target)
{
   // Callers settle first, so what is left to make here is constants, and the order of these loads
   // does not matter.
   for (U32 i = 0; i < mState.ints.size(); i++)
      materialize(Place::Int, i);
   for (U32 i = 0; i < mState.floats.size(); i++)
      materialize(Place::Float, i);
   for (U32 i = 0; i < mState.asides.size(); i++)
      materialize(Place::Aside, i);
   if (target < mBody.size() && mLive.liveIn[target])
      materialize(Place::Current, 0);
   if (target >= mBody.size())
      return false;
   // The first path to arrive fixes the shape and each later one must match it. If one path brings
   // a float still on its stack and another brings none, the body is refused.
   if (!mShapes[target])
      mShapes[target] = shape();
   return *mShapes[target] == shape();
}

bool Translator::jumpTo(U32 target)
{
   settle();
   if (mStoreTarget || !canonicalize(target))
      return false;
   // The target is a body index for now; run replaces it with a code index once the label has been
   // translated.
   mJumps.push_back({emit(RegisterOp::Jump), target});
   // Nothing falls through a jump, so run skips the instructions up to the next label that some
   // path reaches.
   mReachable = false;
   return true;
}

bool Translator::floatBinary(U32 op)
{
   using namespace RegisterOp;
   // The top of the stack is the left operand: for 7 - 2 the 2 was pushed first, and 7 is popped
   // into a.
   Operand a = take(Place::Float), b = take(Place::Float);
   const bool comparison = Op::isFloatComparison(op);
   // Two constants are computed now and emit nothing, so a read pending elsewhere can stay
   // pending.
   if (a.kind == Operand::Number && b.kind == Operand::Number)
   {
      if (comparison)
         push(Place::Int, whole(compareFloats(op, a.number, b.number)));
      else
         push(Place::Float, number(floatArithmetic<F64>(op, a.number, b.number)));
      return true;
   }
   // Both operands are already taken, so a pending local among them is not copied first. For %x +
   // 1 the add reads the local's slot itself and has 1 as its constant.
   settle();
   const U32 resultIndex = U32(mState.floats.size());
   if (a.kind == Operand::Number)
   {
      // The constant on the right: comparisons mirror, sums and products commute (a NaN
      // constant keeps its place, its sign can show in the text).
      const bool commutes = op == Op::Add || op == Op::Multiply;
      if (comparison || (commutes && a.number == a.number))
      {
         // Swapping the sides turns the comparison round, not into its opposite: 5 < %x becomes %x
         // > 5. Equal and not equal stay as they are.
         static const U8 Mirrored[] = {Op::CompareEqual, Op::CompareLess,    Op::CompareLessEqual,
                                       Op::CompareGreater, Op::CompareGreaterEqual, Op::CompareNotEqual};
         if (comparison)
            op = Mirrored[op - Op::CompareEqual];
         std::swap(a, b);
      }
      else
      {
         // Subtract, Divide and a NaN keep their sides, so the constant needs a register. For 10 -
         // %x the 10 is loaded at resultIndex + 1, the position it was popped from, which cannot
         // clash with b one below.
         moveInto(a, Place::Float, canonical(Place::Float, resultIndex + 1));
         a = inRegister(canonical(Place::Float, resultIndex + 1));
      }
   }
   if (comparison)
   {
      // The comparison is not emitted yet, so a conditional jump right after it can do both in one
      // instruction. It names registers of positions already popped, which the next result may
      // overwrite; being pending gets it made before that happens.
      Operand compare;
      compare.kind = Operand::Compare;
      compare.compare = U8(op);
      compare.reg = a.reg;
      compare.constantRight = b.kind == Operand::Number;
      compare.reg2 = b.reg;
      compare.number = b.number;
      push(Place::Int, compare);
      return true;
   }
   const U16 result = canonical(Place::Float, resultIndex);
   // Arithmetic forms are paired as well: Multiply is 33, so it gives AddRR + 2 * (33 - 31) =
   // AddRR + 4, and AddRR + 5 with a constant on the right.
   const U8 form = U8(AddRR + 2 * (op - Op::Add));
   if (b.kind == Operand::Number)
      emitNumber(form + 1, result, a.reg, b.number);
   else
      emit(form, result, a.reg, b.reg);
   push(Place::Float, inRegister(result));
   return true;
}

bool Translator::wholeBinary(U32 op)
{
   using namespace RegisterOp;
   // Compared flags first made in their registers (a pending one is the top).
   if (mState.ints.size() < 2)
      return false;
   // Whole-number instructions take registers or a constant, never an unmade comparison, so (a <
   // b) | c first needs its flag in a register.
   for (U32 i = U32(mState.ints.size()) - 2; i < mState.ints.size(); i++)
   {
      const Operand& o = mState.ints[i];
      if (o.kind == Operand::Compare || o.kind == Operand::TextCompare)
      {
         if (mPending && mPendingPlace == Place::Int && mPendingIndex == i)
            mPending = false;
         materialize(Place::Int, i);
      }
   }
   Operand a = take(Place::Int), b = take(Place::Int);
   if (a.kind == Operand::Whole && b.kind == Operand::Whole)
   {
      push(Place::Int, whole(wholeOperation(op, a.word, b.word)));
      return true;
   }
   settle();
   const U32 resultIndex = U32(mState.ints.size());
   if (a.kind == Operand::Whole)
   {
      // Modulo and the shifts depend on which side is which, so their left constant is loaded into
      // a register below instead of being swapped.
      const bool commutes = op == Op::BitXor || op == Op::BitAnd || op == Op::BitOr || op == Op::LogicalAnd ||
                            op == Op::LogicalOr;
      if (commutes)
         std::swap(a, b);
      else
      {
         moveInto(a, Place::Int, canonical(Place::Int, resultIndex + 1));
         a = inRegister(canonical(Place::Int, resultIndex + 1));
      }
   }
   // Indexed by op - BitXor, so ShiftRight finds its form at 27 - 20 = 7. The three zeros hold the
   // places of LogicalNot, FloatNot and BitNot, which isWholeBinary keeps out of here.
   static const U8 Forms[] = {BitXorRR, ModuloRR, BitAndRR, BitOrRR, 0, 0, 0, ShiftRightRR, ShiftLeftRR,
                              LogicalAndRR, LogicalOrRR};
   const U8 form = Forms[op - Op::BitXor];
   const U16 result = canonical(Place::Int, resultIndex);
   if (b.kind == Operand::Whole)
      emitWord(form + 1, result, a.reg, b.word);
   else
      emit(form, result, a.reg, b.reg);
   push(Place::Int, inRegister(result));
   return true;
}

bool Translator::store(U16 slot, U32 op)
{
   using namespace RegisterOp;
   // A pending read comes before the write; it may be of this very slot and must still see the old
   // value. The stored value is not popped, so a chained assignment or a conversion finds it on
   // its stack.
   settle();
   if (op == Op::StoreVariableFloat)
   {
      if (mState.floats.empty())
         return false;
      if (mState.floats.back().kind == Operand::Register)
         materialize(Place::Float, U32(mState.floats.size() - 1));
      const Operand& top = mState.floats.back();
      if (top.kind == Operand::Number)
         emitNumber(StoreFloatK, slot, 0, top.number);
      else
         emit(StoreFloat, slot, top.reg);
      return true;
   }
   if (op == Op::StoreVariableInt)
   {
      if (mState.ints.empty())
         return false;
      if (mState.ints.back().kind != Operand::Whole)
         materialize(Place::Int, U32(mState.ints.size() - 1));
      const Operand& top = mState.ints.back();
      if (top.kind == Operand::Whole)
         emitWord(StoreWholeK, slot, 0, top.word);
      else
         emit(StoreWhole, slot, top.reg);
      return true;
   }
   const Operand& current = mState.current;
   if (current.kind == Operand::Text)
   {
      emitText(StoreText, slot, 0, current.text, current.length);
      return true;
   }
   if (current.kind != Operand::Register || isLocal(current.reg))
   {
      // Number and whole constants held as the current string have no store form of their own
      // here, so they are made in the current string's register and stored from there.
      moveInto(current, Place::Current, CurrentRegister);
      mState.current = inRegister(CurrentRegister);
   }
   emit(StoreValue, slot, mState.current.reg);
   return true;
}

bool Translator::conditionalJump(U32 i, U32 op)
{
   using namespace RegisterOp;
   const U32 target = mBody[i].target;
   const bool keeps = op == Op::JumpIfZeroKeep || op == Op::JumpIfNonZeroKeep;
   const bool onFloat = op == Op::JumpIfFloatZero || op == Op::JumpIfFloatNonZero;
   // True when the jump is taken on a nonzero value, false when it is taken on zero.
   const bool sense = op == Op::JumpIfNonZero || op == Op::JumpIfNonZeroKeep || op == Op::JumpIfFloatNonZero;
   if (keeps)
   {
      // The flag stays where the jump goes: made in its register first.
      settle();
      if (mState.ints.empty())
         return false;
      materialize(Place::Int, U32(mState.ints.size() - 1));
   }
   std::vector<Operand>& stack = onFloat ? mState.floats : mState.ints;
   if (stack.empty())
      return false;
   Operand test = keeps ? stack.back() : take(onFloat ? Place::Float : Place::Int);
   if (test.kind == Operand::Whole || test.kind == Operand::Number)
   {
      // The outcome is known now, so the test costs nothing at run time. With 1 under JumpIfZero,
      // nonZero is true and sense false: no code is emitted and translation goes on. With 0 the
      // result is a plain jump.
      const bool nonZero = test.kind == Operand::Whole ? test.word != 0 : test.number != 0.0;
      if (nonZero == sense)
         return jumpTo(target);
      if (keeps)
         mState.ints.pop_back();
      return true;
   }
   settle();
   // A comparison reading the current string's register is made before the current
   // string is put there.
   const bool readsCurrent = (test.kind == Operand::Compare || test.kind == Operand::TextCompare) &&
                             !test.constantRight && (test.reg2 == CurrentRegister || test.reg == CurrentRegister);
   if (readsCurrent && target < mBody.size() && mLive.liveIn[target] &&
       !(mState.current.kind == Operand::Register && mState.current.reg == CurrentRegister))
   {
      // The test has been popped, so this is the first whole-number register above the stack.
      // canonicalize writes only positions below it, and the flag survives until the jump.
      const U16 flag = canonical(Place::Int, U32(mState.ints.size()));
      moveInto(test, Place::Int, flag);
      test = inRegister(flag);
   }
   // The loads emitted here run before the jump, so both ways out find their values in registers.
   // They cannot spoil the test, whose temporaries belong to positions already popped; the current
   // string's register is the exception handled above.
   if (mStoreTarget || !canonicalize(target))
      return false;
   U32 at;
   switch (test.kind)
   {
   case Operand::Compare:
   {
      // Jumping on zero has its own family of forms instead of using the opposite comparison,
      // because the two differ for NaN: "not less" is then true while "greater or equal" is false.
      const U8 form = U8((sense ? JumpIfEqualRR : JumpUnlessEqualRR) + 2 * (test.compare - Op::CompareEqual) +
                         (test.constantRight ? 1 : 0));
      at = test.constantRight ? emitNumber(form, test.reg, 0, test.number) : emit(form, test.reg, test.reg2);
      break;
   }
   case Operand::TextCompare:
      at = test.constantRight
              ? emitText(sense ? JumpIfTextEqualRK : JumpUnlessTextEqualRK, test.reg, 0, test.text, test.length)
              : emit(sense ? JumpIfTextEqualRR : JumpUnlessTextEqualRR, test.reg, test.reg2);
      break;
   default:
      at = emit(onFloat ? (sense ? JumpIfFloat : JumpUnlessFloat) : (sense ? JumpIfWhole : JumpUnlessWhole), test.reg);
      break;
   }
   mJumps.push_back({at, target});
   // The target's shape was recorded with the flag still on the stack; only the way on to the next
   // instruction drops it.
   if (keeps)
      mState.ints.pop_back();
   return true;
}

bool Translator::call(const SourceInstruction& instruction)
{
   settle();
   if (mState.frames.empty() || mStoreTarget)
      return false;
   const OpenFrame frame = mState.frames.back();
   mState.frames.pop_back();
   // The callee finds its arguments in consecutive registers from firstArgument on, so each must
   // be in its home register before the call.
   for (U32 i = frame.firstAside; i < mState.asides.size(); i++)
      materialize(Place::Aside, i);
   RegisterCallSite site{};
   site.callee = instruction.callee;
   site.name = instruction.text;
   site.firstArgument = U16(ArgumentRegisters + frame.firstAside);
   // Arguments beyond MaxArgs have been evaluated and keep their registers, but the call does not
   // count them.
   site.argumentCount = U16(std::min<U32>(U32(mState.asides.size()) - frame.firstAside, StringValueStack::MaxArgs));
   site.result = CurrentRegister;
   site.savedCurrent = frame.saved;
   site.resultAs = RegisterCallSite::AsValue;
   // These are the depths without the call's own frame and arguments: the frame is already popped,
   // and firstAside stands for the set-aside operands below it.
   site.depths = RegisterCallSite::packDepths(U32(mState.ints.size()), U32(mState.floats.size()),
                                              U32(mState.frames.size()),
                                              U32(mState.frames.size()) + frame.firstAside);
   mState.asides.resize(frame.firstAside);
   mFunction.callSites.push_back(site);
   const U32 at = emitWord(RegisterOp::Call, 0, 0, U32(mFunction.callSites.size() - 1));
   // Lets a StringToFloat that comes next change this call's result instead of converting it.
   mLastCall = at;
   mState.current = inRegister(CurrentRegister);
   return true;
}

bool Translator::step(U32& i)
{
   using namespace RegisterOp;
   const SourceInstruction& in = mBody[i];
   const U32 op = in.op;
   // A local created to be stored into is read and stored by the next two instructions.
   if (mStoreTarget && !(op == Op::StoreVariableFloat || op == Op::StoreVariableInt || Op::isFloatArithmetic(op) ||
                         Op::isWholeBinary(op) || op == Op::LoadFloat || op == Op::LoadInt))
      return false;
   if (Op::isFloatComparison(op) || Op::isFloatArithmetic(op))
      return mState.floats.size() >= 2 && floatBinary(op);
   if (Op::isWholeBinary(op))
      return wholeBinary(op);
   switch (op)
   {
   case Op::LoadFloat:
      push(Place::Float, number(in.number));
      return true;
   case Op::LoadInt:
      push(Place::Int, whole(in.word));
      return true;
   case Op::LoadString:
   case Op::LoadIdentifier:
      // The new text replaces the current string, so a read pending there must be done now or its
      // warning would be lost. Reads pending on the other stacks are not touched and can wait.
      if (mPending && mPendingPlace == Place::Current)
         settle();
      mState.current = text(in.text, in.length);
      return true;
   case Op::SelectVariable:
   case Op::SelectVariableCreate:
   {
      // A select is translated together with the load or store after it, and i is moved past both.
      // If a jump landed on the second one, that path would arrive without the selection, so such
      // a body is refused.
      if (i + 1 >= mBody.size() || mBody[i + 1].landed)
         return false;
      const U32 next = mBody[i + 1].op;
      const U16 slot = in.slot;
      i++;
      if (op == Op::SelectVariableCreate &&
          (next == Op::StoreVariableFloat || next == Op::StoreVariableInt || next == Op::StoreVariableString))
         return store(slot, next);
      settle();
      if (op == Op::SelectVariableCreate)
      {
         if (next != Op::LoadVariableFloat && next != Op::LoadVariableInt)
            return false;
         // For %x += 2 the 2 is already on the stack. The local is created, its read is left
         // pending, the add takes it from the slot into a temporary, and the following
         // StoreVariableFloat finds the slot in mStoreTarget.
         emit(CreateLocal, slot);
         mStoreTarget = slot;
      }
      if (next == Op::LoadVariableFloat)
         push(Place::Float, inRegister(slot));
      else if (next == Op::LoadVariableInt)
         push(Place::Int, inRegister(slot));
      else if (next == Op::LoadVariableString)
         setCurrent(inRegister(slot));
      else
         return false;
      return true;
   }
   case Op::StoreVariableFloat:
   case Op::StoreVariableInt:
   {
      if (!mStoreTarget)
         return false;
      const U16 slot = *mStoreTarget;
      mStoreTarget.reset();
      return store(slot, op);
   }
   case Op::Negate:
   case Op::FloatNot:
   case Op::FloatToInt:
   case Op::FloatToString:
   case Op::FloatToNone:
   {
      if (mState.floats.empty())
         return false;
      const U32 index = U32(mState.floats.size() - 1);
      // A value that is thrown away is still made first, so a statement that merely reads an unset
      // local gives its warning.
      if (op == Op::FloatToNone || (op == Op::FloatToString && mState.floats.back().kind == Operand::Register &&
                                    isLocal(mState.floats.back().reg)))
      {
         // A local's read happens here (its F32 made a float first, for its text).
         if (mPending && mPendingPlace == Place::Float && mPendingIndex == index)
            mPending = false;
         settle();
         materialize(Place::Float, index);
      }
      const Operand a = take(Place::Float);
      if (op == Op::FloatToNone)
         return true;
      if (op == Op::FloatToString)
      {
         settle();
         // No text is made here. The operand simply becomes the current string, and a temporary
         // stays pending, so a Return or an argument that follows can use its register directly.
         setCurrent(a);
         return true;
      }
      if (a.kind == Operand::Number)
      {
         if (op == Op::Negate)
            push(Place::Float, number(-a.number));
         else
            push(Place::Int, whole(op == Op::FloatNot ? U32(a.number == 0.0) : floatToWord(a.number)));
         return true;
      }
      settle();
      if (op == Op::Negate)
      {
         const U16 result = canonical(Place::Float, index);
         emit(Negate, result, a.reg);
         push(Place::Float, inRegister(result));
         return true;
      }
      const U16 result = canonical(Place::Int, U32(mState.ints.size()));
      emit(op == Op::FloatNot ? FloatNot : FloatToWhole, result, a.reg);
      push(Place::Int, inRegister(result));
      return true;
   }
   case Op::LogicalNot:
   case Op::BitNot:
   case Op::IntToFloat:
   case Op::IntToString:
   case Op::IntToNone:
   {
      if (mState.ints.empty())
         return false;
      const U32 index = U32(mState.ints.size() - 1);
      const Operand& top = mState.ints.back();
      // None of these instructions has a form that takes an unmade comparison, so its flag goes
      // into a register first. Turning a local into text or discarding it also has to read it at
      // this point.
      if (top.kind == Operand::Compare || top.kind == Operand::TextCompare ||
          (top.kind == Operand::Register && isLocal(top.reg) && (op == Op::IntToString || op == Op::IntToNone)))
      {
         if (mPending && mPendingPlace == Place::Int && mPendingIndex == index)
            mPending = false;
         settle();
         materialize(Place::Int, index);
      }
      const Operand a = take(Place::Int);
      if (op == Op::IntToNone)
         return true;
      if (op == Op::IntToString)
      {
         settle();
         setCurrent(a);
         return true;
      }
      if (a.kind == Operand::Whole)
      {
         // The word converts as unsigned: 0xFFFFFFFF gives 4294967295, not -1. For the other two,
         // 5 gives 0 under LogicalNot and 0xFFFFFFFA under BitNot.
         if (op == Op::IntToFloat)
            push(Place::Float, number(F64(a.word)));
         else
            push(Place::Int, whole(op == Op::LogicalNot ? U32(a.word == 0) : ~a.word));
         return true;
      }
      settle();
      if (op == Op::IntToFloat)
      {
         const U16 result = canonical(Place::Float, U32(mState.floats.size()));
         emit(WholeToFloat, result, a.reg);
         push(Place::Float, inRegister(result));
         return true;
      }
      const U16 result = canonical(Place::Int, index);
      emit(op == Op::LogicalNot ? LogicalNot : BitNot, result, a.reg);
      push(Place::Int, inRegister(result));
      return true;
   }
   // The current string is no stack position, so there is nothing to drop. A read pending there
   // stays pending and is made before something else replaces it.
   case Op::StringToNone:
      return true;
   case Op::StringToInt:
   case Op::StringToFloat:
   {
      const bool toFloat = op == Op::StringToFloat;
      const Operand& current = mState.current;
      // A call's result read as a float at once, the current string not read again: the
      // call gives the float.
      if (toFloat && current.kind == Operand::Register && current.reg == CurrentRegister &&
          mLastCall != ~0u && mLastCall + 1 == mFunction.code.size() && !mLive.liveOut[i])
      {
         // The call site is rewritten in place: its result goes straight to the float register
         // that the conversion would have filled. This holds only while the call is the last
         // instruction emitted.
         RegisterCallSite& site = mFunction.callSites[mFunction.code[mLastCall].constant.word];
         site.resultAs = RegisterCallSite::AsFloat;
         site.result = canonical(Place::Float, U32(mState.floats.size()));
         push(Place::Float, inRegister(site.result));
         // The current string's register no longer receives the result, so it must not be taken
         // for the current string any more.
         mState.current = text("", 0);
         mLastCall = ~0u;
         return true;
      }
      if (current.kind == Operand::Text)
      {
         push(toFloat ? Place::Float : Place::Int,
              toFloat ? number(scriptAtof(current.text)) : whole(U32(scriptAtoi(current.text))));
         return true;
      }
      settle();
      // A number or whole constant standing for text is made a value first, then converted like
      // any other.
      if (current.kind != Operand::Register)
      {
         moveInto(current, Place::Current, CurrentRegister);
         mState.current = inRegister(CurrentRegister);
      }
      const Place place = toFloat ? Place::Float : Place::Int;
      const U16 result = canonical(place, U32(toFloat ? mState.floats.size() : mState.ints.size()));
      emit(toFloat ? ValueToFloat : ValueToWhole, result, mState.current.reg);
      push(place, inRegister(result));
      return true;
   }
   case Op::PushFrame:
   {
      settle();
      OpenFrame frame{U32(mState.asides.size()), RegisterCallSite::NoRegister};
      const U32 callIndex = mCallOf[i];
      if (callIndex == ~0u)
         return false;
      if (mBody[callIndex].callee->readsEntryCurrent)
      {
         // One register per nesting depth, so a call inside an argument list does not overwrite
         // the string saved for the outer call.
         frame.saved = U16(SavedCurrents + mState.frames.size());
         moveInto(mState.current, Place::Current, frame.saved);
      }
      mState.frames.push_back(frame);
      mState.current = text("", 0);
      return true;
   }
   case Op::PushArgument:
   case Op::AdvanceStringTerminate:
   {
      const bool local = mState.current.kind == Operand::Register && isLocal(mState.current.reg);
      const Operand current = takeCurrent();
      settle();
      const U32 index = U32(mState.asides.size());
      if (op == Op::AdvanceStringTerminate && local)
         push(Place::Aside, current); // read where it is compared
      else
      {
         const U16 target = canonical(Place::Aside, index);
         // The argument is read now, not at the call: a later argument may store into the same
         // local, and this one must keep the value it had.
         moveInto(current, Place::Current, target);
         mState.asides.push_back(inRegister(target));
      }
      mState.current = text("", 0);
      return true;
   }
   case Op::CompareString:
   {
      if (mState.asides.empty())
         return false;
      Operand right = takeCurrent();
      const Operand left = take(Place::Aside);
      settle();
      // The comparison takes a register or a text on its right and has no form for a number, so
      // the number is made a value first.
      if (right.kind == Operand::Number || right.kind == Operand::Whole)
      {
         moveInto(right, Place::Current, CurrentRegister);
         right = inRegister(CurrentRegister);
      }
      Operand compare;
      compare.kind = Operand::TextCompare;
      compare.reg = left.reg;
      compare.constantRight = right.kind == Operand::Text;
      compare.reg2 = right.reg;
      compare.text = right.text;
      compare.length = right.length;
      // The comparison has used up the current string; an empty text takes its place before the
      // flag is pushed.
      mState.current = text("", 0);
      push(Place::Int, compare);
      return true;
   }
   case Op::Call:
      return call(in);
   case Op::Return:
   {
      const Operand current = takeCurrent();
      settle();
      if (current.kind == Operand::Text)
         emitText(ReturnText, 0, 0, current.text, current.length);
      else if (current.kind == Operand::Register)
      {
         // A temporary's kind is known: its value is made as the register loop would.
         const U16 cls = current.reg & ClassBits;
         emit(cls == FloatTemporaries ? ReturnFloat : cls == IntTemporaries ? ReturnWhole : Return, current.reg);
      }
      else
      {
         // What remains are number and whole constants, returned through the current string's
         // register.
         moveInto(current, Place::Current, CurrentRegister);
         emit(Return, CurrentRegister);
      }
      mReachable = false;
      return !mStoreTarget;
   }
   case Op::Jump:
      return jumpTo(in.target);
   case Op::JumpIfZero:
   case Op::JumpIfNonZero:
   case Op::JumpIfFloatZero:
   case Op::JumpIfFloatNonZero:
   case Op::JumpIfZeroKeep:
   case Op::JumpIfNonZeroKeep:
      return conditionalJump(i, op);
   default:
      return false;
   }
}

U16 Translator::remap(U16 reg) const
{
   const U32 cls = reg & ClassBits;
   // Class 0 is a local and keeps its number. Otherwise the position is added to the class's base:
   // with the floats starting at 5, 0x2001 becomes 5 + 1 = 6.
   return cls == 0 ? reg : U16(mBases[cls / IntTemporaries - 1] + (reg & ~ClassBits));
}

bool Translator::run()
{
   mFunction.code.clear();
   mFunction.callSites.clear();
   // The current string a call starts with is in its register.
   mState.current = inRegister(CurrentRegister);
   for (U32 i = 0; i < mBody.size(); i++)
   {
      if (mBody[i].landed)
      {
         // Falling into a label is one more path to it, so it has to bring the same shape as the
         // jumps do.
         if (mReachable)
         {
            settle();
            if (mStoreTarget || !canonicalize(i))
               return false;
         }
         if (!mShapes[i])
            continue; // never reached
         // The state is rebuilt from the shape instead of being carried over, because a constant
         // known on one path need not hold on another. Only "this position is in its home
         // register" is true for all of them.
         const Shape& shape = *mShapes[i];
         mState = State{};
         for (U32 d = 0; d < shape.ints; d++)
            mState.ints.push_back(inRegister(canonical(Place::Int, d)));
         for (U32 d = 0; d < shape.floats; d++)
            mState.floats.push_back(inRegister(canonical(Place::Float, d)));
         for (U32 d = 0; d < shape.asides; d++)
            mState.asides.push_back(inRegister(canonical(Place::Aside, d)));
         mState.frames = shape.frames;
         mState.current = mLive.liveIn[i] ? inRegister(CurrentRegister) : text("", 0);
         mPending = false;
         mReachable = true;
         mLabelCode[i] = U32(mFunction.code.size());
         // The last instruction emitted may belong to one of the paths only, so after a label it
         // must not be redirected or have its result changed.
         mLastProducer = mLastCall = ~0u;
      }
      else if (!mReachable)
         continue;
      if (!step(i))
         return false;
   }
   // The last instruction has to leave the body by itself; code that could run off the end is
   // refused.
   if (mReachable)
      return false;
   for (const auto& [at, target] : mJumps)
   {
      // A jump whose label was never translated has nowhere to go, so the body is refused.
      if (mLabelCode[target] == ~0u)
         return false;
      mFunction.code[at].target = mLabelCode[target];
   }

   // Number the temporaries: locals, whole numbers, floats, the current string,
   // arguments, saved current strings.
   const auto count = [this](U16 reg)
   {
      const U32 cls = reg & ClassBits;
      if (cls == 0)
         return;
      const U32 slot = cls / IntTemporaries - 1;
      // Positions start at 0, so the count is the highest position used plus one. The current
      // string's class starts at 1 and has its register even when no instruction names it.
      mCounts[slot] = std::max(mCounts[slot], U32(reg & ~ClassBits) + 1);
   };
   const auto forEachRegister = [this](auto visit)
   {
      // (Instructions: then numbered and made byte offsets; sites: numbered.)
      for (RegisterInstruction& instruction : mFunction.code)
      {
         // The register fields are filled in order a, b, c, and only 'D' and 'R' consume one;
         // other operand letters are constants, targets or the like and must not be renumbered.
         U16* fields[] = {&instruction.a, &instruction.b, &instruction.c};
         U32 next = 0;
         for (const char* o = RegisterOp::info(instruction.op).operands; *o; o++)
            if (*o == 'D' || *o == 'R')
               visit(*fields[next++]);
      }
      for (RegisterCallSite& site : mFunction.callSites)
      {
         visit(site.result);
         // Without arguments firstArgument names a register that nothing uses, so counting it
         // would reserve one for nothing.
         if (site.argumentCount)
            visit(site.firstArgument);
         if (site.savedCurrent != RegisterCallSite::NoRegister)
            visit(site.savedCurrent);
      }
   };
   forEachRegister([&](U16& reg) { count(reg); });
   for (const RegisterCallSite& site : mFunction.callSites)
      if (site.argumentCount)
         count(U16(site.firstArgument + site.argumentCount - 1));
   U32 next = mFunction.slotCount;
   for (U32 cls = 0; cls < 5; cls++)
   {
      // Each class starts where the previous one ends. With 3 locals and counts 2, 1, 1, 0, 0 the
      // bases are 3, 5, 6, 7, 7 and the function needs 7 registers.
      mBases[cls] = next;
      next += mCounts[cls];
   }
   for (RegisterInstruction& instruction : mFunction.code)
   {
      U16* fields[] = {&instruction.a, &instruction.b, &instruction.c};
      U32 next = 0;
      for (const char* o = RegisterOp::info(instruction.op).operands; *o; o++)
         if (*o == 'D' || *o == 'R')
         {
            // Instructions end up with byte offsets into the registers, call sites below with
            // plain numbers. This pass must run exactly once, because an offset put through remap
            // again would be read as a class and a position.
            U16& reg = *fields[next++];
            reg = U16(remap(reg) * sizeof(ScriptValue));
         }
   }
   for (RegisterCallSite& site : mFunction.callSites)
   {
      site.result = remap(site.result);
      if (site.argumentCount)
         site.firstArgument = remap(site.firstArgument);
      if (site.savedCurrent != RegisterCallSite::NoRegister)
         site.savedCurrent = remap(site.savedCurrent);
   }
   // These two are set only when everything has succeeded, so a refused body leaves them as they
   // were.
   mFunction.currentRegister = remap(CurrentRegister);
   mFunction.registerCount = next;
   return true;
}
}

namespace RegisterCode
{
bool readsEntryCurrent(const std::vector<SourceInstruction>& body)
{
   // True when some path reads the current string before writing it. The answer depends on the
   // same flag of the functions the body calls, so theirs must be settled first.
   return !body.empty() && currentLiveness(body).liveIn[0];
}

bool translate(const std::vector<SourceInstruction>& body, RegisterFunction& function)
{
   // function.slotCount must already be set, since the temporaries are numbered from there on.
   // When the body is refused, the code and call sites emitted so far are dropped, so no half
   // translation is left to run.
   Translator translator(body, function);
   if (translator.run())
      return true;
   function.code.clear();
   function.callSites.clear();
   return false;
}
}
