#pragma once
// The inline cache of a code site that names an object by text (`Name.method()`,
// `Name.field`): the object the text named last, so that a loop naming the same object
// finds it without a search, until the object tables (ids and names) change.
#include "console/objects/simBase.h"
#include "console/script/textEquality.h"
#include "core/stringTable.h"
#include "platform/types.h"

#include <cstring>

struct NamedObjectMemory
{
   enum : U32 { MaxText = 32 };

   U64 epoch = 0; ///< Sim::objectTablesEpoch() when found; 0: nothing remembered
   SimObject* object = nullptr;
   StringTableEntry interned = nullptr; ///< the text as interned, when findInterned found it
   U32 length = 0;       ///< of the name
   char text[MaxText];   ///< the name (not terminated)

   /// The object the text names, as Sim::findObjectRemembered finds it, or null.
   SimObject* find(const char* name, U32 nameLength)
   {
      return remembered(name, nameLength) ? object : search(name, nameLength);
   }
   /// The same for a text whose length is not known.
   SimObject* find(const char* name) { return find(name, U32(std::strlen(name))); }
   /// The same for an interned name (see StringValueStack::pushNameText): remembered by
   /// the name itself, which is its text.
   SimObject* findInterned(StringTableEntry name)
   {
      return epoch == Sim::objectTablesEpoch() && name == interned ? object : findInternedAgain(name);
   }

private:
   [[gnu::noinline]] SimObject* findInternedAgain(StringTableEntry name)
   {
      SimObject* found = find(name, StringTableClass::lengthOf(name));
      interned = epoch ? name : nullptr;
      return found;
   }
   /// True when the cache holds and its text is the name, byte for byte (a name differing
   /// in letter case is searched for, and found as the search finds it).
   bool remembered(const char* name, U32 nameLength) const
   {
      return epoch == Sim::objectTablesEpoch() && nameLength == length && sameBytes(text, name, length);
   }
   SimObject* search(const char* name, U32 nameLength)
   {
      U64 foundIn;
      interned = nullptr;
      SimObject* found = Sim::findObjectRemembered(name, nameLength, &foundIn);
      // Only objects found by a plain name or id are remembered (see findObjectRemembered).
      epoch = found && foundIn && nameLength <= MaxText ? foundIn : 0;
      if (epoch)
      {
         std::memcpy(text, name, nameLength);
         length = nameLength;
         object = found;
      }
      return found;
   }
};
