/*
 * Keeps an ordered list of objects plus a record of where each one sits, so long lists need no
 * scan. An object's index lives in the object itself when its mPositionList names this list,
 * otherwise in a hash table created once the list outgrows SearchedLength; without either, the
 * list is searched. Changes edit mList first and then bring the positions into line: setPosition
 * for one member, renumberFrom for a shifted range, rebuildPositions when the table must be
 * created or grown.
 */
#include "console/objects/simObjectList.h"

#include "console/objects/simObject.h"

#include <cstdint>
#include <cstdlib>

SimObjectList::~SimObjectList()
{
   std::free(mPositions);
}

U32 SimObjectList::slotOf(SimObject* object) const
{
   // Objects are allocated at least 16 bytes apart: the low bits carry nothing.
   const U64 address = U64(uintptr_t(object)) >> 4;
   // The upper half of the product is masked to a slot. The table is at most half full, so the
   // probe meets either the object's own slot or the empty one where it would go.
   U32 slot = U32((address * 0x9E3779B97F4A7C15ull) >> 32) & mPositionMask;
   while (mPositions[slot].object && mPositions[slot].object != object)
      slot = (slot + 1) & mPositionMask;
   return slot;
}

bool SimObjectList::keepsOwnPosition(const SimObject* object) const
{
   return object->mPositionList == this;
}

void SimObjectList::takePositionPlace(SimObject* object)
{
   if (!object->mPositionList)
      object->mPositionList = this;
}

void SimObjectList::setPosition(SimObject* object, U32 index)
{
   if (keepsOwnPosition(object))
   {
      object->mListPosition = index;
      return;
   }
   if (!indexed())
      return;
   Position& position = mPositions[slotOf(object)];
   position.object = object;
   position.index = index;
}

void SimObjectList::erasePosition(SimObject* object)
{
   if (keepsOwnPosition(object))
      object->mPositionList = nullptr;
   else if (indexed())
      eraseIndexedPosition(object);
}

void SimObjectList::eraseIndexedPosition(SimObject* object)
{
   const U32 hole = slotOf(object);
   if (!mPositions[hole].object)
      return;
   mPositions[hole].object = nullptr;
   // The later entries of the same run are placed again, so that none sits beyond a gap
   // from its home slot.
   for (U32 slot = (hole + 1) & mPositionMask; mPositions[slot].object; slot = (slot + 1) & mPositionMask)
   {
      // Copied and emptied before slotOf runs, which could otherwise leave the entry in two slots.
      const Position moved = mPositions[slot];
      mPositions[slot].object = nullptr;
      mPositions[slotOf(moved.object)] = moved;
   }
}

void SimObjectList::rebuildPositions()
{
   if (mList.size() <= SearchedLength)
   {
      std::free(mPositions);
      mPositions = nullptr;
      mPositionMask = 0;
      return;
   }
   U32 slots = 64;
   while (slots < mList.size() * 2)
      slots *= 2;
   // A table of the right size is reused and only emptied. 33 members need 66 slots, so 64 doubles
   // to 128.
   if (slots - 1 != mPositionMask)
   {
      std::free(mPositions);
      mPositions = static_cast<Position*>(std::malloc(sizeof(Position) * slots));
      mPositionMask = slots - 1;
   }
   for (U32 i = 0; i < slots; i++)
      mPositions[i].object = nullptr;
   renumberFrom(0);
}

void SimObjectList::renumberFrom(U32 index)
{
   for (U32 i = index; i < mList.size(); i++)
      setPosition(mList[i], i);
}

S32 SimObjectList::indexOf(SimObject* object) const
{
   if (keepsOwnPosition(object))
   {
      const U32 index = object->mListPosition;
      return index < mList.size() && mList[index] == object ? S32(index) : -1;
   }
   if (!indexed())
      return mList.find_next(object);
   const Position& position = mPositions[slotOf(object)];
   return position.object ? S32(position.index) : -1;
}

void SimObjectList::append(SimObject* object)
{
   mList.push_back(object);
   // Comes before any position is stored, since setPosition chooses the place by mPositionList.
   takePositionPlace(object);
   // With a 64-slot table the 33rd member triggers a rebuild; without a table the 17th does.
   if (indexed() ? mList.size() * 2 > mPositionMask + 1 : mList.size() > SearchedLength)
      rebuildPositions();
   else
      setPosition(object, mList.size() - 1);
}

void SimObjectList::pushBack(SimObject* object)
{
   if (indexOf(object) < 0)
      append(object);
}

void SimObjectList::pushBackForce(SimObject* object)
{
   remove(object);
   append(object);
}

void SimObjectList::remove(SimObject* object)
{
   const S32 index = indexOf(object);
   if (index < 0)
      return;
   SimObject* moved = mList.last();
   mList.erase_fast(U32(index));
   erasePosition(object);
   // If the object was itself last, nothing moved, and setting a position would record the removed
   // object again.
   if (moved != object)
      setPosition(moved, U32(index));
}

void SimObjectList::removeStable(SimObject* object)
{
   const S32 index = indexOf(object);
   if (index >= 0)
      eraseStable(U32(index));
}

void SimObjectList::eraseStable(U32 index)
{
   SimObject* object = mList[index];
   mList.erase(index);
   erasePosition(object);
   renumberFrom(index);
}

void SimObjectList::insertAt(U32 index, SimObject* object)
{
   mList.insert(index, object);
   takePositionPlace(object);
   if (indexed() ? mList.size() * 2 > mPositionMask + 1 : mList.size() > SearchedLength)
      rebuildPositions();
   else
      renumberFrom(index);
}

void SimObjectList::popLast()
{
   SimObject* object = mList.last();
   mList.decrement();
   erasePosition(object);
}

void SimObjectList::clear()
{
   mList.clear();
   // With the list now empty, this frees the table.
   rebuildPositions();
}

void SimObjectList::sortById()
{
   mList.sort([](const SimObject* a, const SimObject* b) { return a->getId() < b->getId(); });
   // Table slots depend on addresses, not on order, so only the stored indices change.
   renumberFrom(0);
}
