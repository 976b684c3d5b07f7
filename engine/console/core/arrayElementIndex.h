#pragma once
// The entries of array elements by their base name and whole-number index: `$a[%i]` names
// the variable "$a" followed by the index's text, and this finds that variable again
// without making the name and looking it up.
#include "core/stringTable.h"
#include "platform/types.h"

#include <cstdint>
#include <vector>

/// Elements are kept in blocks of neighbouring indexes, so that a walk over an array
/// meets them side by side.
template <class Entry>
class ArrayElementIndex
{
public:
   /// The entry remembered for base[index], or null.
   Entry* find(StringTableEntry base, S32 index) const
   {
      if (mCount == 0)
         return nullptr;
      const Block* block = findBlock(base, firstOf(index));
      return block->base ? block->entries[index & BlockMask] : nullptr;
   }
   /// Remembers the entry of base[index].
   void add(StringTableEntry base, S32 index, Entry* entry)
   {
      if (2 * (mCount + 1) > mBlocks.size())
         grow();
      Block* block = findBlock(base, firstOf(index));
      if (!block->base)
      {
         block->base = base;
         block->first = firstOf(index);
         mCount++;
      }
      block->entries[index & BlockMask] = entry;
   }
   /// Forgets every entry: called whenever the dictionary loses entries.
   void clear()
   {
      if (mCount == 0)
         return;
      mBlocks.clear();
      mBlocks.shrink_to_fit();
      mMask = 0;
      mCount = 0;
   }

private:
   enum : S32
   {
      BlockSize = 8,
      BlockMask = BlockSize - 1,
   };
   struct Block
   {
      StringTableEntry base; ///< null: the block is free
      S32 first;             ///< index of entries[0], a multiple of BlockSize
      Entry* entries[BlockSize];
   };

   static S32 firstOf(S32 index) { return index & ~S32(BlockMask); }

   /// The block of base and first, or the free block where it belongs (one is always free).
   Block* findBlock(StringTableEntry base, S32 first) const
   {
      const U64 key = U64(reinterpret_cast<std::uintptr_t>(base)) ^ (U64(U32(first)) * 0x9E3779B97F4A7C15ull);
      const U64 mixed = (key ^ (key >> 29)) * 0xBF58476D1CE4E5B9ull;
      for (U32 at = U32(mixed >> 32) & mMask;; at = (at + 1) & mMask)
      {
         const Block& block = mBlocks[at];
         if (!block.base || (block.base == base && block.first == first))
            return const_cast<Block*>(&block);
      }
   }

   void grow()
   {
      std::vector<Block> old;
      old.swap(mBlocks);
      mBlocks.assign(old.empty() ? 16 : old.size() * 2, Block{});
      mMask = U32(mBlocks.size() - 1);
      for (const Block& block : old)
         if (block.base)
            *findBlock(block.base, block.first) = block;
   }

   std::vector<Block> mBlocks; ///< a power of two in size, at most half in use
   U32 mMask = 0;
   U32 mCount = 0; ///< blocks in use
};
