#pragma once
// The register loop: runs register code (registerCode.h), calls among its functions
// included, in one loop over one array of registers. Today it runs the functions that run
// frameless (directCalls.h); it is the loop the whole interpreter is to grow into.
#include "console/script/registerCode.h"
#include "console/script/scriptInterrupt.h"
#include "console/script/scriptOps.h"
#include "console/script/stringStack.h"

class CodeBlock;

namespace RegisterLoop
{
/// How far calls and stacks may grow before a call finds no room: the interpreter's
/// limits, less what its own stacks hold (they stay as they are while a run goes on, so
/// the room is found once, when it starts).
struct Limits
{
   U32 callDepth; ///< the calls running when the run started

   /// The interpreter's test for room before a call (see noRoomForCall there), which an
   /// interrupt fails as well, for the run's first: nothing of its own counted yet.
   bool noRoomToStart() const
   {
      using namespace ScriptLimits;
      return ScriptInterrupt::pending() | (callDepth >= MaxCallDepth) |
             (gValueStacks.intTop + StackHeadroom >= ValueStacks::Size) |
             (gValueStacks.floatTop + StackHeadroom >= ValueStacks::Size) |
             (gStringStack.frameCount() + StackHeadroom >= StringValueStack::MaxStackDepth) |
             (gStringStack.startCount() + StackHeadroom >= StringValueStack::MaxStackDepth);
   }
   /// The same test for a call made within the run: `depths` are the run's own
   /// (RegisterCallSite::packDepths, each far below 0x8000), `lanes` what lanesOver gave.
   bool noRoom(U32 depth, U64 depths, U64 lanes) const
   {
      return ScriptInterrupt::pending() | (depth + callDepth >= ScriptLimits::MaxCallDepth) |
             (((depths + lanes) & HighBits) != 0);
   }
   /// Per packed count: what added to it sets its lane's high bit from the count at which
   /// the ordinary stacks' room ends on (never 0).
   static U64 lanesOver()
   {
      return RegisterCallSite::packDepths(overAt(ValueStacks::Size, gValueStacks.intTop),
                                          overAt(ValueStacks::Size, gValueStacks.floatTop),
                                          overAt(StringValueStack::MaxStackDepth, gStringStack.frameCount()),
                                          overAt(StringValueStack::MaxStackDepth, gStringStack.startCount()));
   }

private:
   static constexpr U64 HighBits = 0x8000800080008000ull;

   /// The lane of one count: room ends where `held + count + StackHeadroom >= size`.
   static U32 overAt(U32 size, U32 held)
   {
      const S64 room = S64(size) - S64(held) - S64(ScriptLimits::StackHeadroom);
      return U32(0x8000 - (room < 0 ? 0 : room > 0x7FFF ? 0x7FFF : room));
   }
};

/// Why a call found no room: an interrupt, or the limits.
void reportNoRoom(CodeBlock* block, const RegisterFunction* function, const char* name);

/// Enters a call's locals as the interpreter's binding loop does: the first parameters
/// take the `count` arguments there are (argument(local, i) stores argument i), the others
/// are unset, extra arguments are dropped; every other local the code selects starts unset.
/// Locals nothing selects are left as they are.
template <class StoreArgument>
inline void enterLocals(const RegisterFunction* function, ScriptValue* locals, U32 count, StoreArgument argument)
{
   for (const U16 slot : function->otherSelected)
      locals[slot].head = ScriptValue::Unset;
   const std::vector<RegisterFunction::Parameter>& parameters = function->readParameters;
   if (count >= function->argumentsRead) [[likely]]
   {
      for (const RegisterFunction::Parameter& parameter : parameters)
         argument(locals[parameter.slot], parameter.argument);
      return;
   }
   // Unset first where an argument is missing: two parameters may share one local.
   for (const RegisterFunction::Parameter& parameter : parameters)
      locals[parameter.slot].head = ScriptValue::Unset;
   for (const RegisterFunction::Parameter& parameter : parameters)
      if (parameter.argument < count)
         argument(locals[parameter.slot], parameter.argument);
}

extern bool gRunning;
extern ScriptValue* gRegisters;

/// Whether a run is going on (no other starts, no function is translated meanwhile).
inline bool running()
{
   return gRunning;
}
/// Room for the deepest run of functions of up to `registerCount` registers each; never
/// while a run goes on.
void reserve(U32 registerCount);
/// Where the first function of a run keeps its registers (its locals first).
inline ScriptValue* entryRegisters()
{
   return gRegisters;
}

enum class Result
{
   Ran = 1,      ///< its result is the current string
   Overflow = 2, ///< a call found no room: the error is printed, the evaluation must end
};
/// Runs `root`, its locals bound, to its end; `callDepth` is the number of calls running.
Result run(CodeBlock* block, const RegisterFunction* root, U32 callDepth);
}
