#pragma once
// One scratch block with a water mark for temporary buffers inside one call:
// take bytes by raising the mark, give them all back by restoring it (usually
// through a FrameAllocatorMarker on the stack). Pieces are 16-byte aligned.
// A request that does not fit in the rest of the block is served from the heap
// and released when the mark is restored below it, so no caller overruns it.
#include "platform/types.h"

class FrameAllocator
{
public:
   /// Size of the block made at library start-up.
   static constexpr U32 DefaultSize = 3 * 1024 * 1024;

   static void init(U32 blockSize = DefaultSize);
   static void destroy();
   static bool isInitialized();

   /// size bytes of scratch, valid until the water mark is restored below them.
   static void* alloc(U32 size);
   static U32 getWaterMark();
   /// Restores a mark taken with getWaterMark; everything taken since is released.
   static void setWaterMark(U32 mark);
   static U32 getBlockSize();
   /// Highest water mark reached inside the block since init.
   static U32 getHighWaterMark();
};

/// Saves the water mark at construction and restores it at destruction.
class FrameAllocatorMarker
{
public:
   FrameAllocatorMarker() : mSavedMark(FrameAllocator::getWaterMark()) {}
   ~FrameAllocatorMarker() { FrameAllocator::setWaterMark(mSavedMark); }
   FrameAllocatorMarker(const FrameAllocatorMarker&) = delete;
   FrameAllocatorMarker& operator=(const FrameAllocatorMarker&) = delete;

   void* alloc(U32 size) { return FrameAllocator::alloc(size); }

private:
   U32 mSavedMark;
};
