#include "console/script/callByName.h"
#include "core/stringTable.h"

namespace CallByName
{
Namespace::Entry* scriptFunctionNamed(const char* name)
{
   // Found as Con::execute finds it.
   Namespace::Entry* entry = Namespace::global()->lookup(StringTable->insert(name));
   return entry && entry->mType == Namespace::Entry::ScriptFunctionType && entry->mCode && entry->mFunctionOffset
             ? entry
             : nullptr;
}
}
