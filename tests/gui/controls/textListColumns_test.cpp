#include "gui/controls/textListColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

TEST(TextListColumns, ColumnsSplitAtTabs)
{
   const struct
   {
      const char* text;
      S32 column;
      const char* expected;
   } cases[] = {
      {"a\tbb\tccc", 0, "a"}, {"a\tbb\tccc", 1, "bb"}, {"a\tbb\tccc", 2, "ccc"},
      {"a\tbb\tccc", 3, ""},  {"a\t\tc", 1, ""},       {"", 0, ""},
   };
   for (const auto& c : cases)
   {
      U32 length;
      const char* start = textListColumn(c.text, c.column, &length);
      EXPECT_EQ(std::string(start, length), c.expected) << c.text << " column " << c.column;
   }
}

TEST(TextListColumns, Comparisons)
{
   const struct
   {
      const char* a;
      const char* b;
      S32 column;
      S32 text;   // sign of the text order
      S32 number; // sign of the numeric order
   } cases[] = {
      {"x\tApple", "x\tapple", 1, 0, 0},
      {"x\t_z", "x\ta", 1, -1, 0},       // underscore before letters once folded
      {"10", "9", 0, -1, 1},
      {"word", "9", 0, 1, -1},           // not a number: 0
      {"a", "b", 5, 0, 0},               // beyond every tab: both empty
      {"\t5", "1", 0, -1, -1},           // a blank column does not read the next one
      {"ab", "abc", 0, -1, 0},
      {"0.1", "0.1", 0, 0, 1},           // only the left side is rounded to single precision
   };
   auto sign = [](S32 v) { return (v > 0) - (v < 0); };
   for (const auto& c : cases)
   {
      EXPECT_EQ(sign(textListCompareText(c.a, c.b, c.column)), c.text) << c.a << " / " << c.b;
      EXPECT_EQ(sign(textListCompareNumber(c.a, c.b, c.column)), c.number) << c.a << " / " << c.b;
   }
}

TEST(TextListColumns, SortOrdersAndStaysInRangeWithAnInconsistentComparison)
{
   std::mt19937 random(7);
   std::vector<S32> values(2000);
   for (S32& v : values)
      v = S32(random() % 50);
   std::vector<S32> sorted = values;
   textListSort(sorted.data(), S32(sorted.size()), [](S32 a, S32 b) { return a - b; });
   EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
   EXPECT_TRUE(std::is_permutation(sorted.begin(), sorted.end(), values.begin()));

   // Answers that contradict themselves (every item "after" every other, or random)
   // still end with the same items, each once.
   for (auto compare : {+[](S32, S32) { return 1; }, +[](S32, S32) { return -1; }})
   {
      std::vector<S32> items = values;
      textListSort(items.data(), S32(items.size()), compare);
      EXPECT_TRUE(std::is_permutation(items.begin(), items.end(), values.begin()));
   }
   std::vector<S32> items = values;
   textListSort(items.data(), S32(items.size()), [&](S32, S32) { return S32(random() % 3) - 1; });
   EXPECT_TRUE(std::is_permutation(items.begin(), items.end(), values.begin()));
}
