/*
 * Hands out scratch memory by moving gWaterMark up through gBlock, and turns to the heap when a
 * request does not fit. setWaterMark gives back both kinds of piece, so marks have to be restored
 * in the reverse of the order they were taken. The state is one set of globals shared by every
 * caller.
 */
#include "core/frameAllocator.h"

#include "core/tVector.h"
#include "platform/platform.h"

namespace
{
constexpr U32 PieceAlignment = 16;

U8* gBlock = nullptr;
U32 gBlockSize = 0;
U32 gWaterMark = 0;
U32 gHighWaterMark = 0;

/// A request that did not fit in the block. The water mark rises past the block
/// size for each one, so restoring a mark releases exactly the pieces taken after it.
struct HeapPiece
{
   void* memory;
   U32 markBefore;
};

Vector<HeapPiece>& heapPieces()
{
   static Vector<HeapPiece> pieces;
   return pieces;
}

void releaseHeapPiecesFrom(U32 mark)
{
   Vector<HeapPiece>& pieces = heapPieces();
   // Pieces are pushed with rising markBefore values, so the first one below mark ends the search.
   while (!pieces.empty() && pieces.last().markBefore >= mark)
   {
      Platform::free(pieces.last().memory);
      pieces.pop_back();
   }
}
} // namespace

void FrameAllocator::init(U32 blockSize)
{
   destroy();
   gBlock = static_cast<U8*>(Platform::malloc(blockSize));
   gBlockSize = gBlock ? blockSize : 0;
   gWaterMark = 0;
   gHighWaterMark = 0;
}

void FrameAllocator::destroy()
{
   releaseHeapPiecesFrom(0);
   heapPieces().setSize(0);
   Platform::free(gBlock);
   gBlock = nullptr;
   gBlockSize = 0;
   gWaterMark = 0;
   gHighWaterMark = 0;
}

bool FrameAllocator::isInitialized()
{
   return gBlock != nullptr;
}

void* FrameAllocator::alloc(U32 size)
{
   const U32 start = (gWaterMark + PieceAlignment - 1) & ~(PieceAlignment - 1);
   // With a block of 100 and the mark at 90, start is 96 and 4 bytes remain. Comparing size with
   // the remainder keeps a huge size from wrapping.
   if (gWaterMark <= gBlockSize && start <= gBlockSize && size <= gBlockSize - start)
   {
      gWaterMark = start + size;
      if (gWaterMark > gHighWaterMark)
         gHighWaterMark = gWaterMark;
      return gBlock + start;
   }

   void* memory = Platform::malloc(size ? size : 1);
   if (!memory)
      return nullptr;
   heapPieces().push_back({memory, gWaterMark});
   // In that example a 20-byte request stores markBefore 90 and lifts the mark to 101. Until a
   // lower mark is restored, later requests go to the heap too.
   gWaterMark = (gWaterMark > gBlockSize ? gWaterMark : gBlockSize) + 1;
   return memory;
}

U32 FrameAllocator::getWaterMark()
{
   return gWaterMark;
}

void FrameAllocator::setWaterMark(U32 mark)
{
   releaseHeapPiecesFrom(mark);
   gWaterMark = mark;
}

U32 FrameAllocator::getBlockSize()
{
   return gBlockSize;
}

U32 FrameAllocator::getHighWaterMark()
{
   return gHighWaterMark;
}
