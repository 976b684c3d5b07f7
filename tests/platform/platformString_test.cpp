/*
 * Pins down the platform's own string, number and memory helpers where they differ from the C
 * library or where a buffer runs out. Each test feeds literal input to one group of functions and
 * compares exact results, so these values are the contract that callers see.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

TEST(PlatformString, SprintfCutsAtTheBufferAndAlwaysTerminates)
{
   char buffer[8];
   std::memset(buffer, 'x', sizeof(buffer));
   // The full text "abcdef-42" has nine characters; seven fit beside the NUL. The result is the
   // number kept, where C's snprintf would return 9.
   EXPECT_EQ(Platform::sprintf(buffer, sizeof(buffer), "%s-%d", "abcdef", 42), 7);
   EXPECT_STREQ(buffer, "abcdef-");

   EXPECT_EQ(Platform::sprintf(buffer, sizeof(buffer), "%d", 12), 2);
   EXPECT_STREQ(buffer, "12");

   char one[1] = {'x'};
   EXPECT_EQ(Platform::sprintf(one, sizeof(one), "abc"), 0);
   EXPECT_EQ(one[0], 0);

   // With size 0 there is no room even for a NUL, so nothing may be written.
   char untouched = 'x';
   EXPECT_EQ(Platform::sprintf(&untouched, 0, "abc"), 0);
   EXPECT_EQ(untouched, 'x');
}

TEST(PlatformString, FormatTempCutsToItsBuffer)
{
   // The width asks for 5000 digits, more than the buffer holds, so the text is cut to leave one
   // byte for the NUL.
   const char* text = Platform::formatTemp("%05000d", 7);
   EXPECT_EQ(std::strlen(text), Platform::FormatTempSize - 1);
   EXPECT_STREQ(Platform::formatTemp("Game::argv%d", 3), "Game::argv3");
}

TEST(PlatformString, StrCatListStopsAtTheSize)
{
   // Five bytes take "abc", the first letter of "def" and the NUL.
   char buffer[5];
   EXPECT_STREQ(Platform::strcatList(buffer, sizeof(buffer), "abc", "def", nullptr), "abcd");
   // Six letters and the NUL fill the buffer exactly. The empty string adds nothing; only nullptr
   // ends the list.
   char exact[7];
   EXPECT_STREQ(Platform::strcatList(exact, sizeof(exact), "ab", "", "cd", "ef", nullptr), "abcdef");
}

TEST(PlatformString, StrToBool)
{
   // True is the word "true" in any case, or text that reads as a nonzero number. Other words
   // count as false, "yes" included.
   for (const char* yes : {"TRUE", "true", "tRuE", "1", "0.5", "-2", " 3"})
      EXPECT_TRUE(Platform::strToBool(yes)) << yes;
   for (const char* no : {"", "0", "false", "yes", "0.0", "nan", "inf"})
      EXPECT_FALSE(Platform::strToBool(no)) << no;
   EXPECT_FALSE(Platform::strToBool(nullptr));
}

TEST(PlatformString, ComparisonsAreThreeWayOnUnsignedBytes)
{
   // The results are exactly -1, 0 or 1, where the C functions promise only a sign.
   EXPECT_EQ(Platform::strcmp("a", "b"), -1);
   EXPECT_EQ(Platform::strcmp("b", "a"), 1);
   EXPECT_EQ(Platform::strcmp("\xE9", "a"), 1); // unsigned bytes: 0xE9 sorts after 'a'
   EXPECT_EQ(Platform::stricmp("Hello", "hELLO"), 0);
   // Letters fold to lower case: '_' (0x5F) sorts before 'a' (folding to upper would put it after 'A').
   EXPECT_EQ(Platform::stricmp("_", "A"), -1);
   EXPECT_EQ(Platform::strnicmp("ABCx", "abcy", 3), 0);
   // The shorter text ends within the three characters compared, and its NUL sorts before 'c'.
   EXPECT_EQ(Platform::strnicmp("ab", "abc", 3), -1);
}

TEST(PlatformString, NumberConversionsFollowTheScriptRules)
{
   EXPECT_EQ(Platform::atoi("  42abc"), 42);
   EXPECT_EQ(Platform::atoi("-17"), -17);
   // Values out of range stop at the nearest limit and do not wrap.
   EXPECT_EQ(Platform::atoi("99999999999"), S32_MAX);
   EXPECT_EQ(Platform::atoi("-99999999999"), S32_MIN);
   EXPECT_EQ(Platform::atoi("-2147483648"), S32_MIN);
   EXPECT_EQ(Platform::atoi("x1"), 0);

   EXPECT_DOUBLE_EQ(Platform::atof("1.5e2x"), 150.0);
   EXPECT_DOUBLE_EQ(Platform::atof("-.25"), -0.25);
   // An exponent without digits is dropped and the number before it kept.
   EXPECT_DOUBLE_EQ(Platform::atof("3e"), 3.0);
   // Hexadecimal is not read: parsing stops at the 'x' and leaves 0.
   EXPECT_DOUBLE_EQ(Platform::atof("0x10"), 0.0);
   EXPECT_DOUBLE_EQ(Platform::atof("nan"), 0.0);
   EXPECT_DOUBLE_EQ(Platform::atof("inf"), 0.0);
   EXPECT_DOUBLE_EQ(Platform::atof("."), 0.0);

   // Plain integers take a short path; it must agree with the general reading.
   EXPECT_DOUBLE_EQ(Platform::atof(" +123456789012345x"), 123456789012345.0);
   EXPECT_DOUBLE_EQ(Platform::atof("12345678901234567890"), 12345678901234567890.0);
   EXPECT_DOUBLE_EQ(Platform::atof("12e+"), 12.0);
   EXPECT_DOUBLE_EQ(Platform::atof("12e+1"), 120.0);
   EXPECT_DOUBLE_EQ(Platform::atof("7."), 7.0);
   // Checked by sign bit, because -0.0 compares equal to 0.0.
   EXPECT_TRUE(std::signbit(Platform::atof("-0")));
}

TEST(PlatformString, SscanfRefusesMoreThanTwentyConversions)
{
   // All start at -1 to show that the refused call stores nothing, not even the first twenty
   // values.
   S32 v[21];
   for (S32& x : v)
      x = -1;
   const char* format = "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d";
   EXPECT_EQ(Platform::countScanConversions(format), 21u);
   EXPECT_EQ(Platform::sscanf("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21", format, &v[0], &v[1],
                              &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12],
                              &v[13], &v[14], &v[15], &v[16], &v[17], &v[18], &v[19], &v[20]),
             0);
   for (S32 x : v)
      EXPECT_EQ(x, -1);

   S32 a = 0, b = 0;
   EXPECT_EQ(Platform::sscanf("3 4", "%d %d", &a, &b), 2);
   EXPECT_EQ(a + b, 7);
   // The first '%' is skipped because another follows; the second is followed by a space and
   // counts, as does the one in "%d".
   EXPECT_EQ(Platform::countScanConversions("100%% %d"), 2u); // each '%' not followed by '%'
}

TEST(PlatformString, StrcpyBoundedTerminates)
{
   char buffer[4];
   EXPECT_STREQ(Platform::strcpyBounded(buffer, sizeof(buffer), "abcdef"), "abc");
   EXPECT_STREQ(Platform::strcpyBounded(buffer, sizeof(buffer), "ab"), "ab");
}

TEST(PlatformString, CharSetNames)
{
   EXPECT_STREQ(getCharSetName(0), "ansi");
   EXPECT_STREQ(getCharSetName(6), "chinesebig5");
   EXPECT_STREQ(getCharSetName(18), "baltic");
}

TEST(PlatformMemory, HeapBlocksAreSixteenByteAligned)
{
   // None of these sizes is a multiple of 16, so the alignment cannot come from the requested
   // size.
   for (dsize_t size : {1u, 3u, 17u, 100u})
   {
      void* block = Platform::malloc(size);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
      Platform::free(block);
   }
}
