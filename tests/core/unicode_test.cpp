#include "core/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Unicode, DecodeOneUtf8CodePoint)
{
   struct Case
   {
      std::vector<U8> bytes; // NUL appended
      U32 codePoint;
      U32 consumed;
   };
   const Case cases[] = {
      {{0x41}, 0x41, 1},
      {{0xC3, 0xA9}, 0xE9, 2},
      {{0xE2, 0x82, 0xAC}, 0x20AC, 3},
      {{0xE2, 0x28}, 0xFFFD, 1},             // broken sequence
      {{0xE2, 0x82}, 0xFFFD, 1},             // cut short by the terminator
      {{0xF0, 0x9F, 0x98, 0x80}, 0xFFFD, 4}, // above the BMP, consumed whole
      {{0xF8, 0x88, 0x80, 0x80, 0x80}, 0xFFFD, 5},
      {{0xED, 0xA0, 0x80}, 0xFFFD, 3},       // an encoded surrogate
      {{0xC0, 0x80}, 0x0, 2},                // overlong forms are decoded
      {{0x80}, 0xFFFD, 1},                   // a continuation byte as lead
      {{0xFE}, 0xFFFD, 1},
      {{0xE2, 0xFE, 0xBF}, 0x2FBF, 3},       // 0xFE leads nothing, so it carries six bits
      {{0xC3, 0xFF}, 0xFF, 2},
      {{0xC3, 0xC3, 0xA9}, 0xFFFD, 1},       // a lead byte ends the sequence
   };
   for (const Case& c : cases)
   {
      std::vector<U8> bytes = c.bytes;
      bytes.push_back(0);
      U32 consumed = 0;
      EXPECT_EQ(oneUTF8toUTF32(bytes.data(), &consumed), c.codePoint) << std::hex << U32(c.bytes[0]);
      EXPECT_EQ(consumed, c.consumed) << std::hex << U32(c.bytes[0]);
   }
}

TEST(Unicode, DecodeOneUtf16CodePoint)
{
   const U16 plain[] = {0x20AC, 0};
   const U16 pair[] = {0xD83D, 0xDE00, 0};
   const U16 loneHigh[] = {0xD83D, 0x41, 0};
   const U16 loneLow[] = {0xDE00, 0};
   U32 n = 0;
   EXPECT_EQ(oneUTF16toUTF32(plain, &n), 0x20ACu);
   EXPECT_EQ(n, 1u);
   EXPECT_EQ(oneUTF16toUTF32(pair, &n), 0xFFFDu);
   EXPECT_EQ(n, 2u);
   EXPECT_EQ(oneUTF16toUTF32(loneHigh, &n), 0xFFFDu);
   EXPECT_EQ(n, 1u);
   EXPECT_EQ(oneUTF16toUTF32(loneLow, &n), 0xFFFDu);
   EXPECT_EQ(n, 1u);
}

TEST(Unicode, EncodeOneCodePoint)
{
   U8 out[3];
   EXPECT_EQ(oneUTF32toUTF8(0x41, out), 1u);
   EXPECT_EQ(out[0], 0x41);
   EXPECT_EQ(oneUTF32toUTF8(0xE9, out), 2u);
   EXPECT_EQ(out[0], 0xC3);
   EXPECT_EQ(out[1], 0xA9);
   for (U32 bad : {0xD800u, 0x1F600u})
   {
      EXPECT_EQ(oneUTF32toUTF8(bad, out), 3u);
      EXPECT_EQ(out[0], 0xEF);
      EXPECT_EQ(out[1], 0xBF);
      EXPECT_EQ(out[2], 0xBD);
   }
   EXPECT_TRUE(isAboveBMP(0x10000));
   EXPECT_FALSE(isAboveBMP(0xFFFF));
}

TEST(Unicode, Utf8ToUtf16StopsAtTheCapacity)
{
   U16 out[4] = {9, 9, 9, 9};
   EXPECT_EQ(convertUTF8toUTF16(reinterpret_cast<const U8*>("abcdefghij"), out, 4), 3u);
   EXPECT_EQ(out[0], 'a');
   EXPECT_EQ(out[2], 'c');
   EXPECT_EQ(out[3], 0);

   U16 mixed[8];
   const U8 text[] = {'x', 0xE2, 0x82, 0xAC, 0xE2, 0x28, 0};
   EXPECT_EQ(convertUTF8toUTF16(text, mixed, 8), 4u);
   EXPECT_EQ(mixed[1], 0x20AC);
   EXPECT_EQ(mixed[2], 0xFFFD);
   EXPECT_EQ(mixed[3], '(');

   U16 empty[2] = {9, 9};
   EXPECT_EQ(convertUTF8toUTF16(reinterpret_cast<const U8*>(""), empty, 2), 0u);
   EXPECT_EQ(empty[0], 0);
}

TEST(Unicode, Utf16ToUtf8CutsAtACodePointBoundary)
{
   std::vector<U16> euros(10, 0x20AC); // 3 bytes each
   euros.push_back(0);
   U8 out[10];
   // Stops once 7 or more bytes are written: 9 bytes fit here.
   EXPECT_EQ(convertUTF16toUTF8(euros.data(), out, 10), 9u);
   EXPECT_EQ(out[9], 0);

   std::vector<U16> letters(20, 'a');
   letters.push_back(0);
   EXPECT_EQ(convertUTF16toUTF8(letters.data(), out, 10), 7u);
   EXPECT_EQ(out[7], 0);

   const U16 pairThenA[] = {0xD83D, 0xDE00, 'A', 0};
   EXPECT_EQ(convertUTF16toUTF8(pairThenA, out, 10), 4u);
   EXPECT_EQ(out[3], 'A');

   U8 tiny[2] = {9, 9}; // below the usual minimum: stays inside the buffer
   EXPECT_EQ(convertUTF16toUTF8(letters.data(), tiny, 2), 0u);
   EXPECT_EQ(tiny[0], 0);
   EXPECT_EQ(tiny[1], 9);
}

TEST(Unicode, CutToByteLimitNeverSplitsACharacter)
{
   struct Case
   {
      const char* text;
      U32 limit;
      U32 expected;
   };
   const Case cases[] = {
      {"abc", 10, 3},
      {"abc", 2, 2},
      {"abc", 0, 0},
      {"a\xC3\xA9", 2, 1},              // the cut would split é
      {"a\xC3\xA9", 3, 3},
      {"\xE2\x82\xAC\xE2\x82\xAC", 4, 3}, // inside the second euro sign
      {"\xE2\x82\xAC\xE2\x82\xAC", 5, 3},
      {"\xE2\x82\xAC", 1, 0},
      {"ab\x80\x80", 3, 3},               // stray continuation bytes cut as single bytes
      {"a\xC3", 1, 1},                    // a lead byte at the end is no split
      {"\xC3\xA9\xA9", 2, 2},             // the byte after a complete sequence is stray
   };
   for (const Case& c : cases)
      EXPECT_EQ(utf8CutLength(c.text, c.limit), c.expected) << c.text << " limit " << c.limit;
}

TEST(Unicode, BoundedCopyTerminatesAtACharacterBoundary)
{
   // 254 ASCII letters and a two-byte letter across the 255th byte.
   std::string text(254, 'x');
   text += "\xC3\xA9 tail";
   char buffer[256];
   EXPECT_EQ(utf8CopyBounded(buffer, sizeof(buffer), text.c_str()), 254u);
   EXPECT_EQ(std::string(buffer), std::string(254, 'x'));

   char small[4] = {'?', '?', '?', '?'};
   EXPECT_EQ(utf8CopyBounded(small, 0, "abc"), 0u);
   EXPECT_EQ(small[0], '?');
   EXPECT_EQ(utf8CopyBounded(small, 1, "abc"), 0u);
   EXPECT_EQ(small[0], 0);
}

TEST(Unicode, CharacterStepsKeepToCharacterStarts)
{
   // a | é (2 bytes) | € (3 bytes) | a stray continuation byte | z
   const char* text = "a\xC3\xA9\xE2\x82\xAC\x80z";
   const U32 starts[] = {0, 1, 3, 6, 7, 8};
   for (U32 i = 0; i + 1 < 6; i++)
   {
      EXPECT_EQ(utf8NextCharStart(text, starts[i]), starts[i + 1]) << i;
      EXPECT_EQ(utf8PrevCharStart(text, starts[i + 1]), starts[i]) << i;
   }
   EXPECT_EQ(utf8NextCharStart(text, 8), 8u); // the end stays put
   EXPECT_EQ(utf8PrevCharStart(text, 0), 0u);
   struct Case
   {
      U32 index;
      U32 start;
   };
   for (const Case& c : {Case{2, 1}, Case{4, 3}, Case{5, 3}, Case{6, 6}, Case{8, 8}, Case{20, 8}})
      EXPECT_EQ(utf8CharStart(text, c.index), c.start) << c.index;
   EXPECT_EQ(utf8CharCount(text, 8), 5u);
   EXPECT_EQ(utf8CharCount(text, 3), 2u);
   // A lead byte cut off by the terminator counts as one character.
   EXPECT_EQ(utf8NextCharStart("\xE2\x82", 0), 1u);
}
