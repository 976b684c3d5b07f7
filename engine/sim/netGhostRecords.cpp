/*
 * Partitions mArray by swapping pointers across its two boundaries while the records stay put in
 * mRecords, so a GhostInfo pointer and its ghost index keep matching. After reset, positions
 * change through swap or sortUpdatePart, which both leave each arrayIndex equal to the record's
 * position. The lookup chains are separate: allocate and release don't touch them, so the caller
 * has to use addToLookup and removeFromLookup as well.
 */
#include "sim/netGhostRecords.h"

#include "sim/netObject.h"

#include <algorithm>

GhostRecordTable::GhostRecordTable(NetConnection* connection)
   : mConnection(connection), mRecords(new GhostInfo[Size]), mArray(new GhostInfo*[Size]),
     mLookup(new GhostInfo*[Size]())
{
   reset();
}

void GhostRecordTable::reset()
{
   for (U32 i = 0; i < Size; i++)
   {
      mRecords[i] = GhostInfo();
      mRecords[i].index = i;
      mRecords[i].arrayIndex = i;
      mRecords[i].connection = mConnection;
      mArray[i] = &mRecords[i];
      mLookup[i] = nullptr;
   }
   mZeroUpdateIndex = mFreeIndex = 0;
}

void GhostRecordTable::swap(U32 a, U32 b)
{
   GhostInfo* first = mArray[a];
   mArray[a] = mArray[b];
   mArray[b] = first;
   mArray[a]->arrayIndex = a;
   mArray[b]->arrayIndex = b;
}

GhostInfo* GhostRecordTable::allocate()
{
   if (mFreeIndex == Size)
      return nullptr;
   GhostInfo* info = mArray[mFreeIndex++];
   moveToUpdatePart(info);
   return info;
}

void GhostRecordTable::moveToUpdatePart(GhostInfo* info)
{
   swap(info->arrayIndex, mZeroUpdateIndex++);
}

void GhostRecordTable::moveToZeroPart(GhostInfo* info)
{
   swap(info->arrayIndex, --mZeroUpdateIndex);
}

// With 3 records in the update part and 6 active, a record at position 1 goes to 2, then to 5,
// leaving counts of 2 and 5. Call removeFromLookup first: it needs obj and nextLookupInfo, which
// are cleared here.
void GhostRecordTable::release(GhostInfo* info)
{
   if (info->arrayIndex < mZeroUpdateIndex)
      moveToZeroPart(info);
   swap(info->arrayIndex, --mFreeIndex);
   const U32 index = info->index;
   const U32 position = info->arrayIndex;
   *info = GhostInfo();
   info->index = index;
   info->arrayIndex = position;
   info->connection = mConnection;
}

void GhostRecordTable::sortUpdatePart()
{
   GhostInfo** first = mArray.get();
   // The sort moves pointers without updating arrayIndex, so the loop after it renumbers them;
   // otherwise the next swap would move the wrong records.
   std::sort(first, first + mZeroUpdateIndex,
             [](const GhostInfo* a, const GhostInfo* b) { return a->priority < b->priority; });
   for (U32 i = 0; i < mZeroUpdateIndex; i++)
      mArray[i]->arrayIndex = i;
}

// The mask acts as a remainder because Size is a power of two: ids 904 and 5000 both give 904, so
// find still compares the object.
U32 GhostRecordTable::bucketOf(const NetObject* object)
{
   return object->getId() & (Size - 1);
}

GhostInfo* GhostRecordTable::find(const NetObject* object) const
{
   for (GhostInfo* walk = mLookup[bucketOf(object)]; walk; walk = walk->nextLookupInfo)
      if (walk->obj == object)
         return walk;
   return nullptr;
}

void GhostRecordTable::addToLookup(GhostInfo* info)
{
   GhostInfo*& head = mLookup[bucketOf(info->obj)];
   info->nextLookupInfo = head;
   head = info;
}

void GhostRecordTable::removeFromLookup(GhostInfo* info)
{
   for (GhostInfo** link = &mLookup[bucketOf(info->obj)]; *link; link = &(*link)->nextLookupInfo)
   {
      if (*link == info)
      {
         *link = info->nextLookupInfo;
         break;
      }
   }
   info->nextLookupInfo = nullptr;
}
