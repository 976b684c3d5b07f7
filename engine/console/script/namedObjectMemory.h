#pragma once
// What a code site that names an object by text (`Name.method()`, `Name.field`) remembers:
// the object the text named last, so that a loop naming the same object finds it without
// a search, until the object tables (ids and names) change.
#include "console/objects/simBase.h"
#include "platform/types.h"

#include <cstring>

struct NamedObjectMemory
{
   enum : U32 { MaxText = 32 };

   U64 epoch = 0; ///< Sim::objectTablesEpoch() when found; 0: nothing remembered
   SimObject* object = nullptr;
   char text[MaxText]; ///< the name, terminated

   /// The object the text names, as Sim::findObjectRemembered finds it, or null.
   SimObject* find(const char* name, U32 length) { return remembered(name) ? object : search(name, length); }
   /// The same for a text whose length is not known.
   SimObject* find(const char* name) { return remembered(name) ? object : search(name, U32(std::strlen(name))); }

private:
   /// True when the memory holds and its text is the name: compared up to the
   /// terminator, never reading past the name's own.
   bool remembered(const char* name) const
   {
      if (epoch != Sim::objectTablesEpoch())
         return false;
      U32 i = 0;
      while (text[i] == name[i] && text[i] != 0)
         i++;
      return text[i] == name[i];
   }
   SimObject* search(const char* name, U32 length)
   {
      U64 foundIn;
      SimObject* found = Sim::findObjectRemembered(name, length, &foundIn);
      // Only objects found by a plain name or id are remembered (see findObjectRemembered).
      epoch = found && foundIn && length < MaxText ? foundIn : 0;
      if (epoch)
      {
         std::memcpy(text, name, length + 1);
         object = found;
      }
      return found;
   }
};
