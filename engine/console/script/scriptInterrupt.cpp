/*
 * Moves one shared atomic flag from None to Requested to Reported, and back to None on a clear, so
 * that one interrupt logs one warning however many runs it stops.
 */
#include "console/script/scriptInterrupt.h"

#include "console/console.h"

namespace ScriptInterrupt
{
std::atomic<int> gState{None};

void reportStop(const char* where, const char* functionName)
{
   int expected = Requested;
   // Only the caller that turns Requested into Reported warns; pending() stays true afterwards.
   if (gState.compare_exchange_strong(expected, Reported, std::memory_order_relaxed))
      Con::warnf(ConsoleLogEntry::Script, "%s: script interrupted in %s; the evaluation is ended.", where,
                 functionName ? functionName : "<top level>");
}
} // namespace ScriptInterrupt

namespace Con
{
void interruptScripts()
{
   // A second request before the first was reported keeps the report pending.
   int expected = ScriptInterrupt::None;
   // Fails in state Reported too, so a repeated request logs nothing new until a clear.
   ScriptInterrupt::gState.compare_exchange_strong(expected, ScriptInterrupt::Requested, std::memory_order_relaxed);
}

void clearScriptInterrupt()
{
   // Unconditional: a request not yet reported is dropped as well.
   ScriptInterrupt::gState.store(ScriptInterrupt::None, std::memory_order_relaxed);
}
} // namespace Con
