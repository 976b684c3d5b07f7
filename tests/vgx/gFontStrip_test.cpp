// A font's glyphs exported to one PNG strip and imported back.
#include "vgx/bitmapResources.h"
#include "vgx/gBitmap.h"
#include "vgx/gFontSheet.h"
#include "vgx/gFontTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace morvel::test
{
namespace
{
class GFontStripTest : public FontTest
{
protected:
   GFontStripTest() : fake(makeFakeFont(16, 12))
   {
      fake.platform->glyphs['a'] = {8, 10, 1, 10, 9};
      fake.platform->glyphs['b'] = {9, 11, -1, 11, 10};
      // Rises two rows above the ascent.
      fake.platform->glyphs['c'] = {7, 16, 0, 14, 8};
      fake.platform->glyphs[' '] = {0, 0, 0, 0, 4};
      fake.font->getStrWidth("ab c");
   }

   /// The pixel of a glyph's box at (x, y) on its sheet.
   U8 sheetPixel(U16 unit, U32 x, U32 y)
   {
      const CharInfo& info = fake.font->getCharInfo(unit);
      return *fake.font->getSheet(info.bitmapIndex)->getBitmap()->getAddress(info.xOffset + x, info.yOffset + y);
   }

   FakeFont fake;
};

TEST_F(GFontStripTest, ExportedAndImportedWithPaddingAndKerning)
{
   const U32 padding = 2;
   const U32 kerning = 1;
   std::map<U16, CharInfo> before;
   for (U16 unit : {U16('a'), U16('b'), U16('c'), U16(' ')})
      before[unit] = fake.font->getCharInfo(unit);

   fake.font->exportStrip("strips/font.png", padding, kerning);
   std::unique_ptr<GBitmap> strip(loadBitmapFile("strips/font.png"));
   ASSERT_NE(strip, nullptr);
   // Five pixels more per glyph than the boxes (8 + 9 + 7 + 0); from two rows above
   // the ascent ('c') down to the lowest box bottom (12 - 14 + 16), padded.
   EXPECT_EQ(strip->getWidth(), 24u + 4 * 5);
   EXPECT_EQ(strip->getHeight(), 2u + 14 + 2 * padding);

   fake.font->importStrip("strips/font.png", padding, kerning);
   for (U16 unit : {U16('a'), U16('b'), U16('c')})
   {
      const CharInfo& after = fake.font->getCharInfo(unit);
      EXPECT_EQ(after.width, before[unit].width + 5) << unit;
      EXPECT_EQ(after.height, before[unit].height + 4) << unit;
      EXPECT_EQ(after.xIncrement, before[unit].xIncrement + 1) << unit;
      EXPECT_EQ(after.yOrigin, before[unit].yOrigin) << unit;
      // The glyph sits inside its new box behind the padding and kerning margins.
      for (U32 y = 0; y < before[unit].height; ++y)
         for (U32 x = 0; x < before[unit].width; ++x)
            ASSERT_EQ(sheetPixel(unit, x + padding + kerning, y + padding), FakePlatformFont::pixel(unit, x, y))
               << unit << " at " << x << "," << y;
      EXPECT_EQ(sheetPixel(unit, 0, 0), 0) << unit;
   }
   EXPECT_EQ(fake.font->getCharInfo(' ').width, 0);
   // The tallest box is packed first.
   EXPECT_EQ(fake.font->getCharInfo('c').xOffset, 0);

   // New glyphs go to a sheet of their own instead of over the imported ones.
   U32 sheets = fake.font->getSheetCount();
   fake.platform->glyphs['d'] = {5, 5, 0, 5, 6};
   EXPECT_EQ(fake.font->getCharInfo('d').bitmapIndex, sheets);
}

TEST_F(GFontStripTest, AMissingOrUnfittingStripLeavesTheFont)
{
   const CharInfo a = fake.font->getCharInfo('a');
   fake.font->importStrip("strips/none.png", 0, 0);
   EXPECT_TRUE(capture.contains("GFont::importStrip - could not load file 'strips/none.png'!"));

   fake.font->exportStrip("strips/font.png", 0, 0);
   capture.clear();
   fake.font->importStrip("strips/font.png", 200, 0);
   EXPECT_TRUE(capture.contains("does not fit a glyph box"));
   EXPECT_EQ(fake.font->getCharInfo('a').width, a.width);
   EXPECT_EQ(sheetPixel('a', 1, 1), FakePlatformFont::pixel('a', 1, 1));

   capture.clear();
   fake.font->exportStrip("/abs/font.png", 0, 0);
   EXPECT_TRUE(capture.contains("GFont::exportStrip - failed to open '/abs/font.png' for writing."));
}
} // namespace
} // namespace morvel::test
