#pragma once
// Compiler state shared by the parser and the two code generation passes: the node
// allocator, the string and float tables, the identifier patch list, line recording,
// and the drive that runs the passes over a parsed program.
#include "console/codeBlock.h"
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

/// The strings a code block's String operands point into.
class CodeStringTable
{
public:
   /// Offset of text, appending it when no entry with the same tag flag and equal text
   /// (letter case compared as asked) exists. Tagged entries reserve at least 7 bytes.
   U32 add(const char* text, bool caseSensitive = true, bool tagged = false);
   U32 addInt(S32 value);
   U32 addFloat(F64 value);
   void reset();
   U32 size() const { return mTotalLen; }
   /// A new[] array of size() bytes with every text at its offset (null when empty).
   char* build() const;
   /// U32 size, then every entry's reserved bytes.
   bool write(Stream& stream) const;

private:
   struct Entry
   {
      char* text;
      U32 offset;
      U32 len; ///< reserved bytes
      bool tagged;
      Entry* next;
   };
   U32 mTotalLen = 0;
   Entry* mList = nullptr;
   Entry** mTail = &mList;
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
   bool write(Stream& stream) const;

private:
   struct Entry
   {
      F64 value;
      Entry* next;
   };
   U32 mCount = 0;
   Entry* mList = nullptr;
   Entry** mTail = &mList;
};

/// Code positions of identifier operands, by the identifier's offset in the global strings;
/// a compiled file carries these so that loading can fill in the interned names.
class IdentifierPatchList
{
public:
   void add(StringTableEntry identifier, U32 ip);
   void reset();
   /// U32 entry count; per entry U32 offset, U32 position count, the positions.
   bool write(Stream& stream) const;

private:
   struct Position
   {
      U32 ip;
      Position* next;
   };
   struct Entry
   {
      U32 offset;
      U32 count;
      Position* positions;
      Position** positionsTail;
      Entry* next;
   };
   U32 mCount = 0;
   Entry* mList = nullptr;
   Entry** mTail = &mList;
};

CodeStringTable& globalStrings();
CodeStringTable& functionStrings();
CodeFloatTable& globalFloats();
CodeFloatTable& functionFloats();
IdentifierPatchList& identifierPatches();
/// The pair that tables entries of the code being measured go to.
CodeStringTable& currentStrings();
CodeFloatTable& currentFloats();
/// Makes the function pair (true) or the global pair current.
void useFunctionTables(bool function);

/// How identifier operands are written: as the interned pointer (code that runs at once),
/// or as 0 with a patch record (code written to a file).
void useIdentifierPatching(bool patching);
/// Adds an identifier that code will refer to to the global strings (while measuring).
void noteIdentifier(StringTableEntry identifier);
/// The operand word for identifier at ip (while emitting); 0 for none.
CodeWord identifierOperand(StringTableEntry identifier, U32 ip);

/// Line recording: on while a function body is measured or emitted.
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

/// Resets every table and runs the measure pass; returns the word count with the final
/// Return. Table contents are final afterwards (they can be written before emitting).
U32 measureProgram(StmtNode* root, U32* lineEntries);
/// Runs the emit pass into a new array sized from the measure pass and stores the final Return.
Program emitProgram(StmtNode* root, U32 codeSize, U32 lineEntries);
}
