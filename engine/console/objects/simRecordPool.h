#pragma once
// Fixed-size records recycled through a free list and cut from chunks when the
// list is empty, so objects can watch, reference and add fields without a heap
// allocation each time. The chunks are never released: records of objects still alive
// while static objects are torn down at exit keep what they own reachable.
#include "core/dataChunker.h"

/// Record must have a `next` pointer, which the free list reuses.
template <class Record, S32 ChunkSize>
class SimRecordPool
{
public:
   static Record* alloc()
   {
      Record* record = freeList;
      if (!record)
         return cut();
      freeList = record->next;
      return record;
   }
   static void release(Record* record)
   {
      record->next = freeList;
      freeList = record;
   }

private:
   /// A plain pointer, set before any code runs: recycling asks no first-use guard.
   static inline constinit Record* freeList = nullptr;

   /// A new record from the chunks, made on first use (not before the program's entry point).
   [[gnu::noinline]] static Record* cut()
   {
      static ChunkAllocator* chunks = new ChunkAllocator(ChunkSize);
      return static_cast<Record*>(chunks->alloc(S32(sizeof(Record))));
   }
};
