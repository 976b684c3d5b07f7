// The frameless executor of direct calls (see directCalls.h): which functions qualify, and
// their runs.
#include "console/script/directCalls.h"

#include "console/console.h"
#include "console/core/consoleInternal.h"
#include "console/core/consoleServices.h"
#include "console/script/codeBlock.h"
#include "console/script/plainLoop.h"
#include "console/script/scriptInterrupt.h"
#include "console/script/scriptOps.h"
#include "console/script/stringStack.h"
#include "console/script/textEquality.h"
#include "platform/scriptConversions.h"

#include <algorithm>
#include <cstring>

/// Bumped whenever code is patched; every table takes its verdicts again.
U32 DirectCalls::gCodeGeneration = 1;
U32 DirectCalls::gFunctionsForgotten = 0;

namespace
{

enum : U32
{
   /// Deepest any stack of a qualifying function may grow within one call: far below the
   /// room every call keeps (ScriptLimits::StackHeadroom), so only call entries check. Also
   /// the most locals it may have.
   MaxFunctionDepth = 256,
};

/// Steps beyond the instruction numbers, each standing for the instructions it starts
/// (their own steps stay, skipped).
enum FusedOp : U8
{
   /// Select a local, load it as a float or as text.
   SelectLoadFloat = Op::Last + 1,
   SelectLoadString,
   /// Load float k, select %x, load float, comparison, conditional jump: `if (%x < k)`.
   LocalConstantJump,
   /// Load float k, select %x, load float, arithmetic: `%x - k`.
   LocalConstantArithmetic,
   /// The same made text and pushed as an argument: `f(%x - k)`.
   LocalConstantArgument,
   /// Open an argument frame, a LocalConstantArgument, the call: `f(%x - k)` whole.
   CallWithLocalConstant,
   /// Arithmetic, made text, returned: `return a + b;`.
   ReturnArithmetic,
   /// A SelectLoadString, returned: `return %x;`.
   ReturnLocal,
   /// A LocalConstantArithmetic made text and returned: `return %x + k;`.
   ReturnLocalConstant,
   /// Select %x to store, load float, arithmetic, store float, drop: `%x op= y`, y on the
   /// stack.
   CompoundStore,
   /// Load float k, then a CompoundStore: `%x op= k`.
   ConstantCompoundStore,
   /// A SelectLoadString, set aside, load a text constant, compare, conditional jump:
   /// `if (%x $= "k")`, a `switch$` case.
   LocalTextConstantJump,
   /// A whole number made text and returned: `return a % b;`.
   ReturnWhole,
   /// A float made a whole number, then a whole-number operation with it as the left
   /// operand: `(a + b) % k`.
   WholeOperationOfFloat,
   StepOpCount,
};

enum : U32
{
   /// In a LocalConstantJump's comparison: the jump is taken when the comparison holds.
   JumpsWhenTrue = 0x80,
   LocalConstantJumpSteps = 5,
   LocalConstantArithmeticSteps = 4,
   LocalConstantArgumentSteps = 6,
   /// Up to its call step.
   CallWithLocalConstantSteps = 1 + LocalConstantArgumentSteps,
   ReturnArithmeticSteps = 3,
   CompoundStoreSteps = 5,
   LocalTextConstantJumpSteps = 6,
   ConstantCompoundStoreSteps = 1 + CompoundStoreSteps,
   /// In a call step's `sub`: a conversion to a float follows, taken with the result.
   ResultToFloat = 1,
   /// A call's argument count when its one argument is a number made text.
   OneNumberArgument = ~0u,
};
}

namespace DirectCalls
{
/// A pre-decoded instruction.
struct Step
{
   U8 op;       ///< Op:: number, or a FusedOp
   U8 sub;      ///< the comparison or arithmetic of a superinstruction
   U16 slot;    ///< the local of a select
   U32 target;  ///< the step a jump goes to; the length of a text constant
   union
   {
      F64 number;            ///< LoadFloat
      U32 word;              ///< LoadInt
      const char* text;      ///< LoadString, LoadIdentifier
      Function* callee;      ///< Call
   };
   const char* name; ///< the variable's name (select), the name called (call)
};
static_assert(sizeof(Step) == 24, "steps stay small");

struct Function
{
   enum State : U8
   {
      Unanalysed,
      Eligible,
      Ineligible,
   };
   enum Closure : U8
   {
      Unknown,
      Closed,
      Open,
   };
   U32 functionIp = 0;
   State state = Unanalysed;
   Closure closure = Unknown;
   U32 slotCount = 0;
   /// Of a function that runs frameless: the most slots any function it can reach uses.
   U32 frameSlots = 0;
   /// The parameters the function reads, in declaration order: the others are never
   /// bound (nothing could see them), which spares measuring their arguments' texts.
   struct Parameter
   {
      U16 argument;
      U16 slot;
   };
   std::vector<Parameter> readParameters;
   /// The arguments a call must give for every read parameter to take one.
   U32 argumentsRead = 0;
   /// The locals its code selects that are not read parameters: only these start unset
   /// (nothing reads the others).
   std::vector<U16> otherSelected;
   std::vector<Step> steps;
   std::vector<Function*> callees;
};
}

using DirectCalls::Function;
using DirectCalls::Step;

// ---- Analysis ------------------------------------------------------------------------

namespace
{
/// Whether the executor runs the instruction (besides jumps, calls and selects, which the
/// analysis looks at by themselves).
bool plainInstruction(U32 op)
{
   switch (op)
   {
   case Op::Return:
   case Op::CompareEqual:
   case Op::CompareGreater:
   case Op::CompareGreaterEqual:
   case Op::CompareLess:
   case Op::CompareLessEqual:
   case Op::CompareNotEqual:
   case Op::BitXor:
   case Op::Modulo:
   case Op::BitAnd:
   case Op::BitOr:
   case Op::LogicalNot:
   case Op::FloatNot:
   case Op::BitNot:
   case Op::ShiftRight:
   case Op::ShiftLeft:
   case Op::LogicalAnd:
   case Op::LogicalOr:
   case Op::Add:
   case Op::Subtract:
   case Op::Multiply:
   case Op::Divide:
   case Op::Negate:
   case Op::LoadVariableInt:
   case Op::LoadVariableFloat:
   case Op::LoadVariableString:
   case Op::StoreVariableInt:
   case Op::StoreVariableFloat:
   case Op::StoreVariableString:
   case Op::StringToInt:
   case Op::StringToFloat:
   case Op::StringToNone:
   case Op::FloatToInt:
   case Op::FloatToString:
   case Op::FloatToNone:
   case Op::IntToFloat:
   case Op::IntToString:
   case Op::IntToNone:
   case Op::LoadInt:
   case Op::LoadFloat:
   case Op::LoadString:
   case Op::LoadIdentifier:
   case Op::PushArgument:
   case Op::PushFrame:
   case Op::AdvanceStringTerminate:
   case Op::CompareString:
      return true;
   default:
      return false;
   }
}

/// The stacks' depths before an instruction: the int and float stacks, and what lies on the
/// string stack: per open argument frame the number of its arguments, or SetAside for a
/// text set aside to be compared with the next.
struct Depths
{
   static constexpr U32 SetAside = ~0u;

   S32 ints = 0;
   S32 floats = 0;
   std::vector<U32> frameArgs;

   bool operator==(const Depths& other) const
   {
      return ints == other.ints && floats == other.floats && frameArgs == other.frameArgs;
   }
   U32 starts() const
   {
      U32 total = U32(frameArgs.size());
      for (U32 count : frameArgs)
         total += count == SetAside ? 0 : count;
      return total;
   }
};

/// One instruction of a function body: its position and what it does to the depths.
struct Instruction
{
   U32 ip;
   U32 op;
   U32 target; ///< of a jump
};

/// Follows every path through the body: each instruction must meet the same depths from
/// every path, no stack may run dry or grow past MaxFunctionDepth, and every path must end
/// at a Return with no argument frame open. `at` maps a code position to its instruction.
bool depthsHold(const std::vector<Instruction>& body, const std::vector<U32>& at, U32 firstIp)
{
   std::vector<Depths> seen(body.size());
   std::vector<bool> reached(body.size(), false);
   std::vector<std::pair<U32, Depths>> pending{{0, Depths{}}};
   const auto reach = [&](U32 ip, const Depths& depths)
   {
      const U32 index = ip >= firstIp && ip - firstIp < at.size() ? at[ip - firstIp] : 0;
      if (index == 0)
         return false;
      pending.push_back({index - 1, depths});
      return true;
   };
   while (!pending.empty())
   {
      auto [index, depths] = pending.back();
      pending.pop_back();
      if (reached[index])
      {
         if (!(seen[index] == depths))
            return false;
         continue;
      }
      reached[index] = true;
      seen[index] = depths;
      const Instruction& instruction = body[index];
      const U32 op = instruction.op;
      // (The instructions of a body have no operand that changes their effect.)
      const Op::StackEffect effect = Op::stackEffect(op, 0);
      if (depths.ints < effect.takesInts || depths.floats < effect.takesFloats)
         return false;
      Depths next = depths;
      next.ints += effect.leavesInts - effect.takesInts;
      next.floats += effect.leavesFloats - effect.takesFloats;
      // Arguments and calls belong to the innermost frame, a comparison to the text set
      // aside last.
      const bool frameOpen = !next.frameArgs.empty() && next.frameArgs.back() != Depths::SetAside;
      const bool textSetAside = !next.frameArgs.empty() && next.frameArgs.back() == Depths::SetAside;
      if (op == Op::PushFrame)
         next.frameArgs.push_back(0);
      else if (op == Op::AdvanceStringTerminate)
         next.frameArgs.push_back(Depths::SetAside);
      else if (op == Op::PushArgument)
      {
         if (!frameOpen)
            return false;
         next.frameArgs.back()++;
      }
      else if (op == Op::Call || op == Op::CompareString)
      {
         if (op == Op::Call ? !frameOpen : !textSetAside)
            return false;
         next.frameArgs.pop_back();
      }
      if (next.ints > S32(MaxFunctionDepth) || next.floats > S32(MaxFunctionDepth) || next.starts() > MaxFunctionDepth)
         return false;
      if (op == Op::Return)
      {
         if (!next.frameArgs.empty())
            return false;
         continue;
      }
      const Op::Branch branch = Op::info(op).branch;
      if (branch != Op::Branch::None &&
          !reach(instruction.target, branch == Op::Branch::KeepsFlag ? depths : next))
         return false;
      if (branch != Op::Branch::Always && !reach(index + 1 < body.size() ? body[index + 1].ip : ~0u, next))
         return false;
   }
   return true;
}

/// Where a plain call site reaches now (what the interpreter's call resolution finds).
Namespace::Entry* callTarget(const CodeWord* code, U32 callIp)
{
   Namespace* ns = Namespace::find(plainCallNamespace(U32(code[callIp]), code, callIp), nullptr);
   return ns->lookup(codeToIdentifier(code[callIp + 1]));
}
}

namespace
{
/// Marks the steps that stand for a run of instructions (see FusedOp), where no jump lands
/// inside the run.
void fuseSteps(const std::vector<Instruction>& body, const std::vector<bool>& landed, std::vector<Step>& steps)
{
   const auto opAt = [&](U32 i, U32 k) { return i + k < body.size() && !landed[i + k] ? body[i + k].op : U32(Op::Invalid); };
   for (U32 i = 0; i < body.size(); i++)
   {
      if (body[i].op != Op::LoadFloat || opAt(i, 1) != Op::SelectVariable || opAt(i, 2) != Op::LoadVariableFloat)
         continue;
      Step& step = steps[i];
      const Step& select = steps[i + 1];
      const U32 op = opAt(i, 3);
      const U32 after = opAt(i, 4);
      if (Op::isFloatComparison(op) && (after == Op::JumpIfZero || after == Op::JumpIfNonZero))
      {
         step.op = LocalConstantJump;
         step.target = steps[i + 4].target;
         step.sub = U8(op | (after == Op::JumpIfNonZero ? U32(JumpsWhenTrue) : 0u));
      }
      else if (Op::isFloatArithmetic(op))
      {
         step.op = after == Op::FloatToString && opAt(i, 5) == Op::PushArgument ? LocalConstantArgument
                                                                              : LocalConstantArithmetic;
         step.sub = U8(op);
      }
      else
         continue;
      step.slot = select.slot;
      step.name = select.name;
   }
   for (U32 i = 0; i < body.size(); i++)
   {
      Step& step = steps[i];
      const U32 op = body[i].op;
      if (op == Op::Call && opAt(i, 1) == Op::StringToFloat)
         step.sub = ResultToFloat;
      else if (op == Op::PushFrame && opAt(i, 1) == Op::LoadFloat && steps[i + 1].op == LocalConstantArgument &&
               opAt(i, CallWithLocalConstantSteps) == Op::Call &&
               !landed[i + 2] && !landed[i + 3] && !landed[i + 4] && !landed[i + 5] && !landed[i + 6])
         step.op = CallWithLocalConstant;
      else if (Op::isFloatArithmetic(op) && opAt(i, 1) == Op::FloatToString && opAt(i, 2) == Op::Return)
      {
         step.op = ReturnArithmetic;
         step.sub = U8(op);
      }
      else if (op == Op::IntToString && opAt(i, 1) == Op::Return)
         step.op = ReturnWhole;
      else if (op == Op::FloatToInt && Op::isWholeBinary(opAt(i, 1)))
      {
         step.op = WholeOperationOfFloat;
         step.sub = U8(opAt(i, 1));
      }
      else if (step.op == SelectLoadString && opAt(i, 2) == Op::Return)
         step.op = ReturnLocal;
      else if (step.op == SelectLoadString && opAt(i, 2) == Op::AdvanceStringTerminate &&
               (opAt(i, 3) == Op::LoadString || opAt(i, 3) == Op::LoadIdentifier) &&
               opAt(i, 4) == Op::CompareString && (opAt(i, 5) == Op::JumpIfZero || opAt(i, 5) == Op::JumpIfNonZero))
      {
         step.op = LocalTextConstantJump;
         step.text = steps[i + 3].text;
         step.target = steps[i + 5].target;
         step.sub = opAt(i, 5) == Op::JumpIfNonZero ? U8(JumpsWhenTrue) : U8(0);
      }
      else if (step.op == LocalConstantArithmetic && opAt(i, LocalConstantArithmeticSteps) == Op::FloatToString &&
               opAt(i, LocalConstantArithmeticSteps + 1) == Op::Return)
         step.op = ReturnLocalConstant;
   }
   const auto compoundStoreAt = [&](U32 i)
   {
      return i < body.size() && body[i].op == Op::SelectVariableCreate && opAt(i, 1) == Op::LoadVariableFloat &&
             Op::isFloatArithmetic(opAt(i, 2)) && opAt(i, 3) == Op::StoreVariableFloat && opAt(i, 4) == Op::FloatToNone;
   };
   for (U32 i = 0; i < body.size(); i++)
   {
      Step& step = steps[i];
      const U32 at = body[i].op == Op::LoadFloat && !landed[i + 1 < body.size() ? i + 1 : i] ? i + 1 : i;
      if (!compoundStoreAt(at) || (at != i && steps[i].op != Op::LoadFloat))
         continue;
      step.op = at == i ? CompoundStore : ConstantCompoundStore;
      step.sub = U8(body[at + 2].op);
      step.slot = steps[at].slot;
   }
}
}

DirectCallTable::DirectCallTable() = default;
DirectCallTable::~DirectCallTable() = default;

void DirectCallTable::clear()
{
   DirectCalls::gFunctionsForgotten++;
   mIndexAt.clear();
   mIndexCount = 0;
   mFunctions.clear();
   mMaxSlots = 0;
}

Function* DirectCallTable::record(CodeBlock& block, U32 functionIp)
{
   if (mIndexAt.size() != block.codeSize)
   {
      mIndexAt.assign(block.codeSize, 0);
      mIndexCount = block.codeSize;
   }
   U32& at = mIndexAt[functionIp];
   if (at == 0)
   {
      mFunctions.push_back(std::make_unique<Function>());
      mFunctions.back()->functionIp = functionIp;
      at = U32(mFunctions.size());
   }
   return mFunctions[(at & IndexBits) - 1].get();
}

void DirectCallTable::analyse(CodeBlock& block, Function& function)
{
   function.state = Function::Ineligible;
   if (Interpreter::plainLoop())
      return;
   const CodeWord* code = block.code;
   const U32 fip = function.functionIp;
   if (fip + Op::DeclareFirstParamOffset > block.codeSize)
      return;
   const U16* sites = block.localSlots.sites();
   const U32 paramCount = U32(code[fip + Op::DeclareParamCountOffset]);
   const U32 first = fip + Op::DeclareFirstParamOffset + paramCount;
   const U32 end = U32(code[fip + Op::DeclareEndOffset]);
   if (first > end || end > block.codeSize)
      return;
   function.slotCount = block.localSlots.slotCount(fip);
   // The executor keeps room for the deepest run of the most slots.
   if (function.slotCount > MaxFunctionDepth)
      return;
   for (U32 i = 0; i < paramCount; i++)
   {
      const U16 slot = sites[fip + Op::DeclareFirstParamOffset + i];
      if (slot == LocalSlotTable::NoSlot || slot >= function.slotCount)
         return;
   }

   // Decode, refusing anything outside the closed set.
   std::vector<Instruction> body;
   std::vector<U32> at(end - first, 0);
   for (U32 ip = first; ip < end;)
   {
      const U32 size = Op::instructionSize(code, ip, end);
      const U32 op = U32(code[ip]);
      if (size == 0)
         return;
      Instruction instruction{ip, op, 0};
      if (Op::isJump(op))
      {
         instruction.target = U32(code[ip + 1]);
         // Loops stay on the ordinary path: its specialised steps and in-place loops run
         // them faster than this executor does.
         if (instruction.target <= ip)
            return;
      }
      else if (op == Op::SelectVariable || op == Op::SelectVariableCreate)
      {
         const U16 slot = sites[ip + 1];
         if (slot == LocalSlotTable::NoSlot || slot >= function.slotCount)
            return;
      }
      else if (op == Op::CallResolve || op == Op::Call)
      {
         if (U32(code[ip + 3]) != 0) // method and parent calls
            return;
         instruction.op = Op::Call;
      }
      else if (!plainInstruction(op))
         return;
      at[ip - first] = U32(body.size()) + 1;
      body.push_back(instruction);
      ip += size;
   }
   for (const Instruction& instruction : body)
      if (Op::isJump(instruction.op) &&
          (instruction.target >= end || at[instruction.target - first] == 0))
         return;
   if (body.empty() || !depthsHold(body, at, first))
      return;

   // The steps, one per instruction; a select joined with the load that follows it
   // (unless a jump lands on the load) keeps the load as a step of its own that is
   // skipped.
   std::vector<bool> landed(body.size(), false);
   for (const Instruction& instruction : body)
      if (Op::isJump(instruction.op))
         landed[at[instruction.target - first] - 1] = true;
   function.steps.assign(body.size(), Step{});
   function.callees.clear();
   for (U32 i = 0; i < body.size(); i++)
   {
      const Instruction& instruction = body[i];
      const U32 ip = instruction.ip;
      Step& step = function.steps[i];
      step.op = U8(instruction.op);
      if (Op::isJump(instruction.op))
         step.target = at[instruction.target - first] - 1;
      switch (instruction.op)
      {
      case Op::SelectVariable:
      case Op::SelectVariableCreate:
      {
         step.slot = sites[ip + 1];
         step.name = codeToIdentifier(code[ip + 1]);
         const U32 next = i + 1 < body.size() && !landed[i + 1] ? body[i + 1].op : U32(Op::Invalid);
         if (instruction.op == Op::SelectVariable && next == Op::LoadVariableFloat)
            step.op = SelectLoadFloat;
         else if (instruction.op == Op::SelectVariable && next == Op::LoadVariableString)
            step.op = SelectLoadString;
         break;
      }
      case Op::LoadInt:
         step.word = U32(code[ip + 1]);
         break;
      case Op::LoadFloat:
         step.number = block.functionFloats[U32(code[ip + 1])];
         break;
      case Op::LoadString:
      case Op::LoadIdentifier:
         step.op = Op::LoadString;
         step.text = instruction.op == Op::LoadString ? block.functionStrings + U32(code[ip + 1])
                                                      : codeToIdentifier(code[ip + 1]);
         step.target = U32(std::strlen(step.text));
         break;
      case Op::Call:
      {
         step.name = codeToIdentifier(code[ip + 1]);
         Namespace::Entry* entry = callTarget(code, ip);
         if (!entry || entry->mType != Namespace::Entry::ScriptFunctionType || entry->mCode != &block ||
             entry->mFunctionOffset == 0)
            return;
         step.callee = record(block, entry->mFunctionOffset);
         function.callees.push_back(step.callee);
         break;
      }
      default:
         break;
      }
   }
   // Selects only, before fusing (which keeps the instructions a superinstruction stands for).
   std::vector<bool> selected(function.slotCount, false);
   for (const Step& step : function.steps)
      if (step.op == Op::SelectVariable || step.op == Op::SelectVariableCreate || step.op == SelectLoadFloat ||
          step.op == SelectLoadString)
         selected[step.slot] = true;
   function.readParameters.clear();
   for (U32 i = 0; i < paramCount; i++)
      if (const U16 slot = sites[fip + Op::DeclareFirstParamOffset + i]; selected[slot])
         function.readParameters.push_back(Function::Parameter{U16(i), slot});
   function.argumentsRead = function.readParameters.empty() ? 0 : function.readParameters.back().argument + 1u;
   for (const Function::Parameter& parameter : function.readParameters)
      selected[parameter.slot] = false;
   function.otherSelected.clear();
   for (U32 slot = 0; slot < function.slotCount; slot++)
      if (selected[slot])
         function.otherSelected.push_back(U16(slot));
   fuseSteps(body, landed, function.steps);
   function.state = Function::Eligible;
   mMaxSlots = std::max(mMaxSlots, function.slotCount);
}

void DirectCallTable::noteVerdict(const Function& function)
{
   mIndexAt[function.functionIp] |= function.closure == Function::Closed ? KnownClosed : KnownOpen;
}

namespace
{
void reserveLocals(U32 frameSlots);
bool runHoldsFunctions();
}

Function* DirectCallTable::decideClosure(CodeBlock& block, U32 functionIp)
{
   if (runHoldsFunctions())
      return nullptr;
   if (mSequence != Namespace::getCacheSequence() || mGeneration != DirectCalls::gCodeGeneration)
   {
      clear();
      mSequence = Namespace::getCacheSequence();
      mGeneration = DirectCalls::gCodeGeneration;
   }
   Function* root = record(block, functionIp);
   if (root->closure != Function::Unknown)
      return root->closure == Function::Closed ? root : nullptr;
   // Every function the root can reach must qualify; the verdict holds for all of them
   // only when it is Open (a Closed root says nothing of the functions that reach it).
   std::vector<Function*> reachable{root}, pending{root};
   bool closed = true;
   while (!pending.empty() && closed)
   {
      Function* function = pending.back();
      pending.pop_back();
      if (function->state == Function::Unanalysed)
         analyse(block, *function);
      if (function->state != Function::Eligible || function->closure == Function::Open)
      {
         closed = false;
         break;
      }
      for (Function* callee : function->callees)
         if (callee->closure != Function::Closed && std::find(reachable.begin(), reachable.end(), callee) == reachable.end())
         {
            reachable.push_back(callee);
            pending.push_back(callee);
         }
   }
   if (closed)
   {
      for (Function* function : reachable)
      {
         function->closure = Function::Closed;
         function->frameSlots = mMaxSlots;
         noteVerdict(*function);
      }
      reserveLocals(mMaxSlots);
   }
   else
   {
      root->closure = Function::Open;
      noteVerdict(*root);
   }
   return closed ? root : nullptr;
}

// ---- Running ----------------------------------------------------------------------

namespace
{
/// A value as the executor holds it: a local, the current string, an argument. Held in
/// three whole words, each written at once, so that copying a value just made never waits
/// on pieces of it still being stored.
struct Value
{
   enum Kind : U8
   {
      Unset,     ///< a local not yet defined
      Whole,     ///< a whole number (its text is "%d")
      Single,    ///< a local holding an F32
      Text,      ///< borrowed text: a constant, an argument of the caller, the outer string
      FloatText, ///< the "%g" text of an F64 that is not a small whole number
      Outer,     ///< the current string the call found (the string stack's, untouched)
   };
   enum : U64
   {
      /// In `head`: a Text or FloatText local's numbers are known (found when first read).
      Parsed = 0x100,
   };

   U64 head;    ///< the kind, Parsed, and a Text's length in the high half
   U64 numbers; ///< a Whole's number, or a local's whole value, low; its F32 value high
   U64 payload; ///< a Text's pointer, a FloatText's F64

   Kind kind() const { return Kind(U8(head)); }
   bool parsed() const { return (head & Parsed) != 0; }
   U32 length() const { return U32(head >> 32); }
   S32 whole() const { return S32(U32(numbers)); }
   F32 single() const
   {
      F32 value;
      const U32 bits = U32(numbers >> 32);
      std::memcpy(&value, &bits, sizeof(value));
      return value;
   }
   const char* text() const { return reinterpret_cast<const char*>(uintptr_t(payload)); }
   F64 real() const
   {
      F64 value;
      std::memcpy(&value, &payload, sizeof(value));
      return value;
   }

   static U64 numberWord(S32 whole, F32 single)
   {
      U32 bits;
      std::memcpy(&bits, &single, sizeof(bits));
      return U64(U32(whole)) | (U64(bits) << 32);
   }
   static Value number(S32 n) { return Value{Whole, numberWord(n, F32(n)), 0}; }
   static Value singleOf(F32 f) { return Value{Single, numberWord(0, f), 0}; }
   static Value textOf(const char* t, U32 len)
   {
      return Value{Text | (U64(len) << 32), 0, U64(reinterpret_cast<uintptr_t>(t))};
   }
   static Value outer() { return Value{Outer, 0, 0}; }
   /// The value of a float argument whose text is not written yet, given the number that
   /// text reads back as: the same text (six digits read back give them again) and, known
   /// at once, the same numbers.
   static Value fromReadBack(F64 n)
   {
      Value value = fromFloat(n);
      if (value.kind() == FloatText)
      {
         value.head |= Parsed;
         value.numbers = numberWord(scriptFloatToS32(n), F32(n));
      }
      return value;
   }
   /// The value setFloatValue makes of a number.
   static Value fromFloat(F64 n)
   {
      S32 whole;
      if (scriptFloatIsSmallWhole(n, &whole))
         return number(whole);
      U64 bits;
      std::memcpy(&bits, &n, sizeof(bits));
      return Value{FloatText, 0, bits};
   }
};

const Value EmptyText = Value::textOf("", 0);
/// A local made by selecting it to store into: an empty text, which reads as 0.
const Value CreatedLocal{U64(Value::Text) | Value::Parsed, 0, U64(reinterpret_cast<uintptr_t>(""))};

/// The text of a value that is not Unset or Single; buffer holds at least 32 bytes.
const char* valueText(const Value& value, char* buffer)
{
   switch (value.kind())
   {
   case Value::Whole:
      scriptFormatS32(buffer, value.whole());
      return buffer;
   case Value::FloatText:
      scriptFormatFloat(buffer, 32, value.real());
      return buffer;
   case Value::Outer:
      return gStringStack.getStringValue();
   default:
      return value.text();
   }
}

/// The current string read as an integer or a float, as the string stack reads it.
U32 currentInt(const Value& current)
{
   if (current.kind() == Value::Whole)
      return U32(current.whole());
   char buffer[32];
   return U32(scriptAtoi(valueText(current, buffer)));
}

F64 currentFloat(const Value& current)
{
   if (current.kind() == Value::Whole)
      return F64(current.whole());
   char buffer[32];
   return scriptAtof(valueText(current, buffer));
}

/// A value stored into a local: a whole number stays one, a text reads as the number its
/// text gives (found when first read).
inline void storeLocal(Value& local, const Value& value)
{
   if (value.kind() != Value::Outer) [[likely]]
   {
      local = value;
      return;
   }
   const char* text = gStringStack.getStringValue();
   local = Value::textOf(text, U32(std::strlen(text)));
}

/// A Text or FloatText local's numbers, as a variable keeps them for its text.
[[gnu::noinline]] void parseLocal(Value& local)
{
   char buffer[32];
   const F64 number = scriptAtof(valueText(local, buffer));
   local.numbers = Value::numberWord(scriptFloatToS32(number), F32(number));
   local.head |= Value::Parsed;
}

inline F32 localFloat(Value& local)
{
   if (local.kind() >= Value::Text && !local.parsed())
      parseLocal(local);
   return local.single();
}

inline S32 localInt(Value& local)
{
   if (local.kind() == Value::Single)
      return scriptFloatToS32(local.single());
   if (local.kind() >= Value::Text && !local.parsed())
      parseLocal(local);
   return local.whole();
}

/// A local's text as the current string.
inline Value localText(const Value& local)
{
   if (local.kind() == Value::Single)
      return Value::fromFloat(F64(local.single()));
   return local;
}

/// The step's local selected (null when unset, after the warning) and read as a float.
inline F64 selectedFloat(Value* locals, const Step* s, Value*& cur)
{
   cur = locals + s->slot;
   if (cur->kind() == Value::Unset) [[unlikely]]
   {
      warnUnassignedVariable(s->name);
      cur = nullptr;
      return 0.0;
   }
   return F64(localFloat(*cur));
}

/// A call's caller, kept while the call runs.
struct Frame
{
   const Function* function;
   const Step* resume;
   U32 localsBase;
   U32 intTop;
   U32 floatTop;
   S32 curSlot; ///< the selected local, -1 for none
   bool resultToFloat; ///< the result is taken as a float at once (the step before resume)
};

/// The stacks the executor runs on; the depths of the ordinary stacks a call found count
/// toward the limits as if these were them.
struct Machine
{
   U32 ints[ValueStacks::Size];
   F64 floats[ValueStacks::Size];
   Value arguments[StringValueStack::MaxStackDepth];
   Value frameCurrent[StringValueStack::MaxStackDepth]; ///< the current string each open frame found
   U32 frameArguments[StringValueStack::MaxStackDepth]; ///< where each open frame's arguments start
   Frame frames[ScriptLimits::MaxCallDepth];
   std::vector<Value> locals;
   bool running = false;
};

Machine gMachine;

bool runHoldsFunctions()
{
   return gMachine.running;
}

/// Room for the locals of the deepest run of functions using up to frameSlots slots each:
/// made when a verdict closes (never while a run holds the store), so runs need not look.
void reserveLocals(U32 frameSlots)
{
   const size_t slotsNeeded = size_t(ScriptLimits::MaxCallDepth + 1) * frameSlots;
   if (gMachine.locals.size() < slotsNeeded)
      gMachine.locals.resize(slotsNeeded);
}

/// How far the executor's call depth and stacks may grow before a call finds no room: the
/// interpreter's limits, what the ordinary stacks hold counted in (they stay as they are
/// while a run goes on, so they are read only where a call is entered).
struct Limits
{
   U32 callDepth; ///< the calls running when the run started

   /// The interpreter's test for room before a call (see noRoomForCall there), which an
   /// interrupt fails as well.
   bool noRoom(U32 depth, U32 intTop, U32 floatTop, U32 openFrames, U32 startCount) const
   {
      using namespace ScriptLimits;
      return ScriptInterrupt::pending() | (depth + callDepth >= MaxCallDepth) |
             (intTop + gValueStacks.intTop + StackHeadroom >= ValueStacks::Size) |
             (floatTop + gValueStacks.floatTop + StackHeadroom >= ValueStacks::Size) |
             (openFrames + gStringStack.frameCount() + StackHeadroom >= StringValueStack::MaxStackDepth) |
             (startCount + gStringStack.startCount() + StackHeadroom >= StringValueStack::MaxStackDepth);
   }
};

/// Why a call found no room: an interrupt, or the limits.
[[gnu::noinline]] void reportNoRoom(CodeBlock* block, const Function* function, const char* name)
{
   if (ScriptInterrupt::pending())
      ScriptInterrupt::reportStop(block->getFileLine(function->functionIp), name);
   else
      reportCallStackOverflow(block->getFileLine(function->functionIp), name);
}

/// Enters a call's locals (the store has room for the deepest run) as the interpreter's
/// binding loop does: the first parameters take the `count` arguments there are
/// (argument(local, i) stores argument i), the others are unset, extra arguments are
/// dropped; every other local the code selects starts unset. Locals nothing selects are
/// left as they are.
template <class StoreArgument>
inline void enterLocals(const Function* function, Value* locals, U32 count, StoreArgument argument)
{
   for (const U16 slot : function->otherSelected)
      locals[slot].head = Value::Unset;
   const std::vector<Function::Parameter>& parameters = function->readParameters;
   if (count >= function->argumentsRead) [[likely]]
   {
      for (const Function::Parameter& parameter : parameters)
         argument(locals[parameter.slot], parameter.argument);
      return;
   }
   // Unset first where an argument is missing: two parameters may share one local.
   for (const Function::Parameter& parameter : parameters)
      locals[parameter.slot].head = Value::Unset;
   for (const Function::Parameter& parameter : parameters)
      if (parameter.argument < count)
         argument(locals[parameter.slot], parameter.argument);
}

/// The end of a run whose result is not a whole number (the run makes that the current
/// string itself): its result made the current string.
[[gnu::noinline]] DirectCalls::Outcome finishRun(const Value& current)
{
   gMachine.running = false;
   switch (current.kind())
   {
   case Value::FloatText:
      gStringStack.setFloatValue(current.real());
      break;
   case Value::Text:
      gStringStack.setStringValue(current.text(), current.length());
      break;
   default: // Outer: the current string stays as the call found it
      break;
   }
   return DirectCalls::Outcome::Ran;
}

/// Runs root (its locals bound, gMachine.running set) to its end, which finishRun makes;
/// `callDepth` is the number of calls running when it starts.
DirectCalls::Outcome execute(CodeBlock* block, const Function* root, U32 callDepth)
{
   const Limits limits{callDepth};
   Value current = Value::outer();
   Machine& m = gMachine;
   static const void* const labels[] = {
      // clang-format off
      &&invalid, &&invalid, &&invalid, &&invalid, &&invalid, &&invalid,
      &&jumpIfFloatZero, &&jumpIfZero, &&jumpIfFloatNonZero, &&jumpIfNonZero, &&jumpIfZeroKeep,
      &&jumpIfNonZeroKeep, &&jump, &&returned,
      &&compareEqual, &&compareGreater, &&compareGreaterEqual, &&compareLess, &&compareLessEqual,
      &&compareNotEqual,
      &&bitXor, &&modulo, &&bitAnd, &&bitOr, &&logicalNot, &&floatNot, &&bitNot, &&shiftRight, &&shiftLeft,
      &&logicalAnd, &&logicalOr,
      &&add, &&subtract, &&multiply, &&divide, &&negate,
      &&selectVariable, &&selectVariableCreate, &&invalid, &&invalid,
      &&loadVariableInt, &&loadVariableFloat, &&loadVariableString,
      &&storeVariableInt, &&storeVariableFloat, &&storeVariableString,
      &&invalid, &&invalid, &&invalid, &&invalid, &&invalid, &&invalid, &&invalid, &&invalid, &&invalid, &&invalid,
      &&stringToInt, &&stringToFloat, &&next,
      &&floatToInt, &&floatToString, &&floatToNone, &&intToFloat, &&intToString, &&intToNone,
      &&loadInt, &&loadFloat, &&invalid, &&loadString, &&loadString,
      &&invalid, &&call, &&invalid,
      &&invalid, &&invalid, &&invalid, &&pushArgument, &&invalid, &&invalid, &&compareString,
      &&pushArgument, &&pushFrame, &&invalid,
      &&selectLoadFloat, &&selectLoadString, &&localConstantJump, &&localConstantArithmetic,
      &&localConstantArgument, &&callWithLocalConstant, &&returnArithmetic, &&returnLocal, &&returnLocalConstant,
      &&compoundStore, &&constantCompoundStore, &&localTextConstantJump, &&returnWhole,
      &&wholeOperationOfFloat,
      // clang-format on
   };
   static_assert(sizeof(labels) / sizeof(labels[0]) == StepOpCount, "a step without its label");
   static_assert(Op::PushFrame == 81 && Op::LoadString == 68 && Op::StringToInt == 56 && Op::CompareString == 79 &&
                    Op::AdvanceStringTerminate == 76,
                 "step table out of order");

   U32* const ints = m.ints;
   F64* const floats = m.floats;
   U32 intTop = 0, floatTop = 0, argumentTop = 0, openFrames = 0, depth = 1;
   const Function* function = root;
   const Step* steps = root->steps.data();
   const Step* s = steps;
   // The arguments of the call being entered: callCount from callFirst on the argument
   // stack, or the one number callNumber.
   U32 callFirst = 0, callCount;
   F64 callNumber = 0.0;
   U32 localsBase = 0;
   Value* locals = m.locals.data();
   Value* cur = nullptr;

#define NEXT()                                                                                                 \
   do                                                                                                          \
   {                                                                                                           \
      ++s;                                                                                                     \
      goto* labels[s->op];                                                                                     \
   } while (0)
#define JUMP(to)                                                                                               \
   do                                                                                                          \
   {                                                                                                           \
      s = steps + (to);                                                                                        \
      goto* labels[s->op];                                                                                     \
   } while (0)

   goto* labels[s->op];

invalid: // never decoded
next:
   NEXT();

jumpIfFloatZero:
   if (floats[floatTop--] == 0.0)
      JUMP(s->target);
   NEXT();
jumpIfZero:
   if (ints[intTop--] == 0)
      JUMP(s->target);
   NEXT();
jumpIfFloatNonZero:
   if (floats[floatTop--] != 0.0)
      JUMP(s->target);
   NEXT();
jumpIfNonZero:
   if (ints[intTop--] != 0)
      JUMP(s->target);
   NEXT();
jumpIfZeroKeep:
   if (ints[intTop] == 0)
      JUMP(s->target);
   intTop--;
   NEXT();
jumpIfNonZeroKeep:
   if (ints[intTop] != 0)
      JUMP(s->target);
   intTop--;
   NEXT();
jump:
   JUMP(s->target);

#define COMPARE(op)                                                                                            \
   {                                                                                                           \
      const F64 a = floats[floatTop], b = floats[floatTop - 1];                                                \
      floatTop -= 2;                                                                                           \
      ints[++intTop] = compareFloats(op, a, b);                                                                \
      NEXT();                                                                                                  \
   }
compareEqual:
   COMPARE(Op::CompareEqual)
compareGreater:
   COMPARE(Op::CompareGreater)
compareGreaterEqual:
   COMPARE(Op::CompareGreaterEqual)
compareLess:
   COMPARE(Op::CompareLess)
compareLessEqual:
   COMPARE(Op::CompareLessEqual)
compareNotEqual:
   COMPARE(Op::CompareNotEqual)

#define INT_BINARY(op)                                                                                         \
   {                                                                                                           \
      const U32 a = ints[intTop], b = ints[intTop - 1];                                                        \
      ints[--intTop] = wholeOperation(op, a, b);                                                               \
      NEXT();                                                                                                  \
   }
bitXor:
   INT_BINARY(Op::BitXor)
modulo:
   INT_BINARY(Op::Modulo)
bitAnd:
   INT_BINARY(Op::BitAnd)
bitOr:
   INT_BINARY(Op::BitOr)
shiftRight:
   INT_BINARY(Op::ShiftRight)
shiftLeft:
   INT_BINARY(Op::ShiftLeft)
logicalAnd:
   INT_BINARY(Op::LogicalAnd)
logicalOr:
   INT_BINARY(Op::LogicalOr)
logicalNot:
   ints[intTop] = ints[intTop] == 0;
   NEXT();
bitNot:
   ints[intTop] = ~ints[intTop];
   NEXT();
floatNot:
   ints[++intTop] = floats[floatTop--] == 0.0;
   NEXT();

#define FLOAT_BINARY(op)                                                                                       \
   {                                                                                                           \
      const F64 a = floats[floatTop], b = floats[floatTop - 1];                                                \
      floats[--floatTop] = floatArithmetic<F64>(op, a, b);                                                     \
      NEXT();                                                                                                  \
   }
add:
   FLOAT_BINARY(Op::Add)
subtract:
   FLOAT_BINARY(Op::Subtract)
multiply:
   FLOAT_BINARY(Op::Multiply)
divide:
   FLOAT_BINARY(Op::Divide)
negate:
   floats[floatTop] = -floats[floatTop];
   NEXT();

selectVariable:
   cur = locals + s->slot;
   if (cur->kind() == Value::Unset)
   {
      warnUnassignedVariable(s->name);
      cur = nullptr;
   }
   NEXT();
selectVariableCreate:
   cur = locals + s->slot;
   if (cur->kind() == Value::Unset)
      *cur = CreatedLocal;
   NEXT();
selectLoadFloat:
   floats[++floatTop] = selectedFloat(locals, s, cur);
   s++; // past the load
   NEXT();
selectLoadString:
   cur = locals + s->slot;
   if (cur->kind() == Value::Unset) [[unlikely]]
   {
      warnUnassignedVariable(s->name);
      cur = nullptr;
      current = EmptyText;
   }
   else
      current = localText(*cur);
   s++;
   NEXT();

localConstantJump:
{
   const bool holds = compareFloats(s->sub & ~JumpsWhenTrue, selectedFloat(locals, s, cur), s->number);
   if (holds == ((s->sub & JumpsWhenTrue) != 0))
      JUMP(s->target);
   s += LocalConstantJumpSteps - 1;
   NEXT();
}
localTextConstantJump:
{
   cur = locals + s->slot;
   char buffer[32];
   const char* text = "";
   if (cur->kind() == Value::Unset) [[unlikely]]
   {
      warnUnassignedVariable(s->name);
      cur = nullptr;
   }
   else
      text = valueText(localText(*cur), buffer);
   current = EmptyText;
   if (sameTextIgnoringCase(text, s->text) == ((s->sub & JumpsWhenTrue) != 0))
      JUMP(s->target);
   s += LocalTextConstantJumpSteps - 1;
   NEXT();
}
localConstantArithmetic:
   floats[++floatTop] = floatArithmetic<F64>(s->sub, selectedFloat(locals, s, cur), s->number);
   s += LocalConstantArithmeticSteps - 1;
   NEXT();
localConstantArgument:
   m.arguments[argumentTop++] = Value::fromFloat(floatArithmetic<F64>(s->sub, selectedFloat(locals, s, cur), s->number));
   current = EmptyText;
   s += LocalConstantArgumentSteps - 1;
   NEXT();

compoundStore:
   cur = locals + s->slot;
   if (cur->kind() == Value::Unset)
      *cur = CreatedLocal;
   *cur = Value::singleOf(F32(floatArithmetic<F64>(s->sub, F64(localFloat(*cur)), floats[floatTop--])));
   s += CompoundStoreSteps - 1;
   NEXT();
constantCompoundStore:
   cur = locals + s->slot;
   if (cur->kind() == Value::Unset)
      *cur = CreatedLocal;
   *cur = Value::singleOf(F32(floatArithmetic<F64>(s->sub, F64(localFloat(*cur)), s->number)));
   s += ConstantCompoundStoreSteps - 1;
   NEXT();

loadVariableInt:
   ints[++intTop] = cur ? U32(localInt(*cur)) : 0;
   NEXT();
loadVariableFloat:
   floats[++floatTop] = cur ? F64(localFloat(*cur)) : 0.0;
   NEXT();
loadVariableString:
   current = cur ? localText(*cur) : EmptyText;
   NEXT();
storeVariableInt:
   if (cur)
      *cur = Value::number(S32(ints[intTop]));
   NEXT();
storeVariableFloat:
   if (cur)
   {
      *cur = Value::singleOf(F32(floats[floatTop]));
   }
   NEXT();
storeVariableString:
   if (cur)
      storeLocal(*cur, current);
   NEXT();

stringToInt:
   ints[++intTop] = currentInt(current);
   NEXT();
stringToFloat:
   floats[++floatTop] = currentFloat(current);
   NEXT();
floatToInt:
   ints[++intTop] = floatToWord(floats[floatTop--]);
   NEXT();
floatToString:
   current = Value::fromFloat(floats[floatTop--]);
   NEXT();
floatToNone:
   floatTop--;
   NEXT();
intToFloat:
   floats[++floatTop] = F64(ints[intTop--]);
   NEXT();
intToString:
   current = Value::number(S32(ints[intTop--]));
   NEXT();
intToNone:
   intTop--;
   NEXT();
loadInt:
   ints[++intTop] = s->word;
   NEXT();
loadFloat:
   floats[++floatTop] = s->number;
   NEXT();
loadString:
   current = Value::textOf(s->text, s->target);
   NEXT();

pushFrame:
   m.frameCurrent[openFrames] = current;
   m.frameArguments[openFrames++] = argumentTop;
   current = EmptyText;
   NEXT();
// Also a text set aside to be compared (AdvanceStringTerminate): it lies above the open
// frame's arguments until the comparison takes it.
pushArgument:
   m.arguments[argumentTop++] = current;
   current = EmptyText;
   NEXT();
compareString:
{
   char asideBuffer[32], currentBuffer[32];
   ints[++intTop] = sameTextIgnoringCase(valueText(m.arguments[--argumentTop], asideBuffer),
                                         valueText(current, currentBuffer));
   current = EmptyText;
   NEXT();
}

call:
   callFirst = m.frameArguments[--openFrames];
   callCount = std::min<U32>(argumentTop - callFirst, StringValueStack::MaxArgs);
   argumentTop = callFirst;
   current = m.frameCurrent[openFrames];
   goto enter;
callWithLocalConstant:
{
   // The frame opened and closed at once: the callee finds the current string as it is.
   // The argument goes straight into the callee's parameter.
   const Step* argument = s + 1;
   callNumber = floatArithmetic<F64>(argument->sub, selectedFloat(locals, argument, cur), argument->number);
   callCount = OneNumberArgument;
   s += CallWithLocalConstantSteps;
   goto enter;
}
enter:
{
   const Function* callee = s->callee;
   if (limits.noRoom(depth, intTop, floatTop, openFrames, openFrames + argumentTop)) [[unlikely]]
   {
      reportNoRoom(block, callee, s->name);
      gMachine.running = false;
      return DirectCalls::Outcome::Overflow;
   }
   const bool resultToFloat = s->sub == ResultToFloat;
   m.frames[depth++] =
      Frame{function, s + 1 + resultToFloat, localsBase, intTop, floatTop, cur ? S32(cur - locals) : -1, resultToFloat};
   localsBase += function->slotCount;
   locals = m.locals.data() + localsBase;
   if (callCount != OneNumberArgument)
   {
      const Value* arguments = m.arguments + callFirst;
      enterLocals(callee, locals, callCount,
                  [arguments](Value& local, U32 i) { storeLocal(local, arguments[i]); });
   }
   else
      enterLocals(callee, locals, 1, [callNumber](Value& local, U32) { local = Value::fromFloat(callNumber); });
   cur = nullptr;
   function = callee;
   steps = callee->steps.data();
   s = steps;
   goto* labels[s->op];
}

returnArithmetic:
{
   const F64 a = floats[floatTop], b = floats[floatTop - 1];
   current = Value::fromFloat(floatArithmetic<F64>(s->sub, a, b));
   goto returned;
}
returnWhole:
   current = Value::number(S32(ints[intTop]));
   goto returned;
wholeOperationOfFloat:
   ints[intTop] = wholeOperation(s->sub, floatToWord(floats[floatTop--]), ints[intTop]);
   s++; // past the operation
   NEXT();
returnLocalConstant:
   current = Value::fromFloat(floatArithmetic<F64>(s->sub, selectedFloat(locals, s, cur), s->number));
   goto returned;
returnLocal:
   cur = locals + s->slot;
   if (cur->kind() == Value::Unset) [[unlikely]]
   {
      warnUnassignedVariable(s->name);
      current = EmptyText;
   }
   else
      current = localText(*cur);
   goto returned;

returned:
   if (--depth == 0)
   {
      // Inline for a whole number, what most results are.
      if (current.kind() == Value::Whole)
      {
         gMachine.running = false;
         gStringStack.setIntValue(current.whole());
         return DirectCalls::Outcome::Ran;
      }
      return finishRun(current);
   }
   {
      const Frame& caller = m.frames[depth];
      function = caller.function;
      steps = function->steps.data();
      s = caller.resume;
      localsBase = caller.localsBase;
      locals = m.locals.data() + localsBase;
      intTop = caller.intTop;
      floatTop = caller.floatTop;
      cur = caller.curSlot < 0 ? nullptr : locals + caller.curSlot;
      if (caller.resultToFloat)
         floats[++floatTop] = currentFloat(current);
      goto* labels[s->op];
   }
#undef NEXT
#undef JUMP
#undef COMPARE
#undef INT_BINARY
#undef FLOAT_BINARY
}
}

namespace
{
/// Whether a debugger may watch calls come and go: a client attached, or frame hooks that
/// cannot tell. (Breakpoints patched into the code are seen by the analysis.)
bool debuggerWatching()
{
   const ConsoleServices::Hooks& services = ConsoleServices::installedHooks;
   if (services.debuggerAttached)
      return services.debuggerAttached();
   // One test for the three (every frameless call asks).
   return (reinterpret_cast<uintptr_t>(services.debuggerEnterFrame) |
           reinterpret_cast<uintptr_t>(services.debuggerLeaveFrame) |
           reinterpret_cast<uintptr_t>(services.debuggerBreakpointHit)) != 0;
}
}

namespace DirectCalls
{
void noteCodePatched()
{
   gCodeGeneration++;
}

/// Whether the ordinary path runs a call of root (null when it does not run frameless
/// now): an open function (the most common refusal) is refused before the watchers are
/// asked; a run does not start while one runs.
inline bool refused(const Function* root)
{
   return !root || (gMachine.running | gEvalState.traceOn) || debuggerWatching();
}

bool runsNow(const Function* closed)
{
   return !refused(closed);
}

template <bool PassOverArguments, class ReadArgument>
Outcome runAccepted(CodeBlock* block, const Function* root, const char* fnName, U32 count, U32 callDepth,
                    ReadArgument argument);

/// A run with its arguments read by argument(i) (0 the first), `count` of them.
/// With PassOverArguments, the arguments were never pushed: once the call is sure to run,
/// the current string is left as their frame would have left it.
/// `root` is the function called when it runs frameless now (else null).
template <bool PassOverArguments = false, class ReadArgument>
Outcome runWith(CodeBlock* block, const Function* root, const char* fnName, U32 count, U32 callDepth,
                ReadArgument argument)
{
   if (refused(root))
      return Outcome::NotRun;
   return runAccepted<PassOverArguments>(block, root, fnName, count, callDepth, argument);
}

/// runWith of a call not refused.
template <bool PassOverArguments, class ReadArgument>
[[gnu::always_inline]] inline Outcome runAccepted(CodeBlock* block, const Function* root, const char* fnName,
                                                  U32 count, U32 callDepth, ReadArgument argument)
{
   if (PassOverArguments)
      gStringStack.passOverArguments();

   const Limits limits{callDepth};
   if (limits.noRoom(0, 0, 0, 0, 0))
   {
      reportNoRoom(block, root, fnName);
      return Outcome::NoRoom;
   }
   gStringStack.resetArgBuffer();
   // The arguments go straight into their parameters.
   enterLocals(root, gMachine.locals.data(), count, [&](Value& local, U32 i) { local = argument(i); });

   gMachine.running = true;
   return execute(block, root, callDepth);
}

Outcome run(CodeBlock* block, U32 functionIp, const char* fnName, S32 argc, const char** argv,
            const KnownNumber* numbers, U32 callDepth)
{
   return runWith(block, block->directCalls.closedFunction(*block, functionIp), fnName, argc > 1 ? U32(argc - 1) : 0,
                  callDepth,
                  [&](U32 i)
                  {
                     return numbers && numbers[i + 1].known
                               ? Value::number(numbers[i + 1].value)
                               : Value::textOf(argv[i + 1], U32(std::strlen(argv[i + 1])));
                  });
}

Outcome run(CodeBlock* block, U32 functionIp, const char* fnName, const LocalArgument* args, U32 count,
            U32 callDepth)
{
   return runWith<true>(block, block->directCalls.closedFunction(*block, functionIp), fnName, count, callDepth,
                  [&](U32 i)
                  {
                     return args[i].text ? Value::textOf(args[i].text, U32(std::strlen(args[i].text)))
                                         : Value::number(args[i].number);
                  });
}

Outcome run(CodeBlock* block, const Function* closed, const char* fnName, const ValueArgument* args, U32 count,
            U32 callDepth)
{
   return runAccepted<true>(block, closed, fnName, count, callDepth,
                            [&](U32 i)
                            {
                               const ValueArgument& argument = args[i];
                               return argument.kind == ValueArgument::Whole ? Value::number(argument.whole)
                                      : argument.kind == ValueArgument::Float
                                         ? Value::fromFloat(argument.real)
                                         : Value::textOf(argument.text, argument.length);
                            });
}

namespace
{
/// Argument i of a closed frame as a value.
struct FrameArgument
{
   const ArgumentFrame& args;

   Value operator()(U32 i) const
   {
      if (S32 whole; gStringStack.pendingWholeArgument(args, i, &whole))
         return Value::number(whole);
      KnownNumber number;
      const char* text = gStringStack.argumentKeepingFloat(args, i, &number);
      if (number.known)
         return Value::number(number.value);
      if (number.pending) // a float
         return Value::fromReadBack(number.floatValue);
      return Value::textOf(text, U32(std::strlen(text)));
   }
};

/// run() of a script call of `closed`, a function that runs frameless now.
[[gnu::noinline]] Outcome runClosed(CodeBlock* block, const Function* closed, const char* fnName,
                                    const ArgumentFrame& args, U32 callDepth)
{
   return runWith(block, closed, fnName, args.count, callDepth, FrameArgument{args});
}

/// runPlainCall of `closed`, a function that runs frameless now: its frame is closed only
/// when the call is not refused.
[[gnu::noinline]] Outcome runPlainClosed(CodeBlock* block, const Function* closed, const char* fnName, U32 callDepth)
{
   if (refused(closed))
      return Outcome::NotRun;
   ArgumentFrame args;
   gStringStack.closeArguments(&args);
   return runAccepted<false>(block, closed, fnName, args.count, callDepth, FrameArgument{args});
}

/// runPlainCall where the verdict on the function is taken first.
[[gnu::noinline]] Outcome runPlainDeciding(CodeBlock* block, U32 functionIp, const char* fnName, U32 callDepth)
{
   const Function* closed = block->directCalls.closedFunction(*block, functionIp);
   return closed ? runPlainClosed(block, closed, fnName, callDepth) : Outcome::NotRun;
}

/// run() where the verdict on the function is taken first.
[[gnu::noinline]] Outcome runDeciding(CodeBlock* block, U32 functionIp, const char* fnName, const ArgumentFrame& args,
                                      U32 callDepth)
{
   const Function* closed = block->directCalls.closedFunction(*block, functionIp);
   return closed ? runClosed(block, closed, fnName, args, callDepth) : Outcome::NotRun;
}
}

// Only tail calls, so that a call of a function the ordinary path runs is refused without
// saving a register: most script calls go so.
Outcome run(CodeBlock* block, U32 functionIp, const char* fnName, const ArgumentFrame& args, U32 callDepth)
{
   Function* closed;
   if (!block->directCalls.knownVerdict(functionIp, &closed))
      return runDeciding(block, functionIp, fnName, args, callDepth);
   return closed ? runClosed(block, closed, fnName, args, callDepth) : Outcome::NotRun;
}

Outcome runPlainCall(CodeBlock* block, const Namespace::Entry* entry, const Function* closed, const char* fnName,
                     U32 callDepth)
{
   if (closed)
      return runPlainClosed(block, closed, fnName, callDepth);
   // (An entry with code is a script function's.)
   return entry->mFunctionOffset ? runPlainDeciding(block, entry->mFunctionOffset, fnName, callDepth)
                                 : Outcome::NotRun;
}
}
