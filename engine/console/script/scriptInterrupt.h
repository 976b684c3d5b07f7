#pragma once
// Stopping busy scripts from outside the interpreter (a quit signal): a flag that the
// interpreter and the register loop read where loops jump back and where calls
// start, so a script that never returns still ends. It stays set until it is cleared,
// so every run on the way out (and any that starts meanwhile) stops too.
#include <atomic>

namespace ScriptInterrupt
{
enum State : int
{
   None,
   Requested,
   /// Requested, and the first stopped run has said so.
   Reported,
};
extern std::atomic<int> gState;

/// True while scripts must stop: one load.
inline bool pending()
{
   return gState.load(std::memory_order_relaxed) != None;
}

/// The message of a run stopped at `where` (the file and line), once per interrupt; the
/// caller ends the evaluation.
void reportStop(const char* where, const char* functionName);
} // namespace ScriptInterrupt
