// Parser and code generation: grouping and associativity, the emitted instructions of
// each construct, warnings, line tables and syntax error reports.
#include "console/script/ast.h"
#include "console/script/codeBlock.h"
#include "console/script/compiler.h"
#include "console/script/lexer.h"
#include "console/script/parser.h"
#include "harness/codeDisassembler.h"
#include "harness/consoleHarness.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using morvel::test::ConsoleTest;
using morvel::test::disassemble;

namespace
{
// Compiles short script snippets and compares the disassembled code, constant tables, line tables
// and console messages with expected values. Most tests go through compile, which builds a block
// and returns its disassembly as one string; tests of tables, line lookups and breakpoints keep
// the block that build returns. Tests of syntax errors also call parseSource directly, look at the
// statement list and error flag, and end with Compiler::freeNodes. Console messages gather in the
// inherited capture until it is cleared, so a test that expects silence or an exact list clears it
// first.
class CompilerTest : public ConsoleTest
{
protected:
   /// Compiles into a new block (kept until the test ends); every compile also checks that
   /// the measure and emit passes agree.
   CodeBlock& build(const std::string& source, const char* file = "test/compile.cs")
   {
      // The vector holds pointers, so growing it does not move the blocks. References from earlier
      // build calls stay valid, which LineTableAndBreakList needs when it compiles more sources
      // while still using its first block.
      blocks.push_back(std::make_unique<CodeBlock>());
      CodeBlock& block = *blocks.back();
      block.compileSource(file, source.c_str());
      // The search covers whatever has been captured since the last clear, so a mismatch reported
      // by an earlier build in the same test fails here too.
      EXPECT_FALSE(capture.contains("precompile size mismatch")) << source;
      return block;
   }

   // Uses the default file name, which is why the warning tests look for "test/compile.cs" in the
   // messages.
   std::string compile(const std::string& source) { return disassemble(build(source)); }

   std::vector<std::unique_ptr<CodeBlock>> blocks;
};

// Grouping is observed through the generated code: parentheses emit nothing themselves, so two
// spellings that group alike disassemble to the same text.
TEST_F(CompilerTest, BinaryOperatorsGroupByLevelAndToTheLeft)
{
   // Loosest to tightest.
   const std::vector<std::vector<std::string>> levels = {
      {"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="}, {"<", ">", "<=", ">="},
      {"@", "NL", "TAB", "SPC", "$=", "!$="}, {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"},
   };
   // The assignment is needed because a bare expression such as "1;" or "%a;" is not a statement
   // in this language.
   auto expr = [&](const std::string& text) { return compile("%r = " + text + ";"); };
   for (size_t level = 0; level < levels.size(); ++level)
   {
      for (const std::string& x : levels[level])
      {
         // Pairs within a level include an operator with itself and both orders of two different
         // ones. For "-" and "+", "%a - %b + %c" must match "(%a - %b) + %c".
         for (const std::string& y : levels[level])
         {
            const std::string plain = "%a " + x + " %b " + y + " %c";
            EXPECT_EQ(expr(plain), expr("(%a " + x + " %b) " + y + " %c")) << plain;
            // The opposite grouping must differ. Without this check the test would also pass if
            // compile returned the same text for any input, such as an empty string.
            EXPECT_NE(expr(plain), expr("%a " + x + " (%b " + y + " %c)")) << plain;
         }
         // The tightest level has no neighbour to compare with, and levels[level + 1] would read
         // past the end.
         if (level + 1 == levels.size())
            continue;
         // Comparing neighbouring levels is enough to chain the whole order together: "|" is
         // looser than "^", "^" looser than "&", and so on down the list.
         for (const std::string& tight : levels[level + 1])
         {
            // This order tells two levels from one. If "+" and "*" shared a left-grouping level,
            // "%a + %b * %c" would group as "(%a + %b) * %c" and fail here, while the reverse
            // order below would still pass.
            const std::string lowFirst = "%a " + x + " %b " + tight + " %c";
            EXPECT_EQ(expr(lowFirst), expr("%a " + x + " (%b " + tight + " %c)")) << lowFirst;
            const std::string tightFirst = "%a " + tight + " %b " + x + " %c";
            EXPECT_EQ(expr(tightFirst), expr("(%a " + tight + " %b) " + x + " %c")) << tightFirst;
         }
      }
   }
}

// Covers the conditional, assignment, unary, field, call and index forms, which do not fit the
// left-grouping loop above.
TEST_F(CompilerTest, OtherOperatorsGroupAsTheTableSays)
{
   struct Case
   {
      const char* source;
      const char* same;
   };
   // Two conditionals in a row group to the left, so the whole first one becomes the test of the
   // second. Assignments group to the right, even as the right operand of "+". The last row is not
   // about grouping: a leading "*" adds no instruction, so both spellings give the same code.
   const Case cases[] = {
      {"%r = %a || %b ? %c : %d;", "%r = (%a || %b) ? %c : %d;"},
      {"%r = %a ? %b : %c ? %d : %e;", "%r = (%a ? %b : %c) ? %d : %e;"},
      {"%r = %a ? %b : %c + %d;", "%r = %a ? %b : (%c + %d);"},
      {"%r = %a + %b = %c;", "%r = %a + (%b = %c);"},
      {"%r = %a = %b = %c;", "%r = (%a = (%b = %c));"},
      {"%r = -%a * %b;", "%r = (-%a) * %b;"},
      {"%r = !%a == %b;", "%r = (!%a) == %b;"},
      {"%r = ~%a & %b;", "%r = (~%a) & %b;"},
      {"%r = -%a.f;", "%r = -(%a.f);"},
      {"%r = %a + %b.f(1);", "%r = %a + (%b.f(1));"},
      {"%r = %a[%b + 1] @ %c;", "%r = (%a[(%b + 1)]) @ %c;"},
      {"%r = *%a + 1;", "%r = %a + 1;"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(compile(c.source), compile(c.same)) << c.source;
}

// Rows compare the complete instruction text, so a changed order, conversion or jump target shows
// up as a failure even where the script's result would stay the same.
TEST_F(CompilerTest, EmittedInstructions)
{
   struct Case
   {
      const char* source;
      // Expected disassembly, joined with "; ". A number after "@" is an offset in code words, not
      // an instruction index, and operands take a word each. In "%x = 5 || 0;" LoadInt 5 fills
      // words 0 and 1, the jump 2 and 3, and LoadInt 0 fills 4 and 5, so the jump goes to @6.
      const char* code;
   };
   // Arithmetic, comparison and bit operators load their right operand first, so "1 + 2" loads 2
   // and then 1; concatenation and string comparison go left to right. "||" and "&&" must start on
   // the left, and their Keep jumps leave the tested value behind as the result. A string stored
   // into an array element or indexed field is set aside with AdvanceString while the index is
   // built, then brought back by TerminateRewindString just before the store. Constants take the
   // type their use needs: "1.9 | 0" loads the integer 1.
   const Case cases[] = {
      {"%a = 1;", "LoadInt 1; SelectVariableCreate %a; StoreVariableInt; IntToNone; Return"},
      {"%a = 1 + 2 @ 3;",
       "LoadFloat 2; LoadFloat 1; Add; FloatToString; AdvanceString; LoadString \"3\"; RewindString; "
       "SelectVariableCreate %a; StoreVariableString; StringToNone; Return"},
      {"%a = %b ? 1 : 2 ? 3 : 4;",
       "SelectVariable %b; LoadVariableFloat; JumpIfFloatZero @9; LoadInt 1; Jump @11; LoadInt 2; JumpIfZero @17; "
       "LoadInt 3; Jump @19; LoadInt 4; SelectVariableCreate %a; StoreVariableInt; IntToNone; Return"},
      {"%a = %b $= %c == %d;",
       "SelectVariable %d; LoadVariableFloat; SelectVariable %b; LoadVariableString; AdvanceStringTerminate; "
       "SelectVariable %c; LoadVariableString; CompareString; IntToFloat; CompareEqual; SelectVariableCreate %a; "
       "StoreVariableInt; IntToNone; Return"},
      {"%a[1, 2] = 5;",
       "LoadInt 5; LoadIdentifier %a; AdvanceString; LoadString \"1\"; AdvanceStringComma; LoadString \"2\"; "
       "RewindString; RewindString; SelectArrayVariableCreate; StoreVariableInt; IntToNone; Return"},
      {"%a[1] = %b @ %c;",
       "SelectVariable %b; LoadVariableString; AdvanceString; SelectVariable %c; LoadVariableString; RewindString; "
       "AdvanceString; LoadIdentifier %a; AdvanceString; LoadString \"1\"; RewindString; SelectArrayVariableCreate; "
       "TerminateRewindString; StoreVariableString; StringToNone; Return"},
      {"%x = 5 || 0;",
       "LoadInt 5; JumpIfNonZeroKeep @6; LoadInt 0; SelectVariableCreate %x; StoreVariableInt; IntToNone; Return"},
      {"%x = 2 && 3;",
       "LoadInt 2; JumpIfZeroKeep @6; LoadInt 3; SelectVariableCreate %x; StoreVariableInt; IntToNone; Return"},
      {"%x = ~foo();", "PushFrame; CallResolve foo - 0; StringToInt; BitNot; SelectVariableCreate %x; "
                       "StoreVariableInt; IntToNone; Return"},
      {"%x = !foo();", "PushFrame; CallResolve foo - 0; StringToFloat; FloatNot; SelectVariableCreate %x; "
                       "StoreVariableInt; IntToNone; Return"},
      {"%x = !%y;", "SelectVariable %y; LoadVariableInt; LogicalNot; SelectVariableCreate %x; StoreVariableInt; "
                    "IntToNone; Return"},
      {"%x -= 3;", "LoadFloat 3; SelectVariableCreate %x; LoadVariableFloat; Subtract; StoreVariableFloat; "
                   "FloatToNone; Return"},
      {"%x[%i] <<= 2;",
       "LoadInt 2; LoadIdentifier %x; AdvanceString; SelectVariable %i; LoadVariableString; RewindString; "
       "SelectArrayVariableCreate; LoadVariableInt; ShiftLeft; StoreVariableInt; IntToNone; Return"},
      {"%o.f++;", "LoadFloat 1; SelectVariable %o; LoadVariableString; SelectObject; SelectField f; LoadFieldFloat; "
                  "Add; StoreFieldFloat; FloatToNone; Return"},
      {"%o.f[1] = \"v\";",
       "LoadString \"v\"; AdvanceString; LoadString \"1\"; AdvanceString; SelectVariable %o; LoadVariableString; "
       "SelectObject; SelectField f; TerminateRewindString; SelectFieldIndex; TerminateRewindString; "
       "StoreFieldString; StringToNone; Return"},
      {"%x = %o.f[2];", "LoadString \"2\"; AdvanceString; SelectVariable %o; LoadVariableString; SelectObject; "
                        "SelectField f; TerminateRewindString; SelectFieldIndex; LoadFieldString; "
                        "SelectVariableCreate %x; StoreVariableString; StringToNone; Return"},
      {"%o.list = {1, 2};", "LoadString \"1\"; AdvanceString; SelectVariable %o; LoadVariableString; SelectObject; "
                            "SelectField list; TerminateRewindString; StoreFieldString; StringToNone; Return"},
      {"%x = -TRUE;", "LoadFloat 1; Negate; SelectVariableCreate %x; StoreVariableFloat; FloatToNone; Return"},
      {"%x = Foo;", "LoadIdentifier foo; SelectVariableCreate %x; StoreVariableString; StringToNone; Return"},
      {"%x = *%y;", "SelectVariable %y; LoadVariableString; SelectVariableCreate %x; StoreVariableString; "
                    "StringToNone; Return"},
      {"%x = 'tag';", "LoadTaggedString \"tag\"; SelectVariableCreate %x; StoreVariableString; StringToNone; Return"},
      {"%x = 1.9 | 0;", "LoadInt 0; LoadInt 1; BitOr; SelectVariableCreate %x; StoreVariableInt; IntToNone; Return"},
      {"%o.m(1, \"a\");",
       "PushFrame; SelectVariable %o; LoadVariableString; PushArgument; LoadString \"1\"; PushArgument; "
       "LoadString \"a\"; PushArgument; Call m - 1; StringToNone; Return"},
      {"Parent::m(%this);", "PushFrame; SelectVariable %this; LoadVariableString; PushArgument; Call m parent 2; "
                            "StringToNone; Return"},
      {"A::b();", "PushFrame; CallResolve b a 0; StringToNone; Return"},
      {"break;", "Return"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(compile(c.source), c.code) << c.source;
   // Comes from the last row. A break outside a loop produces no jump, leaving just the final
   // Return, and the (1) is the line of the statement.
   EXPECT_TRUE(capture.contains("test/compile.cs (1): break outside of loop... ignoring."));
}

// A loop's test is emitted twice: once before the body to skip it, and once after it to jump back.
// In the while row the body starts at @8, continue jumps to the second test at @20, and break
// jumps to @28, just past the loop.
TEST_F(CompilerTest, StatementsAndDeclarations)
{
   struct Case
   {
      const char* source;
      // In DeclareFunction the operands are the name, namespace, package, a number that is 0 for
      // the empty bodies and 1 for the one with a statement, the offset just past the body, and
      // the arguments with their count. For "function f() {}" the declaration takes words 0 to 6
      // and its Return word 7, giving @8. A dash marks an absent namespace or package.
      const char* code;
   };
   // A switch compiles its subject again for each case value, so "%a" is loaded twice for "case 1
   // or 2". For objects, the leading LoadInt 0 appears once, for the outermost one, and AddObject
   // and EndObject carry 1 there and 0 for nested ones. A parent's AddObject comes before its
   // children are created. CreateObject's offset points just past that object's own EndObject. The
   // double space after CreateObject is an empty parent name, which the datablock row fills with
   // "p".
   const Case cases[] = {
      {"function f() {}", "DeclareFunction f - - 0 @8 0; Return; Return"},
      {"function A::f(%x, $y) { return %x; }",
       "DeclareFunction f a - 1 @14 2 %x $y; SelectVariable %x; LoadVariableString; Return; Return; Return"},
      {"package P { function f() {} function g() {} };",
       "DeclareFunction f - p 0 @8 0; Return; DeclareFunction g - p 0 @16 0; Return; Return"},
      {"if (%a) %b = 1; else %b = 2;",
       "SelectVariable %a; LoadVariableFloat; JumpIfFloatZero @13; LoadInt 1; SelectVariableCreate %b; "
       "StoreVariableInt; IntToNone; Jump @19; LoadInt 2; SelectVariableCreate %b; StoreVariableInt; IntToNone; "
       "Return"},
      {"while (%i < 3) { if (%i == 1) continue; break; }",
       "LoadFloat 3; SelectVariable %i; LoadVariableFloat; CompareLess; JumpIfZero @28; LoadFloat 1; "
       "SelectVariable %i; LoadVariableFloat; CompareEqual; JumpIfZero @18; Jump @20; Jump @28; LoadFloat 3; "
       "SelectVariable %i; LoadVariableFloat; CompareLess; JumpIfNonZero @8; Return"},
      {"for (%i = 0; %i < 2; %i++) foo();",
       "LoadInt 0; SelectVariableCreate %i; StoreVariableInt; IntToNone; LoadFloat 2; SelectVariable %i; "
       "LoadVariableFloat; CompareLess; JumpIfZero @36; PushFrame; CallResolve foo - 0; StringToNone; "
       "LoadFloat 1; SelectVariableCreate %i; LoadVariableFloat; Add; StoreVariableFloat; FloatToNone; "
       "LoadFloat 2; SelectVariable %i; LoadVariableFloat; CompareLess; JumpIfNonZero @14; Return"},
      {"switch (%a) { case 1 or 2: f(); default: g(); }",
       "LoadFloat 1; SelectVariable %a; LoadVariableFloat; CompareEqual; JumpIfNonZeroKeep @14; LoadFloat 2; "
       "SelectVariable %a; LoadVariableFloat; CompareEqual; JumpIfZero @24; PushFrame; CallResolve f - 0; "
       "StringToNone; Jump @30; PushFrame; CallResolve g - 0; StringToNone; Return"},
      {"switch$ (%a) { case \"x\": f(); case \"y\": g(); }",
       "SelectVariable %a; LoadVariableString; AdvanceStringTerminate; LoadString \"x\"; CompareString; "
       "JumpIfZero @17; PushFrame; CallResolve f - 0; StringToNone; Jump @32; SelectVariable %a; "
       "LoadVariableString; AdvanceStringTerminate; LoadString \"y\"; CompareString; JumpIfZero @32; PushFrame; "
       "CallResolve g - 0; StringToNone; Return"},
      {"new ScriptObject(Foo) { bar = 1; };",
       "LoadInt 0; PushFrame; LoadIdentifier scriptobject; PushArgument; LoadIdentifier foo; PushArgument; "
       "CreateObject  0 @26; LoadString \"1\"; AdvanceString; SelectNewObject; SelectField bar; "
       "TerminateRewindString; StoreFieldString; StringToNone; AddObject 1; EndObject 1; IntToNone; Return"},
      {"datablock D(N : P) { datablock = 2; };",
       "LoadInt 0; PushFrame; LoadIdentifier d; PushArgument; LoadIdentifier n; PushArgument; CreateObject p 1 @26; "
       "LoadString \"2\"; AdvanceString; SelectNewObject; SelectField datablock; TerminateRewindString; "
       "StoreFieldString; StringToNone; AddObject 1; EndObject 1; IntToNone; Return"},
      {"%g = new (%c)(\"\", 1) { new X(); };",
       "LoadInt 0; PushFrame; SelectVariable %c; LoadVariableString; PushArgument; LoadString \"\"; PushArgument; "
       "LoadString \"1\"; PushArgument; CreateObject  0 @36; AddObject 1; PushFrame; LoadIdentifier x; PushArgument; "
       "LoadString \"\"; PushArgument; CreateObject  0 @34; AddObject 0; EndObject 0; EndObject 1; "
       "SelectVariableCreate %g; StoreVariableInt; IntToNone; Return"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(compile(c.source), c.code) << c.source;
}

TEST_F(CompilerTest, ConstantsShareTableEntries)
{
   // Walks a table of strings stored back to back, each ending in a zero byte; the + 1 steps over
   // that byte. Whole entries are compared, so "x" inside a longer string does not count.
   auto entries = [](const char* table, U32 size, const std::string& text) {
      int count = 0;
      for (U32 offset = 0; offset < size; offset += U32(std::strlen(table + offset)) + 1)
         count += text == table + offset;
      return count;
   };
   CodeBlock& top = build("%a = \"x\"; %b = \"x\"; %c = 1.5; %d = 1.5;");
   // "x" is used twice but must be stored once; the same holds for 1.5 below.
   EXPECT_EQ(entries(top.globalStrings, top.globalStringsSize, "x"), 1);
   EXPECT_EQ(top.globalFloatsCount, 1u);

   CodeBlock& functions = build("function f() { return \"x\"; } function g() { return \"x\"; }");
   // One "x" and its zero byte make 2 bytes, although both functions use the text: they share a
   // table that is separate from the global one.
   EXPECT_EQ(functions.functionStringsSize, 2u);
   // The explicit size makes the search cover the whole table; a string built from the pointer
   // alone would end at the first zero byte.
   EXPECT_EQ(std::string(functions.globalStrings, functions.globalStringsSize).find('x'), std::string::npos);

   // Tagged and plain texts are kept apart; a tagged one reserves seven bytes.
   CodeBlock& tagged = build("%a = 'x'; %b = \"x\";");
   // That is 7 bytes for the tagged 'x', 2 for the plain one and 3 for each variable name, 15 in
   // all. Sharing one entry between the two texts would give a smaller size.
   EXPECT_EQ(tagged.globalStringsSize, 7u + 2u + std::string("%a").size() + 1 + std::string("%b").size() + 1);
}

TEST_F(CompilerTest, TablesFillInTheOrderCompiledFilesHaveAlways)
{
   // The tables are filled while the code is counted, in an order that differs from the
   // order of the code in two places: a loop's test comes before its initializer, and a
   // field's object before its index.
   struct Case
   {
      const char* source;
      // Expected entries in table order. A repeated text or number appears once, at its first use,
      // as "%a" does in the for row.
      std::vector<std::string> strings;
      std::vector<F64> floats;
   };
   // In the for row the test gives 2.5 first, then the initializer 1.5, then the 1 that "%a++"
   // adds. In "%o.f[%i] = 1;" the value is needed as a string, so "1" lands among the strings and
   // the float table stays empty.
   const Case cases[] = {
      {"for (%a = 1.5; %b < 2.5; %a++) {}", {"%b", "%a"}, {2.5, 1.5, 1}},
      {"while (%c > 4.5) %d = 3.5;", {"%c", "%d"}, {4.5, 3.5}},
      {"%o.f[%i] = 1;", {"f", "1", "%o", "%i"}, {}},
      {"%p = %o.g[%j + 0.5] += %k;", {"%p", "g", "%k", "%o", "%j"}, {0.5}},
   };
   for (const Case& c : cases)
   {
      const CodeBlock& block = build(c.source);
      std::vector<std::string> strings;
      for (U32 offset = 0; offset < block.globalStringsSize; offset += U32(std::strlen(block.globalStrings + offset)) + 1)
         strings.push_back(block.globalStrings + offset);
      // Comparing whole lists checks the order and also catches extra or duplicate entries.
      EXPECT_EQ(strings, c.strings) << c.source;
      // Exact comparison is fine here because these values have exact binary representations.
      EXPECT_EQ(std::vector<F64>(block.globalFloats, block.globalFloats + block.globalFloatsCount), c.floats)
         << c.source;
   }
}

// Both copies of a loop's test come from the same expression, so a warning raised per copy would
// give four messages for these two loops instead of two.
TEST_F(CompilerTest, LoopTestsWarnOnceThoughTheirCodeIsThereTwice)
{
   compile("for (%i = 0; \"abc\"; %i++) {} while (\"def\") {}");
   int warnings = 0;
   // Counts the matching messages one by one, since contains could only tell that there was at
   // least one.
   for (const std::string& text : capture.texts())
      warnings += text.find("string always evaluates to 0.") != std::string::npos;
   EXPECT_EQ(warnings, 2);
}

TEST_F(CompilerTest, StringsUsedAsNumbersWarn)
{
   compile("if (\"abc\") %x = 1;");
   EXPECT_TRUE(capture.contains("test/compile.cs (1): string always evaluates to 0."));
   // Without this the warning from the first snippet would still be there and the check for
   // silence below would fail.
   capture.clear();
   // These strings are accepted as numbers without a warning: the words false and true, here in
   // different case, and text that reads as a number.
   compile("if (\"false\") %x = 1; if (\"TRUE\") %x = 2; %y = \"2.5\" + 1;");
   EXPECT_TRUE(capture.messages().empty());
}

TEST_F(CompilerTest, ConstantsConvertLikeVariablesHoldingThem)
{
   // A constant used as a number is converted while compiling; a variable holding the same
   // value is converted at run time. Both must agree, out-of-range values included.
   for (const char* constant : {"\"99999999999\"", "\"-99999999999\"", "\"1.5e3\"", "\"-2.9\"", "\" 7x\"", "1e10",
                                "-1e10", "3.7", "-3.7", "1e20"})
   {
      // Each use asks for a different conversion: "| 0" to integer, "+ 0.5" to float and "@ \"\""
      // to string.
      for (const char* use : {"| 0", "+ 0.5", "@ \"\""})
      {
         // For "-2.9" and "| 0" this runs: $folded = "-2.9" | 0; $held = "-2.9"; $read = $held |
         // 0;
         Con::evaluatef("$folded = %s %s; $held = %s; $read = $held %s;", constant, use, constant, use);
         EXPECT_STREQ(Con::getVariable("$folded"), Con::getVariable("$read")) << constant << " " << use;
      }
   }
   // Agreement alone would not show which value both sides reach, so one is fixed here.
   // 99999999999 is clamped to the largest signed 32-bit integer; keeping just its low 32 bits
   // would give 1215752191.
   Con::evaluate("$folded = \"99999999999\" | 0;");
   EXPECT_STREQ(Con::getVariable("$folded"), "2147483647");
}

// The condition is a plain variable, so both copies of the test load a float and use the float
// jumps. With an empty body, the backward jump to @11 lands directly on the step.
TEST_F(CompilerTest, ForLoopWithConcatenationStep)
{
   // The step is evaluated for no value: its string is dropped with StringToNone.
   EXPECT_EQ(compile("for (%i = 0; %i; %i @ \"x\") {}"),
             "LoadInt 0; SelectVariableCreate %i; StoreVariableInt; IntToNone; SelectVariable %i; LoadVariableFloat; "
             "JumpIfFloatZero @24; SelectVariable %i; LoadVariableString; AdvanceString; LoadString \"x\"; "
             "RewindString; StringToNone; SelectVariable %i; LoadVariableFloat; JumpIfFloatNonZero @11; Return");
}

TEST_F(CompilerTest, LineTableAndBreakList)
{
   CodeBlock& block = build("function f()\n{\n   %a = 1;\n   %b = 2;\n   %c = 3;\n\n\n\n   %d = 4;\n}\n");
   // These two checks must stop the test on failure, because the code below indexes both arrays.
   ASSERT_EQ(block.lineBreakPairCount, 4u);
   ASSERT_EQ(block.breakListSize, 4u);
   // Alternating counts of lines to skip and lines that can break: skip 1 and 2, break on 3 to 5,
   // skip 6 to 8, break on 9.
   EXPECT_EQ(std::vector<S32>(block.breakList, block.breakList + 4), (std::vector<S32>{2, 3, 3, 1}));

   const U32 second = U32(block.lineBreakPairs[3]);
   EXPECT_EQ(block.findBreakLine(second).line, 4u);
   EXPECT_EQ(block.findBreakLine(second).instruction, Op::LoadInt);
   EXPECT_EQ(block.findBreakLine(second + 2).line, 4u); // between statements: the earlier one
   EXPECT_EQ(block.findBreakLine(0).line, 0u);          // before the first statement
   EXPECT_EQ(block.findBreakLine(0).instruction, Op::Invalid);
   EXPECT_STREQ(block.getFileLine(second + 1), "test/compile.cs (4)");
   // Searches forward from the given line: from 6 the next statement is on 9, and from 10 there is
   // none, which is reported as 0.
   EXPECT_EQ(block.findFirstBreakLine(6), 9u);
   EXPECT_EQ(block.findFirstBreakLine(10), 0u);

   EXPECT_TRUE(block.setBreakpoint(5));
   EXPECT_FALSE(block.setBreakpoint(6));
   EXPECT_EQ(block.code[block.lineBreakPairs[5]], CodeWord(Op::Breakpoint));
   block.clearBreakpoint(5);
   block.setAllBreaks();
   block.clearAllBreaks();
   // After setting and clearing breakpoints the code must equal a fresh compile of the same
   // source, so this text has to stay identical to the one built at the top of the test.
   EXPECT_EQ(compile("function f()\n{\n   %a = 1;\n   %b = 2;\n   %c = 3;\n\n\n\n   %d = 4;\n}\n"),
             disassemble(block));

   // Same-line statements give a skip of -1; top-level statements have no entries.
   CodeBlock& sameLine = build("%t = 0;\nfunction g() { %a = 1; %b = 2; }");
   EXPECT_EQ(sameLine.lineBreakPairCount, 2u);
   EXPECT_EQ(std::vector<S32>(sameLine.breakList, sameLine.breakList + sameLine.breakListSize),
             (std::vector<S32>{1, 1, -1, 1}));

   // Code compiled from a string has no break list but still knows its lines.
   CodeBlock& unnamed = build("function u()\n{\n   %a = 1;\n}", nullptr);
   // Passing a null file name is what leaves the break list out, and "<input>" then stands in for
   // the name in locations.
   EXPECT_EQ(unnamed.breakList, nullptr);
   EXPECT_STREQ(unnamed.getFileLine(U32(unnamed.lineBreakPairs[1])), "<input> (3)");

   char args[64];
   // Offset 1 is the word right after the DeclareFunction instruction at offset 0, where its
   // operands begin. The arguments are listed without their "%".
   build("function h(%first, %second) {}").getFunctionArgs(args, sizeof(args), 1);
   EXPECT_STREQ(args, "var first, var second");
}

TEST_F(CompilerTest, SyntaxErrorReports)
{
   // Reports are appended to this variable, so it has to start empty for the exact comparisons
   // below.
   Con::setVariable("$ScriptError", "");
   build("%a = 1;\n%b = ;\n", "test/bad.cs");
   EXPECT_TRUE(capture.contains("test/bad.cs Line: 2 - Syntax error."));
   EXPECT_TRUE(capture.contains(">>> Advanced script error report.  Line 2."));
   EXPECT_TRUE(capture.contains(">>> Some error context, with ## on sides of error halt:"));
   // The first marker follows the offending ";" and the second comes after the line break, so the
   // halt is shown just past the token that could not be parsed.
   EXPECT_TRUE(capture.contains("%b = ;##\n##"));
   EXPECT_TRUE(capture.contains(">>> Error report complete.\n"));
   EXPECT_STREQ(Con::getVariable("$ScriptError"), "test/bad.cs Line: 2 - Syntax error.");
   // The starting value does not matter; the check below needs only the step of one for the next
   // error.
   const S32 hash = Con::getIntVariable("$ScriptErrorHash");

   build("if (", "test/worse.cs");
   // The second report is joined to the first with a line break instead of replacing it.
   EXPECT_STREQ(Con::getVariable("$ScriptError"),
                "test/bad.cs Line: 2 - Syntax error.\ntest/worse.cs Line: 1 - Syntax error.");
   EXPECT_EQ(Con::getIntVariable("$ScriptErrorHash"), hash + 1);

   capture.clear();
   bool syntaxError = false;
   // Without a file name the parser gives a single short message with no line number or context.
   parseSource("%a = 1; %b;", nullptr, &syntaxError);
   EXPECT_TRUE(syntaxError);
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"Syntax error in input."});

   // Forms the language does not accept.
   for (const char* bad : {"%a;", "1;", ";", "{ %a = 1; }", "function f() { function g() {} }",
                           "package P { function f() {} }", "switch (%a) { default: f(); }",
                           "datablock D(N) {};", "for (%i = 0; ; %i++) {}", "switch $(%a) { case 1: f(); }",
                           "%a = \"unterminated;"})
   {
      // The flag needs no reset between inputs: parseSource also writes false on success, as
      // ParserStackLimit shows by reading false right after true.
      parseSource(bad, nullptr, &syntaxError);
      EXPECT_TRUE(syntaxError) << bad;
   }
   Compiler::freeNodes();
}

TEST_F(CompilerTest, DeclarationsBeforeASyntaxErrorRemain)
{
   bool syntaxError = false;
   StmtNode* root = parseSource("%a = 1;\nfunction f() {}\n%c = ;\n%d = 4;", nullptr, &syntaxError);
   EXPECT_TRUE(syntaxError);
   // The list is followed through next below, so a null here must end the test.
   ASSERT_NE(root, nullptr);
   ASSERT_NE(root->next, nullptr);
   EXPECT_EQ(root->next->next, nullptr);

   // They are compiled and kept when compiling to run.
   EXPECT_EQ(compile("%a = 1; %b = ;"), "LoadInt 1; SelectVariableCreate %a; StoreVariableInt; IntToNone; Return");

   // A bad escape ends the input: a clean end where a statement could begin.
   parseSource("%a = 1; \"\\xZZ\".f();", nullptr, &syntaxError);
   EXPECT_FALSE(syntaxError);
   Compiler::freeNodes();
}

TEST_F(CompilerTest, ParserStackLimit)
{
   bool syntaxError = false;
   // The 400 open parentheses must all wait on the parser's stack until the first one closes,
   // which is more than its 350 entries.
   const std::string deep = "%a = " + std::string(400, '(') + "1" + std::string(400, ')') + ";";
   parseSource(deep.c_str(), nullptr, &syntaxError);
   EXPECT_TRUE(syntaxError);
   EXPECT_STREQ(lastSyntaxErrorMessage(), "Parser stack overflow");
   // The console names the limit, not only "Syntax error".
   EXPECT_TRUE(
      capture.contains("Parser stack overflow: the script nests deeper than the parser's 350-entry stack holds."));

   // 150 levels fit, which shows that the limit stops extreme nesting and not nesting as such.
   const std::string nested = "%a = " + std::string(150, '(') + "1" + std::string(150, ')') + ";";
   parseSource(nested.c_str(), nullptr, &syntaxError);
   EXPECT_FALSE(syntaxError);
   Compiler::freeNodes();
}

TEST_F(CompilerTest, OperatorChainsHaveABoundedDepth)
{
   // Left-associative chains do not fill the parser's stack; code generation recurses per level.
   auto chain = [](const char* first, const char* link, int count) {
      std::string text = first;
      for (int i = 0; i < count; ++i)
         text += link;
      return text;
   };
   // Two levels are left over for the chain's first operand and the assignment around it. Raising
   // the count would push the expression past the limit instead of testing the deepest one
   // allowed.
   const std::string longest = chain("%a = 1", " + 1", int(MaxExpressionDepth) - 2) + ";";
   EXPECT_NE(compile(longest), "");

   bool syntaxError = false;
   // Three ways to grow a deep tree without nesting in the source: a binary operator, repeated
   // field access and the "or" list of a case.
   for (const std::string& tooDeep : {chain("%a = 1", " @ 1", 100000) + ";", chain("%a = %b", ".f", 5000) + ";",
                                      "switch (%a) { case 0" + chain("", " or 1", 5000) + ": f(); }"})
   {
      // The short first statement is there to show that an over-deep expression costs only itself
      // and not what was parsed before it.
      StmtNode* root = parseSource(("%ok = 1;\n" + tooDeep).c_str(), nullptr, &syntaxError);
      EXPECT_TRUE(syntaxError);
      EXPECT_STREQ(lastSyntaxErrorMessage(), "Expression nesting too deep");
      ASSERT_NE(root, nullptr);
      EXPECT_EQ(root->next, nullptr); // the statement before stays
   }
   Compiler::freeNodes();
}
}
