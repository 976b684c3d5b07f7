#include "console/script/callByName.h"
#include "core/stringTable.h"
#include <cstring>

namespace CallByName
{
bool isCall(const Namespace::Entry* entry)
{
   return entry->mType == Namespace::Entry::StringCallbackType && entry->mNamespace == Namespace::global() &&
          std::strcmp(entry->mFunctionName, "call") == 0;
}

Namespace::Entry* scriptFunctionNamed(const char* name)
{
   // Found as Con::execute finds it.
   Namespace::Entry* entry = Namespace::global()->lookup(StringTable->insert(name));
   return entry && entry->mType == Namespace::Entry::ScriptFunctionType && entry->mCode && entry->mFunctionOffset
             ? entry
             : nullptr;
}
}
