#include "console/objects/simObjectMemory.h"

#include "core/dataChunker.h"

#include <new>
#include <sanitizer/asan_interface.h>

namespace
{
/// Sizes are rounded up to a multiple of this; larger objects (big controls) are rare
/// and come from the general heap.
constexpr dsize_t SizeStep = 16;
constexpr dsize_t LargestRecycled = 1024;
constexpr U32 SizeClassCount = LargestRecycled / SizeStep;

struct FreeBlock
{
   FreeBlock* next;
};

struct Pools
{
   ChunkAllocator chunks{64 * 1024 - 64};
   FreeBlock* freeLists[SizeClassCount] = {};
};

// Made on first use, not before the program's entry point; never torn down, since objects
// still alive while static objects are destroyed at exit keep their memory.
Pools& pools()
{
   static Pools* made = new Pools;
   return *made;
}

U32 sizeClassOf(dsize_t size) { return U32((size + SizeStep - 1) / SizeStep) - 1; }
bool recycled(dsize_t size) { return size != 0 && size <= LargestRecycled; }
} // namespace

void* SimObjectMemory::alloc(dsize_t size)
{
   if (!recycled(size))
      return ::operator new(size);
   const U32 sizeClass = sizeClassOf(size);
   Pools& state = pools();
   if (FreeBlock* block = state.freeLists[sizeClass])
   {
      // A freed block stays poisoned for the address sanitizer, so that a stale pointer to
      // a deleted object is still reported.
      ASAN_UNPOISON_MEMORY_REGION(block, (sizeClass + 1) * SizeStep);
      state.freeLists[sizeClass] = block->next;
      return block;
   }
   return state.chunks.alloc(S32((sizeClass + 1) * SizeStep));
}

void SimObjectMemory::release(void* memory, dsize_t size)
{
   if (!memory)
      return;
   if (!recycled(size))
   {
      ::operator delete(memory);
      return;
   }
   const U32 sizeClass = sizeClassOf(size);
   Pools& state = pools();
   FreeBlock* block = static_cast<FreeBlock*>(memory);
   block->next = state.freeLists[sizeClass];
   state.freeLists[sizeClass] = block;
   ASAN_POISON_MEMORY_REGION(block, (sizeClass + 1) * SizeStep);
}
