#pragma once
// One lock held on a texture-carrying datablock (image maps, chunked images): the
// holder shows the datablock while the lock lasts and gives it back when it shows
// another one or goes away. A datablock that script deletes reads as none.
#include "console/objects/simObject.h"

template <class T>
class m2dDatablockLock
{
public:
   m2dDatablockLock() = default;
   m2dDatablockLock(const m2dDatablockLock&) = delete;
   m2dDatablockLock& operator=(const m2dDatablockLock&) = delete;
   ~m2dDatablockLock() { release(); }

   /// Locks the datablock, then lets the one held before go (showing the same one
   /// again keeps its texture). The datablock is kept even when its lock failed.
   void hold(T* datablock)
   {
      const bool locked = datablock && datablock->lock();
      release();
      mDatablock = datablock;
      mLocked = locked;
   }
   void release()
   {
      if (mLocked && mDatablock)
         mDatablock->unlock();
      mDatablock = nullptr;
      mLocked = false;
   }
   T* get() const { return mDatablock; }

private:
   SimObjectPtr<T> mDatablock;
   bool mLocked = false;
};
