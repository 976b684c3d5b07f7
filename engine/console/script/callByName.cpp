/*
 * Interns a name, looks it up in the global namespace and returns the entry only for a script
 * function with code and a nonzero offset.
 */
#include "console/script/callByName.h"
#include "core/stringTable.h"

namespace CallByName
{
const InternedText callName("call");

Namespace::Entry* scriptFunctionNamed(const char* name, U32 length)
{
   // Found as Con::execute finds it.
   Namespace::Entry* entry = Namespace::global()->lookup(StringTable->insertWhole(name, S32(length)));
   return entry && entry->mType == Namespace::Entry::ScriptFunctionType && entry->mCode && entry->mFunctionOffset
             ? entry
             : nullptr;
}
}
