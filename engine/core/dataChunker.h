#pragma once
// Bump allocation in fixed-size chunks, all freed at once. Pieces are 16-byte
// aligned; a request larger than the chunk size gets a chunk of its own, so
// callers (such as the string table interning script text) can never overrun one.
#include "platform/types.h"

class ChunkAllocator
{
public:
   explicit ChunkAllocator(S32 chunkSize = 16376);
   ~ChunkAllocator();
   ChunkAllocator(const ChunkAllocator&) = delete;
   ChunkAllocator& operator=(const ChunkAllocator&) = delete;

   /// size bytes valid until freeBlocks; null only for a negative size.
   void* alloc(S32 size);
   /// Releases every chunk, newest first; the allocator stays usable.
   void freeBlocks();

   S32 getChunkSize() const { return mChunkSize; }

private:
   struct ChunkHeader
   {
      ChunkHeader* next; ///< the next older chunk
      U8* data;
      S32 size;          ///< bytes in data
      S32 used;
   };

   ChunkHeader* mCurrent = nullptr; ///< newest chunk
   S32 mChunkSize;

   ChunkHeader* newChunk(S32 size);
};
