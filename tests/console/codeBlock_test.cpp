// Compiled-script files: the exact format, reading back, and refusing damaged files.
#include "console/script/codeBlock.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "harness/codeDisassembler.h"
#include "harness/consoleHarness.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using morvel::test::ConsoleTest;
using morvel::test::disassemble;

namespace
{
typedef std::vector<U8> Bytes;

// Lowest byte first, whatever the machine: 300 becomes 2C 01 00 00.
void putU32(Bytes& out, U32 value)
{
   for (int i = 0; i < 4; ++i)
      out.push_back(U8(value >> (8 * i)));
}

void putText(Bytes& out, const char* text)
{
   // The + 1 takes in the final NUL, which the format stores and counts in the table size.
   out.insert(out.end(), text, text + std::strlen(text) + 1);
}

class CodeBlockFileTest : public ConsoleTest
{
protected:
   Bytes compileToBytes(const std::string& source, const char* name = "test/file.cs")
   {
      // Room for 64 KiB of output; the stream's position after compiling is the length of the
      // file, and the rest is cut off. Larger scripts need a buffer of their own.
      std::vector<U8> buffer(1 << 16);
      MemStream stream(U32(buffer.size()), buffer.data());
      EXPECT_TRUE(CodeBlock::compileToStream(stream, name, source.c_str()));
      buffer.resize(stream.getPosition());
      return buffer;
   }

   /// Reads a file after its version word; null when refused.
   CodeBlock* load(Bytes bytes, const char* name = "test/file.cs")
   {
      // CodeBlock::read starts after the version word, so the word is consumed here first. A block
      // that refuses its file still stays in `blocks` until the fixture goes.
      MemStream stream(U32(bytes.size()), bytes.data());
      U32 version = 0;
      EXPECT_TRUE(stream.readU32(&version));
      EXPECT_EQ(version, U32(CodeBlock::FileVersion));
      blocks.push_back(std::make_unique<CodeBlock>());
      return blocks.back()->read(name, stream) ? blocks.back().get() : nullptr;
   }

   CodeBlock& compiled(const std::string& source, const char* name = "test/file.cs")
   {
      blocks.push_back(std::make_unique<CodeBlock>());
      EXPECT_TRUE(blocks.back()->compileSource(name, source.c_str()));
      return *blocks.back();
   }

   // Owns the blocks the tests get pointers and references to. These stay valid as the vector
   // grows, because only the unique_ptrs move, not the blocks.
   std::vector<std::unique_ptr<CodeBlock>> blocks;
};

/// The file of `goldenSource`, written out field by field from the format.
Bytes goldenFile()
{
   Bytes out;
   putU32(out, 33);
   // The NULs count: 9 + 11 + 9 + 9 = 38, which puts the four names at offsets 0, 9, 20 and 29.
   putU32(out, 38); // global strings: every identifier the code names
   putText(out, "goldenFn");
   putText(out, "%goldenArg");
   putText(out, "$goldenX");
   putText(out, "$goldenY");
   putU32(out, 1); // global floats
   for (U8 byte : {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F}) // 1.5
      out.push_back(byte);
   putU32(out, 0); // function strings
   putU32(out, 0); // function floats
   // Words, not bytes: the code takes 30 bytes, but the wide LoadInt operand, 0xFF and four bytes,
   // is one word. Positions in the line entries and patches count words too.
   putU32(out, 26); // code words
   putU32(out, 1);  // line pairs
   const U8 code[] = {
      0x00, 0x00, 0x00, 0x00, 0x01, 0x0D, 0x01, 0x00, // DeclareFunction goldenFn - - 1 @13 1 %goldenArg
      0x24, 0x00, 0x2A, 0x0D, 0x0D,                   // SelectVariable; LoadVariableString; Return; Return
      0x42, 0x00, 0x25, 0x00, 0x2C, 0x3D,             // LoadFloat 0; SelectVariableCreate; StoreVariableFloat; FloatToNone
      0x41, 0xFF, 0x2C, 0x01, 0x00, 0x00,             // LoadInt 300 (wide form)
      0x25, 0x00, 0x2B, 0x40, 0x0D,                   // SelectVariableCreate; StoreVariableInt; IntToNone; Return
   };
   out.insert(out.end(), code, code + sizeof(code));
   putU32(out, 2); // line 2 ...
   putU32(out, 8); // ... starts at the return statement
   putU32(out, 4); // identifier patches: offset, count, positions
   // After the count come groups: offset 0 (goldenFn) at word 1; offset 9 (%goldenArg) at the two
   // words 7 and 9; offset 20 ($goldenX) at 16; offset 29 ($goldenY) at 22. Those words hold 0 in
   // the code until the names are patched in.
   for (U32 word : {0u, 1u, 1u, 9u, 2u, 7u, 9u, 20u, 1u, 16u, 29u, 1u, 22u})
      putU32(out, word);
   return out;
}

// goldenFile and the byte offsets in the tests below are worked out from this text, so a change
// here means working them out again.
const char* goldenSource = "function goldenFn(%goldenArg) {\n   return %goldenArg;\n}\n$goldenX = 1.5;\n$goldenY = 300;\n";

TEST_F(CodeBlockFileTest, WritesTheFormatByteForByte)
{
   EXPECT_EQ(compileToBytes(goldenSource), goldenFile());

   Bytes empty;
   // The smallest file: version, four empty tables, one code word, no line pairs, then a lone
   // Return and no patches.
   for (U32 word : {33u, 0u, 0u, 0u, 0u, 1u, 0u})
      putU32(empty, word);
   empty.push_back(Op::Return);
   putU32(empty, 0);
   EXPECT_EQ(compileToBytes("// only a comment\n"), empty);
}

TEST_F(CodeBlockFileTest, SyntaxErrorWritesNothing)
{
   std::vector<U8> buffer(64);
   MemStream stream(U32(buffer.size()), buffer.data());
   EXPECT_FALSE(CodeBlock::compileToStream(stream, "test/bad.cs", "%a = ;"));
   EXPECT_EQ(stream.getPosition(), 0u);
}

TEST_F(CodeBlockFileTest, ReadsBackWhatCompilingProduces)
{
   const std::string source = "function Foo::bar(%this, %n)\n{\n   for (%i = 0; %i < %n; %i++)\n      %s = %s @ 'tag' SPC 2.5;\n"
                              "   return %this.field[%n] $= \"x\" ? Parent::bar(%this) : -%n;\n}\n"
                              "package Pk { function go() { switch$ (%a) { case \"a\" or \"b\": break; default: go(); } } };\n"
                              "datablock Db(Name : Base) { field = 70000; };\n"
                              "%o = new ScriptObject(Obj) { a[1, 2] = 1; new ScriptObject() { b = 2; }; };\n"
                              "%o.call(true, 1e3);\n";
   CodeBlock* loaded = load(compileToBytes(source));
   ASSERT_NE(loaded, nullptr);
   // Compiled under another name, since a block of the same name would take over the list entry
   // that the last check looks up.
   CodeBlock& direct = compiled(source, "test/direct.cs");
   EXPECT_EQ(disassemble(*loaded), disassemble(direct));
   ASSERT_EQ(loaded->lineBreakPairCount, direct.lineBreakPairCount);
   // Each pair is two words, a line and a code position, hence twice the count.
   for (U32 i = 0; i < 2 * direct.lineBreakPairCount; ++i)
      EXPECT_EQ(loaded->lineBreakPairs[i], direct.lineBreakPairs[i]) << i;
   EXPECT_EQ(std::vector<S32>(loaded->breakList, loaded->breakList + loaded->breakListSize),
             std::vector<S32>(direct.breakList, direct.breakList + direct.breakListSize));

   EXPECT_STREQ(loaded->name, "test/file.cs");
   EXPECT_STREQ(loaded->modPath, "test");
   EXPECT_EQ(CodeBlock::find(loaded->name), loaded);
}

TEST_F(CodeBlockFileTest, FilesLargerThanTheWriteBufferArriveWhole)
{
   // More than twice the writer's buffer, with fields of every width crossing its edges.
   std::string source;
   for (int i = 0; i < 1200; ++i)
   {
      const std::string n = std::to_string(i);
      // String lengths vary from 0 to 12 extra characters, so fields fall differently against the
      // buffer edges from one function to the next. Integers from 70000 up need the wide form.
      source += "function F" + n + "::go(%a) { %t = \"" + std::string(size_t(i % 13), 'x') + n + "\" @ %a; " +
                "return %a * " + n + ".25 + " + std::to_string(70000 + i) + "; }\n";
   }
   std::vector<U8> buffer(4 << 20);
   MemStream stream(U32(buffer.size()), buffer.data());
   ASSERT_TRUE(CodeBlock::compileToStream(stream, "test/large.cs", source.c_str()));
   ASSERT_GT(stream.getPosition(), 2u * 65536u);
   buffer.resize(stream.getPosition());

   CodeBlock* loaded = load(buffer, "test/large.cs");
   ASSERT_NE(loaded, nullptr);
   CodeBlock& direct = compiled(source, "test/direct.cs");
   EXPECT_EQ(disassemble(*loaded), disassemble(direct));
   EXPECT_EQ(std::string(loaded->functionStrings, loaded->functionStringsSize),
             std::string(direct.functionStrings, direct.functionStringsSize));

   // A stream that fills up part way reports the failure.
   std::vector<U8> small(100000);
   // 100000 bytes hold one 65536-byte buffer but not the whole file, so the failure comes after
   // output has already been written and must still reach the caller.
   MemStream full(U32(small.size()), small.data());
   EXPECT_FALSE(CodeBlock::compileToStream(full, "test/large.cs", source.c_str()));
}

TEST_F(CodeBlockFileTest, ANewerBlockReplacesTheListEntry)
{
   CodeBlock* first = load(goldenFile(), "test/same.cs");
   CodeBlock* second = load(goldenFile(), "test/same.cs");
   ASSERT_TRUE(first && second);
   EXPECT_EQ(CodeBlock::find(StringTable->insert("test/same.cs")), second);
   // Destroys `first`. Its destructor must not remove the entry by name alone, or `second` would
   // vanish from the list with it.
   blocks.erase(blocks.begin()); // destroying the replaced block leaves the list alone
   EXPECT_EQ(CodeBlock::find(StringTable->insert("test/same.cs")), second);
}

TEST_F(CodeBlockFileTest, RefusesDamagedFiles)
{
   const Bytes golden = goldenFile();
   // Every truncation.
   for (size_t size = 4; size < golden.size(); ++size)
      EXPECT_EQ(load(Bytes(golden.begin(), golden.begin() + long(size))), nullptr) << size;

   struct Damage
   {
      size_t offset;
      std::vector<U8> bytes;
      const char* fault;
   };
   // Version 4, strings 4 + 38, floats 4 + 8, two empty tables 8, code and line counts 8: together
   // 74. Up to code + 20 a byte offset equals the word position, as the wide operand begins at
   // word 20.
   const size_t code = 74; // first code byte
   const Damage damages[] = {
      {4, {0xFF, 0xFF, 0xFF, 0x7F}, "a count larger than the file"},
      {45, {'x'}, "a string table without its final NUL"},
      {code + 14, {1}, "a float index outside its table"},
      {code + 5, {9}, "an instruction straddling the end of a function"},
      {code + 5, {30}, "a function whose end lies outside the code"},
      {code, {90}, "an unknown instruction"},
      {code + 19, {Op::Breakpoint}, "an unknown instruction"},
      {code + 10, {Op::LoadString}, "a string offset outside its table"},
      {code + 29, {0x3D}, "code that does not end with Return"},
      {108, {9}, "a line entry that does not point at an instruction"},
      {124, {26}, "an identifier patch outside the code"},
      {136, {5}, "an identifier patch on a word that holds no name"},
      {124, {7}, "an identifier patch listed twice"},
      {124, {2}, "a name operand without its identifier patch"},
      {code + 2, {5}, "a name operand holding a stray value"},
      // goldenFn's name patched over the instruction that declares it.
      {124, {0}, "an identifier patch on an instruction"},
   };
   for (const Damage& damage : damages)
   {
      Bytes bytes = golden;
      std::copy(damage.bytes.begin(), damage.bytes.end(), bytes.begin() + long(damage.offset));
      // Some cases share a message, so one left over from the case before could pass for this
      // one's.
      capture.clear();
      EXPECT_EQ(load(bytes), nullptr) << damage.fault;
      EXPECT_TRUE(capture.contains(std::string("Refusing compiled script test/file.cs: ") + damage.fault + "."))
         << damage.fault;
   }
}

TEST_F(CodeBlockFileTest, LineEntriesMustFollowThePositionOrder)
{
   // A second line entry: the breakpoint lookup searches the entries by position.
   auto withEntries = [](std::initializer_list<U32> words) {
      Bytes bytes = goldenFile();
      // Byte 70 is the low byte of the pair count. The old pair fills bytes 104 to 111 and is
      // swapped for the new ones, which moves the patches behind it.
      bytes[70] = U8(words.size() / 2);
      Bytes pairs;
      for (U32 word : words)
         putU32(pairs, word);
      bytes.erase(bytes.begin() + 104, bytes.begin() + 112);
      bytes.insert(bytes.begin() + 104, pairs.begin(), pairs.end());
      return bytes;
   };
   EXPECT_NE(load(withEntries({2, 8, 4, 13})), nullptr);
   capture.clear();
   EXPECT_EQ(load(withEntries({4, 13, 2, 8})), nullptr);
   EXPECT_TRUE(capture.contains("Refusing compiled script test/file.cs: line entries out of position order."));
}

TEST_F(CodeBlockFileTest, PatchOffsetPastTheStringsGivesTheEmptyName)
{
   Bytes bytes = goldenFile();
   // 0x03E8 is 1000, far past the 38 bytes of strings. Unlike a bad patch position this does not
   // refuse the file: word 22 is patched with the empty name.
   bytes[156] = 0xE8; // $goldenY's offset becomes 1000
   bytes[157] = 0x03;
   CodeBlock* loaded = load(bytes);
   ASSERT_NE(loaded, nullptr);
   EXPECT_STREQ(codeToIdentifier(loaded->code[22]), "");
}
}

namespace
{
TEST_F(CodeBlockFileTest, ALoadedFileRunsLikeItsSource)
{
   const char* source = "function runSum(%n) { %t = 0; for (%i = 1; %i <= %n; %i++) %t += %i; return %t; }\n"
                        "$runA = runSum(10);\n"
                        "$runB = \"a\" @ \"b\" SPC 3 TAB 1.5 NL (7 % -1);\n"
                        "switch$ (\"x\") { case \"y\": $runC = 1; case \"x\" or \"z\": $runC = 2; }\n"
                        "$runD[1, 2] = -8 >> 1;\n"
                        "$runE = 5 || 0;\n";
   const char* names[] = {"$runA", "$runB", "$runC", "$runD1_2", "$runE"};
   // Clears each variable after reading it, so the second run cannot pass on values left by the
   // first.
   auto results = [&]() {
      std::vector<std::string> values;
      for (const char* name : names)
      {
         values.push_back(Con::getVariable(name));
         Con::setVariable(name, "");
      }
      return values;
   };

   // Both ways of loading translate the code into the same form before it first runs.
   const auto translated = [](const CodeBlock& block) {
      return std::vector<U8>(block.fusedSteps.dispatch(), block.fusedSteps.dispatch() + block.codeSize);
   };
   CodeBlock* fromSource = new CodeBlock();
   ASSERT_TRUE(fromSource->compileSource("test/run.cs", source));
   const std::vector<U8> sourceForm = translated(*fromSource);
   // At least one entry must lie above ByCode, or equal tables would say nothing about the
   // translation.
   EXPECT_TRUE(std::any_of(sourceForm.begin(), sourceForm.end(), [](U8 entry) { return entry > FusedStep::ByCode; }));
   // The translated form was copied out beforehand; the block is not used again after it runs.
   fromSource->exec(0, "test/run.cs", nullptr, 0, nullptr, false, nullptr, -1);
   const std::vector<std::string> expected = results();
   // Bitwise and modulo work on unsigned 32-bit values: 7 % -1 is 7 % 4294967295 = 7, and -8 >> 1
   // is 4294967288 / 2 = 2147483644. `5 || 0` gives the operand 5, not 1.
   EXPECT_EQ(expected, (std::vector<std::string>{"55", "ab 3\t1.5\n7", "2", "2147483644", "5"}));

   Bytes bytes = compileToBytes(source, "test/run.cs");
   MemStream stream(U32(bytes.size()), bytes.data());
   U32 version = 0;
   stream.readU32(&version);
   CodeBlock* loaded = new CodeBlock();
   ASSERT_TRUE(loaded->read("test/run.cs", stream));
   EXPECT_EQ(translated(*loaded), sourceForm);
   loaded->exec(0, "test/run.cs", nullptr, 0, nullptr, false, nullptr, -1);
   EXPECT_EQ(results(), expected);
}
}
