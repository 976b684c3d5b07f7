// Code blocks: the list of loaded units, line table and breakpoints, compiling to
// code and to compiled-script files, and loading those files.
#include "console/script/codeBlock.h"

#include "console/script/ast.h"
#include "console/script/codeVerifier.h"
#include "console/script/compiler.h"
#include "console/console.h"
#include "console/core/consoleInternal.h"
#include "console/core/consoleServices.h"
#include "console/script/lexer.h"
#include "console/script/parser.h"
#include "core/fileStream.h"
#include "core/memStream.h"
#include "core/resManager.h"
#include "core/stream.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// Turns script text into code words in memory or into a compiled file, loads such files back, and
// keeps the list of named blocks along with their line tables and breakpoints. Source compiled in
// memory and files read back fill the same tables, have their raw line numbers marked with the
// instructions they cover, and are translated last. Breakpoints overwrite instructions in place
// and are undone from those marked pairs, so marking has to come before any patching. The
// compiler's nodes and tables are shared by all blocks, so each compilation frees the nodes when
// it ends.
CodeBlock* CodeBlock::codeBlockList = nullptr;
CodeBlock* CodeBlock::smCurrentCodeBlock = nullptr;

namespace
{
/// Words in a compiled file below this value take one byte; larger ones the marker and a U32.
constexpr U8 WideWordMarker = 0xFF;

/// Parses for writing a compiled file: null on a syntax error (nothing may be written).
bool parseForFile(const char* scriptFileName, const char* script, StmtNode** root)
{
   // The error flag outlives a parse, so an earlier script's error would otherwise refuse this
   // one.
   clearSyntaxError();
   Compiler::freeNodes();
   // A file cannot hold interned pointers, so the compiler records where each identifier belongs
   // and read fills the pointers in.
   Compiler::useIdentifierPatching(true);
   *root = parseSource(script, scriptFileName ? StringTable->insert(scriptFileName) : nullptr, nullptr);
   if (hadSyntaxError())
   {
      Compiler::freeNodes();
      return false;
   }
   return true;
}

/// Generates the parsed program and writes it as a compiled-script file.
bool writeCompiled(Stream& stream, StmtNode* root)
{
   Compiler::FileWriter out(stream);
   // The order of fields from here on is the format: read takes them in the same order, after its
   // caller has taken the version word.
   out.putU32(CodeBlock::FileVersion);
   U32 lineEntries = 0;
   // Counting comes before the tables are written because it collects their contents as well as
   // the sizes.
   const U32 codeSize = Compiler::countProgram(root, &lineEntries);
   Compiler::globalStrings().write(out);
   Compiler::globalFloats().write(out);
   Compiler::functionStrings().write(out);
   Compiler::functionFloats().write(out);

   const U32 stringsWritten = Compiler::globalStrings().size();
   Compiler::Program program = Compiler::emitProgram(root, codeSize, lineEntries);
   // Identifier patches name offsets of the strings already written: emitting must add none.
   if (program.sizeMismatch || Compiler::globalStrings().size() != stringsWritten)
      Con::errorf("precompile size mismatch");

   out.putU32(codeSize);
   out.putU32(lineEntries);
   for (U32 i = 0; i < codeSize; ++i)
   {
      const U32 word = U32(program.code[i]);
      // A word of 254 takes one byte. 255 takes five, the marker and a U32, since a lone 0xFF
      // would be read as the marker.
      if (word < WideWordMarker)
         out.putU8(U8(word));
      else
      {
         out.putU8(WideWordMarker);
         out.putU32(word);
      }
   }
   // Line pairs are always two full U32s, the 8 bytes per pair that read checks for. The lines are
   // still raw here; marking happens on loading.
   for (U32 i = 0; i < 2 * lineEntries; ++i)
      out.putU32(U32(program.code[codeSize + i]));
   Compiler::identifierPatches().write(out);
   delete[] program.code;
   Compiler::freeNodes();
   return out.finish();
}

/// Reads a compiled file's fields, refusing counts the remaining bytes cannot hold.
class CompiledReader
{
public:
   explicit CompiledReader(Stream& stream) : mStream(stream) {}

   const char* fault() const { return mFault; }

   bool readU32(U32* value)
   {
      // A fault sticks: every later read returns false without touching the stream, so callers may
      // read on and ask fault() once at the end.
      if (mFault)
         return false;
      if (!mStream.readU32(value) || bytesLeft() < 0)
         return fail("the file ends early");
      return true;
   }

   bool readU8(U8* value)
   {
      if (mFault)
         return false;
      if (!mStream.readU8(value) || bytesLeft() < 0)
         return fail("the file ends early");
      return true;
   }

   /// A count of items of at least itemBytes each, which the rest of the file must hold.
   bool readCount(U32* count, U32 itemBytes)
   {
      if (!readU32(count))
         return false;
      // Multiplied in 64 bits, since 0x20000000 items of 8 bytes would wrap to 0 in 32. Passing
      // this check also bounds the allocations that follow by the size of the file.
      if (U64(*count) * itemBytes > U64(bytesLeft()))
         return fail("a count larger than the file");
      return true;
   }

   bool readStrings(char** table, U32* size)
   {
      if (!readCount(size, 1))
         return false;
      if (!*size)
         return true;
      *table = new char[*size];
      // The table already belongs to the caller when this fails; read then releases it with the
      // block's other tables.
      if (!mStream.read(*size, *table))
         return fail("the file ends early");
      return true;
   }

   bool readFloats(F64** table, U32* count)
   {
      if (!readCount(count, 8))
         return false;
      if (!*count)
         return true;
      *table = new F64[*count];
      for (U32 i = 0; i < *count; ++i)
         if (!mStream.readF64(&(*table)[i]))
            return fail("the file ends early");
      return true;
   }

   bool fail(const char* fault)
   {
      // The first fault is the one reported, as later ones may only follow from it.
      if (!mFault)
         mFault = fault;
      return false;
   }

private:
   // Signed, so that a position past the end shows as a negative count instead of a huge one.
   S64 bytesLeft() { return S64(mStream.getStreamSize()) - S64(mStream.getPosition()); }

   Stream& mStream;
   const char* mFault = nullptr;
};

// One name to fill in: offset is its place in the global string table, position the code word that
// receives the interned pointer.
struct IdentifierPatch
{
   U32 offset;
   U32 position;
};
}

//---------------------------------------------------------------------------------------

CodeBlock::CodeBlock()
{
   modPath = StringTable->insert("");
}

CodeBlock::~CodeBlock()
{
   // Leaving the list restores breakpoints in the code, so it has to happen before freeCode.
   if (name)
      removeFromCodeList();
   if (smCurrentCodeBlock == this)
      smCurrentCodeBlock = nullptr;
   freeGlobalTables();
   freeCode();
}

// Runs once after the top-level code and again from the destructor; the nulls and zeros make the
// second run do nothing.
void CodeBlock::freeGlobalTables()
{
   delete[] globalStrings;
   globalStrings = nullptr;
   globalStringsSize = 0;
   delete[] globalFloats;
   globalFloats = nullptr;
   globalFloatsCount = 0;
}

void CodeBlock::freeCode()
{
   delete[] functionStrings;
   functionStrings = nullptr;
   functionStringsSize = 0;
   delete[] functionFloats;
   functionFloats = nullptr;
   functionFloatsCount = 0;
   delete[] code;
   code = nullptr;
   codeSize = 0;
   // These tables are keyed by code position and mean nothing once the code is gone.
   localSlots.clear();
   methodSites.clear();
   fusedSteps.clear();
   fieldSites.clear();
   arraySites.clear();
   objectNameSites.clear();
   arrayElementNames.clear();
   arrayPairedBases.clear();
   directCalls.clear();
   // Only reset, not deleted: the pairs lie in the allocation of code.
   lineBreakPairs = nullptr;
   lineBreakPairCount = 0;
   delete[] breakList;
   breakList = nullptr;
   breakListSize = 0;
}

void CodeBlock::decRefCount()
{
   // The count starts at 0, so a release without an earlier incRefCount deletes the block too. The
   // caller must not touch it afterwards.
   if (--refCount <= 0)
      delete this;
}

void CodeBlock::setName(const char* fileName)
{
   name = fileName ? StringTable->insert(fileName) : nullptr;
   modPath = StringTable->insert("");
   if (!name)
      return;
   // For "base/ui/main.cs" the mod path is "base"; a name without a slash keeps the empty one set
   // above.
   const char* slash = std::strchr(name, '/');
   if (slash)
      modPath = StringTable->insertn(name, S32(slash - name));
}

void CodeBlock::addToCodeList()
{
   // A newer block of the same name replaces the older one in the list.
   for (CodeBlock** walk = &codeBlockList; *walk; walk = &(*walk)->nextFile)
   {
      if ((*walk)->name == name)
      {
         // The older block is unlinked but not deleted, since its references may still be held; it
         // goes when the last one is released.
         CodeBlock* old = *walk;
         *walk = old->nextFile;
         old->nextFile = nullptr;
         break;
      }
   }
   nextFile = codeBlockList;
   codeBlockList = this;
}

void CodeBlock::removeFromCodeList()
{
   clearAllBreaks();
   // Finds nothing when a newer block of the same name has already taken this one's place.
   for (CodeBlock** walk = &codeBlockList; *walk; walk = &(*walk)->nextFile)
   {
      if (*walk == this)
      {
         *walk = nextFile;
         break;
      }
   }
   nextFile = nullptr;
}

CodeBlock* CodeBlock::find(const char* blockName)
{
   // Compares interned pointers, so blockName must come from the string table; equal text at
   // another address is not found.
   for (CodeBlock* walk = codeBlockList; walk; walk = walk->nextFile)
      if (walk->name == blockName)
         return walk;
   return nullptr;
}

const char* CodeBlock::getCurrentName()
{
   return smCurrentCodeBlock ? smCurrentCodeBlock->name : nullptr;
}

const char* CodeBlock::getCurrentModPath()
{
   return smCurrentCodeBlock ? smCurrentCodeBlock->modPath : nullptr;
}

//---------------------------------------------------------------------------------------
// Line table and breakpoints

void CodeBlock::calcBreakList()
{
   delete[] breakList;
   breakList = new S32[2 * lineBreakPairCount + 1];
   breakListSize = 0;
   S64 prev = -1;
   S32 run = 0;
   for (U32 i = 0; i < lineBreakPairCount; ++i)
   {
      const S64 line = S64(U32(lineBreakPairs[2 * i]));
      if (line == prev + 1)
         ++run;
      else
      {
         if (run > 0)
            breakList[breakListSize++] = run;
         breakList[breakListSize++] = S32(line - (prev > 0 ? prev : 0) - 1);
         run = 1;
      }
      prev = line;
   }
   if (run > 0)
      breakList[breakListSize++] = run;

   // Has to follow the loop above, which reads raw line numbers, and precede the debugger hook,
   // since setting breakpoints needs the marked form.
   markLineInstructions();

   if (ConsoleServices::hooks().debuggerApplyBreakpoints)
      ConsoleServices::hooks().debuggerApplyBreakpoints(this);
}

void CodeBlock::markLineInstructions()
{
   // Each pair remembers the instruction a breakpoint at its statement would cover.
   for (U32 i = 0; i < lineBreakPairCount; ++i)
   {
      CodeWord* pair = lineBreakPairs + 2 * i;
      pair[0] = (pair[0] << 8) | (code[pair[1]] & 0xFF);
   }
}

BreakLine CodeBlock::findBreakLine(U32 ip) const
{
   if (!lineBreakPairCount || ip < lineBreakPairs[1] || ip > lineBreakPairs[2 * (lineBreakPairCount - 1) + 1])
      return {0, Op::Invalid};
   // The last pair at or before ip.
   U32 low = 0;
   U32 high = lineBreakPairCount - 1;
   while (low < high)
   {
      // Rounded up so that low = mid always advances: with low 0 and high 1, rounding down would
      // give 0 forever.
      const U32 mid = (low + high + 1) / 2;
      if (lineBreakPairs[2 * mid + 1] <= ip)
         low = mid;
      else
         high = mid - 1;
   }
   const CodeWord word = lineBreakPairs[2 * low];
   return {U32(word >> 8), U32(word & 0xFF)};
}

const char* CodeBlock::getFileLine(U32 ip) const
{
   static char buffer[256];
   std::snprintf(buffer, sizeof(buffer), "%s (%u)", name ? name : "<input>", findBreakLine(ip).line);
   return buffer;
}

bool CodeBlock::setBreakpoint(U32 line)
{
   for (U32 i = 0; i < lineBreakPairCount; ++i)
   {
      // Only the first pair of the line in code order is patched; clearBreakpoint searches the
      // same way and so restores the same one.
      if (U32(lineBreakPairs[2 * i] >> 8) == line)
      {
         // Setting a breakpoint twice loses nothing, because the covered instruction is kept in
         // the pair and not taken from the code.
         code[lineBreakPairs[2 * i + 1]] = Op::Breakpoint;
         // What runs at each position is built from the code, so it must be told after the word
         // has changed, not before.
         fusedSteps.patched(*this, U32(lineBreakPairs[2 * i + 1]));
         DirectCalls::noteCodePatched();
         return true;
      }
   }
   return false;
}

void CodeBlock::clearBreakpoint(U32 line)
{
   for (U32 i = 0; i < lineBreakPairCount; ++i)
   {
      if (U32(lineBreakPairs[2 * i] >> 8) == line)
      {
         code[lineBreakPairs[2 * i + 1]] = lineBreakPairs[2 * i] & 0xFF;
         fusedSteps.patched(*this, U32(lineBreakPairs[2 * i + 1]));
         DirectCalls::noteCodePatched();
         return;
      }
   }
}

void CodeBlock::setAllBreaks()
{
   DirectCalls::noteCodePatched();
   for (U32 i = 0; i < lineBreakPairCount; ++i)
   {
      code[lineBreakPairs[2 * i + 1]] = Op::Breakpoint;
      fusedSteps.patched(*this, U32(lineBreakPairs[2 * i + 1]));
   }
}

void CodeBlock::clearAllBreaks()
{
   DirectCalls::noteCodePatched();
   for (U32 i = 0; i < lineBreakPairCount; ++i)
   {
      code[lineBreakPairs[2 * i + 1]] = lineBreakPairs[2 * i] & 0xFF;
      fusedSteps.patched(*this, U32(lineBreakPairs[2 * i + 1]));
   }
}

U32 CodeBlock::findFirstBreakLine(U32 line) const
{
   for (U32 i = 0; i < lineBreakPairCount; ++i)
   {
      // Shifting drops the instruction byte. A result of 0 means that no statement starts at or
      // after the line.
      const U32 pairLine = U32(lineBreakPairs[2 * i] >> 8);
      if (pairLine >= line)
         return pairLine;
   }
   return 0;
}

void CodeBlock::getFunctionArgs(char* dest, U32 size, U32 ip) const
{
   if (!size)
      return;
   dest[0] = 0;
   const U32 count = U32(code[ip + Op::DeclareParamCountOffset]);
   U32 len = 0;
   for (U32 i = 0; i < count && len + 1 < size; ++i)
   {
      const char* param = codeToIdentifier(code[ip + Op::DeclareFirstParamOffset + i]);
      // The first character of the stored name, the variable's sigil, is left out; a parameter
      // with no name is shown as JUNK.
      const char* shown = param && param[0] ? param + 1 : "JUNK";
      const int written = std::snprintf(dest + len, size - len, "%svar %s", i ? ", " : "", shown);
      if (written < 0)
         break;
      // snprintf returns the length it wanted, not what fitted. With size 8, "var abcdef" returns
      // 10; len becomes 7 and the loop ends, where an unclamped 10 would make size - len wrap.
      len = std::min<U32>(size - 1, len + U32(written));
   }
}

//---------------------------------------------------------------------------------------
// Compiling

bool CodeBlock::compile(const char* compiledPath, const char* scriptFileName, const char* script)
{
   StmtNode* root = nullptr;
   // Parsing comes before the file is opened, so a syntax error leaves an existing compiled file
   // as it was.
   if (!parseForFile(scriptFileName, script, &root))
      return false;
   FileStream stream;
   if (!gResourceManager || !gResourceManager->openFileForWrite(stream, compiledPath))
   {
      // writeCompiled frees the nodes on the normal path; it does not run here.
      Compiler::freeNodes();
      return false;
   }
   const bool written = writeCompiled(stream, root);
   stream.close();
   return written;
}

bool CodeBlock::compileToStream(Stream& stream, const char* scriptFileName, const char* script)
{
   StmtNode* root = nullptr;
   if (!parseForFile(scriptFileName, script, &root))
      return false;
   return writeCompiled(stream, root);
}

bool CodeBlock::compileSource(const char* fileName, const char* script)
{
   // This code runs in the same process, so identifiers go into the words as pointers and need no
   // patches.
   Compiler::useIdentifierPatching(false);
   Compiler::freeNodes();
   setName(fileName);
   // The block joins the list before parsing and stays there when nothing compiles, until it is
   // destroyed.
   if (name)
      addToCodeList();
   StmtNode* root = parseSource(script, name, nullptr);
   if (!root)
   {
      Compiler::freeNodes();
      return false;
   }

   U32 lineEntries = 0;
   const U32 words = Compiler::countProgram(root, &lineEntries);
   Compiler::Program program = Compiler::emitProgram(root, words, lineEntries);
   // The block takes ownership of the code and of the tables built below; freeCode and
   // freeGlobalTables delete them.
   code = program.code;
   codeSize = program.codeSize;
   lineBreakPairCount = program.lineEntries;
   lineBreakPairs = code + codeSize;
   globalStrings = Compiler::globalStrings().build();
   globalStringsSize = Compiler::globalStrings().size();
   functionStrings = Compiler::functionStrings().build();
   functionStringsSize = Compiler::functionStrings().size();
   globalFloats = Compiler::globalFloats().build();
   globalFloatsCount = Compiler::globalFloats().count();
   functionFloats = Compiler::functionFloats().build();
   functionFloatsCount = Compiler::functionFloats().count();
   Compiler::freeNodes();

   // Unnamed code gets no break list (the debugger cannot name it), but its line table
   // still serves the file and line of messages.
   if (name && lineBreakPairCount)
      calcBreakList();
   else
      markLineInstructions();
   if (program.sizeMismatch)
      Con::warnf("precompile size mismatch");
   // Comes after calcBreakList, so breakpoints the debugger has just applied are already in the
   // code that is translated.
   translate();
   return true;
}

void CodeBlock::translate()
{
   localSlots.build(*this);
   fusedSteps.build(*this, localSlots.sites());
}

//---------------------------------------------------------------------------------------
// Loading

bool CodeBlock::read(const char* fileName, Stream& file)
{
   // The rest of the file comes into memory at once: its fields are many small reads,
   // each checked against the bytes left.
   U32 size = 0;
   std::unique_ptr<char, void (*)(void*)> bytes(
      readWholeStream(file, file.getStreamSize() - file.getPosition(), fileName ? fileName : "<input>", &size),
      Platform::free);
   if (!bytes)
      return false;
   MemStream stream(size, bytes.get(), true, false);
   CompiledReader in(stream);
   // Results are ignored here because the reader remembers its first fault, which is checked once
   // below.
   in.readStrings(&globalStrings, &globalStringsSize);
   in.readFloats(&globalFloats, &globalFloatsCount);
   in.readStrings(&functionStrings, &functionStringsSize);
   in.readFloats(&functionFloats, &functionFloatsCount);

   U32 words = 0;
   U32 pairs = 0;
   // A word takes at least one byte and a pair exactly eight. If either count is refused, code
   // stays null and codeSize 0.
   if (in.readCount(&words, 1) && in.readCount(&pairs, 8))
   {
      code = new CodeWord[U64(words) + 2 * U64(pairs)];
      codeSize = words;
      lineBreakPairCount = pairs;
      lineBreakPairs = code + codeSize;
      for (U32 i = 0; i < words; ++i)
      {
         U8 byte = 0;
         U32 word = 0;
         // The words after this point stay unset, but the recorded fault keeps the verifier from
         // reading them.
         if (!in.readU8(&byte))
            break;
         if (byte == WideWordMarker)
            in.readU32(&word);
         else
            word = byte;
         code[i] = word;
      }
      for (U32 i = 0; i < 2 * pairs; ++i)
      {
         U32 word = 0;
         in.readU32(&word);
         lineBreakPairs[i] = word;
      }
   }

   std::vector<IdentifierPatch> patches;
   // One flag per code word: it catches a position listed twice and tells the verifier which words
   // will receive identifiers.
   std::vector<U8> patched(codeSize, 0);
   U32 entries = 0;
   if (in.readCount(&entries, 8))
   {
      for (U32 i = 0; i < entries; ++i)
      {
         U32 offset = 0;
         U32 count = 0;
         if (!in.readU32(&offset) || !in.readCount(&count, 4))
            break;
         for (U32 j = 0; j < count; ++j)
         {
            U32 position = 0;
            // Leaves only the inner loop; the sticky fault then ends the outer one at its next
            // read.
            if (!in.readU32(&position))
               break;
            // The range test has to come first, as it guards the index into patched.
            if (position >= codeSize || patched[position])
            {
               in.fail(position >= codeSize ? "an identifier patch outside the code" : "an identifier patch listed twice");
               break;
            }
            patched[position] = 1;
            patches.push_back({offset, position});
         }
      }
   }

   const char* fault = in.fault();
   // Verified while the words are still plain numbers from the file; pointers go in only after the
   // whole block has passed.
   if (!fault)
      fault = verifyCompiledCode(*this, patched.data());
   if (fault)
   {
      Con::errorf("Refusing compiled script %s: %s.", fileName ? fileName : "<input>", fault);
      freeGlobalTables();
      freeCode();
      return false;
   }

   for (const IdentifierPatch& patch : patches)
   {
      // Older writers emitted names that joined the table only after it was written: their
      // offsets lie past its end and those names load as the empty name.
      const char* text = patch.offset < globalStringsSize ? globalStrings + patch.offset : "";
      code[patch.position] = identifierToCode(StringTable->insert(text));
   }
   // Named only once accepted, so a refused file never displaces the loaded block of the same
   // name.
   setName(fileName);
   if (name)
      addToCodeList();
   if (lineBreakPairCount)
      calcBreakList();
   translate();
   return true;
}
