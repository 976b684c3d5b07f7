// The string, word/field/record and tagged-string script functions, called the way
// engine code calls them.
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using morvel::test::ConsoleTest;

namespace
{
// Takes the function name first, then its arguments, all as text. The result becomes a
// std::string, so the tests compare characters, not pointers.
std::string call(std::vector<const char*> argv)
{
   return Con::execute(S32(argv.size()), argv.data());
}

struct Case
{
   // As passed to call(): the function name, then the script arguments.
   std::vector<const char*> argv;
   const char* expected;
};
}

class StringFunctions : public ConsoleTest
{
};

TEST_F(StringFunctions, TableOfResults)
{
   // Positions count from the start of the whole text: strpos from offset 3 in "abcabc" gives 5,
   // not 2. strreplace goes left to right without rescanning: in "aaa" the first "aa" becomes "b"
   // and the last "a" stays, giving "ba". The tag rows split their literals after \x01 because a
   // hex escape would otherwise swallow the digits 12 that follow.
   const Case cases[] = {
      {{"sprintf", "%1 and %2", "a"}, "a and "},
      {{"sprintf", "100%"}, "100"},
      {{"sprintf", "%%x%3", "a"}, "%x"},
      {{"strcmp", "b", "a"}, "1"},
      {{"strcmp", "a", "\xE0"}, "-1"},
      {{"stricmp", "ABC", "abc"}, "0"},
      {{"strlen", "hello"}, "5"},
      {{"strstr", "abcabc", "ca"}, "2"},
      {{"strstr", "abc", "x"}, "-1"},
      {{"strpos", "abcabc", "c", "3"}, "5"},
      {{"strpos", "abcabc", "c", "-1"}, "-1"},
      {{"strpos", "abc", "c", "9"}, "-1"},
      {{"ltrim", " \t\nx "}, "x "},
      {{"rtrim", "x \r"}, "x \r"},
      {{"rtrim", "x \t\n"}, "x"},
      {{"trim", "  x y  "}, "x y"},
      {{"stripChars", "a-b_c", "-_"}, "abc"},
      {{"strlwr", "AbC"}, "abc"},
      {{"strupr", "AbC"}, "ABC"},
      {{"strchr", "path/to/x", "/"}, "/to/x"},
      {{"strchr", "abc", "z"}, ""},
      {{"strreplace", "aaa", "aa", "b"}, "ba"},
      {{"strreplace", "abc", "", "x"}, "abc"},
      {{"strreplace", "a.b.c", ".", "::"}, "a::b::c"},
      {{"getSubStr", "hello", "3", "10"}, "lo"},
      {{"getSubStr", "hello", "9", "1"}, ""},
      {{"stripTrailingSpaces", "ab_ _"}, "ab"},
      {{"stripTrailingSpaces", "__"}, ""},
      {{"getWord", "a  b", "1"}, ""},
      {{"getWord", "a  b", "2"}, "b"},
      {{"getWord", "a b", "-1"}, ""},
      {{"getWords", "a b c d", "1", "2"}, "b c"},
      {{"getWords", "a b c", "1"}, "b c"},
      {{"getWordCount", ""}, "0"},
      {{"getWordCount", "a b "}, "2"},
      {{"setWord", "a", "2", "x"}, "a  x"},
      {{"setWord", "a b", "-3", "x"}, "a b"},
      {{"removeWord", "a b c", "1"}, "a c"},
      {{"setField", "a", "2", "x"}, "a\t\tx"},
      {{"getField", "a b\tc", "0"}, "a b"},
      {{"getFieldCount", "a\tb\nc"}, "3"},
      {{"removeRecord", "a\nb", "5"}, "a\nb"},
      {{"getRecord", "a\nb c", "1"}, "b c"},
      {{"getRecords", "a\nb\nc", "0", "1"}, "a\nb"},
      {{"firstWord", "a\tb c"}, "a\tb"},
      {{"firstWord", "a\tb"}, "a\tb"},
      {{"restWords", "a b c"}, "b c"},
      {{"restWords", "abc"}, ""},
      {{"detag", "plain"}, "plain"},
      {{"detag", "\x01" "12 text here"}, "text here"},
      {{"detag", "\x01" "12"}, ""},
      {{"getTag", "\x01" "12 text"}, "12"},
      {{"getTag", "plain"}, "plain"},
   };
   // EXPECT lets the remaining rows run after a mismatch; the name and first argument printed
   // identify the failed row.
   for (const Case& c : cases)
      EXPECT_EQ(call(c.argv), c.expected) << c.argv[0] << "(" << (c.argv.size() > 1 ? c.argv[1] : "") << ")";
}

TEST_F(StringFunctions, GetSubStrReportsNegativeArguments)
{
   // A start past the end quietly gives empty text in the table above; a negative one also reports
   // an error with both numbers.
   EXPECT_EQ(call({"getSubStr", "hello", "-1", "2"}), "");
   EXPECT_TRUE(capture.contains("getSubStr(...): error, starting position and desired length must be >= 0: (-1, 2)"));
}

TEST_F(StringFunctions, NextTokenStoresGlobalOutsideFunctions)
{
   // Leading delimiters are skipped: "a" goes into the variable and the rest, "b", is returned.
   // The two spellings of the name here reach the same function.
   EXPECT_EQ(call({"NextToken", "  a b", "tok", " "}), "b");
   EXPECT_STREQ(Con::getVariable("$tok"), "a");
   // With no delimiters the whole text is one token, so nothing remains to return.
   EXPECT_EQ(call({"nextToken", "whole", "tok", ""}), "");
   EXPECT_STREQ(Con::getVariable("$tok"), "whole");
}

TEST_F(StringFunctions, WrongArgumentCountPrintsUsage)
{
   // The index is missing, so the caller gets empty text and the usage line goes to the console.
   EXPECT_EQ(call({"getWord", "a"}), "");
   EXPECT_TRUE(capture.contains("usage: (string text, int index)"));
}
