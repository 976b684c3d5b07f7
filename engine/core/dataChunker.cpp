#include "core/dataChunker.h"

#include "platform/platform.h"
#include "platform/platformAssert.h"

namespace
{
constexpr S32 PieceAlignment = 16;
/// Largest chunk: the rounded-up end of its last piece still fits in an S32.
constexpr S32 MaxChunkSize = 0x7FFFFFFF - PieceAlignment;

/// In 64 bits: sizes near the S32 limit must not wrap.
S64 alignUp(S32 size)
{
   return (S64(size) + PieceAlignment - 1) & ~S64(PieceAlignment - 1);
}
}

ChunkAllocator::ChunkAllocator(S32 chunkSize)
   : mChunkSize(chunkSize <= 0 ? PieceAlignment : chunkSize > MaxChunkSize ? MaxChunkSize : chunkSize)
{
   mCurrent = newChunk(mChunkSize);
}

ChunkAllocator::~ChunkAllocator()
{
   freeBlocks();
}

ChunkAllocator::ChunkHeader* ChunkAllocator::newChunk(S32 size)
{
   auto* header = static_cast<ChunkHeader*>(Platform::malloc(sizeof(ChunkHeader)));
   U8* data = static_cast<U8*>(Platform::malloc(dsize_t(size)));
   if (!header || !data)
   {
      AssertISV(false, "ChunkAllocator - out of memory");
      Platform::forceShutdown(1);
   }
   header->next = nullptr;
   header->data = data;
   header->size = size;
   header->used = 0;
   return header;
}

void* ChunkAllocator::alloc(S32 size)
{
   if (size < 0)
      return nullptr;

   // Oversized: a chunk of its own, linked behind the newest so the newest
   // keeps serving small pieces.
   if (size > mChunkSize)
   {
      ChunkHeader* own = newChunk(size);
      own->used = size;
      if (mCurrent)
      {
         own->next = mCurrent->next;
         mCurrent->next = own;
      }
      else
         mCurrent = own;
      return own->data;
   }

   if (!mCurrent || S64(mCurrent->used) + size > mCurrent->size)
   {
      ChunkHeader* fresh = newChunk(mChunkSize);
      fresh->next = mCurrent;
      mCurrent = fresh;
   }
   void* piece = mCurrent->data + mCurrent->used;
   // The chunk size need not be a multiple of 16; used may pass it, which only
   // means the next piece opens a new chunk.
   mCurrent->used = S32(mCurrent->used + alignUp(size));
   return piece;
}

void ChunkAllocator::freeBlocks()
{
   while (mCurrent)
   {
      ChunkHeader* next = mCurrent->next;
      Platform::free(mCurrent->data);
      Platform::free(mCurrent);
      mCurrent = next;
   }
}
