#include "online/client/readWriteLock.h"

void ReadWriteLock::enterRead()
{
   // Passing through the writer mutex makes a new reader wait for a writer inside, and
   // lets the writer itself (the mutex is recursive) enter as a reader.
   std::lock_guard<std::recursive_mutex> writer(mWriter);
   std::lock_guard<std::mutex> count(mCount);
   ++mReaders;
}

void ReadWriteLock::leaveRead()
{
   std::lock_guard<std::mutex> count(mCount);
   if (--mReaders == 0)
      mNoReaders.notify_all();
}

void ReadWriteLock::enterWrite()
{
   mWriter.lock();
   std::unique_lock<std::mutex> count(mCount);
   mNoReaders.wait(count, [this] { return mReaders == 0; });
}

void ReadWriteLock::leaveWrite()
{
   mWriter.unlock();
}
