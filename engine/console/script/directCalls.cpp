// Direct calls (see directCalls.h): which functions run frameless, and the entries that
// start their runs; the register loop (registerLoop.h) runs them.
#include "console/script/directCalls.h"

#include "console/console.h"
#include "console/core/consoleInternal.h"
#include "console/core/consoleServices.h"
#include "console/script/codeBlock.h"
#include "console/script/plainLoop.h"
#include "console/script/registerLoop.h"
#include "console/script/scriptOps.h"
#include "console/script/stringStack.h"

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
}

namespace DirectCalls
{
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
   /// Its body as the analysis decoded it, kept until it is translated.
   std::vector<SourceInstruction> source;
   std::vector<Function*> callees;
   /// What runs once it runs frameless.
   RegisterFunction code;
};
}

using DirectCalls::Function;

// ---- Analysis ------------------------------------------------------------------------

namespace
{
/// Whether a frameless run takes the instruction (besides jumps, calls and selects, which the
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

DirectCallTable::DirectCallTable() = default;
DirectCallTable::~DirectCallTable() = default;

void DirectCallTable::clear()
{
   DirectCalls::gFunctionsForgotten++;
   mIndexAt.clear();
   mIndexCount = 0;
   mFunctions.clear();
   mMostRegisters = 0;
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
   const U32 slotCount = block.localSlots.slotCount(fip);
   // The loop keeps room for the deepest run of the most registers.
   if (slotCount > MaxFunctionDepth)
      return;
   for (U32 i = 0; i < paramCount; i++)
   {
      const U16 slot = sites[fip + Op::DeclareFirstParamOffset + i];
      if (slot == LocalSlotTable::NoSlot || slot >= slotCount)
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
         if (slot == LocalSlotTable::NoSlot || slot >= slotCount)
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

   // The body as the translation takes it.
   std::vector<SourceInstruction>& source = function.source;
   source.assign(body.size(), SourceInstruction{});
   function.callees.clear();
   for (const Instruction& instruction : body)
      if (Op::isJump(instruction.op))
         source[at[instruction.target - first] - 1].landed = true;
   RegisterFunction& registers = function.code;
   registers.functionIp = fip;
   registers.slotCount = slotCount;
   registers.slotNames.assign(slotCount, "");
   for (U32 i = 0; i < body.size(); i++)
   {
      const Instruction& instruction = body[i];
      const U32 ip = instruction.ip;
      SourceInstruction& decoded = source[i];
      decoded.op = instruction.op;
      if (Op::isJump(instruction.op))
         decoded.target = at[instruction.target - first] - 1;
      switch (instruction.op)
      {
      case Op::SelectVariable:
      case Op::SelectVariableCreate:
         decoded.slot = sites[ip + 1];
         decoded.text = codeToIdentifier(code[ip + 1]);
         registers.slotNames[decoded.slot] = decoded.text;
         break;
      case Op::LoadInt:
         decoded.word = U32(code[ip + 1]);
         break;
      case Op::LoadFloat:
         decoded.number = block.functionFloats[U32(code[ip + 1])];
         break;
      case Op::LoadString:
      case Op::LoadIdentifier:
         decoded.text = instruction.op == Op::LoadString ? block.functionStrings + U32(code[ip + 1])
                                                      : codeToIdentifier(code[ip + 1]);
         decoded.length = U32(std::strlen(decoded.text));
         break;
      case Op::Call:
      {
         decoded.text = codeToIdentifier(code[ip + 1]);
         Namespace::Entry* entry = callTarget(code, ip);
         if (!entry || entry->mType != Namespace::Entry::ScriptFunctionType || entry->mCode != &block ||
             entry->mFunctionOffset == 0)
            return;
         Function* callee = record(block, entry->mFunctionOffset);
         decoded.callee = &callee->code;
         function.callees.push_back(callee);
         break;
      }
      default:
         break;
      }
   }
   std::vector<bool> selected(slotCount, false);
   for (const SourceInstruction& decoded : source)
      if (decoded.op == Op::SelectVariable || decoded.op == Op::SelectVariableCreate)
         selected[decoded.slot] = true;
   registers.readParameters.clear();
   for (U32 i = 0; i < paramCount; i++)
      if (const U16 slot = sites[fip + Op::DeclareFirstParamOffset + i]; selected[slot])
         registers.readParameters.push_back(RegisterFunction::Parameter{U16(i), slot});
   registers.argumentsRead =
      registers.readParameters.empty() ? 0 : registers.readParameters.back().argument + 1u;
   for (const RegisterFunction::Parameter& parameter : registers.readParameters)
      selected[parameter.slot] = false;
   registers.otherSelected.clear();
   for (U32 slot = 0; slot < slotCount; slot++)
      if (selected[slot])
         registers.otherSelected.push_back(U16(slot));
   function.state = Function::Eligible;
}

bool DirectCallTable::translate(const std::vector<Function*>& reachable)
{
   // Which functions can return the current string they start with: a call hands its
   // callee the caller's, so the answers depend on each other (they only grow).
   for (bool changed = true; changed;)
   {
      changed = false;
      for (Function* function : reachable)
         if (function->closure != Function::Closed && !function->code.readsEntryCurrent &&
             RegisterCode::readsEntryCurrent(function->source))
            function->code.readsEntryCurrent = changed = true;
   }
   for (Function* function : reachable)
   {
      if (function->closure == Function::Closed)
         continue;
      if (!RegisterCode::translate(function->source, function->code))
      {
         function->state = Function::Ineligible;
         return false;
      }
      mMostRegisters = std::max(mMostRegisters, function->code.registerCount);
   }
   return true;
}

void DirectCallTable::noteVerdict(const Function& function)
{
   mIndexAt[function.functionIp] |= function.closure == Function::Closed ? KnownClosed : KnownOpen;
}

Function* DirectCallTable::decideClosure(CodeBlock& block, U32 functionIp)
{
   if (RegisterLoop::running())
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
      closed = translate(reachable);
   if (closed)
   {
      for (Function* function : reachable)
      {
         function->closure = Function::Closed;
         noteVerdict(*function);
      }
      RegisterLoop::reserve(mMostRegisters);
   }
   else
   {
      root->closure = Function::Open;
      noteVerdict(*root);
   }
   return closed ? root : nullptr;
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
   return !root || (RegisterLoop::running() | gEvalState.traceOn) || debuggerWatching();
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

   if (RegisterLoop::Limits{callDepth}.noRoomToStart())
   {
      RegisterLoop::reportNoRoom(block, &root->code, fnName);
      return Outcome::NoRoom;
   }
   gStringStack.resetArgBuffer();
   // The arguments go straight into their parameters.
   RegisterLoop::enterLocals(&root->code, RegisterLoop::entryRegisters(), count,
                             [&](ScriptValue& local, U32 i) { local = argument(i); });
   static_assert(U32(RegisterLoop::Result::Ran) == U32(Outcome::Ran) &&
                    U32(RegisterLoop::Result::Overflow) == U32(Outcome::Overflow),
                 "a run's result is its outcome");
   return Outcome(RegisterLoop::run(block, &root->code, callDepth));
}

Outcome run(CodeBlock* block, U32 functionIp, const char* fnName, S32 argc, const char** argv,
            const KnownNumber* numbers, U32 callDepth)
{
   return runWith(block, block->directCalls.closedFunction(*block, functionIp), fnName, argc > 1 ? U32(argc - 1) : 0,
                  callDepth,
                  [&](U32 i)
                  {
                     return numbers && numbers[i + 1].known
                               ? ScriptValue::number(numbers[i + 1].value)
                               : ScriptValue::textOf(argv[i + 1], U32(std::strlen(argv[i + 1])));
                  });
}

Outcome run(CodeBlock* block, U32 functionIp, const char* fnName, const LocalArgument* args, U32 count,
            U32 callDepth)
{
   return runWith<true>(block, block->directCalls.closedFunction(*block, functionIp), fnName, count, callDepth,
                  [&](U32 i)
                  {
                     return args[i].text ? ScriptValue::textOf(args[i].text, U32(std::strlen(args[i].text)))
                                         : ScriptValue::number(args[i].number);
                  });
}

Outcome run(CodeBlock* block, const Function* closed, const char* fnName, const ValueArgument* args, U32 count,
            U32 callDepth)
{
   return runAccepted<true>(block, closed, fnName, count, callDepth,
                            [&](U32 i)
                            {
                               const ValueArgument& argument = args[i];
                               return argument.kind == ValueArgument::Whole ? ScriptValue::number(argument.whole)
                                      : argument.kind == ValueArgument::Float
                                         ? ScriptValue::fromFloat(argument.real)
                                         : ScriptValue::textOf(argument.text, argument.length);
                            });
}

namespace
{
/// Argument i of a closed frame as a value.
struct FrameArgument
{
   const ArgumentFrame& args;

   ScriptValue operator()(U32 i) const
   {
      if (S32 whole; gStringStack.pendingWholeArgument(args, i, &whole))
         return ScriptValue::number(whole);
      KnownNumber number;
      const char* text = gStringStack.argumentKeepingFloat(args, i, &number);
      if (number.known)
         return ScriptValue::number(number.value);
      if (number.pending) // a float
         return ScriptValue::fromReadBack(number.floatValue);
      return ScriptValue::textOf(text, U32(std::strlen(text)));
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
