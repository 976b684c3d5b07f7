/*
 * Checks two allocators that hand out 16-byte aligned pieces and release them in bulk.
 * ChunkAllocator carves pieces from fixed-size chunks until freeBlocks drops them all.
 * FrameAllocator works as a stack over one shared block: a marker remembers the water mark and
 * restores it when its scope ends. Requests that the block cannot hold come from the heap but
 * follow the same marker scopes, so markers must nest like the code that uses them.
 */
#include "core/dataChunker.h"
#include "core/frameAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{
bool aligned16(const void* p)
{
   return reinterpret_cast<uintptr_t>(p) % 16 == 0;
}
} // namespace

TEST(ChunkAllocator, PiecesAreAlignedDistinctAndOversizeGetsItsOwnBlock)
{
   ChunkAllocator chunks(64);
   char* a = static_cast<char*>(chunks.alloc(3));
   char* b = static_cast<char*>(chunks.alloc(5));
   EXPECT_TRUE(aligned16(a) && aligned16(b));
   // Three bytes are rounded up to 16, which is where the next piece starts.
   EXPECT_EQ(b - a, 16);
   char* big = static_cast<char*>(chunks.alloc(1000));
   std::memset(big, 0x5A, 1000); // the sanitizer catches any overrun
   char* c = static_cast<char*>(chunks.alloc(8));
   EXPECT_EQ(c - b, 16); // the oversized piece did not take over the current chunk
   // Each 60-byte piece nearly fills a 64-byte chunk, so the loop keeps moving on to new chunks.
   for (S32 i = 0; i < 100; ++i)
      std::memset(chunks.alloc(60), i, 60);
   EXPECT_EQ(chunks.alloc(-1), nullptr);
   // All pieces handed out above are invalid from here on.
   chunks.freeBlocks();
   EXPECT_NE(chunks.alloc(8), nullptr); // usable after freeBlocks
}

namespace
{
// The frame block is shared static state, so each test gets a new one and starts at water mark 0.
struct FrameFixture : ::testing::Test
{
   void SetUp() override { FrameAllocator::init(1024); }
   void TearDown() override { FrameAllocator::destroy(); }
};
} // namespace

TEST_F(FrameFixture, MarkersRestoreTheWaterMark)
{
   EXPECT_EQ(FrameAllocator::getWaterMark(), 0u);
   void* first = FrameAllocator::alloc(10);
   const U32 outer = FrameAllocator::getWaterMark();
   // The mark counts the bytes asked for; rounding waits until the next request. The next piece
   // therefore starts at 16 and ends at 16 + 100 = 116.
   EXPECT_EQ(outer, 10u);
   {
      FrameAllocatorMarker marker;
      void* second = marker.alloc(100);
      EXPECT_TRUE(aligned16(first) && aligned16(second));
      EXPECT_EQ(static_cast<U8*>(second) - static_cast<U8*>(first), 16);
      EXPECT_EQ(FrameAllocator::getWaterMark(), 116u);
   }
   EXPECT_EQ(FrameAllocator::getWaterMark(), outer);
   // The peak stays at 116 although the marker has taken the current mark back to 10.
   EXPECT_EQ(FrameAllocator::getHighWaterMark(), 116u);
}

TEST_F(FrameFixture, RequestsPastTheBlockComeFromTheHeapAndAreReleased)
{
   FrameAllocatorMarker outer;
   void* inBlock = FrameAllocator::alloc(1000);
   // 1000 rounds up to 1008, and 1008 + 100 is more than the block's 1024.
   void* overflowOuter = FrameAllocator::alloc(100); // does not fit: heap
   std::memset(overflowOuter, 1, 100);
   {
      FrameAllocatorMarker inner;
      void* overflowInner = FrameAllocator::alloc(5000);
      std::memset(overflowInner, 2, 5000);
   }
   // The inner marker released only its own piece.
   EXPECT_EQ(static_cast<U8*>(overflowOuter)[99], 1);
   EXPECT_NE(inBlock, overflowOuter);
}

TEST(FrameAllocatorUninitialised, ServesFromTheHeap)
{
   // There is no fixture here, so init was never called and no block exists. The marker still has
   // to work, as it releases the heap piece.
   FrameAllocatorMarker marker;
   void* piece = FrameAllocator::alloc(64);
   ASSERT_NE(piece, nullptr);
   std::memset(piece, 0, 64);
}
