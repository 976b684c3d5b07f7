/*
 * Gives string ids small indices for sending, and resolves the indices the peer uses. The same
 * entry array is threaded two ways: hash chains find the slot of an id, and a doubly linked use
 * list picks the slot to give up. checkString moves or reassigns slots and queues the event, and
 * confirmString later marks the assignment acknowledged. The receiving direction is a plain array,
 * filled by mapString and read by translateRemote.
 */
#include "sim/connectionStringMap.h"

#include "sim/netConnection.h"
#include "sim/netStringEvent.h"
#include "sim/netStringTable.h"

namespace
{
void holdId(U32 id)
{
   // Without a global table there is nothing to count, so a map may outlive it.
   if (gNetStringTable)
      gNetStringTable->incStringRef(id);
}

void releaseId(U32 id)
{
   if (gNetStringTable)
      gNetStringTable->removeString(id);
}
} // namespace

ConnectionStringMap::ConnectionStringMap(NetConnection* owner) : mOwner(owner)
{
   // Every slot starts unused, in index order from the least recently used end.
   mUseHead.nextUse = &mUseTail;
   mUseTail.prevUse = &mUseHead;
   for (U32 index = 0; index < EntryCount; index++)
   {
      mEntries[index].index = index;
      linkUseNewest(&mEntries[index]);
   }
}

ConnectionStringMap::~ConnectionStringMap()
{
   for (U32 index = 0; index < EntryCount; index++)
   {
      releaseId(mEntries[index].id);
      releaseId(mRemoteIds[index]);
   }
}

void ConnectionStringMap::unlinkUse(Entry* entry)
{
   // The head and tail sentinels give every linked entry two neighbours, so no null tests are
   // needed.
   entry->prevUse->nextUse = entry->nextUse;
   entry->nextUse->prevUse = entry->prevUse;
}

void ConnectionStringMap::linkUseNewest(Entry* entry)
{
   entry->prevUse = mUseTail.prevUse;
   entry->nextUse = &mUseTail;
   mUseTail.prevUse->nextUse = entry;
   mUseTail.prevUse = entry;
}

ConnectionStringMap::Entry* ConnectionStringMap::findEntry(U32 id) const
{
   for (Entry* walk = mBuckets[id & (EntryCount - 1)]; walk; walk = walk->nextInBucket)
      if (walk->id == id)
         return walk;
   return nullptr;
}

U32 ConnectionStringMap::checkString(U32 id, bool* confirmed)
{
   if (Entry* known = findEntry(id))
   {
      unlinkUse(known);
      linkUseNewest(known);
      if (confirmed)
         *confirmed = known->confirmed;
      return known->index;
   }

   Entry* entry = mUseHead.nextUse;
   unlinkUse(entry);
   linkUseNewest(entry);
   if (entry->id != 0)
   {
      // The chain is chosen by the old id, so this must run before the id is overwritten. Ids 5
      // and 37 share bucket 5, so the entry may sit behind another.
      for (Entry** link = &bucketOf(entry->id); *link; link = &(*link)->nextInBucket)
      {
         if (*link == entry)
         {
            *link = entry->nextInBucket;
            break;
         }
      }
      releaseId(entry->id);
   }
   holdId(id);
   entry->id = id;
   entry->confirmed = false;
   entry->nextInBucket = bucketOf(id);
   bucketOf(id) = entry;
   mOwner->queueEvent(new NetStringEvent(entry->index, id));
   if (confirmed)
      *confirmed = false;
   return entry->index;
}

U32 ConnectionStringMap::findString(U32 id) const
{
   const Entry* entry = findEntry(id);
   return entry ? entry->index : 0;
}

void ConnectionStringMap::confirmString(U32 index, U32 id)
{
   // The slot may have passed to another string since the event was sent; a late acknowledgement
   // must not confirm the new one.
   if (index < EntryCount && mEntries[index].id == id)
      mEntries[index].confirmed = true;
}

void ConnectionStringMap::mapString(U32 index, U32 id)
{
   if (index >= EntryCount)
      return;
   // Held before the old id is released: if the peer maps the same id again, its count never drops
   // to zero in between.
   holdId(id);
   releaseId(mRemoteIds[index]);
   mRemoteIds[index] = id;
}

U32 ConnectionStringMap::translateRemote(U32 index) const
{
   return index < EntryCount ? mRemoteIds[index] : 0;
}
