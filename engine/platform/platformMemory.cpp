// Memory and byte blocks: the process heap (glibc hands out 16-byte aligned blocks).
#include "console/console.h"
#include "platform/platform.h"

#include <cstdlib>
#include <cstring>

namespace Platform
{
void* malloc(dsize_t size, const char*, U32)
{
   return std::malloc(size);
}

void* realloc(void* block, dsize_t size)
{
   return std::realloc(block, size);
}

void free(void* block)
{
   std::free(block);
}

void* memcpy(void* dst, const void* src, dsize_t n)
{
   return n ? std::memcpy(dst, src, n) : dst;
}

void* memmove(void* dst, const void* src, dsize_t n)
{
   return n ? std::memmove(dst, src, n) : dst;
}

void* memset(void* dst, S32 byte, dsize_t n)
{
   return n ? std::memset(dst, byte, n) : dst;
}

S32 memcmp(const void* a, const void* b, dsize_t n)
{
   return n ? std::memcmp(a, b, n) : 0;
}

void freeMemoryDump()
{
   // The engine allocates from the process heap, so the block allocator's
   // free-block tree is always empty: only the totals line, with the depths an
   // empty walk leaves behind.
   Con::printf("Total free blocks: %d  Max Depth: %d  Min Depth: %d  Average Depth: %f", 0, 0, 1000, 0.0);
}
} // namespace Platform
