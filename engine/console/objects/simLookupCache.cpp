// Objects found by a name or id text, remembered until the names or ids of objects
// change: scripts find the same few objects by name over and over.
#include "console/objects/simBase.h"

#include <cstring>

namespace
{
enum : U32
{
   CacheSize = 64, ///< a power of two
   MaxCachedText = 40,
};

struct CachedLookup
{
   U32 generation = 0; ///< 0: empty
   U32 length = 0;
   SimObject* object = nullptr; ///< null is remembered too: "no such object"
   U32 additions = 0;           ///< of a null: objects added before it was found
   char text[MaxCachedText];
};

CachedLookup gCache[CacheSize];
U32 gGeneration = 1;
/// Objects added without a name: they change no answer but "no such object".
U32 gAdditions = 0;

/// Length and three characters: cheap, and enough to spread the few names scripts use.
U32 slotOf(const char* text, U32 length)
{
   if (length == 0)
      return 0;
   const U32 hash = length * 31u + U8(text[0]) * 7u + U8(text[length / 2]) * 3u + U8(text[length - 1]);
   return (hash ^ (hash >> 6)) & (CacheSize - 1);
}
}

U64 Sim::gObjectTablesEpoch = 1;

void Sim::noteObjectTablesChanged()
{
   gObjectTablesEpoch++;
   if (++gGeneration != 0)
      return;
   // After the counter wraps no old entry may match again.
   for (CachedLookup& entry : gCache)
      entry.generation = 0;
   gGeneration = 1;
}

void Sim::noteUnnamedObjectAdded()
{
   gAdditions++;
}

SimObject* Sim::findObjectRemembered(const char* text)
{
   return text ? findObjectRemembered(text, U32(std::strlen(text))) : nullptr;
}

SimObject* Sim::findObjectRemembered(const char* text, U32 length)
{
   if (length >= MaxCachedText)
      return findObject(text);
   CachedLookup& entry = gCache[slotOf(text, length)];
   if (entry.generation == gGeneration && entry.length == length && std::memcmp(entry.text, text, length) == 0 &&
       (entry.object || entry.additions == gAdditions))
      return entry.object;
   SimObject* object = findObject(text);
   // Paths depend on group membership as well: never remembered, so a text that
   // matches an entry holds no '/' and the search for one is left to a miss.
   if (std::memchr(text, '/', length))
      return object;
   entry.generation = gGeneration;
   entry.length = length;
   std::memcpy(entry.text, text, length);
   entry.object = object;
   entry.additions = gAdditions;
   return object;
}

SimObject* Sim::findObjectRemembered(const char* text, U32 length, U64* epoch)
{
   *epoch = std::memchr(text, '/', length) ? 0 : gObjectTablesEpoch;
   return findObjectRemembered(text, length);
}
