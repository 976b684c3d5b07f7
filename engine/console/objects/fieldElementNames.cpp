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
   NameIndex::PageMemory page; ///< the page found last by the index
   U32 tableGeneration = 0;
   /// The page of the last name given, for a walk over one slot's indexes: it lives as
   /// long as the index keeps its pages, that is while the string table does.
   StringTableEntry lastSlot = nullptr;
   S32 lastFirst = 0;
   const NamePage* lastPage = nullptr;

   NameIndex& current()
   {
      if (tableGeneration != StringTableClass::getGeneration())
      {
         names.clear();
         lastSlot = nullptr;
         tableGeneration = StringTableClass::getGeneration();
      }
      return names;
   }
   bool lastPageHolds(StringTableEntry slotName, S32 index) const
   {
      return lastSlot == slotName && lastFirst == (index & ~(ArrayElementPageSize - 1)) &&
             tableGeneration == StringTableClass::getGeneration();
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
   U32 value = U32(U8(text[0])) - '0';
   if (value > 9 || (value == 0 && text[1]))
      return false;
   // At most nine digits: the value stays below 10^9.
   for (const char* c = text + 1; *c; c++)
   {
      const U32 digit = U32(U8(*c)) - '0';
      if (digit > 9 || c - text >= 9)
         return false;
      value = value * 10 + digit;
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

namespace
{
/// The name of a whole-number index when the last page given does not hold it: found in
/// the index, or made and remembered there.
[[gnu::noinline]] StringTableEntry searchName(StringTableEntry slotName, const char* arrayIndex, S32 index)
{
   RememberedNames& remembered = rememberedNames();
   NameIndex& names = remembered.current();
   const NamePage* page = names.find(slotName, index, remembered.page);
   StringTableEntry name = page ? page->names[NameIndex::slotOf(index)] : nullptr;
   if (!name)
   {
      NamePage& made = names.pageOf(slotName, index);
      name = made.names[NameIndex::slotOf(index)] = joinedName(slotName, arrayIndex);
      page = &made;
   }
   remembered.lastSlot = slotName;
   remembered.lastFirst = index & ~(ArrayElementPageSize - 1);
   remembered.lastPage = page;
   return name;
}
} // namespace

StringTableEntry fieldElementName(StringTableEntry slotName, const char* arrayIndex)
{
   S32 index;
   if (!wholeIndex(arrayIndex, &index))
      return joinedName(slotName, arrayIndex);
   const RememberedNames& remembered = rememberedNames();
   if (remembered.lastPageHolds(slotName, index))
      if (StringTableEntry known = remembered.lastPage->names[NameIndex::slotOf(index)])
         return known;
   return searchName(slotName, arrayIndex, index);
}
