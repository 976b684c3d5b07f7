#pragma once
#include "console/core/consoleInternal.h"
#include "core/stringTable.h"

// `call(%name, ...)` runs the global function its first argument names. When that function
// is a script function, the interpreter enters it in its own loop, as it enters any script
// call, binding the arguments after the name where they lie: nothing goes through the
// engine function's texts and a nested run of the interpreter.
namespace CallByName
{
/// The interned name `call`.
extern const InternedText callName;
/// Whether `entry` is the engine function `call` of the global namespace (a script
/// function or a package of that name replaces it, and is called as itself). Inline: every
/// engine call of the loop asks, and most are told by their kind.
inline bool isCall(const Namespace::Entry* entry)
{
   // Function names are interned without regard to case, and the global namespace holds
   // one engine function of a name: its interned name tells it.
   return entry->mType == Namespace::Entry::StringCallbackType && entry->mFunctionName == callName.get() &&
          entry->mNamespace == Namespace::global();
}
/// The script function, with code, that `call` runs for the name `name` (`length`
/// characters); null where `call` would run an engine function or nothing (it then runs as
/// itself and says why).
Namespace::Entry* scriptFunctionNamed(const char* name, U32 length);
}
