/*
 * Keeps a list of material entries and fills them from the text parameters of script calls.
 * addMapping finds or appends the entry for a name, clears its maps, then matches each remaining
 * argument against the known prefixes and stores the parsed value. Since it searches before it
 * appends, and nothing else adds entries, a name occurs once whatever its letter case. Lookups
 * scan the list from the start.
 */
#include "vgx/materialPropertyMap.h"

#include "console/console.h"
#include "console/consoleObject.h"
#include "platform/scriptConversions.h"
#include "console/objects/simBase.h"

IMPLEMENT_CONOBJECT(MaterialPropertyMap);

namespace
{
/// Longest colour component text that is read; the rest of a longer one is ignored.
constexpr U32 MaxColorToken = 255;

bool isBlank(char c)
{
   return c == ' ' || c == '\t';
}

const char* skipBlanks(const char* text)
{
   while (isBlank(*text))
      ++text;
   return text;
}

/// The value of a "prefix:" parameter (letter case ignored) with its leading blanks
/// skipped, or null when the argument has another prefix.
const char* parameterValue(const char* argument, const char* prefix)
{
   // "Detail: rock" with the prefix "detail:" yields "rock". A bare "detail:" yields an empty
   // string, not null, so it still counts as a match.
   const dsize_t length = Platform::strlen(prefix);
   if (Platform::strnicmp(argument, prefix, length) != 0)
      return nullptr;
   return skipBlanks(argument + length);
}

/// Reads up to four colour components, then the alpha of the second colour.
void parseColors(const char* text, ColorF colors[2])
{
   // Components that are absent stay 0. "0.5 0.4 0.3 1 0" gives both colours the same red, green
   // and blue, with alpha 1 for the first and 0 for the second.
   F32 values[5] = {0, 0, 0, 0, 0};
   for (F32& value : values)
   {
      text = skipBlanks(text);
      if (!*text)
         break;
      char token[MaxColorToken + 1];
      U32 length = 0;
      while (*text && !isBlank(*text))
      {
         // Characters beyond the limit are still stepped over, so the tail of a long token is not
         // read as the next component.
         if (length < MaxColorToken)
            token[length++] = *text;
         ++text;
      }
      token[length] = 0;
      value = F32(scriptAtof(token));
   }
   colors[0] = ColorF(values[0], values[1], values[2], values[3]);
   colors[1] = ColorF(values[0], values[1], values[2], values[4]);
}
} // namespace

S32 MaterialPropertyMap::findEntryIndex(const char* name) const
{
   for (U32 i = 0; i < mMapEntries.size(); ++i)
      if (Platform::stricmp(mMapEntries[i].name, name) == 0)
         return S32(i);
   return -1;
}

const MaterialPropertyMap::MapEntry* MaterialPropertyMap::findEntry(const char* name) const
{
   const S32 index = findEntryIndex(name);
   return index < 0 ? nullptr : &mMapEntries[U32(index)];
}

bool MaterialPropertyMap::addMapping(S32 argc, const char** argv)
{
   // Read without a check, so argc must be at least 1.
   const StringTableEntry materialName = StringTable->insert(argv[0]);
   const S32 existing = findEntryIndex(materialName);
   if (existing >= 0)
      Con::warnf("Warning, overwriting material properties for: %s", argv[0]);
   else
      mMapEntries.push_back(MapEntry());
   // Taken only after push_back, which may move the entries.
   MapEntry* entry = existing >= 0 ? &mMapEntries[U32(existing)] : &mMapEntries.last();
   entry->name = materialName;
   entry->detailMapName = nullptr;
   entry->environMapName = nullptr;
   entry->detailTextureId = 0;
   entry->environTextureId = 0;

   for (S32 i = 1; i < argc; ++i)
   {
      const char* argument = argv[i];
      if (const char* value = parameterValue(argument, "detail:"))
         entry->detailMapName = StringTable->insert(value);
      else if (const char* value = parameterValue(argument, "environment:"))
      {
         const char* space = Platform::strchr(value, ' ');
         if (space)
         {
            // Copies just the part before the space: "shiny 0.25" gives the name "shiny" (5
            // characters) and the factor 0.25.
            entry->environMapName = StringTable->insertn(value, S32(space - value));
            entry->environMapFactor = F32(scriptAtof(space + 1));
         }
         else
         {
            entry->environMapName = StringTable->insert(value);
            // A map given without a strength resets the factor, even if an earlier mapping had set
            // one.
            entry->environMapFactor = 0.0f;
         }
      }
      else if (const char* value = parameterValue(argument, "color:"))
         parseColors(value, entry->puffColor);
      else if (const char* value = parameterValue(argument, "sound:"))
         entry->sound = scriptAtoi(value);
      else if (*argument)
         Con::warnf("Warning, misunderstood material parameter: %s in materialEntry %s", argument, argv[0]);
   }
   return true;
}
