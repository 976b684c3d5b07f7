/*
 * Resizes raw vector storage with realloc, which moves elements as plain bytes and runs no
 * constructors or destructors.
 */
#include "core/tVector.h"

bool vectorResize(U32* capacity, U32* count, void** storage, U32 newCount, U32 elementSize)
{
   if (newCount == 0)
   {
      Platform::free(*storage);
      *storage = nullptr;
      *count = 0;
      *capacity = 0;
      return true;
   }
   const U32 newCapacity = vectorCapacityFor(newCount);
   // Counts within one block skip the allocator: going from 17 to 32 keeps capacity 32, while 33
   // needs 48.
   if (newCapacity != *capacity)
   {
      void* grown = Platform::realloc(*storage, dsize_t(newCapacity) * elementSize);
      if (!grown)
      {
         AssertISV(false, "vectorResize - out of memory");
         Platform::forceShutdown(1);
      }
      *storage = grown;
      *capacity = newCapacity;
   }
   *count = newCount;
   return true;
}
