// Fonts: glyph placement on sheets, text widths and break positions (on a scripted
// system font), and fonts made from installed faces with their fallback chain.
#include "core/fileStream.h"
#include "vgx/gBitmap.h"
#include "vgx/gFont.h"
#include "vgx/gFontSheet.h"
#include "vgx/gFontTestSupport.h"

#include <gtest/gtest.h>

namespace morvel::test
{
namespace
{
struct Placed
{
   U16 sheet;
   U8 x;
   U8 y;
};

Placed placeOf(GFont& font, U16 unit)
{
   const CharInfo& info = font.getCharInfo(unit);
   return {info.bitmapIndex, info.xOffset, info.yOffset};
}

class GFontPlacement : public FontTest
{
};

TEST_F(GFontPlacement, RowsAndSheetsBreakAtTheEdge)
{
   // Units 'a'.. get the widths in order, all glyphs of one height.
   const struct
   {
      const char* name;
      U32 fontHeight;
      U8 glyphHeight;
      std::vector<U8> widths;
      std::vector<Placed> expected;
   } cases[] = {
      {"a full-width glyph fits at the left", 16, 10, {255, 1}, {{0, 0, 0}, {0, 0, 16}}},
      {"255 wide at x 1 starts a new row", 16, 10, {1, 255}, {{0, 0, 0}, {0, 0, 16}}},
      {"a row ending at column 254 fits", 16, 10, {100, 155, 1}, {{0, 0, 0}, {0, 100, 0}, {0, 0, 16}}},
      // Rows at 0, 16, ... 224 fit; a row at 240 would reach 256, so it opens a sheet.
      {"the sixteenth row opens a sheet", 16, 10,
       std::vector<U8>(17, 200),
       {{0, 0, 0},   {0, 0, 16},  {0, 0, 32},  {0, 0, 48},  {0, 0, 64},  {0, 0, 80},
        {0, 0, 96},  {0, 0, 112}, {0, 0, 128}, {0, 0, 144}, {0, 0, 160}, {0, 0, 176},
        {0, 0, 192}, {0, 0, 208}, {0, 0, 224}, {1, 0, 0},   {1, 0, 16}}},
      // Rows of a font taller than any sheet each open one; the row below must not wrap
      // back to the top half of the sheet and write past its end.
      {"a font height near the top of U32", 0x8000007F, 200, {200, 200, 100, 100},
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 100, 0}}},
   };
   for (const auto& c : cases)
   {
      FakeFont fake = makeFakeFont(c.fontHeight, 12);
      for (U32 i = 0; i < c.widths.size(); ++i)
         fake.platform->glyphs[U16('a' + i)] = {c.widths[i], c.glyphHeight, 0, 10,
                                                S8(c.widths[i] > 127 ? 127 : c.widths[i])};
      for (U32 i = 0; i < c.expected.size(); ++i)
      {
         Placed got = placeOf(*fake.font, U16('a' + i));
         EXPECT_EQ(got.sheet, c.expected[i].sheet) << c.name << ", glyph " << i;
         EXPECT_EQ(got.x, c.expected[i].x) << c.name << ", glyph " << i;
         EXPECT_EQ(got.y, c.expected[i].y) << c.name << ", glyph " << i;
      }
      EXPECT_EQ(fake.font->getSheetCount(), U32(c.expected.back().sheet + 1)) << c.name;
   }
}

TEST_F(GFontPlacement, TallGlyphsKeepTheirRowsAndPixels)
{
   FakeFont fake = makeFakeFont(16, 12);
   fake.platform->glyphs['a'] = {10, 40, 0, 30, 10}; // taller than the font
   fake.platform->glyphs['b'] = {250, 10, 0, 10, 10};
   fake.platform->glyphs['c'] = {8, 200, 0, 100, 8};
   ASSERT_EQ(placeOf(*fake.font, 'a').y, 0);
   // The next row starts below the tall glyph, not one font height down.
   EXPECT_EQ(placeOf(*fake.font, 'b').y, 40);
   // A glyph that would pass the sheet's bottom opens a new sheet.
   Placed c = placeOf(*fake.font, 'c');
   EXPECT_EQ(c.sheet, 1);
   EXPECT_EQ(c.y, 0);

   // Pixels land at the glyph's place on its sheet, and each glyph is rendered once.
   const CharInfo& b = fake.font->getCharInfo('b');
   GBitmap* sheet = fake.font->getSheet(b.bitmapIndex)->getBitmap();
   EXPECT_EQ(sheet->getFormat(), U32(GBitmap::Alpha));
   for (U32 y : {0u, 9u})
      for (U32 x : {0u, 249u})
         EXPECT_EQ(*sheet->getAddress(b.xOffset + x, b.yOffset + y), FakePlatformFont::pixel('b', x, y));
   EXPECT_EQ(*sheet->getAddress(b.xOffset + 250, b.yOffset), 0) << "beyond the box stays clear";
   fake.font->getCharInfo('b');
   EXPECT_EQ(fake.platform->renders['b'], 1);
}

TEST_F(GFontPlacement, UnitsTheFontCannotMakeStayUnmapped)
{
   FakeFont fake = makeFakeFont(16, 12);
   fake.platform->glyphs[' '] = {0, 0, 0, 0, 4};
   EXPECT_FALSE(fake.font->isValidChar('x'));
   EXPECT_FALSE(fake.font->loadCharInfo('x'));
   EXPECT_EQ(fake.font->getCharInfo('x').width, 0);
   EXPECT_EQ(fake.font->getRemap('x'), -1);
   // A glyph without pixels advances without a sheet place of its own.
   const CharInfo& space = fake.font->getCharInfo(' ');
   EXPECT_EQ(space.xIncrement, 4);
   EXPECT_EQ(space.bitmapIndex, 0);
   EXPECT_EQ(fake.font->getGlyphCount(), 1u);
}

class GFontText : public FontTest
{
protected:
   GFontText() : fake(makeFakeFont(16, 12))
   {
      // Letters advance 10 with boxes 8 wide; 'w' reaches 4 past its advance.
      for (char c = 'a'; c <= 'z'; ++c)
         fake.platform->glyphs[U16(c)] = {8, 10, 1, 10, 10};
      fake.platform->glyphs['w'] = {14, 10, 0, 10, 10};
      fake.platform->glyphs[' '] = {0, 0, 0, 0, 5};
      fake.platform->glyphs[0xE9] = {8, 12, 1, 12, 9}; // é
   }
   FakeFont fake;
};

TEST_F(GFontText, WidthsSumAdvances)
{
   GFont& font = *fake.font;
   const struct
   {
      const char* text;
      U32 n;
      U32 width;
   } cases[] = {
      {"abc", 3, 30},
      {"abc", 2, 20},
      {"a\tb", 3, 35},          // a tab is three spaces
      {"a?b", 3, 20},           // '?' cannot be made: 0
      {"\xC3\xA9" "a", 3, 19}, // é is one unit of two bytes
      {"", 5, 0},
   };
   for (const auto& c : cases)
      EXPECT_EQ(font.getStrNWidth(c.text, c.n), c.width) << c.text << " / " << c.n;
   EXPECT_EQ(font.getStrWidth(nullptr), 0u);
   EXPECT_EQ(font.getStrWidth("ab c"), 35u);

   // The precise width adds what the last glyph's box reaches past its advance, but
   // only when all n units were there.
   EXPECT_EQ(font.getStrNWidthPrecise("aw", 2), 24u);
   EXPECT_EQ(font.getStrNWidthPrecise("aw", 5), 20u);
   EXPECT_EQ(font.getStrNWidthPrecise("wa", 2), 20u);
}

TEST_F(GFontText, BreakPositions)
{
   GFont& font = *fake.font;
   // "one two": five characters take 45 pixels, six take 55.
   const struct
   {
      const char* text;
      U32 width;
      bool onWhitespace;
      U32 expected;
   } cases[] = {
      {"one two", 50, true, 4},      // after the space
      {"one two", 50, false, 5},     // at the unit that did not fit
      {"one two", 1000, true, 7},    // everything fits
      {"one\ttwo", 50, true, 4},     // a tab breaks like a space
      {"onetwo", 25, true, 2},       // no space: at the unit
      {"a?b", 20, false, 3},         // units the font cannot make are stepped over
      {"w", 13, false, 0},           // a box wider than the room stops too
   };
   for (const auto& c : cases)
      EXPECT_EQ(font.getBreakPos(c.text, 100, c.width, c.onWhitespace), c.expected)
         << c.text << " in " << c.width << (c.onWhitespace ? " on whitespace" : "");
   EXPECT_EQ(font.getBreakPos("one two", 3, 1000, true), 3u) << "n bounds the walk";
}

class GFontSystem : public FontTest
{
};

TEST_F(GFontSystem, MadeFromAnInstalledFace)
{
   Resource<GFont> font = GFont::create("DejaVu Sans", 16, "cache");
   ASSERT_TRUE(font);
   EXPECT_EQ(font->getHeight(), 16u);
   EXPECT_LT(font->getAscent(), 16u);
   EXPECT_EQ(font->getBaseline(), S32(font->getAscent()));
   EXPECT_EQ(font->getDescent(), S32(16 - font->getAscent()));
   EXPECT_STREQ(font->getFileName(), "cache/DejaVu Sans 16 (ansi).uft");
   const CharInfo& a = font->getCharInfo('A');
   EXPECT_GT(a.width, 0);
   EXPECT_EQ(a.bitmapIndex, 0);
   GBitmap* sheet = font->getSheet(0)->getBitmap();
   U32 covered = 0;
   for (U32 y = 0; y < a.height; ++y)
      for (U32 x = 0; x < a.width; ++x)
         covered += *sheet->getAddress(a.xOffset + x, a.yOffset + y) != 0;
   EXPECT_GT(covered, 10u);

   // The same face, size and character set is the same resource.
   Resource<GFont> again = GFont::create("DejaVu Sans", 16, "cache");
   EXPECT_EQ(again.getObject(), font.getObject());
}

TEST_F(GFontSystem, NoFontForSizeZero)
{
   EXPECT_FALSE(GFont::create("DejaVu Sans", 0, "cache"));
   EXPECT_FALSE(GFont::create("No Such Face", 0, "cache"));
}

TEST_F(GFontSystem, FacesThatAreNotInstalledFallBack)
{
   EXPECT_STREQ(GFont::getFallbackFace("ARIAL"), "Helvetica");
   EXPECT_STREQ(GFont::getFallbackFace("Lucida Console"), "Monaco");
   EXPECT_STREQ(GFont::getFallbackFace("monaco"), "Courier");
   EXPECT_STREQ(GFont::getFallbackFace("Courier"), "Helvetica");
   EXPECT_STREQ(GFont::getFallbackFace("Helvetica"), "Helvetica");

   // None of these is installed here: each chain ends at "Helvetica", made from the
   // closest installed face.
   for (const char* face : {"No Such Face", "arial", "Lucida Console"})
   {
      Resource<GFont> font = GFont::create(face, 14, "cache");
      ASSERT_TRUE(font) << face;
      EXPECT_STREQ(font->getFaceName(), "Helvetica") << face;
      EXPECT_TRUE(font->hasPlatformFont()) << face;
      EXPECT_EQ(font->getHeight(), 14u) << face;
      EXPECT_STREQ(font->getFileName(), "cache/Helvetica 14 (ansi).uft") << face;
   }
}

TEST_F(GFontSystem, CacheFileIsReadBackAndABadOneRebuilt)
{
   {
      Resource<GFont> font = GFont::create("DejaVu Sans", 12, "cache");
      ASSERT_TRUE(font);
      font->getStrWidth("Hello");
      FileStream stream;
      ASSERT_TRUE(gResourceManager->openFileForWrite(stream, font->getFileName()));
      ASSERT_TRUE(font->write(stream));
   }
   gResourceManager->purge();
   {
      Resource<GFont> font = GFont::create("DejaVu Sans", 12, "cache");
      ASSERT_TRUE(font);
      EXPECT_NE(font->getRemap('H'), -1) << "glyphs come from the file";
      EXPECT_EQ(font->getRemap('Z'), -1);
      EXPECT_TRUE(font->hasPlatformFont()) << "the installed face lets it grow";
      EXPECT_GT(font->getStrWidth("Z"), 0u);
   }
   gResourceManager->purge();

   tempDir.writeFile("cache/DejaVu Sans 12 (ansi).uft", std::string("\x03\0\0\0garbage", 11));
   Resource<GFont> rebuilt = GFont::create("DejaVu Sans", 12, "cache");
   ASSERT_TRUE(rebuilt);
   EXPECT_EQ(rebuilt->getGlyphCount(), 0u);
   EXPECT_TRUE(rebuilt->hasPlatformFont());
}
} // namespace
} // namespace morvel::test
