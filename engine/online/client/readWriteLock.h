#pragma once
// The lock that guards the online client library's shared records. Any number of readers,
// or one writer. The writer side is recursive: a thread holding it may take it again and
// may also enter as a reader. A thread inside a reader section must not ask for the
// writer side of the same lock (it would wait for itself).
#include <condition_variable>
#include <mutex>

class ReadWriteLock
{
public:
   void enterRead();
   void leaveRead();
   void enterWrite();
   void leaveWrite();

private:
   std::recursive_mutex mWriter; ///< held by a writer; readers pass through it to count themselves
   std::mutex mCount;            ///< guards mReaders
   std::condition_variable mNoReaders;
   int mReaders = 0;
};

/// Holds the reader side for its lifetime.
class ReadLock
{
public:
   explicit ReadLock(ReadWriteLock& lock) : mLock(lock) { mLock.enterRead(); }
   ~ReadLock() { mLock.leaveRead(); }
   ReadLock(const ReadLock&) = delete;
   ReadLock& operator=(const ReadLock&) = delete;

private:
   ReadWriteLock& mLock;
};

/// Holds the writer side for its lifetime.
class WriteLock
{
public:
   explicit WriteLock(ReadWriteLock& lock) : mLock(lock) { mLock.enterWrite(); }
   ~WriteLock() { mLock.leaveWrite(); }
   WriteLock(const WriteLock&) = delete;
   WriteLock& operator=(const WriteLock&) = delete;

private:
   ReadWriteLock& mLock;
};
