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

/// Free blocks by size class: plain pointers set before any code runs, so recycling asks
/// no first-use guard.
constinit FreeBlock* gFreeLists[SizeClassCount] = {};

/// A new block of the size class, cut from chunks made on first use (not before the
/// program's entry point) and never torn down, since objects still alive while static
/// objects are destroyed at exit keep their memory.
[[gnu::noinline]] void* cutBlock(U32 sizeClass)
{
   static ChunkAllocator* chunks = new ChunkAllocator(64 * 1024 - 64);
   return chunks->alloc(S32((sizeClass + 1) * SizeStep));
}

U32 sizeClassOf(dsize_t size) { return U32((size + SizeStep - 1) / SizeStep) - 1; }
bool recycled(dsize_t size) { return size != 0 && size <= LargestRecycled; }
} // namespace

void* SimObjectMemory::alloc(dsize_t size)
{
   if (!recycled(size))
      return ::operator new(size);
   const U32 sizeClass = sizeClassOf(size);
   if (FreeBlock* block = gFreeLists[sizeClass])
   {
      // A freed block stays poisoned for the address sanitizer, so that a stale pointer to
      // a deleted object is still reported.
      ASAN_UNPOISON_MEMORY_REGION(block, (sizeClass + 1) * SizeStep);
      gFreeLists[sizeClass] = block->next;
      return block;
   }
   return cutBlock(sizeClass);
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
   FreeBlock* block = static_cast<FreeBlock*>(memory);
   block->next = gFreeLists[sizeClass];
   gFreeLists[sizeClass] = block;
   ASAN_POISON_MEMORY_REGION(block, (sizeClass + 1) * SizeStep);
}
