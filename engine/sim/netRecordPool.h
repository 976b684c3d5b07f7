#pragma once
// Small records of the connection layer (event notes, packet notify records) cut from
// chunks and recycled through a free list. The pool counts its live records and gives
// all chunks back when the last one is freed, so an idle program holds none.
#include "core/dataChunker.h"

#include <new>

template <class Record>
class NetRecordPool
{
public:
   /// A value-initialised record.
   Record* alloc()
   {
      mLive++;
      if (FreeSlot* slot = mFreeList)
      {
         mFreeList = slot->next;
         return new (slot) Record();
      }
      return new (mChunks.alloc(S32(sizeof(Slot)))) Record();
   }

   void free(Record* record)
   {
      record->~Record();
      if (--mLive == 0)
      {
         // Every record is back: the free list points into chunks about to go.
         mFreeList = nullptr;
         mChunks.freeBlocks();
         return;
      }
      FreeSlot* slot = reinterpret_cast<FreeSlot*>(record);
      slot->next = mFreeList;
      mFreeList = slot;
   }

   U32 getLiveCount() const { return mLive; }

private:
   struct FreeSlot
   {
      FreeSlot* next;
   };
   union Slot
   {
      FreeSlot free;
      alignas(Record) unsigned char record[sizeof(Record)];
   };

   ChunkAllocator mChunks{16376};
   FreeSlot* mFreeList = nullptr;
   U32 mLive = 0;
};
