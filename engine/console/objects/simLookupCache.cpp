// Objects found by a name text, remembered until the names or ids of objects change:
// scripts find the same few objects by name over and over. Id texts go straight to the
// id table.
#include "console/objects/simBase.h"

#include <cstring>

namespace
{
enum : U32
{
   CacheSize = 64, ///< a power of two
   MaxCachedText = 40,
   MaxIdDigits = 9, ///< an id text no longer cannot overflow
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

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// The id a text of nothing but digits names, or -1.
S64 plainId(const char* text, U32 length)
{
   if (length == 0 || length > MaxIdDigits)
      return -1;
   S64 id = 0;
   for (U32 i = 0; i < length; i++)
   {
      if (!isDigit(text[i]))
         return -1;
      id = id * 10 + (text[i] - '0');
   }
   return id;
}

/// The length of a text's leading digits, up to one past MaxIdDigits.
U32 digitRun(const char* text)
{
   U32 length = 0;
   while (length <= MaxIdDigits && isDigit(text[length]))
      length++;
   return length;
}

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
   if (!text)
      return nullptr;
   // An id's length is known once its digits end.
   const U32 digits = digitRun(text);
   return findObjectRemembered(text, text[digits] ? U32(std::strlen(text)) : digits);
}

SimObject* Sim::findObjectRemembered(const char* text, U32 length)
{
   if (length >= MaxCachedText)
      return findObject(text);
   // An id is found by the id table at once; remembering the many ids a loop walks
   // would only push the names out.
   if (const S64 id = plainId(text, length); id >= 0)
      return findObject(SimObjectId(id));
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
