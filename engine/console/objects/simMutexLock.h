#pragma once
// Holds one of the object model's platform mutexes for a scope, so that every
// early return releases it.
#include "platform/platform.h"

class SimMutexLock
{
public:
   explicit SimMutexLock(void* mutex) : mMutex(mutex) { Platform::lockMutex(mMutex); }
   ~SimMutexLock() { Platform::unlockMutex(mMutex); }
   SimMutexLock(const SimMutexLock&) = delete;
   SimMutexLock& operator=(const SimMutexLock&) = delete;

private:
   void* mMutex;
};
