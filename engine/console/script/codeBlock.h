#pragma once
// One compiled unit of script: code words, the string and float tables they refer
// to, the line table and the breakpoint bookkeeping; plus the compiled-script file.
#include "console/core/consoleInternal.h"
#include "console/script/directCalls.h"
#include "console/script/fusedSteps.h"
#include "console/script/localSlots.h"
#include "console/script/namedObjectMemory.h"
#include "console/script/opcodes.h"
#include "console/objects/simFieldDictionary.h"
#include "console/script/siteMemories.h"
#include "platform/types.h"

#include <cstdint>

class Namespace;
class Stream;
struct KnownNumber;

/// In-memory code layout
/// =====================
/// `code` is an array of 64-bit words (`CodeWord`) so that operands holding pointers
/// fit in place; positions, jump targets and sizes count words, exactly as in the
/// compiled-script file (whose words stay 32-bit, see CodeBlock::read/compile).
///
/// - Instruction word: the instruction number (opcodes.h) in the low 32 bits, 0 above.
/// - Target, Value, String (byte offset) and Float (index) operands: a U32 zero-extended;
///   read them as `U32(code[ip])`. Once a LoadString's text was pushed as an argument, the
///   interpreter keeps what the text is (its length, or the whole number it is the text
///   of) in its operand's high half.
/// - Identifier operands: the interned name pointer itself (`codeToIdentifier`); 0 means
///   none and occurs only where the operand is optional (a function's namespace and
///   package, a call's namespace).
/// - Call's second operand: for method and parent calls the optional namespace identifier
///   (its inline cache is the block's methodSites entry at the call's position);
///   for plain calls, once CallResolve has resolved the site, the `Namespace::Entry*`
///   (`codeToPointer<Namespace::Entry>`). Plain calls are always emitted as CallResolve;
///   the interpreter stores the entry with `pointerToCode` and rewrites the instruction word.
/// - After the codeSize words follow lineBreakPairCount pairs of words (`lineBreakPairs`):
///   pair i is lineBreakPairs[2i] = (line << 8) | the instruction word that starts the
///   statement (its low byte is what a Breakpoint covers) and lineBreakPairs[2i+1] = the
///   statement's code position. Pairs are ordered by position.
///
/// Guarantees for code that comes out of `read` (a compiled file) or the compiler:
/// decoding instruction by instruction from position 0 (operand counts from Op::info)
/// ends exactly at codeSize and the last instruction is Return; Breakpoint occurs only
/// where the debugger patches it over a statement's first instruction (a line pair position);
/// each function body (from DeclareFunction's operands to its end target) ends with
/// Return, holds no DeclareFunction, and is the only range that uses the function string
/// and float tables; every target lands on an instruction start inside the same range
/// (function body or top-level code); String operands are below the running table's size
/// (LoadTaggedString leaves 7 bytes: offset + 7 <= size), Float operands below its count;
/// every string table is NUL-terminated at its end; required identifiers are non-null;
/// call kinds are 0-2, and a file never holds a plain (kind 0) Call. Stack balance is NOT
/// verified: the interpreter keeps its stacks in bounds by itself.
typedef U64 CodeWord;

inline const char* codeToIdentifier(CodeWord word)
{
   return reinterpret_cast<const char*>(static_cast<uintptr_t>(word));
}
inline CodeWord identifierToCode(const char* name)
{
   return static_cast<CodeWord>(reinterpret_cast<uintptr_t>(name));
}
template <class T> inline T* codeToPointer(CodeWord word)
{
   return reinterpret_cast<T*>(static_cast<uintptr_t>(word));
}
template <class T> inline CodeWord pointerToCode(T* pointer)
{
   return static_cast<CodeWord>(reinterpret_cast<uintptr_t>(pointer));
}

/// Result of CodeBlock::findBreakLine.
struct BreakLine
{
   U32 line;        ///< 0 when the position has no statement before it
   U32 instruction; ///< the instruction a Breakpoint at that statement covers, Op::Invalid when none
};

class CodeBlock
{
public:
   enum
   {
      FileVersion = 33,
      /// Bytes a tagged string reserves in a string table (byte 1, five digits, NUL).
      TaggedStringSize = 7,
   };

   CodeBlock();
   ~CodeBlock();
   CodeBlock(const CodeBlock&) = delete;
   CodeBlock& operator=(const CodeBlock&) = delete;

   const char* name = nullptr; ///< interned script file name; null for code compiled from a string
   const char* modPath;        ///< interned first path component of the name, "" when there is none

   char* globalStrings = nullptr; ///< string table of the top-level code (freed after it has run)
   U32 globalStringsSize = 0;
   char* functionStrings = nullptr; ///< string table shared by every function body
   U32 functionStringsSize = 0;
   F64* globalFloats = nullptr; ///< float table of the top-level code (freed with the global strings)
   U32 globalFloatsCount = 0;
   F64* functionFloats = nullptr;
   U32 functionFloatsCount = 0;

   U32 codeSize = 0;
   CodeWord* code = nullptr; ///< codeSize words, then the line pairs (layout above)

   U32 lineBreakPairCount = 0;
   CodeWord* lineBreakPairs = nullptr; ///< points into `code`, behind the codeSize words

   U32 breakListSize = 0;
   S32* breakList = nullptr; ///< alternating counts of skipped and breakable lines, from line 1

   LocalSlotTable localSlots; ///< built by translate
   SiteMemoryTable<MethodCallSite> methodSites; ///< by the position of each method and parent call
   FusedStepTable fusedSteps; ///< built by translate, after the local slots
   /// By the position of each field access's name operand.
   SiteMemoryTable<DynamicFieldDictionary::SiteMemory> fieldSites;
   SiteMemoryTable<ArrayBaseMemory> arraySites; ///< by the position of each array element selection
   /// By the position of each method call and object selection that named its object by text.
   SiteMemoryTable<NamedObjectMemory> objectNameSites;
   ArrayElementNames arrayElementNames; ///< of the elements its selections made
   ArrayPairedBases arrayPairedBases; ///< of the elements with two indexes its selections found
   DirectCallTable directCalls; ///< the functions that run frameless

   S32 refCount = 0;
   CodeBlock* nextFile = nullptr; ///< link of the code block list

   static CodeBlock* codeBlockList;    ///< newest first
   static CodeBlock* smCurrentCodeBlock; ///< the block whose code is running, or null

   static CodeBlock* find(const char* name);
   /// Name of the running block, or null when no script runs.
   static const char* getCurrentName();
   static const char* getCurrentModPath();

   void addToCodeList();
   void incRefCount() { ++refCount; }
   /// Deletes the block when the last reference goes.
   void decRefCount();

   /// Frees the top-level string and float tables once the top-level code has run.
   void freeGlobalTables();

   /// Compiles the source text and writes it as a compiled-script file to `compiledPath`.
   /// False on a syntax error (nothing is written) or when the file cannot be written.
   bool compile(const char* compiledPath, const char* scriptFileName, const char* script);
   /// The same, written to an open stream (version word first).
   static bool compileToStream(Stream& stream, const char* scriptFileName, const char* script);

   /// Compiles the source text into this block (named blocks join the code block list)
   /// without running it. False when the text holds nothing to run (the block stays empty).
   /// Declarations complete before a syntax error are compiled.
   bool compileSource(const char* fileName, const char* script);

   /// Loads a compiled-script file whose version word the caller has already read and
   /// checked. A malformed file is refused with a console error: false, block left empty.
   bool read(const char* fileName, Stream& stream);

   /// Translates the code into the form the interpreter runs (the local slots and what runs
   /// at each position), once, as the code is loaded: read and compileSource do it. Code
   /// put into a block by other means is translated before it runs.
   void translate();

   /// The interpreter: runs the top-level code from `ip`, or with argv the function whose
   /// DeclareFunction name operand is at `ip`. Returns the result text. `argNumbers`, when
   /// given, tells which arguments are the text of a whole number (and which).
   const char* exec(U32 ip, const char* functionName, Namespace* thisNamespace, S32 argc,
                    const char** argv, bool noCalls, const char* packageName, S32 setFrame = -1,
                    const KnownNumber* argNumbers = nullptr);

   // Line table and breakpoints.
   void calcBreakList();
   BreakLine findBreakLine(U32 ip) const;
   /// "file (line)" for messages; the text lives in one shared buffer.
   const char* getFileLine(U32 ip) const;
   bool setBreakpoint(U32 line);
   void clearBreakpoint(U32 line);
   void setAllBreaks();
   void clearAllBreaks();
   U32 findFirstBreakLine(U32 line) const;

   /// Writes the parameter list of the function whose name operand is at `ip` as
   /// "var a, var b" (for the documentation dump); at most `size` bytes with the NUL.
   void getFunctionArgs(char* dest, U32 size, U32 ip) const;

private:
   /// Puts the covered instruction into the low byte of every line pair's line word.
   void markLineInstructions();
   void removeFromCodeList();
   void freeCode();
   /// Sets name and mod path from a script file name (null for unnamed code).
   void setName(const char* fileName);
};
