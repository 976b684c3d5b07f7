#pragma once
// What belongs to array elements by their base name and whole-number index: `$a[%i]` names
// the variable "$a" followed by the index's text, and this finds what is kept for that
// variable again without making the name and looking it up.
#include "core/stringTable.h"
#include "platform/types.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

/// Elements per page: indexes first..first + ArrayElementPageSize - 1, first a multiple of it.
constexpr S32 ArrayElementPageSize = 64;

/// Elements are kept in pages of neighbouring indexes, found through a small table of page
/// headers: a walk over a large array meets its elements side by side, and the headers stay
/// in the nearest caches.
/// Page is what is kept for ArrayElementPageSize elements; a value-initialised one holds none.
template <class Page>
class ArrayElementIndex
{
public:
   /// A page a caller keeps to find the neighbours of an element again without a search;
   /// it holds while the index it came from has forgotten nothing since. Its generation
   /// tells that index (no other index of pages of this kind has had it).
   struct PageMemory
   {
      U64 generation = 0;
      StringTableEntry base = nullptr;
      S32 first = 0;
      Page* page = nullptr;
   };

   ArrayElementIndex() : mGeneration(nextGeneration()) {}
   ArrayElementIndex(const ArrayElementIndex&) = delete;
   ArrayElementIndex& operator=(const ArrayElementIndex&) = delete;

   /// The element's place in its page.
   static U32 slotOf(S32 index) { return U32(index & PageMask); }

   /// The page of base[index], or null when none was made; `memory` is the page last found
   /// through it, and becomes the page of base[index] when that is found.
   Page* find(StringTableEntry base, S32 index, PageMemory& memory) const
   {
      if (Page* page = remembered(base, index, memory))
         return page;
      const S32 first = firstOf(index);
      if (mCount == 0)
         return nullptr;
      const Header* header = findHeader(base, first);
      if (!header->base)
         return nullptr;
      memory = PageMemory{mGeneration, base, first, header->page};
      return header->page;
   }
   /// The page `memory` holds, where it is the page of base[index] and this index still
   /// holds it; else null (find looks for it).
   Page* remembered(StringTableEntry base, S32 index, const PageMemory& memory) const
   {
      return memory.generation == mGeneration && memory.base == base && memory.first == firstOf(index) ? memory.page
                                                                                                    : nullptr;
   }
   /// The page of base[index], made when missing.
   Page& pageOf(StringTableEntry base, S32 index)
   {
      Header* header = mCount ? findHeader(base, firstOf(index)) : nullptr;
      if (header && header->base)
         return *header->page;
      if (2 * (mCount + 1) > mHeaders.size())
      {
         grow();
         header = findHeader(base, firstOf(index));
      }
      *header = Header{base, firstOf(index), newPage()};
      mCount++;
      return *header->page;
   }
   /// Calls visit(base, first, page) for every page made.
   template <class Visit> void forEachPage(Visit visit) const
   {
      for (const Header& header : mHeaders)
         if (header.base)
            visit(header.base, header.first, *header.page);
   }
   /// Forgets every element.
   void clear()
   {
      if (mCount == 0)
         return;
      mGeneration = nextGeneration();
      mHeaders.clear();
      mHeaders.shrink_to_fit();
      mChunks.clear();
      mChunks.shrink_to_fit();
      mPagesLeft = 0;
      mMask = 0;
      mCount = 0;
   }

private:
   enum : S32
   {
      PageMask = ArrayElementPageSize - 1,
      MaxChunkPages = 256,
   };
   struct Header
   {
      StringTableEntry base; ///< null: the header is free
      S32 first;             ///< index of the page's first element
      Page* page;
   };

   static S32 firstOf(S32 index) { return index & ~S32(PageMask); }
   /// Distinct for every index and every clear (never 0, a memory's before its first
   /// find), so that no page memory outlives its page or finds another index's.
   static U64 nextGeneration()
   {
      static U64 generations = 0;
      return ++generations;
   }

   /// The header of base and first, or the free one where it belongs (one is always free).
   Header* findHeader(StringTableEntry base, S32 first) const
   {
      const U64 key = U64(reinterpret_cast<std::uintptr_t>(base)) ^ (U64(U32(first)) * 0x9E3779B97F4A7C15ull);
      const U64 mixed = (key ^ (key >> 29)) * 0xBF58476D1CE4E5B9ull;
      for (U32 at = U32(mixed >> 32) & mMask;; at = (at + 1) & mMask)
      {
         const Header& header = mHeaders[at];
         if (!header.base || (header.base == base && header.first == first))
            return const_cast<Header*>(&header);
      }
   }

   /// Pages are cut from chunks that double in size: a large array's pages lie side by
   /// side (a strided walk reads them as one run), a small one's chunk stays small.
   Page* newPage()
   {
      if (mPagesLeft == 0)
      {
         const U32 pages = mChunks.empty() ? 1u : std::min(2 * mChunkPages, U32(MaxChunkPages));
         mChunks.emplace_back(new Page[pages]());
         mChunkPages = pages;
         mPagesLeft = pages;
      }
      return mChunks.back().get() + (mChunkPages - mPagesLeft--);
   }

   void grow()
   {
      std::vector<Header> old;
      old.swap(mHeaders);
      mHeaders.assign(old.empty() ? 16 : old.size() * 2, Header{});
      mMask = U32(mHeaders.size() - 1);
      for (const Header& header : old)
         if (header.base)
            *findHeader(header.base, header.first) = header;
   }

   std::vector<Header> mHeaders; ///< a power of two in size, at most half in use
   std::vector<std::unique_ptr<Page[]>> mChunks; ///< of mChunkPages pages at the most
   U32 mChunkPages = 0; ///< of the newest chunk
   U32 mPagesLeft = 0;  ///< of the newest chunk, not handed out yet
   U32 mMask = 0;
   U32 mCount = 0; ///< headers in use
   U64 mGeneration;
};
