#pragma once
// Numeric expressions over locals and constants translated once per code block into trees
// of typed operations: a statement such as `%s = ((%s ^ %i) + %i * %j + 7) % 1000003;`, or
// a test such as `if (%a * %b > %c + 1)`, runs as a few calls that pass its values in
// machine registers, never on the interpreter's stacks. A loop whose statements, step and
// test are all such expressions runs whole in one step.
//
// An expression is taken from an instruction to where its value is stored into a local and
// dropped, or taken by a conditional jump, when every instruction on the way selects and
// reads locals, loads constants or computes on numbers, no word after its first starts a
// statement, and it neither takes values it did not push nor leaves any. Breakpoints are
// patched over statement starts alone, so one can only cover an expression's first word,
// whose dispatch entry then runs the breakpoint. The instructions stay as they are: where a
// local of the expression is not set yet in the running call, they run instead.
#include "console/core/consoleInternal.h"
#include "console/script/directCalls.h"
#include "console/script/localSlots.h"
#include "console/script/opcodes.h"
#include "platform/types.h"

#include <vector>

class CodeBlock;
class SimObject;

class LocalExpressionTable
{
public:
   /// Translates the expression that starts at ip when it has enough operations to be worth
   /// it: returns the words it covers, or 0. `first` is the instruction at ip (the one a
   /// breakpoint there covers), `statementStarts` marks per code position the words where a
   /// statement starts, `sites` are the block's local slots.
   U32 translate(const CodeBlock& block, const U16* sites, const U8* statementStarts, U32 ip, U32 first);
   void clear();

   /// A plain call whose every argument is such an expression made text and pushed, a
   /// local's text, a constant text, a name or (not inside another) such a plain call
   /// (`f(%a + 1, %b % 8, %name, "k", Name, g(%a))`, or no argument at all), or (not inside
   /// another) such a method call on an object a local names (`%o.f(g(%a), %b % 8)`) or,
   /// without calls among its arguments, a name names (`Name.f(%i)`), the argument frame
   /// opened at frameIp: its arguments and the call's first word.
   struct CallArguments
   {
      U32 firstArgument, count, callIp, frameIp;
      /// A method call (its first argument the object's local); an argument is a call.
      bool method, nested;
      /// The function the call runs frameless, while the namespaces, the code and the
      /// functions known are as they were when it was found (Namespace::getCacheSequence(),
      /// DirectCalls::gCodeGeneration, DirectCalls::gFunctionsForgotten) and, for a method
      /// call, the object's namespace is `ns`; null before. Kept by the interpreter.
      mutable const DirectCalls::Function* closed;
      mutable const Namespace* ns;
      mutable U32 sequence, generation, forgotten;
      /// Of a method call on a named object, in place of `closed`: the engine method
      /// reading numbers it reaches, while the object tables (objectEpoch), the namespaces
      /// (`sequence`) and the object's namespace (`ns`) are as they were when it was found
      /// on `object`.
      mutable const Namespace::Entry* engine;
      mutable SimObject* object;
      mutable U64 objectEpoch;
      /// Set with `engine` where every argument after the object is a local's text and the
      /// name fits the room a held argument keeps (see the interpreter's HeldArguments).
      mutable bool localsAfterName;
   };
   /// Translates the arguments of the call whose frame opens at frameIp: false where it is
   /// not such a call.
   bool translateCall(const CodeBlock& block, const U16* sites, const U8* statementStarts, U32 frameIp);
   /// The call translated at frameIp.
   const CallArguments& callAt(U32 frameIp) const { return mCalls[mCallAt[frameIp] - 1]; }
   /// What a call's arguments are computed from: the running call's locals and its code's
   /// constants; `selected` the local its instructions selected last.
   struct ArgumentSources
   {
      VariableDictionary::Entry* const* slots;
      const F64* floats;
      const char* strings;
      VariableDictionary::Entry* selected;
   };
   /// The name a method call's object is called by, or null where it is a local's text.
   StringTableEntry objectName(const CallArguments& call) const
   {
      const CallArgument& object = mArguments[call.firstArgument];
      return object.kind == CallArgument::Name ? mNames[object.value] : nullptr;
   }
   /// The slot of the local a method call's object is the text of (where objectName is null).
   U16 objectLocal(const CallArguments& call) const { return U16(mArguments[call.firstArgument].value); }
   /// The slot of the local whose text argument i of the call is, or LocalSlotTable::NoSlot
   /// where it is no local's text.
   U16 localTextSlot(const CallArguments& call, U32 i) const
   {
      const CallArgument& argument = mArguments[call.firstArgument + i];
      return argument.kind == CallArgument::LocalText ? U16(argument.value) : U16(LocalSlotTable::NoSlot);
   }
   /// Computes the call's arguments as a frameless run takes them, where every local
   /// they read is set in the running call (false, nothing computed, else); `selected` is
   /// set to the local the instructions would have selected last, where they select one.
   /// A call among the arguments (see computeArguments) runs through `runNested`, which gives its
   /// result as an argument (false: the evaluation ends; the arguments are not all computed).
   /// With runNested, the call's arguments were found ready (see ready), and those of the
   /// calls among them.
   using NestedRun = bool (*)(const CallArguments& call, ArgumentSources& sources,
                              DirectCalls::ValueArgument& result, U32 position);
   bool computeArguments(const CallArguments& call, ArgumentSources& sources, DirectCalls::ValueArgument* arguments,
                         NestedRun runNested = nullptr) const;
   /// Every local the call's arguments read (those of the calls among them included) is set
   /// in the running call, and `runsFrameless` accepts every call among them.
   template <class Accept>
   bool ready(const CallArguments& call, VariableDictionary::Entry* const* slots, Accept runsFrameless) const
   {
      const CallArgument* given = mArguments.data() + call.firstArgument;
      for (U32 i = 0; i < call.count; i++)
      {
         const CallArgument& argument = given[i];
         if (argument.kind == CallArgument::Expression ? !runnable(mExpressions[argument.value], slots)
             : argument.kind == CallArgument::LocalText ? !slots[argument.value]
             : argument.kind == CallArgument::Call
                ? !(runsFrameless(mCalls[argument.value]) && ready(mCalls[argument.value], slots, runsFrameless))
                : false)
            return false;
      }
      return true;
   }

   /// Where the code goes on after an expression ran (0 where it did not run), and the
   /// variable the instructions would have selected last (null where they select none).
   struct Outcome
   {
      U32 next;
      VariableDictionary::Entry* selected;
   };

   /// Runs the expression translated at ip (its first word); it does not run where a local
   /// it reads or stores is not set in the running call (`slots`, null without a frame).
   /// `floats` are the running code's constants.
   /// A loop whose statements are all translated expressions, the first at ip, runs whole.
   Outcome run(U32 ip, const U64* code, VariableDictionary::Entry* const* slots, const F64* floats) const;

   /// What evaluating an expression reads (defined where expressions run).
   struct Evaluation;
   struct Node;
   using WholeValue = U32 (*)(const Evaluation&, const Node&);
   using FloatValue = F64 (*)(const Evaluation&, const Node&);

   /// A computed value of an expression: a numeric instruction applied to its operands,
   /// each a local (its slot), a constant (an integer, or a float's index in the
   /// constants) or another node (its position among the expression's nodes). The
   /// function computing it is the instruction's made for the kinds of its operands.
   struct Node
   {
      union
      {
         WholeValue whole;
         FloatValue real;
      };
      /// The operands: the value that was on top of the stack and the one below (unary
      /// instructions have the first only).
      U32 top, below;
      /// For the remainder by a constant d: 2^64 / d rounded up (mod 2^64), with which
      /// the remainder is found by multiplying.
      U64 reciprocal;
      /// 1 where both operands are nodes and the one below is computed first: the one
      /// with fewer nodes is, so that the longer computation's value passes on in a
      /// register.
      U8 belowFirst;
   };

private:
   /// How an expression ends.
   enum End : U8
   {
      IntToLocal,
      FloatToLocal,
      IntJump,
      FloatJump,
      /// Made text and pushed as a call's argument (IntToString or FloatToString, then
      /// PushArgument).
      IntToArgument,
      FloatToArgument,
   };

   struct Expression
   {
      /// Its nodes from `firstNode`; the slots of the locals it selects from `firstSlot`.
      U32 firstNode, firstSlot;
      U16 slotCount;
      /// The slot of the local selected last (the one a store stores into), NoSlot where
      /// none was.
      U16 selected;
      End end;
      /// A jump's condition: 1 where it jumps on a value other than zero.
      U8 jumpsOnNonZero;
      /// The node of the value stored or tested.
      U16 root;
      /// The expressions after this one that make a loop with it, the last jumping back
      /// here (0: none).
      U8 chained;
      /// Its first word.
      U32 start;
      /// A jump's target; where the code goes on after a store or a jump not taken.
      U32 target, next;
   };

   /// Translates the expression at ip with at least `minComputations` operations and adds
   /// it after the others: returns the words it covers, or 0. Only `argument` expressions
   /// end as a call's argument.
   U32 add(const CodeBlock& block, const U16* sites, const U8* statementStarts, U32 ip, U32 first,
           U32 minComputations, bool argument = false);
   /// Every local the expression selects is set in the running call.
   bool runnable(const Expression& expression, VariableDictionary::Entry* const* slots) const;
   Outcome evaluate(const Expression& expression, VariableDictionary::Entry* const* slots, const F64* floats) const;
   /// Runs the loop of the statements from `first` to `test`, the loop's test, until the
   /// test ends it (or scripts are being stopped).
   Outcome loop(const Expression* first, const Expression* test, VariableDictionary::Entry* const* slots,
                const F64* floats) const;

   std::vector<Node> mNodes;
   std::vector<U16> mSlots;
   std::vector<Expression> mExpressions;
   /// Per code position: 1 + the index of the expression there, 0 where none starts.
   std::vector<U32> mFirst;
   /// An argument of a translated call: an expression (its index), a local's text (its
   /// slot), a constant text (its offset in the running code's constant texts), a call (its
   /// index) or a name (its index in mNames).
   struct CallArgument
   {
      enum Kind : U8
      {
         Expression,
         LocalText,
         ConstantText,
         Call,
         Name,
      };
      Kind kind;
      U32 value;
   };
   std::vector<CallArgument> mArguments;
   /// The interned names among the arguments (`Name.f()`, `f(Name)`).
   std::vector<StringTableEntry> mNames;
   std::vector<CallArguments> mCalls;
   /// Per code position: 1 + the index of the call whose frame opens there, 0 where none.
   std::vector<U32> mCallAt;
   /// translateCall of a call that may (`outer`) have calls among its arguments.
   bool translateCall(const CodeBlock& block, const U16* sites, const U8* statementStarts, U32 frameIp, bool outer);
};
