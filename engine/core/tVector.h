#pragma once
// The growable array used everywhere. Storage grows and shrinks in fixed steps
// of 16 elements (never geometrically) through the single routine vectorResize.
// Plain types are moved as raw bytes; other types are moved and destroyed
// properly, so a Vector of strings or handles is safe.
#include "platform/platform.h"
#include "platform/platformAssert.h"

#include <algorithm>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

/// Elements are kept in blocks of this many.
static constexpr U32 VectorBlockSize = 16;

/// Reshapes raw storage to hold newCount elements of elementSize bytes: the
/// capacity becomes newCount rounded up to a multiple of 16 (0 frees the storage)
/// and count becomes newCount. Existing bytes are kept. Always true; running out
/// of memory is fatal.
bool vectorResize(U32* capacity, U32* count, void** storage, U32 newCount, U32 elementSize);

/// The capacity vectorResize gives for a count.
constexpr U32 vectorCapacityFor(U32 count)
{
   return count == 0 ? 0 : (count / VectorBlockSize + (count % VectorBlockSize ? 1 : 0)) * VectorBlockSize;
}

template <class T>
class Vector
{
   static_assert(alignof(T) <= 16, "Vector storage is 16-byte aligned");
   static constexpr bool Raw = std::is_trivially_copyable_v<T>;

public:
   typedef T value_type;
   typedef T* iterator;
   typedef const T* const_iterator;

   Vector() = default;
   explicit Vector(U32 initialReserve) { reserve(initialReserve); }
   Vector(std::initializer_list<T> items)
   {
      reserve(U32(items.size()));
      for (const T& item : items)
         push_back(item);
   }
   Vector(const Vector& other)
   {
      reserve(other.mElementCount);
      for (const T& item : other)
         push_back(item);
   }
   Vector(Vector&& other) noexcept
      : mElementCount(other.mElementCount), mArraySize(other.mArraySize), mArray(other.mArray)
   {
      other.mElementCount = other.mArraySize = 0;
      other.mArray = nullptr;
   }
   ~Vector()
   {
      destroyRange(0, mElementCount);
      mElementCount = 0;
      reshapeStorage(0);
   }
   Vector& operator=(const Vector& other)
   {
      if (this != &other)
      {
         clear();
         reserve(other.mElementCount);
         for (const T& item : other)
            push_back(item);
      }
      return *this;
   }
   Vector& operator=(Vector&& other) noexcept
   {
      if (this != &other)
      {
         this->~Vector();
         mElementCount = other.mElementCount;
         mArraySize = other.mArraySize;
         mArray = other.mArray;
         other.mElementCount = other.mArraySize = 0;
         other.mArray = nullptr;
      }
      return *this;
   }

   // ---- Size and storage ----
   U32 size() const { return mElementCount; }
   bool empty() const { return mElementCount == 0; }
   U32 capacity() const { return mArraySize; }
   T* address() { return mArray; }
   const T* address() const { return mArray; }

   /// Makes room for at least count elements without changing the size.
   void reserve(U32 count)
   {
      if (count > mArraySize)
         reshapeStorage(count);
   }
   /// Sets the element count; the storage is reshaped to the 16-element block
   /// that holds it (so 0 frees it). New elements are value-initialised.
   void setSize(U32 count)
   {
      if (count < mElementCount)
         destroyRange(count, mElementCount);
      const U32 old = mElementCount;
      if (count < old)
         mElementCount = count;
      reshapeStorage(count);
      constructRange(old, count);
      mElementCount = count;
   }
   /// Adds count value-initialised elements at the end.
   void increment(U32 count = 1) { setSizeAtLeast(mElementCount + count); }
   /// Removes count elements from the end (at most all of them); storage is kept.
   void decrement(U32 count = 1)
   {
      const U32 n = count < mElementCount ? count : mElementCount;
      destroyRange(mElementCount - n, mElementCount);
      mElementCount -= n;
   }
   /// Removes every element; storage is kept.
   void clear() { decrement(mElementCount); }
   /// Shrinks the storage to the block that holds the elements.
   void compact() { reshapeStorage(mElementCount); }

   // ---- Access ----
   T& operator[](U32 index)
   {
      AssertFatal(index < mElementCount, "Vector index out of range");
      return mArray[index];
   }
   const T& operator[](U32 index) const
   {
      AssertFatal(index < mElementCount, "Vector index out of range");
      return mArray[index];
   }
   T& first() { return (*this)[0]; }
   const T& first() const { return (*this)[0]; }
   T& last() { return (*this)[mElementCount - 1]; }
   const T& last() const { return (*this)[mElementCount - 1]; }
   T& front() { return first(); }
   const T& front() const { return first(); }
   T& back() { return last(); }
   const T& back() const { return last(); }
   iterator begin() { return mArray; }
   iterator end() { return mArray + mElementCount; }
   const_iterator begin() const { return mArray; }
   const_iterator end() const { return mArray + mElementCount; }

   // ---- Adding ----
   void push_back(const T& value) { emplace_back(value); }
   void push_back(T&& value) { emplace_back(std::move(value)); }
   template <class... Args>
   T& emplace_back(Args&&... args)
   {
      // The value is built before growing, so an argument that refers into this
      // vector stays valid.
      T value(std::forward<Args>(args)...);
      makeRoomAtEnd();
      new (mArray + mElementCount) T(std::move(value));
      return mArray[mElementCount++];
   }
   void push_front(const T& value) { insert(0, value); }
   /// Inserts a value-initialised element before index and returns it.
   T& insert(U32 index) { return insert(index, T()); }
   T& insert(U32 index, const T& value) { return insert(index, T(value)); }
   T& insert(U32 index, T&& value)
   {
      AssertFatal(index <= mElementCount, "Vector::insert - index out of range");
      if (index > mElementCount)
         index = mElementCount;
      T moved(std::move(value));
      makeRoomAtEnd();
      if (index == mElementCount)
         new (mArray + mElementCount) T(std::move(moved));
      else
      {
         new (mArray + mElementCount) T(std::move(mArray[mElementCount - 1]));
         std::move_backward(mArray + index, mArray + mElementCount - 1, mArray + mElementCount);
         mArray[index] = std::move(moved);
      }
      ++mElementCount;
      return mArray[index];
   }
   /// Appends every element of other.
   void merge(const Vector& other)
   {
      if (&other == this)
      {
         Vector copy(other);
         merge(copy);
         return;
      }
      reserve(mElementCount + other.mElementCount);
      for (const T& item : other)
         push_back(item);
   }

   // ---- Removing ----
   void pop_back() { decrement(1); }
   /// Moves the remaining elements down by one; an empty vector stays empty.
   void pop_front()
   {
      if (mElementCount)
         erase(U32(0));
   }
   void popFront() { pop_front(); }
   /// Removes the element at index, keeping the order of the rest.
   void erase(U32 index)
   {
      AssertFatal(index < mElementCount, "Vector::erase - index out of range");
      if (index >= mElementCount)
         return;
      std::move(mArray + index + 1, mArray + mElementCount, mArray + index);
      decrement(1);
   }
   // A template so that erase(0) means the index, not a null iterator.
   template <class It>
      requires std::is_same_v<It, iterator>
   iterator erase(It position)
   {
      const U32 index = U32(position - mArray);
      erase(index);
      return mArray + index;
   }
   /// Removes the element at index by moving the last one into its place.
   void erase_fast(U32 index)
   {
      AssertFatal(index < mElementCount, "Vector::erase_fast - index out of range");
      if (index >= mElementCount)
         return;
      if (index != mElementCount - 1)
         mArray[index] = std::move(mArray[mElementCount - 1]);
      decrement(1);
   }
   /// Removes the first element equal to value; false when there is none.
   bool remove(const T& value)
   {
      const S32 index = find_next(value);
      if (index < 0)
         return false;
      erase(U32(index));
      return true;
   }

   // ---- Searching and ordering ----
   /// Index of the first element equal to value at or after start, or -1.
   S32 find_next(const T& value, U32 start = 0) const
   {
      for (U32 i = start; i < mElementCount; ++i)
         if (mArray[i] == value)
            return S32(i);
      return -1;
   }
   bool contains(const T& value) const { return find_next(value) >= 0; }
   bool operator==(const Vector& other) const
   {
      return mElementCount == other.mElementCount && std::equal(begin(), end(), other.begin());
   }
   template <class Less>
   void sort(Less less)
   {
      std::sort(begin(), end(), less);
   }

private:
   U32 mElementCount = 0;
   U32 mArraySize = 0;
   T* mArray = nullptr;

   void makeRoomAtEnd()
   {
      AssertISV(mElementCount < U32_MAX - VectorBlockSize, "Vector - element count overflow");
      if (mElementCount == mArraySize)
         reshapeStorage(mElementCount + 1);
   }
   void setSizeAtLeast(U32 count)
   {
      reserve(count);
      constructRange(mElementCount, count);
      mElementCount = count;
   }
   void constructRange(U32 from, U32 to)
   {
      for (U32 i = from; i < to; ++i)
         new (mArray + i) T();
   }
   void destroyRange(U32 from, U32 to)
   {
      if constexpr (!std::is_trivially_destructible_v<T>)
         for (U32 i = from; i < to; ++i)
            mArray[i].~T();
   }
   /// Storage for count elements in 16-element blocks; the live elements
   /// (mElementCount, never more than count) move along.
   void reshapeStorage(U32 count)
   {
      if constexpr (Raw)
      {
         U32 ignoredCount = 0;
         void* storage = mArray;
         vectorResize(&mArraySize, &ignoredCount, &storage, count, U32(sizeof(T)));
         mArray = static_cast<T*>(storage);
      }
      else
      {
         const U32 newCapacity = vectorCapacityFor(count);
         if (newCapacity == mArraySize)
            return;
         T* fresh = nullptr;
         if (newCapacity)
         {
            fresh = static_cast<T*>(Platform::malloc(dsize_t(newCapacity) * sizeof(T)));
            if (!fresh)
            {
               AssertISV(false, "Vector - out of memory");
               Platform::forceShutdown(1);
            }
            for (U32 i = 0; i < mElementCount; ++i)
            {
               new (fresh + i) T(std::move(mArray[i]));
               mArray[i].~T();
            }
         }
         Platform::free(mArray);
         mArray = fresh;
         mArraySize = newCapacity;
      }
   }
};
