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
      State& pool = state();
      Record* record = pool.freeList;
      if (record)
         pool.freeList = record->next;
      else
         record = static_cast<Record*>(pool.chunks.alloc(S32(sizeof(Record))));
      return record;
   }
   static void release(Record* record)
   {
      State& pool = state();
      record->next = pool.freeList;
      pool.freeList = record;
   }

private:
   struct State
   {
      ChunkAllocator chunks{ChunkSize};
      Record* freeList = nullptr;
   };
   // Made on first use, not before the program's entry point.
   static State& state()
   {
      static State* pool = new State;
      return *pool;
   }
};
