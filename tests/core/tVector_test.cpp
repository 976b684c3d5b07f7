/*
 * Pins down the growth, ordering and element lifetime rules of Vector and of the vectorResize
 * function. Capacity moves in blocks of 16 and follows the size down as well as up, and a size of
 * zero releases the storage. Element lifetimes are followed through the use count of a shared_ptr.
 */
#include "core/tVector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(Vector, GrowsInBlocksOfSixteenAndFreesAtZero)
{
   Vector<S32> v;
   EXPECT_EQ(v.capacity(), 0u);
   EXPECT_EQ(v.address(), nullptr);
   for (S32 i = 0; i < 17; ++i)
      v.push_back(i);
   EXPECT_EQ(v.size(), 17u);
   EXPECT_EQ(v.capacity(), 32u);
   v.setSize(0);
   EXPECT_EQ(v.capacity(), 0u);
   EXPECT_EQ(v.address(), nullptr);
}

TEST(Vector, VectorResizeIsTheSingleGrowthRule)
{
   U32 capacity = 0, count = 0;
   void* storage = nullptr;
   // One state is carried through the rows, so going from 33 to 5 also checks shrinking: 48 slots
   // fall back to 16.
   for (auto [n, cap] : {std::pair{1u, 16u}, {16u, 16u}, {17u, 32u}, {33u, 48u}, {5u, 16u}})
   {
      EXPECT_TRUE(vectorResize(&capacity, &count, &storage, n, 4));
      EXPECT_EQ(count, n);
      EXPECT_EQ(capacity, cap);
   }
   vectorResize(&capacity, &count, &storage, 0, 4);
   EXPECT_EQ(storage, nullptr);
   EXPECT_EQ(capacity, 0u);
}

TEST(Vector, InsertEraseAndPopFrontKeepOrder)
{
   Vector<S32> v{1, 2, 4};
   v.insert(2, 3);
   v.push_front(0);
   EXPECT_EQ(v, (Vector<S32>{0, 1, 2, 3, 4}));
   v.erase(0);
   v.popFront();
   EXPECT_EQ(v, (Vector<S32>{2, 3, 4}));
   // The last element fills the gap instead of the tail shifting down, so {2, 3, 4} becomes {4,
   // 3}.
   v.erase_fast(0);
   EXPECT_EQ(v, (Vector<S32>{4, 3}));
   EXPECT_EQ(v.find_next(3), 1);
   EXPECT_EQ(v.find_next(9), -1);

   Vector<S32> empty;
   empty.popFront();
   EXPECT_TRUE(empty.empty());
}

TEST(Vector, PushingAnOwnElementWhileGrowingIsSafe)
{
   Vector<std::string> v;
   for (S32 i = 0; i < 16; ++i)
      v.push_back("element " + std::to_string(i));
   v.push_back(v[3]); // the storage moves while the argument refers into it
   // Nothing grows here, with 17 elements in 32 slots, but the insert shifts the very element its
   // argument refers to.
   v.insert(0, v[16]);
   EXPECT_EQ(v[0], "element 3");
   EXPECT_EQ(v.last(), "element 3");
}

TEST(Vector, NonTrivialElementsAreMovedAndDestroyed)
{
   auto shared = std::make_shared<S32>(5);
   {
      Vector<std::shared_ptr<S32>> v;
      for (S32 i = 0; i < 40; ++i)
         v.push_back(shared);
      EXPECT_EQ(shared.use_count(), 41);
      v.erase(3);
      v.decrement(10);
      EXPECT_EQ(shared.use_count(), 30);
      Vector<std::shared_ptr<S32>> copy(v);
      // The local pointer counts 1, v holds 40 - 1 - 10 = 29 and copy another 29.
      EXPECT_EQ(shared.use_count(), 59);
      Vector<std::shared_ptr<S32>> moved(std::move(copy));
      EXPECT_EQ(shared.use_count(), 59);
      v.setSize(2);
      EXPECT_EQ(v.capacity(), 16u);
      EXPECT_EQ(shared.use_count(), 32);
   }
   EXPECT_EQ(shared.use_count(), 1);
}

TEST(Vector, IncrementValueInitialises)
{
   Vector<S32> v;
   v.increment(3);
   EXPECT_EQ(v, (Vector<S32>{0, 0, 0}));
   v.merge(v);
   EXPECT_EQ(v.size(), 6u);
}
