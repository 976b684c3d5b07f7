#pragma once
// Compiler state shared by the parser and the two code generation runs: the node
// allocator, the string and float tables, the identifier patch list, line recording,
// and the drive that runs code generation over a parsed program.
#include "console/script/codeBlock.h"
#include "core/stringTable.h"
#include "platform/types.h"

class Stream;
struct StmtNode;

namespace Compiler
{
/// Memory for syntax nodes and their texts; valid until freeNodes.
void* alloc(U32 size);
void freeNodes();
/// A copy of text in node memory.
char* copyString(const char* text);

/// Writes the fields of a compiled file (little-endian) through a buffer, so that the
/// stream sees a few large writes instead of one per field.
class FileWriter
{
public:
   explicit FileWriter(Stream& stream) : mStream(stream) {}
   FileWriter(const FileWriter&) = delete;
   FileWriter& operator=(const FileWriter&) = delete;

   void putU8(U8 value)
   {
      if (mUsed == BufferSize)
         flush();
      mBuffer[mUsed++] = value;
   }
   void putU32(U32 value)
   {
      if (BufferSize - mUsed < 4)
         flush();
      U8* out = mBuffer + mUsed;
      out[0] = U8(value);
      out[1] = U8(value >> 8);
      out[2] = U8(value >> 16);
      out[3] = U8(value >> 24);
      mUsed += 4;
   }
   void putF64(F64 value);
   /// count bytes, then zeros up to `reserved` bytes in all.
   void putBytes(const char* bytes, U32 count, U32 reserved);
   /// Writes what is buffered; false when any write to the stream failed.
   bool finish();

private:
   static constexpr U32 BufferSize = 65536;
   void flush();

   Stream& mStream;
   bool mOk = true;
   U32 mUsed = 0;
   U8 mBuffer[BufferSize];
};

/// Hash buckets (in node memory) over a table's entries, which link their list through
/// `next` and their bucket chain through `hashNext`. Chains keep insertion order, so a
/// lookup finds the earliest equal entry, as a walk of the whole list would.
template <class Entry> class ChainIndex
{
public:
   void reset()
   {
      mBuckets = nullptr;
      mBucketCount = 0;
      mCount = 0;
   }

   Entry* chain(U32 hash) const { return mBucketCount ? mBuckets[hash & (mBucketCount - 1)] : nullptr; }

   /// Indexes entry, the newest element of list; hashOf gives any entry's hash.
   template <class HashOf> void add(Entry* entry, Entry* list, HashOf hashOf)
   {
      entry->hashNext = nullptr;
      if (++mCount > mBucketCount)
      {
         mBucketCount = mBucketCount ? mBucketCount * 4 : 64;
         mBuckets = static_cast<Entry**>(alloc(sizeof(Entry*) * mBucketCount));
         for (U32 i = 0; i < mBucketCount; ++i)
            mBuckets[i] = nullptr;
         for (Entry* walk = list; walk; walk = walk->next)
            link(walk, hashOf(walk));
      }
      else
         link(entry, hashOf(entry));
   }

private:
   void link(Entry* entry, U32 hash)
   {
      entry->hashNext = nullptr;
      Entry** slot = &mBuckets[hash & (mBucketCount - 1)];
      while (*slot)
         slot = &(*slot)->hashNext;
      *slot = entry;
   }

   Entry** mBuckets = nullptr;
   U32 mBucketCount = 0;
   U32 mCount = 0;
};

/// The strings a code block's String operands point into.
class CodeStringTable
{
public:
   /// Offset of text, appending it when no entry with the same tag flag and equal text
   /// (letter case compared as asked) exists. Tagged entries reserve at least 7 bytes.
   U32 add(const char* text, bool caseSensitive = true, bool tagged = false);
   /// add(identifier, false) for an interned identifier, found by its pointer once it has
   /// been added (identifiers recur; their texts need no hashing or comparing again).
   U32 addIdentifier(StringTableEntry identifier);
   U32 addInt(S32 value);
   U32 addFloat(F64 value);
   void reset();
   U32 size() const { return mTotalLen; }
   /// A new[] array of size() bytes with every text at its offset (null when empty).
   char* build() const;
   /// U32 size, then every entry's reserved bytes.
   void write(FileWriter& out) const;

private:
   struct Entry
   {
      char* text;
      U32 offset;
      U32 len; ///< reserved bytes
      bool tagged;
      Entry* next;
      Entry* hashNext;
   };
   /// The offset of an identifier added before: its earliest entry equal but for case,
   /// which no later entry can change.
   struct KnownIdentifier
   {
      StringTableEntry identifier;
      U32 offset;
      KnownIdentifier* next;
      KnownIdentifier* hashNext;
   };
   /// Letter case does not change the hash, so both kinds of lookup share one index.
   static U32 hashOf(const Entry* entry);
   static U32 hashOf(const KnownIdentifier* known);
   U32 mTotalLen = 0;
   Entry* mList = nullptr;
   Entry** mTail = &mList;
   ChainIndex<Entry> mIndex;
   KnownIdentifier* mKnown = nullptr;
   ChainIndex<KnownIdentifier> mKnownIndex;
   char mBuf[256];
};

class CodeFloatTable
{
public:
   U32 add(F64 value);
   void reset();
   U32 count() const { return mCount; }
   /// A new[] array of count() values (null when empty).
   F64* build() const;
   /// U32 count, then every value as F64.
   void write(FileWriter& out) const;

private:
   struct Entry
   {
      F64 value;
      U32 index;
      Entry* next;
      Entry* hashNext;
   };
   static U32 hashOf(const Entry* entry);
   U32 mCount = 0;
   Entry* mList = nullptr;
   Entry** mTail = &mList;
   ChainIndex<Entry> mIndex;
};

/// Code positions of identifier operands, by the identifier's offset in the global strings;
/// a compiled file carries these so that loading can fill in the interned names.
class IdentifierPatchList
{
public:
   void add(StringTableEntry identifier, U32 ip);
   void reset();
   /// U32 entry count; per entry U32 offset, U32 position count, the positions.
   void write(FileWriter& out) const;

private:
   struct Entry
   {
      U32 offset;
      U32 count;
      U32 capacity;
      U32* positions; ///< in node memory, doubled when full
      Entry* next;
      Entry* hashNext;
   };
   static U32 hashOf(const Entry* entry) { return entry->offset; }
   U32 mCount = 0;
   Entry* mList = nullptr;
   Entry** mTail = &mList;
   ChainIndex<Entry> mIndex;
};

CodeStringTable& globalStrings();
CodeStringTable& functionStrings();
CodeFloatTable& globalFloats();
CodeFloatTable& functionFloats();
IdentifierPatchList& identifierPatches();
/// The pair that table entries of the code being counted go to.
CodeStringTable& currentStrings();
CodeFloatTable& currentFloats();
/// Makes the function pair (true) or the global pair current.
void useFunctionTables(bool function);

/// How identifier operands are written: as the interned pointer (code that runs at once),
/// or as 0 with a patch record (code written to a file).
void useIdentifierPatching(bool patching);
/// Adds an identifier that code will refer to to the global strings (on the counting run).
void noteIdentifier(StringTableEntry identifier);
/// The operand word for identifier at ip (on the writing run); 0 for none.
CodeWord identifierOperand(StringTableEntry identifier, U32 ip);

/// Line recording: on while code generation runs over a function body.
void setLineRecording(bool on);
bool isLineRecording();
void countLineEntry();
/// Stores (line, ip) as the next line pair.
void storeLineEntry(U32 line, U32 ip);

/// Text of a string constant used as a number: its value; "true" is 1; anything else
/// that is not a number and not "false" is 0 and warned about when the file is known.
F64 stringToNumber(const char* text, StringTableEntry file, S32 line);

/// A compiled program: `code` (new[]) holds codeSize words followed by the line pairs.
struct Program
{
   CodeWord* code = nullptr;
   U32 codeSize = 0;
   U32 lineEntries = 0;
   bool sizeMismatch = false;
};

/// Resets every table and runs the counting run; returns the word count with the final
/// Return. Table contents are final afterwards (they can be written before emitting).
U32 countProgram(StmtNode* root, U32* lineEntries);
/// Runs the writing run into a new array of the counted size, final Return included.
Program emitProgram(StmtNode* root, U32 codeSize, U32 lineEntries);
/// Whether the latest writing run disagreed with its counting run (a compiler fault).
bool lastEmitMismatched();
}
