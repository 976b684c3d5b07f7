/*
 * Checks the delegate wrapper that may be empty, and the lock under which setDelegate and
 * readDelegate exchange a stored delegate. Calling an empty delegate does nothing and answers
 * false where a bool is due. The lock must let the writing thread enter again, as writer or as
 * reader.
 */
#include "online/client/asyncDelegate.h"
#include "online/client/readWriteLock.h"

#include <gtest/gtest.h>

#include <future>

namespace
{
TEST(AsyncDelegate, AnEmptyDelegateDoesNothing)
{
   AsyncDelegate<void(int)> empty;
   EXPECT_FALSE(empty.isSet());
   empty(1);
   AsyncDelegate<bool(int)> answering;
   EXPECT_FALSE(answering(3));
}

TEST(AsyncDelegate, CallsWithItsArgumentsAndSetterKeepsTheOldOneForAnEmptyOne)
{
   ReadWriteLock lock;
   int seen = 0;
   AsyncDelegate<bool(int)> field;
   setDelegate(lock, field, AsyncDelegate<bool(int)>([&](int value) { seen = value; return true; }));
   setDelegate(lock, field, AsyncDelegate<bool(int)>());
   EXPECT_TRUE(readDelegate(lock, field)(7));
   EXPECT_EQ(seen, 7);
}

/// Runs `body` on another thread; false when it has not finished within a second.
template<class Body>
bool finishes(Body body)
{
   auto done = std::async(std::launch::async, body);
   return done.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
}

TEST(ReadWriteLock, AWriterEnteringTwiceAndLeavingTwiceLeavesItFree)
{
   ReadWriteLock lock;
   lock.enterWrite();
   lock.enterWrite();
   lock.leaveWrite();
   lock.leaveWrite();
   // Another thread has to try: this one may enter repeatedly, so its own success would not show
   // that an entry was left over.
   EXPECT_TRUE(finishes([&] {
      lock.enterWrite();
      lock.leaveWrite();
   }));
}

TEST(ReadWriteLock, AWriterMayEnterAsAReader)
{
   ReadWriteLock lock;
   EXPECT_TRUE(finishes([&] {
      WriteLock writing(lock);
      ReadLock reading(lock);
   }));
   EXPECT_TRUE(finishes([&] { WriteLock writing(lock); }));
}
}
