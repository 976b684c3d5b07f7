#pragma once
// Superinstructions: numeric instruction sequences that the interpreter runs as one step,
// found once per code block: the kind of step that starts at each instruction, so that the running code does
// not match the following words again on every pass.
//
// A sequence is taken only where no word after its first one starts a statement. Breakpoints
// are patched over statement starts alone, so a breakpoint can only cover a step's first
// word; the interpreter reports it and then runs the step, and nothing has to be rebuilt
// when breakpoints come and go.
//
// Besides the numeric steps, the table marks text appends to a variable (TextAppend).
//
// From the kinds the table also makes what the interpreter dispatches on at each position
// (FusedStep::Dispatch): the common steps get handlers specialised for their operations, so
// the running code re-tests nothing the table knows. A breakpoint patched in or out changes
// the position's entry at once (FusedStepTable::patched).
#include "console/script/localExpressions.h"
#include "console/script/opcodes.h"
#include "platform/types.h"

class CodeBlock;

namespace FusedStep
{
enum Kind : U8
{
   None = 0,
   /// Select %x, load float: pushes the value.
   VariableLoad,
   /// Select %x, load float, arithmetic, store float, drop: `%x op= y`, y on the stack.
   VariableCompoundStore,
   /// Select %x, load float, then a local's compound store: `%z op= %x`.
   VariableIntoLocal,
   /// Load float k, then a local's compound store: `%z op= k`.
   ConstantIntoLocal,
   /// A ConstantIntoLocal step, then a ConstantComparison of the same local: a loop's
   /// step and test (`%i++` then `%i < n`).
   ConstantIntoLocalThenComparison,
   /// Load float k, select a local, load float, comparison: `%z < k`.
   ConstantComparison,
   /// Load float k, select a local, load float, arithmetic: `%z - k`.
   ConstantArithmetic,
   /// Select %x, load float, select a local, load float, comparison: `%z < %x`.
   VariableComparison,
   /// Select %s, load its text, then pieces joined to it: `%s = %s @ ...`, with pieces
   /// that read values only (no call, store or jump can change %s before the store).
   /// The pieces may be appended to the variable's own text.
   TextAppend,
   /// The select and store that end a TextAppend statement.
   TextAppendStore,
   /// Load float k, then the rest of `%o.f = %o.f op k;` with %o a local: the field's
   /// value combined with the constant and stored back into the field.
   FieldUpdate,
   /// The same where every way on replaces the current string before reading it: the
   /// value's text is not made on the string stack.
   FieldUpdateUnread,
   /// Load float k, then the rest of `%o.f op= k;` with %o a local.
   FieldCompoundStore,
};

enum : U32
{
   /// Words of a compound store into a selected variable: load, arithmetic, store, drop.
   CompoundStoreWords = 4,
   /// Words of a ConstantIntoLocal step.
   ConstantIntoLocalWords = 2 + 2 + CompoundStoreWords,
   /// Words of a VariableIntoLocal step.
   VariableIntoLocalWords = 2 + 1 + 2 + CompoundStoreWords,
   /// Words of the test in a ConstantIntoLocalThenComparison step, with its jump.
   ComparisonJumpWords = 2 + 2 + 1 + 1 + 2,
   /// Words of a VariableComparison step.
   VariableComparisonWords = 2 + 1 + 2 + 1 + 1,
   /// Words of each argument of a LocalMethodCallStep: select, load text, push.
   LocalMethodCallWords = 2 + 1 + 1,
   /// Words of a field's selection through a local: select, load text, select object,
   /// select field.
   LocalFieldSelectWords = 2 + 1 + 1 + 2,
   /// Words of a FieldUpdate step: constant, selection, load, arithmetic, to text, advance,
   /// selection, terminate, store, drop.
   FieldUpdateWords = 2 + LocalFieldSelectWords + 1 + 1 + 1 + 1 + LocalFieldSelectWords + 1 + 1 + 1,
   /// Words of a FieldCompoundStore step: constant, selection, load, arithmetic, store, drop.
   FieldCompoundStoreWords = 2 + LocalFieldSelectWords + 1 + 1 + 1 + 1,
   /// Words of a LocalFieldStoreStep: conversion, advance, selection, terminate, store.
   LocalFieldStoreWords = 1 + 1 + LocalFieldSelectWords + 1 + 1,
};

enum : U32
{
   /// Deepest integer or float stack a call's code may reach, relative to where the call
   /// started, for its specialised steps to run (less than the room a call keeps free).
   MaxVerifiedDepth = 256,
   FloatComparisons = Op::CompareNotEqual - Op::CompareEqual + 1,
   FloatArithmetics = Op::Divide - Op::Add + 1,
};

/// What the interpreter runs at a code position: an instruction (its opcode; Op::Invalid
/// ends the run), or one of the specialised steps below. A specialised step runs where its
/// locals were selected before in the call, and otherwise runs its first instruction, which
/// decides as before. The steps before SelectLocalStep are chosen only where the integer
/// and float stacks of the running call are known to stay within MaxVerifiedDepth of where
/// the call found them on every way there, so that the room each call keeps (checked once,
/// when it starts) holds whatever the step's single instructions would push: such a step
/// checks no room itself.
enum Dispatch : U32
{
   /// An instruction the interpreter rewrites while it runs (a call site resolved, a
   /// string tagged): read from the code word.
   ByCode = Op::Invalid + 1,
   /// A ConstantComparison whose flag feeds JumpIfZero (+ 2 * comparison) or
   /// JumpIfNonZero (+ 2 * comparison + 1).
   ConstantCompareJump,
   /// A VariableComparison of a local with a local, its flag feeding a jump (as above).
   VariableCompareJump = ConstantCompareJump + 2 * FloatComparisons,
   /// A ConstantIntoLocal (+ arithmetic); the same followed by a Jump (+ FloatArithmetics),
   /// as an if's branch before its else, taken with it.
   ConstantIntoLocalStep = VariableCompareJump + 2 * FloatComparisons,
   /// A VariableIntoLocal of a local (+ arithmetic; + FloatArithmetics with a Jump).
   VariableIntoLocalStep = ConstantIntoLocalStep + 2 * FloatArithmetics,
   /// A VariableCompoundStore of a local (+ arithmetic; + FloatArithmetics with a Jump).
   VariableCompoundStep = VariableIntoLocalStep + 2 * FloatArithmetics,
   /// A ConstantIntoLocalThenComparison, the flag feeding JumpIfNonZero (a loop's step,
   /// test and jump back): + comparison * FloatArithmetics + arithmetic.
   LoopStepCompareJump = VariableCompoundStep + 2 * FloatArithmetics,
   /// A ConstantArithmetic (+ arithmetic): its result pushed; made text (+ FloatArithmetics);
   /// made text and pushed as an argument (+ 2 * FloatArithmetics).
   ConstantArithmeticStep = LoopStepCompareJump + FloatComparisons * FloatArithmetics,
   /// A select of a local, nothing fused after it (SelectVariable or SelectVariableCreate).
   SelectLocalStep = ConstantArithmeticStep + 3 * FloatArithmetics,
   /// A VariableLoad of a local: its number pushed.
   LocalLoadStep,
   /// A select of a local and its load as an integer: the integer pushed.
   LocalLoadIntStep,
   /// A select of a local, a store and the drop of the value stored (`%x = value;`): as an
   /// integer, a float (+ 1) or a text (+ 2).
   LocalStoreStep,
   LocalStoreSteps = 3,
   /// A select of a local, its load as a float and an arithmetic (+ arithmetic) that takes
   /// it as its first operand: the value below combined with it in place.
   LocalArithmeticStep = LocalStoreStep + LocalStoreSteps,
   /// The same with a load as an integer and a bit operation or modulo (+ operation -
   /// Op::BitXor).
   LocalWholeOperationStep = LocalArithmeticStep + FloatArithmetics,
   LocalWholeOperations = Op::BitOr - Op::BitXor + 1,
   /// A select of a local, its text compared with a constant (`%x $= "k"`, a `switch$`
   /// case): select, load text, advance, load constant, compare.
   LocalTextCompareStep = LocalWholeOperationStep + LocalWholeOperations,
   /// The opening of a method call whose arguments are all locals, each selected, loaded
   /// as text and pushed (`%o.f(%a, %b)`), up to its call: LocalMethodCallWords per
   /// argument, then the call.
   LocalMethodCallStep,
   /// An array element's index that is a local (`$a[%i]`): the local selected and loaded as
   /// text, the string rewound, up to the element's selection.
   LocalIndexElementStep,
   /// The same with the base's name before it (load identifier, advance), up to the
   /// instruction after the selection.
   LocalIndexElementWithBaseStep,
   /// An array element's base name before an index computed from numbers alone
   /// (`$a[%i % 8]`): the name is not written, the base is handed to the index's
   /// conversion to text.
   ComputedIndexBaseStep,
   /// That conversion (IntToString before the rewind and the element's selection): the
   /// element selected from the base and the whole number, up to the selection or its use.
   ComputedIndexElementStep,
   /// The same with FloatToString, where the float is a whole number.
   ComputedFloatIndexElementStep,
   /// A variable's text loaded and stored into a local (`%x = $a[%i];`) where nothing reads
   /// the current string after the statement: an array element found without its name
   /// copies its text to the local without the string stack (the load runs as
   /// LoadVariableString otherwise).
   TextIntoLocalStep,
   /// A numeric expression over locals run translated (LocalExpressionTable), or a loop of them.
   LocalExpressionStep,
   /// A field read through a local naming an object (`%o.f`): select, load text, select
   /// object, select field (LocalFieldSelectWords), load as a float (+ 0) or an integer (+ 1).
   LocalFieldLoadStep,
   LocalFieldLoadSteps = 2,
   /// `%o.f op= value` with the value on the float stack: the field's selection through a
   /// local, load float, arithmetic, store float, drop.
   LocalFieldCompoundStep = LocalFieldLoadStep + LocalFieldLoadSteps,
   /// `%o.f = number;` through a local: the number's conversion to text (IntToString + 0,
   /// FloatToString + 1; + 2 where every way on replaces the current string before reading
   /// it), advance, the field's selection, terminate, store.
   LocalFieldStoreStep,
   LocalFieldStoreSteps = 3,
   /// The opening of a plain call whose arguments are numbers computed from locals, locals'
   /// texts or constant texts (LocalExpressionTable::translateCall), up to its call: the call may run frameless
   /// from them, no frame opened.
   FramelessCallStep = LocalFieldStoreStep + LocalFieldStoreSteps,
   /// The same for a call with such calls among its arguments, or a method call with them
   /// on the object a local names: they run frameless from them too.
   FramelessNestingCallStep,
   /// The same for a method call without calls among its arguments on the object a local or
   /// a name names; an engine method reading numbers is called from them.
   FramelessMethodCallStep,
   /// A select (SelectVariable or SelectVariableCreate) or a constant's load (LoadFloat)
   /// whose Kind fuses it at run time with what follows, where no step above was chosen:
   /// the instruction reads its kind then. Elsewhere these instructions read no kind.
   FusingSelect,
   FusingConstant,
   DispatchCount,
};
static_assert(DispatchCount <= 256, "dispatch entries are bytes");

/// FieldUpdate, FieldUpdateUnread and FieldCompoundStore: a field of a local's object
/// combined with a constant and stored back.
constexpr bool isFieldStep(U32 kind)
{
   return kind >= FieldUpdate && kind <= FieldCompoundStore;
}

constexpr U32 fieldStepWords(U32 kind)
{
   return kind == FieldCompoundStore ? FieldCompoundStoreWords : FieldUpdateWords;
}
}

class FusedStepTable
{
public:
   FusedStepTable() = default;
   ~FusedStepTable();
   FusedStepTable(const FusedStepTable&) = delete;
   FusedStepTable& operator=(const FusedStepTable&) = delete;

   /// Finds the steps of the block's code, and reserves its field site numbers (for SiteMemoryTable::made);
   /// `sites` are its local slots (LocalSlotTable).
   void build(CodeBlock& block, const U16* sites);
   void clear();

   /// Per code position: the FusedStep::Kind starting at the instruction there.
   const U8* kinds() const { return mKinds; }
   /// Per code position: the FusedStep::Dispatch entry the interpreter runs there.
   const U8* dispatch() const { return mDispatch; }

   /// The instruction word at ip was patched (a breakpoint set or cleared there).
   void patched(const CodeBlock& block, U32 ip);

   /// The step at ip runs as its first instruction `op` from now on: what it relies on was
   /// found not to hold, and checking it again on every pass would only cost.
   void runAsInstruction(const CodeBlock& block, U32 ip, U32 op);

   /// The expressions the LocalExpressionStep entries run.
   const LocalExpressionTable& expressions() const { return mExpressions; }

private:
   LocalExpressionTable mExpressions;
   U8* mKinds = nullptr;
   U8* mDispatch = nullptr;
   /// The dispatch entries as built, for positions a breakpoint covers for a while.
   U8* mBuiltDispatch = nullptr;
};
