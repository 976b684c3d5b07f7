/*
 * Finds objects by name through a probed hash table and by id through chained buckets. Both chain
 * objects through link members inside the objects, so an object can be in only one table per link.
 * Name hashes drop letter case; insert and remove then compare interned pointers, while find
 * compares text. Removal locates the entry from the object's present name or id, so these must
 * stay as they were at insertion until the object is taken out.
 */
#include "console/objects/simDictionary.h"

#include "console/objects/simObject.h"
#include "console/objects/simProbedTable.h"

#include <cstring>

namespace
{
/// Bit 5 tells the cases of an ASCII letter apart: without it both spellings of a name
/// hash alike (the few other characters it pairs up merely share a hash).
constexpr U64 CaseBits = 0x2020202020202020ull;

U64 mixWord(U64 hash, U64 word)
{
   hash = (hash ^ (word & ~CaseBits)) * 0x9E3779B97F4A7C15ull;
   // Multiplication carries bits only upwards, so the high half is folded down into the low bits
   // that pick the slot.
   return hash ^ (hash >> 32);
}

/// The hash of a name's text, eight characters at a time.
U32 hashName(const char* text, U32 length)
{
   U64 hash = length;
   U32 at = 0;
   for (; at + 8 <= length; at += 8)
   {
      U64 word;
      std::memcpy(&word, text + at, sizeof(word));
      hash = mixWord(hash, word);
   }
   // The last one to seven characters fill a zeroed word, so nothing past the length is read: 11
   // characters make one full word and a tail of 3.
   if (at < length)
   {
      U64 word = 0;
      for (U32 i = 0; at + i < length; i++)
         word |= U64(U8(text[at + i])) << (8 * i);
      hash = mixWord(hash, word);
   }
   return U32(hash);
}

U8 foldCase(U8 c)
{
   return c >= 'A' && c <= 'Z' ? U8(c + ('a' - 'A')) : c;
}

/// Whether the interned name is the text (length characters, no terminator among them),
/// ignoring letter case as the string table does.
bool isNamed(const char* name, const char* text, U32 length)
{
   // A shorter name stops the loop at its terminator, which matches no character of the text, so
   // its end is not overrun.
   for (U32 i = 0; i < length; i++)
   {
      const U8 a = U8(name[i]), b = U8(text[i]);
      if (a != b && foldCase(a) != foldCase(b))
         return false;
   }
   // Rejects a longer name that merely begins with the text.
   return name[length] == 0;
}
} // namespace

//------------------------------------------------------------------------------

SimNameDictionary::SimNameDictionary() : SimNameDictionary(&SimObject::nextNameObject) {}

SimNameDictionary::SimNameDictionary(Link link) : mLink(link) {}

SimNameDictionary::~SimNameDictionary()
{
   delete[] mSlots;
}

SimNameDictionary::Slot& SimNameDictionary::slotOf(const char* internedName, U32 hash) const
{
   // Probing ends because insert keeps at least half of the slots empty. Comparing pointers is
   // enough here, as equal names are interned to one pointer.
   U32 at = hash & mSlotMask;
   while (mSlots[at].name && mSlots[at].name != internedName)
      at = (at + 1) & mSlotMask;
   return mSlots[at];
}

void SimNameDictionary::grow()
{
   const U32 oldCount = mSlots ? mSlotMask + 1 : 0;
   Slot* old = mSlots;
   const U32 count = oldCount ? oldCount * 2 : U32(InitialSlotCount);
   mSlots = new Slot[count]();
   mSlotMask = count - 1;
   // Slots are placed anew under the wider mask, using the stored hash instead of reading the
   // names again. Copying a slot carries its whole chain along, as only the head is kept there.
   for (U32 i = 0; i < oldCount; i++)
      if (old[i].name)
         slotOf(old[i].name, old[i].hash) = old[i];
   delete[] old;
}

void SimNameDictionary::insert(SimObject* object)
{
   const char* name = object->mObjectName;
   if (!name)
      return;
   // Growth comes before the slot is looked up, since it replaces the array. With 16 slots, 8
   // names fit; the next insert computes 2 * 9 = 18 > 16 and doubles the table.
   if (!mSlots || 2 * (mNameCount + 1) > mSlotMask + 1)
      grow();
   const U32 hash = hashName(name, U32(std::strlen(name)));
   Slot& slot = slotOf(name, hash);
   if (!slot.name)
   {
      slot = Slot{name, nullptr, hash};
      mNameCount++;
   }
   // The new object goes in front of the chain, which makes it the one find returns.
   object->*mLink = slot.newest;
   slot.newest = object;
}

void SimNameDictionary::remove(SimObject* object)
{
   const char* name = object->mObjectName;
   if (!name || !mSlots)
      return;
   Slot& slot = slotOf(name, hashName(name, U32(std::strlen(name))));
   if (!slot.name)
      return;
   // Walking the address of each link lets the first object be unlinked like any other. An object
   // that is not in the chain leaves the table unchanged.
   for (SimObject** walk = &slot.newest; *walk; walk = &((*walk)->*mLink))
   {
      if (*walk == object)
      {
         *walk = object->*mLink;
         object->*mLink = nullptr;
         // A name without objects gives up its slot, so a used slot has at least one object.
         if (!slot.newest)
            erase(slot);
         return;
      }
   }
}

void SimNameDictionary::erase(Slot& slot)
{
   // Simply blanking the slot could cut a run of probes and hide names stored further along, so
   // the removal works with the hashes of the other slots.
   eraseProbedSlot(mSlots, mSlotMask, U32(&slot - mSlots), [](const Slot& s) { return !s.name; },
                   [](const Slot& s) { return s.hash; });
   mNameCount--;
}

SimObject* SimNameDictionary::find(const char* text, U32 length) const
{
   if (!mSlots)
      return nullptr;
   const U32 hash = hashName(text, length);
   for (U32 at = hash & mSlotMask;; at = (at + 1) & mSlotMask)
   {
      const Slot& slot = mSlots[at];
      if (!slot.name)
         return nullptr;
      // The hash comparison spares most text comparisons, but different names can share a hash, so
      // the text decides.
      if (slot.hash == hash && isNamed(slot.name, text, length))
         return slot.newest;
   }
}

SimObject* SimNameDictionary::find(const char* name) const
{
   return name ? find(name, U32(std::strlen(name))) : nullptr;
}

SimManagerNameDictionary::SimManagerNameDictionary() : SimNameDictionary(&SimObject::nextManagerNameObject) {}

//------------------------------------------------------------------------------

SimIdDictionary::SimIdDictionary()
{
   mTable = new SimObject*[InitialTableSize]();
   mTableMask = InitialTableSize - 1;
}

SimIdDictionary::~SimIdDictionary()
{
   delete[] mTable;
}

void SimIdDictionary::insert(SimObject* object)
{
   // Growing first matters, as it changes both the table and the mask used below. The initial 4096
   // buckets double when the 8193rd object arrives.
   if (++mCount > 2 * (mTableMask + 1))
      grow();
   SimObject*& head = mTable[object->mId & mTableMask];
   object->nextIdObject = head;
   head = object;
}

void SimIdDictionary::grow()
{
   // Ids are handed out in sequence: their low bits spread them evenly.
   const U32 oldSize = mTableMask + 1;
   SimObject** old = mTable;
   mTable = new SimObject*[oldSize * 2]();
   mTableMask = oldSize * 2 - 1;
   for (U32 i = 0; i < oldSize; i++)
   {
      // Each chain is moved in order, so objects sharing an id keep theirs.
      SimObject** tails[2] = {&mTable[i], &mTable[i + oldSize]};
      // Doubling adds one bit to the mask, so bucket i splits only between i and i + oldSize.
      // Going from 4096 to 8192 buckets, id 5000 moves from bucket 904 to 904 + 4096 = 5000.
      for (SimObject* walk = old[i]; walk;)
      {
         // Read before the link is cleared; clearing it ends the new chain at this object until
         // another is appended.
         SimObject* next = walk->nextIdObject;
         SimObject**& tail = tails[(walk->mId & mTableMask) != i];
         walk->nextIdObject = nullptr;
         *tail = walk;
         tail = &walk->nextIdObject;
         walk = next;
      }
   }
   delete[] old;
}

void SimIdDictionary::remove(SimObject* object)
{
   // The count drops only when the object is found, and the table keeps its size after removals.
   for (SimObject** walk = &mTable[object->mId & mTableMask]; *walk; walk = &(*walk)->nextIdObject)
   {
      if (*walk == object)
      {
         *walk = object->nextIdObject;
         object->nextIdObject = nullptr;
         mCount--;
         return;
      }
   }
}
