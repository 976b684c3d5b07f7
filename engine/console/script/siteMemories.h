#pragma once
// The inline caches of a code block's access sites (field accesses, array element selections,
// method calls): each remembers what its last run found, so that a repeated access does not
// search again.
#include "console/core/consoleInternal.h"
#include "core/stringTable.h"
#include "platform/types.h"

#include <vector>

/// The interned names of array elements by base and index, kept by a code block for its
/// selections: an element made again (a local array on every call, a deleted global one)
/// needs no name made and interned. Interned names live as long as the code's own.
struct ArrayElementNamePage
{
   StringTableEntry names[ArrayElementPageSize];
};
using ArrayElementNames = ArrayElementIndex<ArrayElementNamePage>;

/// The bases of elements with two indexes by the array's name and the first index
/// (`$a[7, %j]`: the element of base "$a7_" and index %j), interned, kept by a code block for
/// its selections; each with the page of its elements found last (a walk over the first
/// index meets each base again, its elements in the same page).
struct ArrayPairedBasePage
{
   StringTableEntry bases[ArrayElementPageSize];
   VariableDictionary::Elements::PageMemory elementPages[ArrayElementPageSize];
};
using ArrayPairedBases = ArrayElementIndex<ArrayPairedBasePage>;

/// What an array element selection remembers: the array's name ("$a" of `$a[%i]`) it
/// selected from last, interned; whether the name ends in other than a digit (elements of one that does go by their names); the page of elements it found
/// last, the page of names, and the page of paired bases (`$a[%i, %j]`: see
/// CodeBlock::arrayPairedBases). Two cache lines: a site's memory is found by a shift, and
/// never straddles a third line.
struct alignas(64) ArrayBaseMemory
{
   StringTableEntry base = nullptr;
   bool indexed = false;
   VariableDictionary::Elements::PageMemory page;
   ArrayElementNames::PageMemory namePage;
   ArrayPairedBases::PageMemory pairedBasePage;
};

/// What a method or parent call site found last: the function its name reaches from each
/// of the last few namespaces it was called in (a site calling objects of a few classes in
/// turn keeps them all), while the namespaces stay as they were
/// (Namespace::getCacheSequence()).
struct MethodCallSite
{
   static constexpr U32 Ways = 4;
   Namespace* ns[Ways];          ///< null: unused
   Namespace::Entry* entry[Ways]; ///< what the name reaches from ns of the same way
   U32 sequence;
   U32 nextWay; ///< the way the next namespace takes, the oldest
};

template <class Memory>
class SiteMemoryTable
{
public:
   SiteMemoryTable() = default;
   ~SiteMemoryTable() { clear(); }
   SiteMemoryTable(const SiteMemoryTable&) = delete;
   SiteMemoryTable& operator=(const SiteMemoryTable&) = delete;

   /// The memory of the site at code position `ip` (of a block of codeSize words), made
   /// on the site's first run; null for the sites beyond the most a block can number.
   /// The address holds only until the next site's first run.
   [[gnu::always_inline]] Memory* at(U32 ip, U32 codeSize)
   {
      Memory* memory = ran(ip);
      return memory ? memory : addSite(ip, codeSize);
   }
   /// The memory of the site at `ip` once the site has run; null before.
   [[gnu::always_inline]] Memory* ran(U32 ip)
   {
      const U16 number = mNumberOf ? mNumberOf[ip] : 0;
      return number ? &mMemories[number - 1] : nullptr;
   }
   /// Gives each position of a block of codeSize words its site number now, so that
   /// made() asks one thing.
   void reserve(U32 codeSize)
   {
      if (!mNumberOf)
         mNumberOf = new U16[codeSize + 1]();
   }
   /// The memory of the site at `ip` once the site has run; null before. Only after reserve().
   [[gnu::always_inline]] Memory* made(U32 ip)
   {
      const U16 number = mNumberOf[ip];
      return number ? &mMemories[number - 1] : nullptr;
   }
   /// Forgets every site (the code they belong to is gone).
   void clear()
   {
      delete[] mNumberOf;
      mNumberOf = nullptr;
      mMemories.clear();
   }

private:
   enum : U32 { MaxSites = 0xFFFF };

   [[gnu::noinline]] Memory* addSite(U32 ip, U32 codeSize)
   {
      if (!mNumberOf)
         mNumberOf = new U16[codeSize + 1]();
      if (mMemories.size() >= MaxSites)
         return nullptr;
      mMemories.emplace_back();
      mNumberOf[ip] = U16(mMemories.size());
      return &mMemories.back();
   }

   U16* mNumberOf = nullptr; ///< per code position: 1 + the site's inline cache index, 0 before its first run
   std::vector<Memory> mMemories;
};
