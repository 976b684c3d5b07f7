#include "core/stringTable.h"

#include "platform/platform.h"
#include "platform/sameBytes.h"

#include <cstring>

StringTableClass* StringTable = nullptr;
U32 StringTableClass::smGeneration = 0;

namespace
{
/// Chunk size of the table's allocator (entries and string copies).
constexpr S32 PoolChunkSize = 16376;

/// Per-byte hash values: the low byte of c * c, letters folded to lower case so
/// both spellings hash alike.
struct HashTable
{
   U8 values[256];
   HashTable()
   {
      for (U32 b = 0; b < 256; ++b)
      {
         const U32 c = (b >= 'A' && b <= 'Z') ? b + ('a' - 'A') : b;
         values[b] = U8((c * c) & 0xFF);
      }
   }
};

const U8* hashValues()
{
   static const HashTable table;
   return table.values;
}

bool equalN(const char* a, const char* b, S32 n, bool caseSensitive)
{
   // Texts are mostly interned again in the spelling they were stored in.
   if (sameBytes(a, b, U32(n)))
      return true;
   return !caseSensitive && Platform::strnicmp(a, b, dsize_t(n)) == 0;
}
} // namespace

void StringTableClass::create()
{
   if (!StringTable)
      StringTable = new StringTableClass;
}

void StringTableClass::destroy()
{
   delete StringTable;
   StringTable = nullptr;
}

StringTableClass::StringTableClass() : mMempool(PoolChunkSize)
{
   smGeneration++;
   mNumBuckets = InitialBuckets;
   mBuckets = static_cast<Node**>(Platform::malloc(sizeof(Node*) * mNumBuckets));
   Platform::memset(mBuckets, 0, sizeof(Node*) * mNumBuckets);
}

StringTableClass::~StringTableClass()
{
   Platform::free(mBuckets);
}

U32 StringTableClass::hashString(const char* string)
{
   return hashStringn(string, S32_MAX);
}

U32 StringTableClass::hashStringn(const char* string, S32 n)
{
   const U8* values = hashValues();
   U32 h = 0;
   for (S32 i = 0; i < n && string[i]; ++i)
      h = (h * 2) ^ values[static_cast<U8>(string[i])];
   return h;
}

StringTableClass::Node* StringTableClass::find(const char* string, S32 length, bool caseSensitive, U32 hash) const
{
   for (Node* walk = mBuckets[hash % mNumBuckets]; walk; walk = walk->next)
      if (walk->hash == hash && walk->length == U32(length) && equalN(walk->val, string, length, caseSensitive))
         return walk;
   return nullptr;
}

StringTableEntry StringTableClass::insert(const char* string, bool caseSensitive)
{
   if (!string)
      string = "";
   return insertWhole(string, S32(Platform::strlen(string)), caseSensitive);
}

StringTableEntry StringTableClass::insertn(const char* string, S32 length, bool caseSensitive)
{
   if (!string || length < 0)
   {
      string = "";
      length = 0;
   }
   // A length past the text's own end means the whole text.
   return insertWhole(string, S32(strnlen(string, size_t(length))), caseSensitive);
}

U32 StringTableClass::recentSlotOf(const char* string, S32 length)
{
   // The first and the last eight characters (overlapping in shorter texts, or the first,
   // middle and last of the shortest), read a word at a time without a call.
   U64 head = 0, tail = 0;
   if (length >= 8)
   {
      std::memcpy(&head, string, 8);
      std::memcpy(&tail, string + length - 8, 8);
   }
   else if (length >= 4)
   {
      U32 first, last;
      std::memcpy(&first, string, 4);
      std::memcpy(&last, string + length - 4, 4);
      head = first;
      tail = last;
   }
   else if (length > 0)
      head = U8(string[0]) | U32(U8(string[length / 2])) << 8 | U32(U8(string[length - 1])) << 16;
   const U64 mixed = (head * 0x9E3779B97F4A7C15ull) ^ (tail + U64(length)) * 0xC2B2AE3D27D4EB4Full;
   return U32(mixed >> (64 - RecentBits));
}

StringTableEntry StringTableClass::insertWhole(const char* string, S32 length, bool caseSensitive)
{
   // The text's node found or made: out of line, so that a short text interned lately
   // (sameBytes compares up to 16 bytes inline) is returned without a stack frame.
   struct Search
   {
      [[gnu::noinline]] static StringTableEntry inTable(StringTableClass& table, const char* string, S32 length,
                                                        bool caseSensitive)
      {
         StringTableEntry* recent = caseSensitive ? nullptr : &table.mRecent[recentSlotOf(string, length)];
         if (recent && *recent && lengthOf(*recent) == U32(length) && sameBytes(*recent, string, U32(length)))
            return *recent;
         const U32 hash = textHash(string, length);
         if (Node* found = table.find(string, length, caseSensitive, hash))
         {
            if (recent && sameBytes(found->val, string, U32(length)))
               *recent = found->val;
            return found->val;
         }

         Node* entry = static_cast<Node*>(table.mMempool.alloc(S32(sizeof(Node)) + length + 1));
         entry->val = reinterpret_cast<char*>(entry + 1);
         Platform::memcpy(entry->val, string, dsize_t(length));
         entry->val[length] = 0;
         entry->next = nullptr;
         entry->hash = hash;
         entry->length = U32(length);

         Node** tail = &table.mBuckets[hash % table.mNumBuckets];
         while (*tail)
            tail = &(*tail)->next;
         *tail = entry;

         if (++table.mItemCount > 2 * table.mNumBuckets)
            table.resize(4 * table.mNumBuckets - 1);
         if (recent)
            *recent = entry->val;
         return entry->val;
      }
   };
   if (!caseSensitive && U32(length) <= 16)
   {
      const StringTableEntry recent = mRecent[recentSlotOf(string, length)];
      if (recent && lengthOf(recent) == U32(length) && sameBytes(recent, string, U32(length)))
         return recent;
   }
   return Search::inTable(*this, string, length, caseSensitive);
}

StringTableEntry StringTableClass::lookup(const char* string, bool caseSensitive) const
{
   if (!string)
      return nullptr;
   const S32 length = S32(Platform::strlen(string));
   Node* found = find(string, length, caseSensitive, textHash(string, length));
   return found ? found->val : nullptr;
}

StringTableEntry StringTableClass::lookupn(const char* string, S32 length, bool caseSensitive) const
{
   if (!string || length < 0)
      return nullptr;
   for (S32 i = 0; i < length; ++i)
      if (!string[i])
         return nullptr; // shorter than length: it cannot end exactly there
   Node* found = find(string, length, caseSensitive, textHash(string, length));
   return found ? found->val : nullptr;
}

void StringTableClass::resize(U32 newBucketCount)
{
   if (newBucketCount == 0)
      return;

   // Unlink every entry, bucket 0 first, each chain from its head, onto the
   // front of one list; then push each onto the front of its new bucket. Entries
   // that shared a chain and share the new one keep their relative order.
   Node* list = nullptr;
   for (U32 i = 0; i < mNumBuckets; ++i)
   {
      Node* walk = mBuckets[i];
      while (walk)
      {
         Node* next = walk->next;
         walk->next = list;
         list = walk;
         walk = next;
      }
   }

   Node** grown = static_cast<Node**>(Platform::realloc(mBuckets, sizeof(Node*) * newBucketCount));
   if (!grown)
   {
      Platform::forceShutdown(1);
   }
   mBuckets = grown;
   Platform::memset(mBuckets, 0, sizeof(Node*) * newBucketCount);
   mNumBuckets = newBucketCount;

   while (list)
   {
      Node* entry = list;
      list = list->next;
      Node*& bucket = mBuckets[entry->hash % mNumBuckets];
      entry->next = bucket;
      bucket = entry;
   }
}
