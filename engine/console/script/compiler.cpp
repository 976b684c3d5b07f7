// Compiler state: node memory, string and float tables, identifier patches, line
// recording, and the drive of the counting and writing runs.
#include "console/script/compiler.h"

#include "console/script/ast.h"
#include "console/console.h"
#include "platform/scriptConversions.h"
#include "core/dataChunker.h"
#include "core/stream.h"
#include "platform/platform.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Compiler
{
namespace
{
/// Every bit of value reaches the low bits that pick a chain (a plain product would keep
/// high input bits out of them).
U32 mixBits(U64 value)
{
   // The shifts and the odd multipliers are reversible steps, so different inputs stay different
   // until the final cut to 32 bits.
   value ^= value >> 30;
   value *= 0xBF58476D1CE4E5B9ull;
   value ^= value >> 27;
   value *= 0x94D049BB133111EBull;
   value ^= value >> 31;
   return U32(value);
}

ChunkAllocator& nodeAllocator()
{
   // Built on first use, so callers do not depend on the order in which static objects are
   // initialized.
   static ChunkAllocator allocator(16384);
   return allocator;
}

struct State
{
   CodeStringTable globalStrings;
   CodeStringTable functionStrings;
   CodeFloatTable globalFloats;
   CodeFloatTable functionFloats;
   IdentifierPatchList patches;
   bool functionTables = false;
   bool patching = false;
   bool lineRecording = false;
   // Counted from 0 again in each run. While writing, it is also the index of the next pair to
   // store.
   U32 lineEntryCount = 0;
   CodeWord* linePairs = nullptr; ///< room for lineEntryLimit pairs while writing
   U32 lineEntryLimit = 0;
   bool lastSizeMismatch = false;
};

State& state()
{
   static State s;
   return s;
}
}

void* alloc(U32 size)
{
   return nodeAllocator().alloc(S32(size));
}

void freeNodes()
{
   // Syntax nodes and copied texts end here as well. Arrays made by build or emitProgram come from
   // new[] and are not affected.
   nodeAllocator().freeBlocks();
   // Every table keeps its entries in node memory.
   State& s = state();
   s.globalStrings.reset();
   s.functionStrings.reset();
   s.globalFloats.reset();
   s.functionFloats.reset();
   s.patches.reset();
}

char* copyString(const char* text)
{
   const U32 len = U32(std::strlen(text)) + 1;
   char* copy = static_cast<char*>(alloc(len));
   std::memcpy(copy, text, len);
   return copy;
}

//---------------------------------------------------------------------------------------

void FileWriter::putF64(F64 value)
{
   U64 bits;
   std::memcpy(&bits, &value, sizeof(bits));
   // The low half goes first, which continues the little-endian order of putU32. 1.0 has the bits
   // 0x3FF0000000000000 and is written as 0, then 0x3FF00000.
   putU32(U32(bits));
   putU32(U32(bits >> 32));
}

void FileWriter::putBytes(const char* bytes, U32 count, U32 reserved)
{
   for (U32 i = 0; i < count; ++i)
      putU8(U8(bytes[i]));
   // count leaves out the terminating NUL, so this padding supplies it. The tagged text "ab" with
   // 7 reserved bytes gets five zeros.
   for (U32 i = count; i < reserved; ++i)
      putU8(0);
}

void FileWriter::flush()
{
   // A failure is remembered until finish reports it. The buffer is emptied even then, so the put
   // methods can rely on having room after a flush.
   if (mUsed && !mStream.write(mUsed, mBuffer))
      mOk = false;
   mUsed = 0;
}

bool FileWriter::finish()
{
   // The last partly filled buffer reaches the stream only through this call, so it has to follow
   // the last put.
   flush();
   return mOk;
}

//---------------------------------------------------------------------------------------

U32 CodeStringTable::hashOf(const Entry* entry)
{
   // Folded to lower case inline: texts that differ only in case share a chain.
   U32 hash = 2166136261u;
   for (const char* c = entry->text; *c; ++c)
   {
      const U8 byte = U8(*c);
      // Only the ASCII capitals are folded: 'Q' (81) hashes as 'q' (113), and other bytes hash as
      // they are.
      hash = (hash ^ (byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte)) * 16777619u;
   }
   return hash;
}

U32 CodeStringTable::add(const char* text, bool caseSensitive, bool tagged)
{
   Entry probe;
   // hashOf reads nothing but the text, so the other fields of the probe may stay unset. Nothing
   // writes through this pointer.
   probe.text = const_cast<char*>(text);
   for (Entry* walk = mIndex.chain(hashOf(&probe)); walk; walk = walk->hashNext)
   {
      if (walk->tagged != tagged)
         continue;
      // Once "Foo" is stored, a lookup of "foo" that ignores case returns the offset of "Foo",
      // while a case-sensitive one appends a second entry.
      const bool same = caseSensitive ? std::strcmp(walk->text, text) == 0 : Platform::stricmp(walk->text, text) == 0;
      if (same)
         return walk->offset;
   }
   Entry* entry = static_cast<Entry*>(alloc(sizeof(Entry)));
   entry->text = copyString(text);
   // Entries lie end to end in list order. Adding "ab" and then "xyz" gives offsets 0 and 3, and a
   // total of 7.
   entry->offset = mTotalLen;
   entry->len = U32(std::strlen(text)) + 1;
   // A tagged "hi" would take 3 bytes and is raised to the tagged size. The verifier asks for that
   // many bytes behind each LoadTaggedString offset.
   if (tagged && entry->len < CodeBlock::TaggedStringSize)
      entry->len = CodeBlock::TaggedStringSize;
   entry->tagged = tagged;
   entry->next = nullptr;
   *mTail = entry;
   mTail = &entry->next;
   // The entry must already be in the list: when the index grows, it rebuilds its chains by
   // walking the list, and an entry not linked yet would be left out.
   mIndex.add(entry, mList, [](const Entry* e) { return hashOf(e); });
   mTotalLen += entry->len;
   return entry->offset;
}

U32 CodeStringTable::hashOf(const KnownIdentifier* known)
{
   // Hashes the address, not the text, which works because an interned name is recognized by its
   // pointer.
   return mixBits(U64(reinterpret_cast<uintptr_t>(known->identifier)));
}

U32 CodeStringTable::addIdentifier(StringTableEntry identifier)
{
   KnownIdentifier probe;
   probe.identifier = identifier;
   for (KnownIdentifier* walk = mKnownIndex.chain(hashOf(&probe)); walk; walk = walk->hashNext)
      if (walk->identifier == identifier)
         return walk->offset;
   KnownIdentifier* known = static_cast<KnownIdentifier*>(alloc(sizeof(KnownIdentifier)));
   known->identifier = identifier;
   // This lookup ignores case, so two identifiers that differ only in case are remembered
   // separately but share one offset.
   known->offset = add(identifier, false);
   // New entries go to the front, unlike in the string list. The order does not matter here, since
   // a pointer is added only once.
   known->next = mKnown;
   mKnown = known;
   mKnownIndex.add(known, mKnown, [](const KnownIdentifier* k) { return hashOf(k); });
   return known->offset;
}

U32 CodeStringTable::addInt(S32 value)
{
   std::snprintf(mBuf, sizeof(mBuf), "%d", value);
   // add copies the text into node memory, so the shared buffer can be overwritten by the next
   // call.
   return add(mBuf);
}

U32 CodeStringTable::addFloat(F64 value)
{
   scriptFormatFloat(mBuf, sizeof(mBuf), value);
   return add(mBuf);
}

void CodeStringTable::reset()
{
   mTotalLen = 0;
   mList = nullptr;
   // The tail must point back at the list head. Otherwise the next add would link its entry
   // through a pointer into node memory that may be freed. The entries themselves are not released
   // here.
   mTail = &mList;
   mIndex.reset();
   mKnown = nullptr;
   mKnownIndex.reset();
}

char* CodeStringTable::build() const
{
   if (!mTotalLen)
      return nullptr;
   char* table = new char[mTotalLen];
   // The zeros fill the bytes that a short tagged entry reserves beyond its text.
   std::memset(table, 0, mTotalLen);
   for (Entry* walk = mList; walk; walk = walk->next)
      std::strcpy(table + walk->offset, walk->text);
   return table;
}

void CodeStringTable::write(FileWriter& out) const
{
   out.putU32(mTotalLen);
   // List order is offset order, so writing the reserved bytes one after another gives the same
   // layout as build.
   for (Entry* walk = mList; walk; walk = walk->next)
      out.putBytes(walk->text, U32(std::strlen(walk->text)), walk->len);
}

//---------------------------------------------------------------------------------------

U32 CodeFloatTable::hashOf(const Entry* entry)
{
   // Equal values hash alike: 0.0 and -0.0 compare equal.
   const F64 value = entry->value == 0 ? 0.0 : entry->value;
   U64 bits;
   std::memcpy(&bits, &value, sizeof(bits));
   // Constants such as n.5 differ only in a few high mantissa bits.
   return mixBits(bits);
}

U32 CodeFloatTable::add(F64 value)
{
   Entry probe;
   probe.value = value;
   // A -0.0 added after 0.0 gets the index of 0.0. A NaN equals nothing, itself included, so each
   // one added takes a new entry.
   for (Entry* walk = mIndex.chain(hashOf(&probe)); walk; walk = walk->hashNext)
      if (walk->value == value)
         return walk->index;
   Entry* entry = static_cast<Entry*>(alloc(sizeof(Entry)));
   entry->value = value;
   entry->index = mCount;
   entry->next = nullptr;
   *mTail = entry;
   mTail = &entry->next;
   mIndex.add(entry, mList, hashOf);
   return mCount++;
}

void CodeFloatTable::reset()
{
   mCount = 0;
   mList = nullptr;
   mTail = &mList;
   mIndex.reset();
}

F64* CodeFloatTable::build() const
{
   if (!mCount)
      return nullptr;
   F64* table = new F64[mCount];
   U32 index = 0;
   // Entries are appended as they are numbered, so the position in the list equals the index the
   // code refers to.
   for (Entry* walk = mList; walk; walk = walk->next)
      table[index++] = walk->value;
   return table;
}

void CodeFloatTable::write(FileWriter& out) const
{
   out.putU32(mCount);
   for (Entry* walk = mList; walk; walk = walk->next)
      out.putF64(walk->value);
}

//---------------------------------------------------------------------------------------

void IdentifierPatchList::add(StringTableEntry identifier, U32 ip)
{
   // Names go to the global strings even when the code is in a function body. Entries are keyed by
   // offset, so names that differ only in case share one patch entry.
   const U32 offset = globalStrings().addIdentifier(identifier);
   Entry* entry = mIndex.chain(offset);
   while (entry && entry->offset != offset)
      entry = entry->hashNext;
   if (!entry)
   {
      entry = static_cast<Entry*>(alloc(sizeof(Entry)));
      entry->offset = offset;
      entry->count = 0;
      entry->capacity = 0;
      entry->positions = nullptr;
      entry->next = nullptr;
      *mTail = entry;
      mTail = &entry->next;
      mIndex.add(entry, mList, hashOf);
      ++mCount;
   }
   if (entry->count == entry->capacity)
   {
      // Capacity goes 4, 8, 16 and so on. The fifth position copies the first four into a new
      // array, and the old one stays in node memory until freeNodes.
      entry->capacity = entry->capacity ? 2 * entry->capacity : 4;
      U32* positions = static_cast<U32*>(alloc(sizeof(U32) * entry->capacity));
      if (entry->count)
         std::memcpy(positions, entry->positions, sizeof(U32) * entry->count);
      entry->positions = positions;
   }
   entry->positions[entry->count++] = ip;
}

void IdentifierPatchList::reset()
{
   mCount = 0;
   mList = nullptr;
   mTail = &mList;
   mIndex.reset();
}

void IdentifierPatchList::write(FileWriter& out) const
{
   out.putU32(mCount);
   for (Entry* entry = mList; entry; entry = entry->next)
   {
      out.putU32(entry->offset);
      out.putU32(entry->count);
      for (U32 i = 0; i < entry->count; ++i)
         out.putU32(entry->positions[i]);
   }
}

//---------------------------------------------------------------------------------------

CodeStringTable& globalStrings() { return state().globalStrings; }
CodeStringTable& functionStrings() { return state().functionStrings; }
CodeFloatTable& globalFloats() { return state().globalFloats; }
CodeFloatTable& functionFloats() { return state().functionFloats; }
IdentifierPatchList& identifierPatches() { return state().patches; }

CodeStringTable& currentStrings()
{
   // One flag picks both the string and the float table, so the two always switch together between
   // global and function code.
   return state().functionTables ? state().functionStrings : state().globalStrings;
}

CodeFloatTable& currentFloats()
{
   return state().functionTables ? state().functionFloats : state().globalFloats;
}

void useFunctionTables(bool function)
{
   state().functionTables = function;
}

void useIdentifierPatching(bool patching)
{
   state().patching = patching;
}

void noteIdentifier(StringTableEntry identifier)
{
   // Adding names during the counting run fixes the size and offsets of the global strings before
   // anything is written. The writing run then finds the same entries again.
   if (identifier)
      globalStrings().addIdentifier(identifier);
}

CodeWord identifierOperand(StringTableEntry identifier, U32 ip)
{
   // An absent name leaves no patch record. The verifier accepts such an unpatched 0 only in
   // operands where a name is optional.
   if (!identifier)
      return 0;
   if (!state().patching)
      return identifierToCode(identifier);
   state().patches.add(identifier, ip);
   return 0;
}

void setLineRecording(bool on)
{
   state().lineRecording = on;
}

bool isLineRecording()
{
   return state().lineRecording;
}

void countLineEntry()
{
   if (state().lineRecording)
      ++state().lineEntryCount;
}

void storeLineEntry(U32 line, U32 ip)
{
   State& s = state();
   if (!s.lineRecording)
      return;
   // Past the limit nothing is stored, but the count still rises, so emitProgram can see that the
   // runs disagreed.
   if (s.lineEntryCount < s.lineEntryLimit)
   {
      // Pair 3 takes words 6 and 7 of the area.
      CodeWord* pair = s.linePairs + 2 * s.lineEntryCount;
      pair[0] = line;
      pair[1] = ip;
   }
   ++s.lineEntryCount;
}

F64 stringToNumber(const char* text, StringTableEntry file, S32 line)
{
   const F64 value = scriptAtof(text);
   // A result of 0 may also mean that the text held no number, so only then are the words
   // compared.
   if (value != 0)
      return value;
   if (Platform::stricmp(text, "true") == 0)
      return 1;
   if (Platform::stricmp(text, "false") != 0 && file)
      Con::warnf("%s (%d): string always evaluates to 0.", file, line);
   return 0;
}

//---------------------------------------------------------------------------------------

U32 countProgram(StmtNode* root, U32* lineEntries)
{
   State& s = state();
   // Only the tables are cleared, not node memory, because root and its nodes live there and are
   // about to be walked.
   s.globalStrings.reset();
   s.functionStrings.reset();
   s.globalFloats.reset();
   s.functionFloats.reset();
   s.patches.reset();
   s.functionTables = false;
   s.lineRecording = false;
   s.lineEntryCount = 0;
   // Made without an array, this sink serves only to find the word count. The same emitList later
   // runs with a real buffer, so both runs must take the same path.
   CodeSink counter;
   emitList(root, counter, nullptr);
   counter.put(Op::Return);
   *lineEntries = s.lineEntryCount;
   return counter.ip();
}

Program emitProgram(StmtNode* root, U32 codeSize, U32 lineEntries)
{
   State& s = state();
   Program program;
   program.codeSize = codeSize;
   program.lineEntries = lineEntries;
   // Not cleared: the writing run stores every word the counting run counted.
   program.code = new CodeWord[codeSize + 2 * lineEntries];
   // The tables are deliberately not reset, since the code written now must refer to the offsets
   // and indexes settled by the counting run.
   s.functionTables = false;
   s.lineRecording = false;
   s.lineEntryCount = 0;
   // The pairs follow the code in the same array. With 100 code words and 3 entries, the array has
   // 106 words and the pairs start at word 100.
   s.linePairs = program.code + codeSize;
   s.lineEntryLimit = lineEntries;
   CodeSink writer(program.code, codeSize);
   emitList(root, writer, nullptr);
   writer.put(Op::Return);
   // The array now belongs to the caller, so the shared state must not keep a pointer into it.
   s.linePairs = nullptr;
   program.sizeMismatch = writer.ip() != codeSize || s.lineEntryCount != lineEntries;
   s.lastSizeMismatch = program.sizeMismatch;
   if (program.sizeMismatch)
   {
      // A compiler fault: leave no word unset.
      for (U32 i = std::min(writer.ip(), codeSize); i < codeSize; ++i)
         program.code[i] = 0;
      for (U32 i = 2 * std::min(s.lineEntryCount, lineEntries); i < 2 * lineEntries; ++i)
         program.code[codeSize + i] = 0;
   }
   return program;
}

bool lastEmitMismatched()
{
   // Reflects the last emitProgram call and stays false until one has run. countProgram does not
   // clear it.
   return state().lastSizeMismatch;
}
}
