#pragma once
// The global table of interned strings. A name is interned once (ignoring letter
// case unless asked otherwise) and compared by pointer from then on; the stored
// copies live until the table is destroyed.
#include "core/dataChunker.h"
#include "platform/types.h"

#include <cstdint>
#include <cstring>

/// An interned string: compare by pointer.
typedef const char* StringTableEntry;

/// Hash of an interned name for tables keyed by interned names: its address, since
/// interned names compare by pointer (the low bits are alignment and carry nothing).
inline U32 hashInternedName(StringTableEntry name)
{
   return U32(uintptr_t(name) >> 2);
}

/// Bucket of an interned name in a table of `bucketCount` buckets, without a division:
/// the address is mixed by a multiply, then scaled onto the table (any size works).
inline U32 internedNameBucket(StringTableEntry name, U32 bucketCount)
{
   return U32((U64(hashInternedName(name) * 0x9E3779B1u) * bucketCount) >> 32);
}

class StringTableClass
{
public:
   /// Bucket count of a fresh table.
   static constexpr U32 InitialBuckets = 29;

   /// Makes the global instance (reached through StringTable); no-op if it exists.
   static void create();
   /// Deletes the global instance and every stored copy.
   static void destroy();

   StringTableClass();
   ~StringTableClass();
   StringTableClass(const StringTableClass&) = delete;
   StringTableClass& operator=(const StringTableClass&) = delete;

   /// The stored copy of string, adding it when absent (never null; null interns "").
   /// A case-insensitive insert returns whichever spelling was stored first.
   StringTableEntry insert(const char* string, bool caseSensitive = false);
   /// Interns the first length characters of string.
   StringTableEntry insertn(const char* string, S32 length, bool caseSensitive = false);
   /// insertn of a text that has no NUL in its first length characters (its length is
   /// known: nothing counts it again).
   StringTableEntry insertWhole(const char* string, S32 length, bool caseSensitive = false);
   /// The stored copy or null; never adds.
   StringTableEntry lookup(const char* string, bool caseSensitive = false) const;
   /// The stored entry equal to exactly the first length characters, or null.
   StringTableEntry lookupn(const char* string, S32 length, bool caseSensitive = false) const;

   /// The length of an interned text (what this table returned), read where it is kept
   /// beside the text rather than counted.
   static U32 lengthOf(StringTableEntry entry)
   {
      return reinterpret_cast<const Node*>(entry - sizeof(Node))->length;
   }

   /// The hash a text is stored under: textHash of its first length characters (no NUL
   /// among them), or hashOf an interned text, read where it is kept beside the text. Tables
   /// keyed by interned names bucket by it, so that they can be searched by a text that was
   /// never interned (a name built at run time), and it is inline and takes a word at a
   /// time for that. Each byte's 0x20 bit is set, which folds A-Z onto a-z (and merges a
   /// few symbols with others: only a coincidence of hashes, as texts are compared after);
   /// the multiplies spread names differing in a digit or two ("a1" ... "a50000") over
   /// every bucket.
   static U32 textHash(const char* string, S32 length)
   {
      constexpr U64 Fold = 0x2020202020202020ull;
      constexpr U64 Mix = 0x9E3779B97F4A7C15ull;
      const auto word = [string](S32 at) {
         U64 bytes;
         std::memcpy(&bytes, string + at, sizeof(bytes));
         return bytes | Fold;
      };
      U64 h = U64(length) * Mix;
      S32 at = 0;
      for (; at + 8 <= length; at += 8)
         h = (h ^ word(at)) * Mix;
      if (at < length)
      {
         // The last bytes: the final eight of the text where it has eight, else one by one.
         U64 last = 0;
         if (length >= 8)
            last = word(length - 8);
         else
            for (S32 i = 0; i < length; i++)
               last |= U64(U8(string[i]) | 0x20) << (8 * i);
         h = (h ^ last) * Mix;
      }
      h ^= h >> 29;
      h *= 0xC2B2AE3D27D4EB4Full;
      return U32(h ^ (h >> 32));
   }
   static U32 hashOf(StringTableEntry entry) { return reinterpret_cast<const Node*>(entry - sizeof(Node))->hash; }

   static U32 hashString(const char* string);
   /// Hash of at most n characters.
   static U32 hashStringn(const char* string, S32 n);

   void resize(U32 newBucketCount);

   /// Numbers the tables made so far: a pointer interned in an older one is no longer valid.
   static U32 getGeneration() { return smGeneration; }

   U32 getBucketCount() const { return mNumBuckets; }
   U32 getEntryCount() const { return mItemCount; }

private:
   /// Each text is stored right after its node, so that its length is found from the text.
   struct Node
   {
      char* val;
      Node* next;
      U32 hash;   ///< bucketHash of val: texts of a chain are told apart without a compare
      U32 length; ///< of val
   };

   static U32 smGeneration;

   Node** mBuckets = nullptr;
   U32 mNumBuckets = 0;
   U32 mItemCount = 0;
   ChunkAllocator mMempool;

   /// Texts interned lately (case-insensitively) by their exact spelling, so that a text
   /// interned again and again (a class name given to each new object) is found without
   /// hashing it. Safe to keep: the spelling that a case-insensitive insert finds for a
   /// text stays the same for the table's life (chains only grow at their ends, and a
   /// resize keeps their order). Large enough for the names of a script's arrays walked
   /// element by element (each access interns the element's name).
   static constexpr U32 RecentBits = 12;
   StringTableEntry mRecent[1u << RecentBits] = {};
   static U32 recentSlotOf(const char* string, S32 length);

   Node* find(const char* string, S32 length, bool caseSensitive, U32 hash) const;
};

/// The global string table (null before StringTableClass::create).
extern StringTableClass* StringTable;

/// A constant text that engine code interns over and over (the name of a callback it makes,
/// of a variable it reads): interned once for each string table.
class InternedText
{
public:
   constexpr explicit InternedText(const char* text) : mText(text) {}

   StringTableEntry get() const
   {
      if (mGeneration != StringTableClass::getGeneration())
      {
         mEntry = StringTable->insert(mText);
         mGeneration = StringTableClass::getGeneration();
      }
      return mEntry;
   }

private:
   const char* mText;
   mutable StringTableEntry mEntry = nullptr;
   mutable U32 mGeneration = 0;
};
