/*
 * Pins the wildcard matcher down from three sides: a table of fixed cases, a slow recursive
 * matcher fed the same random strings, and long names where naive backtracking would blow up.
 * After that come lists of patterns, the bounded match list that keeps the caller's own pointers,
 * and the power-of-two helpers. The tests share no state.
 */
#include "core/findMatch.h"

#include "core/powerOfTwo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

TEST(Wildcard, MatchTable)
{
   struct Case
   {
      const char* pattern;
      const char* text;
      bool caseSensitive;
      bool expected;
   };
   const Case cases[] = {
      {"*.cs", "main.cs", false, true},
      {"*.cs", "MAIN.CS", false, true},
      {"*.cs", "MAIN.CS", true, false},
      {"abc*", "abc", false, false}, // a star after the text is used up fails
      {"*abc", "abc", false, true},
      {"a*c", "ac", false, true},
      {"a?c", "abc", false, true},
      {"a?c", "ac", false, false},
      {"*B", "abc", false, false}, // the character after a star is searched exactly
      {"*b*", "abc", false, true},
      {"*?", "ab?", false, true},  // '?' after a star is a literal question mark
      {"*?", "abc", false, false},
      {"*", "anything", false, true},
      {"", "", false, true},
      {"a", "", false, false},
      {"*.*", "noext", false, false},
      {"d*d", "dxdyd", false, true},
   };
   for (const Case& c : cases)
      EXPECT_EQ(wildcardMatch(c.pattern, c.text, c.caseSensitive), c.expected)
         << c.pattern << " / " << c.text << " / " << c.caseSensitive;
}

namespace
{
/// The matcher as first written: recursion at every star. Exponential, so only for
/// short strings; the fast matcher must agree with it everywhere.
bool referenceMatch(const char* pattern, const char* text, bool caseSensitive)
{
   // Folds lower-case ASCII letters up, so 'a' (97) becomes 'A' (65). Other bytes pass unchanged,
   // and so does everything when case matters.
   auto fold = [caseSensitive](char c) { return !caseSensitive && c >= 'a' && c <= 'z' ? char(c - 32) : c; };
   while (*pattern && *text)
   {
      if (*pattern == '*')
      {
         // The pattern moves past the star and stays on the wanted character, so the recursive
         // call below compares it again at the place found.
         const char wanted = *++pattern;
         for (const char* from = text;;)
         {
            // The search is exact even when case is ignored: "*B" finds no 'B' in "abc". A star at
            // the end jumps to the text's terminator, where both sides are used up and match.
            const char* at = wanted ? std::strchr(from, wanted) : from + std::strlen(from);
            if (!at)
               return false;
            if (referenceMatch(pattern, at, caseSensitive))
               return true;
            if (!wanted)
               return false;
            // A found character was not the terminator, so the next search starts at the
            // terminator at the latest.
            from = at + 1;
         }
      }
      if (*pattern != '?' && fold(*pattern) != fold(*text))
         return false;
      ++pattern;
      ++text;
   }
   // Both sides must be used up. "abc*" against "abc" leaves the star over and fails.
   return !*pattern && !*text;
}
} // namespace

TEST(Wildcard, AgreesWithTheRecursiveMatcherOnEveryShortCase)
{
   // Stars, question marks and letters of both cases, on both sides.
   const char alphabet[] = "aAb*?";
   // The fixed seed gives the same strings on each run, so a mismatch can be repeated.
   std::mt19937 random(40);
   auto randomString = [&](size_t maxLength) {
      std::string out(random() % (maxLength + 1), ' ');
      // Five choices leave out the array's terminator.
      for (char& c : out)
         c = alphabet[random() % 5];
      return out;
   };
   for (int i = 0; i < 50000; ++i)
   {
      const std::string pattern = randomString(7);
      const std::string text = randomString(8);
      const bool caseSensitive = i % 2;
      ASSERT_EQ(wildcardMatch(pattern.c_str(), text.c_str(), caseSensitive),
                referenceMatch(pattern.c_str(), text.c_str(), caseSensitive))
         << pattern << " / " << text << " / " << caseSensitive;
   }
}

TEST(Wildcard, ManyStarsOverALongNameFinish)
{
   // These took minutes when every star retried every place of every earlier star.
   const std::string name(200, 'a');
   // Without a 'b' in the name no placement of the stars can succeed, which forces the longest
   // possible search.
   EXPECT_FALSE(wildcardMatch("*a*a*a*a*ab", name.c_str(), false));
   EXPECT_FALSE(wildcardMatch("*a*a*a*a*a*ab", name.c_str(), false));
   // The last 'a' must land on the final character, so the last star has to keep retrying past the
   // earlier ones.
   EXPECT_TRUE(wildcardMatch("*a*a*a*a*a", (name + "b" + name).c_str(), false));
   EXPECT_TRUE(wildcardMatch("*a*a*a*a*ab", (name + "b").c_str(), false));
}

TEST(Wildcard, AnyOfAList)
{
   EXPECT_TRUE(wildcardMatchAny("*.png *.jpg", "a.jpg", false));
   EXPECT_TRUE(wildcardMatchAny("*.png\t*.jpg", "a.JPG", false));
   EXPECT_TRUE(wildcardMatchAny("  *.png  ", "b.png", false));
   EXPECT_FALSE(wildcardMatchAny("*.png *.jpg", "a.bmp", false));
   // An empty list holds no pattern, unlike the empty pattern, which matches an empty text.
   EXPECT_FALSE(wildcardMatchAny("", "a", false));
}

TEST(PatternMatchList, CollectsCallerPointersUpToTheMaximum)
{
   PatternMatchList list("*.Cs", 2);
   const char* a = "main.cs";
   const char* b = "other.png";
   const char* c = "UI.CS";
   const char* d = "third.cs";
   EXPECT_TRUE(list.addIfMatch(a));
   EXPECT_FALSE(list.addIfMatch(b));
   EXPECT_TRUE(list.addIfMatch(c));
   EXPECT_FALSE(list.addIfMatch(d)); // full
   ASSERT_EQ(list.getMatches().size(), 2u);
   EXPECT_EQ(list.getMatches()[0], a);
   EXPECT_EQ(list.getMatches()[1], c);

   PatternMatchList any("*", 4);
   // The list has room for four, so the refusal comes from the length: 511 characters pass, 600 do
   // not.
   const std::string tooLong(600, 'n');
   EXPECT_FALSE(any.addIfMatch(tooLong.c_str()));
   EXPECT_TRUE(any.addIfMatch(std::string(511, 'n').c_str()));
}

TEST(PowerOfTwo, Table)
{
   EXPECT_EQ(nextPowerOfTwo(1), 1u);
   EXPECT_EQ(nextPowerOfTwo(5), 8u);
   EXPECT_EQ(nextPowerOfTwo(8), 8u);
   EXPECT_EQ(nextPowerOfTwo(0x80000000u), 0x80000000u);
   EXPECT_EQ(floorLog2(1), 0);
   EXPECT_EQ(floorLog2(8), 3);
   EXPECT_EQ(floorLog2(9), 3);
   EXPECT_EQ(floorLog2(0), -1);
   // 1001 rounds up to 1024, which is 2 to the power 10.
   EXPECT_EQ(floorLog2(nextPowerOfTwo(1000 + 1)), 10);
}
