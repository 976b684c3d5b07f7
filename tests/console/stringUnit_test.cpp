// Word, field and record list operations.
#include "console/core/stringUnit.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

using namespace StringUnit;

namespace
{
/// A unit's text, checked to end where its length says.
std::string whole(ConsoleText unit)
{
   // strlen runs to the first zero byte, so a unit that merely pointed into its source would fail:
   // "b c" inside "a b c d" would measure 5 instead of 3.
   EXPECT_EQ(std::strlen(unit.text), unit.length) << unit.text;
   return unit.text;
}
}

TEST(StringUnit, GetUnitAndCount)
{
   EXPECT_EQ(whole(getUnit("a  b", 1, WordDelims)), "");
   EXPECT_EQ(whole(getUnit("a  b", 2, WordDelims)), "b");
   EXPECT_EQ(whole(getUnit("a b", 5, WordDelims)), "");
   // A space does not separate fields, so "b c" stays one unit.
   EXPECT_EQ(whole(getUnit("a\tb c", 1, FieldDelims)), "b c");
   EXPECT_EQ(getUnitCount("", WordDelims), 0u);
   EXPECT_EQ(getUnitCount("a b", WordDelims), 2u);
   // A delimiter at the end starts no further unit, but two in a row enclose an empty one: "a b "
   // counts 2 and "a  b" counts 3.
   EXPECT_EQ(getUnitCount("a b ", WordDelims), 2u);
   EXPECT_EQ(getUnitCount("a  b", WordDelims), 3u);
   EXPECT_EQ(getUnitCount("a\nb\n", RecordDelims), 2u);
}

TEST(StringUnit, GetUnitRanges)
{
   EXPECT_EQ(whole(getUnits("a b c d", 1, 2, WordDelims)), "b c");
   EXPECT_EQ(whole(getUnits("a b c", 1, 1000000, WordDelims)), "b c");
   // A range that starts past the last unit, or ends before it starts, is empty.
   EXPECT_EQ(whole(getUnits("a b c", 4, 6, WordDelims)), "");
   EXPECT_EQ(whole(getUnits("a b c", 2, 1, WordDelims)), "");
}

TEST(StringUnit, SetUnitPadsMissingDelimiters)
{
   // Index 2 needs two delimiters before it, so unit 1 is left empty. The padding character
   // follows the delimiter set: a space for words, a tab for fields.
   EXPECT_EQ(std::string(setUnit("a", 2, "x", WordDelims)), "a  x");
   EXPECT_EQ(std::string(setUnit("a", 2, "x", FieldDelims)), "a\t\tx");
   EXPECT_EQ(std::string(setUnit("a b c", 1, "y", WordDelims)), "a y c");
   EXPECT_EQ(std::string(setUnit("", 0, "z", RecordDelims)), "z");
}

TEST(StringUnit, RemoveUnit)
{
   EXPECT_STREQ(removeUnit("a\nb", 5, RecordDelims), "a\nb");
   EXPECT_STREQ(removeUnit("a b c", 1, WordDelims), "a c");
   // The last unit goes with the delimiter before it, the first with the one after it, so no stray
   // space remains.
   EXPECT_STREQ(removeUnit("a b c", 2, WordDelims), "a b");
   EXPECT_STREQ(removeUnit("only", 0, WordDelims), "");
   EXPECT_STREQ(removeUnit("a b", 0, WordDelims), "b");
}
