#include "console/objects/fieldElementNames.h"

#include "console/core/arrayElementIndex.h"
#include "platform/platform.h"

namespace
{
/// The joined names of a page of neighbouring indexes of one slot; null where none was made.
struct NamePage
{
   StringTableEntry names[ArrayElementPageSize];
};
using NameIndex = ArrayElementIndex<NamePage>;

/// The names made so far by slot and index; they hold while the string table that
/// interned them lives.
struct RememberedNames
{
   NameIndex names;
   NameIndex::PageMemory page; ///< the page found last
   U32 tableGeneration = 0;

   NameIndex& current()
   {
      if (tableGeneration != StringTableClass::getGeneration())
      {
         names.clear();
         tableGeneration = StringTableClass::getGeneration();
      }
      return names;
   }
};

RememberedNames& rememberedNames()
{
   static RememberedNames remembered;
   return remembered;
}

/// True, with the number, for the text a non-negative S32 formats as ("0", "17"; not
/// "017", "+1" or " 1"), whose joined name is then the slot name and that number's text.
bool wholeIndex(const char* text, S32* index)
{
   if (text[0] < '0' || text[0] > '9' || (text[0] == '0' && text[1]))
      return false;
   S64 value = 0;
   for (const char* c = text; *c; c++)
   {
      if (*c < '0' || *c > '9' || c - text >= 9)
         return false;
      value = value * 10 + (*c - '0');
   }
   *index = S32(value);
   return true;
}

StringTableEntry joinedName(StringTableEntry slotName, const char* arrayIndex)
{
   const dsize_t slotLength = Platform::strlen(slotName);
   const dsize_t indexLength = Platform::strlen(arrayIndex);
   char small[64];
   char* name = slotLength + indexLength < sizeof(small)
                   ? small
                   : static_cast<char*>(Platform::malloc(slotLength + indexLength + 1));
   Platform::memcpy(name, slotName, slotLength);
   Platform::memcpy(name + slotLength, arrayIndex, indexLength);
   StringTableEntry interned = StringTable->insertn(name, S32(slotLength + indexLength));
   if (name != small)
      Platform::free(name);
   return interned;
}
} // namespace

StringTableEntry fieldElementName(StringTableEntry slotName, const char* arrayIndex)
{
   S32 index;
   if (!wholeIndex(arrayIndex, &index))
      return joinedName(slotName, arrayIndex);
   RememberedNames& remembered = rememberedNames();
   NameIndex& names = remembered.current();
   if (const NamePage* page = names.find(slotName, index, remembered.page))
      if (StringTableEntry known = page->names[NameIndex::slotOf(index)])
         return known;
   StringTableEntry interned = joinedName(slotName, arrayIndex);
   names.pageOf(slotName, index).names[NameIndex::slotOf(index)] = interned;
   return interned;
}
