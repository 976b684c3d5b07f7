// Finding the numeric superinstructions of a code block (see fusedSteps.h).
#include "console/script/fusedSteps.h"

#include "console/script/codeBlock.h"
#include "console/script/plainLoop.h"
#include "console/script/stringStack.h"

#include <vector>

namespace
{
/// The words of one block, read as the instructions they were compiled as.
class Reader
{
public:
   Reader(const CodeBlock& block, const U16* sites) : mBlock(block), mSites(sites), mStatementStart(block.codeSize, 0)
   {
      for (U32 i = 0; i < block.lineBreakPairCount; i++)
      {
         const CodeWord position = block.lineBreakPairs[2 * i + 1];
         if (position < block.codeSize)
            mStatementStart[position] = 1;
      }
   }

   /// Per code position: 1 where a statement starts.
   const U8* statementStarts() const { return mStatementStart.data(); }

   /// The instruction word at ip of a step that starts earlier: none where a statement
   /// starts (a breakpoint may cover it) or past the end.
   U32 inside(U32 ip) const
   {
      return ip < mBlock.codeSize && !mStatementStart[ip] ? U32(mBlock.code[ip]) : U32(Op::Invalid);
   }

   /// The instruction a step starts with, under a breakpoint when one covers it.
   U32 first(U32 ip) const
   {
      const U32 op = U32(mBlock.code[ip]);
      return op == Op::Breakpoint ? mBlock.findBreakLine(ip).instruction : op;
   }

   bool isLocalSelect(U32 ip) const
   {
      const U32 op = inside(ip);
      return (op == Op::SelectVariable || op == Op::SelectVariableCreate) && ip + 1 < mBlock.codeSize &&
             mSites[ip + 1] != LocalSlotTable::NoSlot;
   }

   /// Select a local, load its text, rewind, select an array element from ip.
   bool isLocalIndexElement(U32 ip) const
   {
      return inside(ip) == Op::SelectVariable && inside(ip + 2) == Op::LoadVariableString &&
             inside(ip + 3) == Op::RewindString &&
             (inside(ip + 4) == Op::SelectArrayVariable || inside(ip + 4) == Op::SelectArrayVariableCreate);
   }

   /// IntToString or FloatToString, rewind, select an array element from ip.
   bool isIndexConversion(U32 ip) const
   {
      return (inside(ip) == Op::IntToString || inside(ip) == Op::FloatToString) && inside(ip + 1) == Op::RewindString &&
             (inside(ip + 2) == Op::SelectArrayVariable || inside(ip + 2) == Op::SelectArrayVariableCreate);
   }

   /// An index from ip made of numbers alone, straight on (no jump), up to its conversion:
   /// nothing between an array element's base name and its index's conversion reads or
   /// replaces the current string, and the conversion runs right after the base's load.
   bool isComputedIndex(U32 ip) const
   {
      for (U32 at = ip; at < mBlock.codeSize;)
      {
         if (isIndexConversion(at))
            return at > ip;
         const U32 op = inside(at);
         if (!leavesTextAlone(op) || op == Op::PushFrame)
            return false;
         at += 1 + Op::info(op).operandCount;
      }
      return false;
   }

   /// Load float, arithmetic, store float, drop from ip.
   bool isCompoundStore(U32 ip) const
   {
      return inside(ip) == Op::LoadVariableFloat && Op::isFloatArithmetic(inside(ip + 1)) &&
             inside(ip + 2) == Op::StoreVariableFloat && inside(ip + 3) == Op::FloatToNone;
   }

   FusedStep::Kind afterSelect(U32 ip) const
   {
      const U32 loaded = ip + 2;
      if (inside(loaded) != Op::LoadVariableFloat)
         return FusedStep::None;
      if (isCompoundStore(loaded))
         return FusedStep::VariableCompoundStore;
      if (isLocalSelect(loaded + 1) && isCompoundStore(loaded + 3))
         return FusedStep::VariableIntoLocal;
      if (isLocalSelect(loaded + 1) && inside(loaded + 3) == Op::LoadVariableFloat &&
          Op::isFloatComparison(inside(loaded + 4)))
         return FusedStep::VariableComparison;
      return FusedStep::VariableLoad;
   }

   /// After the constant load at ip: select a local, load float, then the instruction.
   U32 constantWithLocal(U32 ip) const
   {
      const U32 selected = ip + 2;
      return isLocalSelect(selected) && inside(selected + 2) == Op::LoadVariableFloat ? inside(selected + 3)
                                                                                       : U32(Op::Invalid);
   }

   /// A local's text selecting an object and one of its fields (no index) from ip; the
   /// local's and the field's names are at ip + 1 and ip + 5.
   bool isLocalFieldSelect(U32 ip) const { return isLocalSelect(ip) && selectsField(ip); }

   /// After a local's select at ip (which may start a statement): its text selecting an
   /// object and one of its fields (no index).
   bool selectsField(U32 ip) const
   {
      return inside(ip + 2) == Op::LoadVariableString && inside(ip + 3) == Op::SelectObject &&
             inside(ip + 4) == Op::SelectField && ip + 5 < mBlock.codeSize && !mStatementStart[ip + 5];
   }

   /// `%o.f = %o.f op k;` after the constant's load at ip: the field read, combined, made
   /// text, set aside while the same field of the same local is selected again, stored.
   bool isFieldUpdate(U32 ip) const
   {
      const U32 load = ip + 2;
      const U32 store = load + FusedStep::LocalFieldSelectWords + 4;
      return isLocalFieldSelect(load) && inside(load + 6) == Op::LoadFieldFloat &&
             Op::isFloatArithmetic(inside(load + 7)) && inside(load + 8) == Op::FloatToString &&
             inside(load + 9) == Op::AdvanceString && isLocalFieldSelect(store) &&
             mBlock.code[store + 1] == mBlock.code[load + 1] && mBlock.code[store + 5] == mBlock.code[load + 5] &&
             inside(store + 6) == Op::TerminateRewindString && inside(store + 7) == Op::StoreFieldString &&
             inside(store + 8) == Op::StringToNone;
   }

   /// `%o.f op= value;` after the field's selection through a local at ip.
   bool selectsFieldCompound(U32 ip) const
   {
      return inside(ip + 6) == Op::LoadFieldFloat && Op::isFloatArithmetic(inside(ip + 7)) &&
             inside(ip + 8) == Op::StoreFieldFloat && inside(ip + 9) == Op::FloatToNone;
   }

   /// A number's conversion to text at ip stored into a field through a local (see
   /// FusedStep::LocalFieldStoreStep).
   bool isLocalFieldStore(U32 ip) const
   {
      const U32 store = ip + 2 + FusedStep::LocalFieldSelectWords;
      return inside(ip + 1) == Op::AdvanceString && isLocalFieldSelect(ip + 2) &&
             inside(store) == Op::TerminateRewindString && inside(store + 1) == Op::StoreFieldString;
   }

   /// `%o.f op= k;` after the constant's load at ip.
   bool isFieldCompoundStore(U32 ip) const { return isLocalFieldSelect(ip + 2) && selectsFieldCompound(ip + 2); }

   FusedStep::Kind afterConstant(U32 ip) const
   {
      if (isFieldCompoundStore(ip))
         return FusedStep::FieldCompoundStore;
      if (isFieldUpdate(ip))
         return textSetBeforeRead(ip + FusedStep::FieldUpdateWords) ? FusedStep::FieldUpdateUnread
                                                                     : FusedStep::FieldUpdate;
      const U32 op = constantWithLocal(ip);
      if (Op::isFloatComparison(op))
         return FusedStep::ConstantComparison;
      if (!Op::isFloatArithmetic(op))
         return FusedStep::None;
      if (!isCompoundStore(ip + 4))
         return FusedStep::ConstantArithmetic;
      const U32 test = ip + FusedStep::ConstantIntoLocalWords;
      if (inside(test) == Op::LoadFloat && Op::isFloatComparison(constantWithLocal(test)) &&
          mBlock.code[test + 3] == mBlock.code[ip + 3])
         return FusedStep::ConstantIntoLocalThenComparison;
      return FusedStep::ConstantIntoLocal;
   }

   /// Where the statement started by the select at ip stores `%s @ ...` back into the
   /// variable it loaded (its SelectVariableCreate), when the pieces between only read
   /// values and the stored text is dropped; else 0.
   U32 textAppendStore(U32 ip) const
   {
      const CodeWord name = mBlock.code[ip + 1];
      if (inside(ip + 2) != Op::LoadVariableString || !isJoin(inside(ip + 3)))
         return 0;
      U32 depth = 0;
      for (U32 at = ip + 3; at < mBlock.codeSize;)
      {
         const U32 op = inside(at);
         if (isJoin(op))
            depth++;
         else if (op == Op::RewindString)
         {
            if (depth-- == 0)
               return 0;
            const U32 next = at + 1;
            if (depth == 0 && !isJoin(inside(next)))
               return inside(next) == Op::SelectVariableCreate && inside(next + 2) == Op::StoreVariableString &&
                            mBlock.code[next + 1] == name && inside(next + 3) == Op::StringToNone &&
                            textSetBeforeRead(next + 4)
                         ? next
                         : 0;
         }
         else if (depth == 0 || !onlyReads(op))
            return 0;
         at += 1 + Op::info(op).operandCount;
      }
      return 0;
   }

   /// True when every way on from ip replaces the current string before anything reads
   /// it: only then may a statement leave a text other than the one it stored (a return
   /// without a value hands on the current string). Looks a few instructions ahead.
   bool textSetBeforeRead(U32 ip) const
   {
      enum { MaxBranches = 8, MaxSteps = 64 };
      U32 pending[MaxBranches] = {ip};
      U32 pendingCount = 1;
      U32 steps = 0;
      while (pendingCount > 0)
      {
         for (U32 at = pending[--pendingCount];;)
         {
            if (++steps > MaxSteps || at >= mBlock.codeSize)
               return false;
            const U32 op = first(at);
            if (op == Op::LoadString || op == Op::IntToString || op == Op::FloatToString ||
                op == Op::LoadFieldString)
               break;
            if (op == Op::LoadVariableString && at + 1 < mBlock.codeSize)
            {
               // Loaded for an object selection, the text may or may not be made, and the
               // selection reads only that text.
               if (first(at + 1) == Op::SelectObject)
               {
                  at += 2;
                  continue;
               }
               break;
            }
            if (op > Op::Last || at + 1 >= mBlock.codeSize)
               return false;
            const Op::Branch branch = Op::info(op).branch;
            if (branch == Op::Branch::Always)
            {
               at = U32(mBlock.code[at + 1]);
               continue;
            }
            if (branch != Op::Branch::None)
            {
               if (pendingCount == MaxBranches)
                  return false;
               pending[pendingCount++] = U32(mBlock.code[at + 1]);
            }
            else if (!leavesTextAlone(op))
               return false;
            at += 1 + Op::info(op).operandCount;
         }
      }
      return true;
   }

   /// A select of a local at ip, a store and the drop of the value stored.
   bool isLocalStore(U32 ip) const
   {
      static_assert(Op::StoreVariableFloat == Op::StoreVariableInt + 1 &&
                    Op::StoreVariableString == Op::StoreVariableInt + 2);
      const U32 store = inside(ip + 2), drop = inside(ip + 3);
      return (U32(mBlock.code[ip]) == Op::SelectVariable || U32(mBlock.code[ip]) == Op::SelectVariableCreate) &&
             ((store == Op::StoreVariableInt && drop == Op::IntToNone) ||
              (store == Op::StoreVariableFloat && drop == Op::FloatToNone) ||
              (store == Op::StoreVariableString && drop == Op::StringToNone));
   }

   /// A text stored into a local selected at ip, with a slot, and dropped, where nothing
   /// reads the current string after (see FusedStep::TextIntoLocalStep).
   bool isTextIntoLocal(U32 ip) const
   {
      return inside(ip) != Op::Invalid && ip + 1 < mBlock.codeSize && mSites[ip + 1] != LocalSlotTable::NoSlot &&
             isLocalStore(ip) && inside(ip + 2) == Op::StoreVariableString && textSetBeforeRead(ip + 4);
   }

   /// Whether a method call whose arguments are all locals pushed as text follows an
   /// argument frame opened before ip (see FusedStep::LocalMethodCallStep).
   bool isLocalMethodCall(U32 ip) const
   {
      U32 count = 0;
      for (; inside(ip) == Op::SelectVariable; ip += FusedStep::LocalMethodCallWords, count++)
         if (!isLocalSelect(ip) || inside(ip + 2) != Op::LoadVariableString || inside(ip + 3) != Op::PushArgument)
            return false;
      const U32 call = inside(ip);
      return count >= 1 && count <= StringValueStack::MaxArgs && (call == Op::Call || call == Op::CallResolve) &&
             ip + 3 < mBlock.codeSize && U32(mBlock.code[ip + 3]) == 1;
   }

   /// The dispatch entry of the instruction `op` starting at ip, whose step is `kind`;
   /// `roomKnown` where the stacks' depth there is known (see FusedStep::MaxVerifiedDepth).
   U32 dispatchEntry(U32 ip, U32 op, U32 kind, bool roomKnown) const
   {
      using namespace FusedStep;
      if (op == Op::LoadTaggedString || op == Op::CallResolve || op == Op::Call)
         return ByCode;
      if (op > Op::Last)
         return Op::Invalid;
      const auto code = [this](U32 at) { return U32(mBlock.code[at]); };
      const auto jumpEntry = [this](U32 jump, U32 base, U32 comparison) -> U32
      {
         const U32 next = inside(jump);
         if (next != Op::JumpIfZero && next != Op::JumpIfNonZero)
            return Op::Invalid;
         return base + 2 * (comparison - Op::CompareEqual) + (next == Op::JumpIfNonZero);
      };
      // A store step, taken with a Jump that follows it within the statement.
      const auto storeEntry = [this](U32 next, U32 base, U32 arithmetic) -> U32
      { return base + arithmetic - Op::Add + (inside(next) == Op::Jump ? U32(FloatArithmetics) : 0u); };
      const bool localFirst = ip + 1 < mBlock.codeSize && mSites[ip + 1] != LocalSlotTable::NoSlot;
      U32 entry = Op::Invalid;
      // Steps that take stack room only where it is known.
      switch (roomKnown || kind == None || kind == VariableLoad ? kind : U32(None))
      {
      case ConstantComparison:
         entry = jumpEntry(ip + 6, ConstantCompareJump, code(ip + 5));
         break;
      case VariableComparison:
         if (localFirst)
            entry = jumpEntry(ip + 7, VariableCompareJump, code(ip + 6));
         break;
      case ConstantIntoLocal:
         entry = storeEntry(ip + ConstantIntoLocalWords, ConstantIntoLocalStep, code(ip + 5));
         break;
      case VariableIntoLocal:
         if (localFirst)
            entry = storeEntry(ip + VariableIntoLocalWords, VariableIntoLocalStep, code(ip + 6));
         break;
      case VariableCompoundStore:
         if (localFirst)
            entry = storeEntry(ip + 2 + CompoundStoreWords, VariableCompoundStep, code(ip + 3));
         break;
      case None:
         if (kind == None && localFirst && op == Op::SelectVariable && inside(ip + 2) == Op::LoadVariableInt &&
             inside(ip + 3) >= Op::BitXor && inside(ip + 3) <= Op::BitOr)
            entry = LocalWholeOperationStep + inside(ip + 3) - Op::BitXor;
         else if (kind == None && localFirst && op == Op::SelectVariable && inside(ip + 2) == Op::LoadVariableInt)
            entry = LocalLoadIntStep;
         else if (kind == None && localFirst && isLocalStore(ip))
            entry = LocalStoreStep + (inside(ip + 2) - Op::StoreVariableInt);
         else if (kind == None && localFirst && op == Op::SelectVariable && inside(ip + 2) == Op::LoadVariableString &&
                  inside(ip + 3) == Op::AdvanceStringTerminate && inside(ip + 4) == Op::LoadString &&
                  inside(ip + 6) == Op::CompareString)
            entry = LocalTextCompareStep;
         else if (kind == None && localFirst && op == Op::SelectVariable && selectsField(ip) &&
                  (inside(ip + 6) == Op::LoadFieldFloat || inside(ip + 6) == Op::LoadFieldInt))
            entry = selectsFieldCompound(ip) ? LocalFieldCompoundStep
                                             : LocalFieldLoadStep + (inside(ip + 6) == Op::LoadFieldInt);
         else if (kind == None && localFirst && isLocalIndexElement(ip))
            entry = LocalIndexElementStep;
         else if (kind == None && op == Op::LoadIdentifier && inside(ip + 2) == Op::AdvanceString &&
                  isLocalSelect(ip + 3) && isLocalIndexElement(ip + 3))
            entry = LocalIndexElementWithBaseStep;
         else if (kind == None && op == Op::LoadIdentifier && inside(ip + 2) == Op::AdvanceString &&
                  isComputedIndex(ip + 3))
            entry = ComputedIndexBaseStep;
         else if (kind == None && (op == Op::IntToString || op == Op::FloatToString) && isLocalFieldStore(ip))
            entry = LocalFieldStoreStep +
                    (op == Op::IntToString ? 0 : textSetBeforeRead(ip + LocalFieldStoreWords) ? 2 : 1);
         else if (kind == None && isIndexConversion(ip))
            entry = op == Op::IntToString ? ComputedIndexElementStep : ComputedFloatIndexElementStep;
         else if (kind == None && op == Op::LoadVariableString && isTextIntoLocal(ip + 1))
            entry = TextIntoLocalStep;
         else if (kind == None && localFirst && (op == Op::SelectVariable || op == Op::SelectVariableCreate))
            entry = SelectLocalStep;
         else if (op == Op::PushFrame && isLocalMethodCall(ip + 1))
            entry = LocalMethodCallStep;
         break;
      case VariableLoad:
         if (localFirst && Op::isFloatArithmetic(inside(ip + 3)))
            entry = LocalArithmeticStep + inside(ip + 3) - Op::Add;
         else if (localFirst)
            entry = LocalLoadStep;
         break;
      case ConstantArithmetic:
      {
         // An array element's index conversion stays a step of its own (ComputedIndexElement).
         const U32 use = inside(ip + 6) != Op::FloatToString || isIndexConversion(ip + 6) ? 0
                         : inside(ip + 7) == Op::PushArgument                            ? 2
                                                                                         : 1;
         entry = ConstantArithmeticStep + use * FloatArithmetics + code(ip + 5) - Op::Add;
         break;
      }
      case ConstantIntoLocalThenComparison:
         if (inside(ip + ConstantIntoLocalWords + 6) == Op::JumpIfNonZero)
            entry = LoopStepCompareJump + (code(ip + ConstantIntoLocalWords + 5) - Op::CompareEqual) *
                                             FloatArithmetics + code(ip + 5) - Op::Add;
         break;
      default:
         break;
      }
      return entry == Op::Invalid ? op : entry;
   }

private:
   /// Instructions that neither read nor replace the current string.
   static bool leavesTextAlone(U32 op)
   {
      if (op >= Op::CompareEqual && op <= Op::Negate)
         return true;
      switch (op)
      {
      case Op::SelectVariable:
      case Op::SelectVariableCreate:
      case Op::LoadVariableInt:
      case Op::LoadVariableFloat:
      case Op::StoreVariableInt:
      case Op::StoreVariableFloat:
      case Op::StringToNone:
      case Op::FloatToInt:
      case Op::FloatToNone:
      case Op::IntToFloat:
      case Op::IntToNone:
      case Op::LoadInt:
      case Op::LoadFloat:
      case Op::PushFrame:
      case Op::SelectField:
      case Op::LoadFieldInt:
      case Op::LoadFieldFloat:
      case Op::StoreFieldInt:
      case Op::StoreFieldFloat:
         return true;
      default:
         return false;
      }
   }

   /// Starts the next piece of a joined text.
   static bool isJoin(U32 op) { return op == Op::AdvanceString || op == Op::AdvanceStringAppendChar; }

   /// Instructions that make a value without running script or changing a variable.
   static bool onlyReads(U32 op)
   {
      switch (op)
      {
      case Op::LoadString:
      case Op::LoadInt:
      case Op::LoadFloat:
      case Op::SelectVariable:
      case Op::LoadVariableInt:
      case Op::LoadVariableFloat:
      case Op::LoadVariableString:
      case Op::IntToString:
      case Op::FloatToString:
      case Op::IntToFloat:
      case Op::FloatToInt:
      case Op::Add:
      case Op::Subtract:
      case Op::Multiply:
      case Op::Divide:
      case Op::Negate:
         return true;
      default:
         return false;
      }
   }

   const CodeBlock& mBlock;
   const U16* mSites;
   std::vector<U8> mStatementStart;
};

/// How deep the integer and float stacks may be at each instruction, relative to where the
/// running call found them: followed from the top-level code's start and from each function
/// body's start along every jump, each pop at an empty stack leaving it empty (as the
/// interpreter does). A failed object creation jumps to the end its instruction names, and
/// a failed registration (AddObject) to the end of the innermost creation not yet ended, so
/// each position also knows that creation's end, and each creation the one around it; a
/// region with a registration outside every creation, or reached inside different ones, is
/// not known, nor one whose stacks reach beyond MaxVerifiedDepth.
class StackDepths
{
public:
   StackDepths(const CodeBlock& block, const Reader& reader)
      : mBlock(block), mReader(reader), mInts(block.codeSize, Unreached), mFloats(block.codeSize, Unreached),
        mCreationEnds(block.codeSize, NoCreation), mEnclosingEnds(block.codeSize + 1, NotBegun)
   {
   }

   /// Follows the code of the region that starts at ip; false (every depth it set made
   /// unknown) where a registration's way on is not known or the stacks run too deep.
   bool follow(U32 ip)
   {
      std::vector<U32> reached;
      std::vector<U32> pending;
      bool followed = reach(ip, 0, 0, NoCreation, pending, reached);
      while (followed && !pending.empty())
      {
         const U32 at = pending.back();
         pending.pop_back();
         followed = step(at, pending, reached);
      }
      if (!followed)
         // Nothing is known where this region goes, whichever other region reaches it.
         for (U32 position : reached)
            mInts[position] = mFloats[position] = Unknown;
      return followed;
   }

   bool known(U32 ip) const { return mInts[ip] >= 0; }

private:
   enum : S32
   {
      Unreached = -1,
      Unknown = -2,
   };

   enum : U32
   {
      /// Where a failed registration goes before the call ran a creation (the interpreter
      /// starts each call with this end).
      NoCreation = 0,
      /// The innermost creation differs between the ways to a position.
      MixedCreations = 0xFFFFFFFFu,
      /// No creation ending there has begun yet.
      NotBegun = 0xFFFFFFFEu,
   };

   /// The end of the creation around the one ending at `end` (its failure and its end go
   /// back to that one).
   U32 enclosingEnd(U32 end) const
   {
      return end == NoCreation || end == MixedCreations ? end : mEnclosingEnds[end];
   }

   /// Moves the depths on from the instruction at `at` to where it goes.
   bool step(U32 at, std::vector<U32>& pending, std::vector<U32>& reached)
   {
      const U32 op = mReader.first(at);
      if (op > Op::Last || op == Op::Return)
         return true; // the run ends there
      const U32 words = 1 + Op::info(op).operandCount;
      if (U64(at) + words > mBlock.codeSize)
         return true; // (the verifier refuses such code)
      const auto pop = [](S32 depth, S32 count) { return depth > count ? depth - count : 0; };
      S32 ints = mInts[at], floats = mFloats[at];
      const S32 intsBefore = ints;
      U32 creationEnd = mCreationEnds[at];
      U32 target = NoTarget;
      // The innermost creation where the jump lands.
      U32 targetEnd = creationEnd;
      // keeps: the jump leaves the integer stack as it found it.
      bool fallsThrough = true, keeps = false;
      switch (op)
      {
      case Op::CreateObject:
      {
         const U32 end = U32(mBlock.code[at + 3]);
         if (end > mBlock.codeSize || creationEnd == MixedCreations ||
             (mEnclosingEnds[end] != NotBegun && mEnclosingEnds[end] != creationEnd))
            return false;
         mEnclosingEnds[end] = creationEnd;
         targetEnd = creationEnd;
         creationEnd = target = end;
         break;
      }
      case Op::AddObject:
         if (creationEnd == NoCreation || creationEnd == MixedCreations)
            return false;
         keeps = true;
         target = creationEnd;
         targetEnd = enclosingEnd(creationEnd);
         break;
      case Op::EndObject:
         creationEnd = enclosingEnd(creationEnd);
         break;
      case Op::DeclareFunction:
         target = U32(mBlock.code[at + 1 + Op::DeclareEndOffset]);
         fallsThrough = false;
         break;
      default:
         if (const Op::Branch branch = Op::info(op).branch; branch != Op::Branch::None)
         {
            target = U32(mBlock.code[at + 1]);
            fallsThrough = branch != Op::Branch::Always;
            keeps = branch == Op::Branch::KeepsFlag;
         }
         break;
      }
      const Op::StackEffect effect = Op::stackEffect(op, words > 1 ? U32(mBlock.code[at + 1]) : 0);
      ints = pop(ints, effect.takesInts) + effect.leavesInts;
      floats = pop(floats, effect.takesFloats) + effect.leavesFloats;
      if (ints > S32(FusedStep::MaxVerifiedDepth) || floats > S32(FusedStep::MaxVerifiedDepth))
         return false;
      return (!fallsThrough || reach(at + words, ints, floats, creationEnd, pending, reached)) &&
             (target == NoTarget ||
              reach(target, keeps ? intsBefore : ints, floats, targetEnd, pending, reached));
   }

   /// The depths at ip may be these, and the innermost creation's end this one: the depths kept
   /// where they are deeper than any seen there, the end where every way there has it.
   /// False where nothing is known there.
   bool reach(U32 ip, S32 ints, S32 floats, U32 creationEnd, std::vector<U32>& pending, std::vector<U32>& reached)
   {
      if (ip >= mBlock.codeSize)
         return true;
      if (mInts[ip] == Unknown)
         return false;
      const bool seen = mInts[ip] != Unreached;
      const U32 end = !seen || mCreationEnds[ip] == creationEnd ? creationEnd : U32(MixedCreations);
      if (seen && ints <= mInts[ip] && floats <= mFloats[ip] && end == mCreationEnds[ip])
         return true;
      reached.push_back(ip);
      mInts[ip] = ints > mInts[ip] ? ints : mInts[ip];
      mFloats[ip] = floats > mFloats[ip] ? floats : mFloats[ip];
      mCreationEnds[ip] = end;
      pending.push_back(ip);
      return true;
   }

   static constexpr U32 NoTarget = 0xFFFFFFFFu;
   const CodeBlock& mBlock;
   const Reader& mReader;
   std::vector<S32> mInts, mFloats;
   /// Per position: the end of the innermost creation not yet ended (or NoCreation,
   /// MixedCreations).
   std::vector<U32> mCreationEnds;
   /// Per creation's end: the end of the creation around it (or NoCreation, NotBegun).
   std::vector<U32> mEnclosingEnds;
};

/// Words of the instruction `op` at ip (the one a breakpoint there covers); at least one.
U64 instructionWords(const CodeBlock& block, U32 ip, U32 op)
{
   if (op > Op::Last)
      return 1;
   U64 words = 1 + Op::info(op).operandCount;
   if (op == Op::DeclareFunction && ip + 1 + Op::DeclareParamCountOffset < block.codeSize)
      words += U32(block.code[ip + 1 + Op::DeclareParamCountOffset]);
   return words;
}
}

FusedStepTable::~FusedStepTable()
{
   clear();
}

void FusedStepTable::clear()
{
   delete[] mKinds;
   delete[] mDispatch;
   delete[] mBuiltDispatch;
   mKinds = mDispatch = mBuiltDispatch = nullptr;
   mExpressions.clear();
}

void FusedStepTable::patched(const CodeBlock& block, U32 ip)
{
   if (mDispatch && ip < block.codeSize)
      mDispatch[ip] = U32(block.code[ip]) == Op::Breakpoint ? U8(Op::Breakpoint) : mBuiltDispatch[ip];
}

void FusedStepTable::runAsInstruction(const CodeBlock& block, U32 ip, U32 op)
{
   mBuiltDispatch[ip] = U8(op);
   patched(block, ip);
}

void FusedStepTable::build(CodeBlock& block, const U16* sites)
{
   clear();
   const U32 size = block.codeSize;
   // Field steps find their sites' inline caches without asking whether the table exists.
   block.fieldSites.reserve(size);
   mKinds = new U8[size + 1]();
   const Reader reader(block, sites);
   // Words that start no instruction keep what they read as (only damaged jumps reach them).
   mBuiltDispatch = new U8[size + 1];
   mDispatch = new U8[size + 1];
   for (U32 ip = 0; ip < size; ip++)
      mBuiltDispatch[ip] = U32(block.code[ip]) <= Op::Last ? U8(block.code[ip]) : U8(Op::Invalid);
   mBuiltDispatch[size] = Op::Invalid;
   // Without the steps every instruction runs as itself; only the instructions the
   // interpreter rewrites are read from their code words.
   if (Interpreter::plainLoop())
      for (U64 ip = 0; ip < size;)
      {
         const U32 op = reader.first(U32(ip));
         if (op == Op::LoadTaggedString || op == Op::CallResolve || op == Op::Call)
            mBuiltDispatch[ip] = FusedStep::ByCode;
         ip += instructionWords(block, U32(ip), op);
      }
   else
   {
      for (U64 ip = 0; ip < size;)
      {
         const U32 op = reader.first(U32(ip));
         if (op == Op::SelectVariable || op == Op::SelectVariableCreate)
            mKinds[ip] = reader.afterSelect(U32(ip));
         else if (op == Op::LoadFloat)
            mKinds[ip] = reader.afterConstant(U32(ip));
         ip += instructionWords(block, U32(ip), op);
      }
      for (U64 ip = 0; ip < size;)
      {
         const U32 op = reader.first(U32(ip));
         if (op == Op::SelectVariable)
            if (const U32 store = reader.textAppendStore(U32(ip)))
            {
               mKinds[ip] = FusedStep::TextAppend;
               mKinds[store] = FusedStep::TextAppendStore;
            }
         ip += instructionWords(block, U32(ip), op);
      }
      StackDepths depths(block, reader);
      depths.follow(0);
      for (U64 ip = 0; ip < size;)
      {
         const U32 op = reader.first(U32(ip));
         const U64 body = ip + 1 + Op::DeclareFirstParamOffset;
         if (op == Op::DeclareFunction && body < size && block.code[ip + 1 + Op::DeclareHasBodyOffset] != 0)
            depths.follow(U32(body + U32(block.code[ip + 1 + Op::DeclareParamCountOffset])));
         ip += instructionWords(block, U32(ip), op);
      }
      for (U64 ip = 0; ip < size;)
      {
         const U32 op = reader.first(U32(ip));
         mBuiltDispatch[ip] = U8(reader.dispatchEntry(U32(ip), op, mKinds[ip], depths.known(U32(ip))));
         ip += instructionWords(block, U32(ip), op);
      }
      // Expressions over locals run translated.
      for (U64 ip = 0; ip < size;)
      {
         const U32 op = reader.first(U32(ip));
         const U32 words = mExpressions.translate(block, sites, reader.statementStarts(), U32(ip), op);
         if (words)
            mBuiltDispatch[ip] = FusedStep::LocalExpressionStep;
         ip += words ? words : instructionWords(block, U32(ip), op);
      }
      for (U64 ip = 0; ip < size;)
      {
         const U32 op = reader.first(U32(ip));
         if (mBuiltDispatch[ip] == Op::PushFrame &&
             mExpressions.translateCall(block, sites, reader.statementStarts(), U32(ip)))
            mBuiltDispatch[ip] = mExpressions.callAt(U32(ip)).nested   ? FusedStep::FramelessNestingCallStep
                                 : mExpressions.callAt(U32(ip)).method ? FusedStep::FramelessMethodCallStep
                                                                       : FusedStep::FramelessCallStep;
         ip += instructionWords(block, U32(ip), op);
      }
   }
   // The instructions left to fuse at run time say so in their entries.
   for (U32 ip = 0; ip < size; ip++)
      if (mKinds[ip] != FusedStep::None)
      {
         if (mBuiltDispatch[ip] == Op::SelectVariable || mBuiltDispatch[ip] == Op::SelectVariableCreate)
            mBuiltDispatch[ip] = FusedStep::FusingSelect;
         else if (mBuiltDispatch[ip] == Op::LoadFloat)
            mBuiltDispatch[ip] = FusedStep::FusingConstant;
      }
   for (U32 ip = 0; ip <= size; ip++)
      mDispatch[ip] = ip < size && U32(block.code[ip]) == Op::Breakpoint ? U8(Op::Breakpoint) : mBuiltDispatch[ip];
}
