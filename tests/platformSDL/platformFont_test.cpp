// The system font renderer against the DejaVu faces the test run installs.
#include "platformSDL/platformFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace
{
std::unique_ptr<PlatformFont> makeFont(const char* face, U32 size)
{
   return std::unique_ptr<PlatformFont>(PlatformFont::create(face, size, 0));
}

/// Takes the pixels of the renderer's record, as the font cache does.
struct Glyph
{
   CharInfo info;
   std::unique_ptr<U8[]> pixels;
   explicit Glyph(const CharInfo& record) : info(record), pixels(record.bitmapData) {}
};

TEST(PlatformFont, RefusesWhatCannotBeMade)
{
   EXPECT_EQ(makeFont("DejaVu Sans", 0), nullptr);
   EXPECT_EQ(makeFont(nullptr, 16), nullptr);
   EXPECT_EQ(makeFont("", 16), nullptr);
   // A face that is not installed fails, so the cache's fallback chain keeps its meaning.
   EXPECT_EQ(makeFont("No Such Face Installed", 16), nullptr);
   // Its last resort takes the closest installed face instead.
   std::unique_ptr<PlatformFont> closest(PlatformFont::createClosest("No Such Face Installed", 16, 0));
   ASSERT_NE(closest, nullptr);
   EXPECT_EQ(closest->getFontHeight(), 16u);
}

TEST(PlatformFont, GreyLevelsWidenToFullCoverage)
{
   const struct
   {
      U32 level;
      U8 coverage;
   } cases[] = {{0, 0}, {1, 4}, {32, 128}, {63, 252}, {64, 255}};
   for (const auto& c : cases)
   {
      EXPECT_EQ(PlatformFontCoverage::fromGreyLevel(c.level), c.coverage) << c.level;
      EXPECT_EQ(PlatformFontCoverage::toGreyLevel(c.coverage), c.level) << c.level;
   }
}

TEST(PlatformFont, SizeIsTheCellHeight)
{
   // Face names ignore letter case, as the system's font names do.
   for (const char* face : {"DejaVu Sans", "dejavu sans", "DejaVu Sans Mono"})
   {
      auto font = makeFont(face, 16);
      ASSERT_NE(font, nullptr) << face;
      EXPECT_EQ(font->getFontHeight(), 16u) << face;
      EXPECT_GT(font->getFontBaseline(), 8u) << face;
      EXPECT_LT(font->getFontBaseline(), 16u) << face;
   }
}

TEST(PlatformFont, RendersCoverageWithItsPlacement)
{
   auto font = makeFont("DejaVu Sans", 16);
   ASSERT_NE(font, nullptr);
   Glyph a(font->getCharInfo(U16('A')));
   ASSERT_NE(a.pixels, nullptr);
   EXPECT_EQ(a.info.bitmapIndex, CharInfo::NoSheet);
   EXPECT_GT(a.info.width, 5);
   EXPECT_GT(a.info.height, 8);
   EXPECT_LE(a.info.height, font->getFontBaseline());
   // An upper-case letter stands on the baseline and reaches up to about the ascent.
   EXPECT_EQ(a.info.yOrigin, a.info.height);
   EXPECT_GE(a.info.xIncrement, a.info.width);

   std::set<U8> values(a.pixels.get(), a.pixels.get() + a.info.width * a.info.height);
   EXPECT_TRUE(values.count(0));
   EXPECT_TRUE(values.count(255));
   for (U8 v : values)
      EXPECT_TRUE(v == 255 || v % 4 == 0) << "coverage " << int(v) << " is not one of the 65 levels";

   // The UTF-8 form reads the first character.
   Glyph again(font->getCharInfo("Ab"));
   EXPECT_EQ(again.info.width, a.info.width);
   EXPECT_EQ(again.info.xIncrement, a.info.xIncrement);
}

TEST(PlatformFont, GlyphsWithoutPixelsOnlyAdvance)
{
   auto font = makeFont("DejaVu Sans", 16);
   ASSERT_NE(font, nullptr);
   Glyph space(font->getCharInfo(U16(' ')));
   EXPECT_EQ(space.pixels, nullptr);
   EXPECT_EQ(space.info.bitmapIndex, 0);
   EXPECT_EQ(space.info.width, 0);
   EXPECT_EQ(space.info.height, 0);
   EXPECT_GT(space.info.xIncrement, 0);

   // A box larger than a byte holds is never handed out; advances stay in their byte.
   auto huge = makeFont("DejaVu Sans", 400);
   ASSERT_NE(huge, nullptr);
   Glyph w(huge->getCharInfo(U16('W')));
   EXPECT_EQ(w.pixels, nullptr);
   EXPECT_EQ(w.info.bitmapIndex, 0);
   EXPECT_EQ(w.info.width, 0);
   EXPECT_EQ(w.info.xIncrement, 127);
}

TEST(PlatformFont, RendererStartsAgainAfterShutdown)
{
   makeFont("DejaVu Sans", 12);
   PlatformFont::shutdownRenderer();
   PlatformFont::shutdownRenderer();
   auto font = makeFont("DejaVu Sans", 12);
   ASSERT_NE(font, nullptr);
   Glyph b(font->getCharInfo(U16('b')));
   EXPECT_NE(b.pixels, nullptr);
}

TEST(PlatformFont, EveryUnitButZeroIsValid)
{
   auto font = makeFont("DejaVu Sans", 12);
   ASSERT_NE(font, nullptr);
   EXPECT_FALSE(font->isValidChar(U16(0)));
   EXPECT_FALSE(font->isValidChar(""));
   for (U16 unit : {U16('A'), U16(0xE000), U16(0xFFFF)})
      EXPECT_TRUE(font->isValidChar(unit)) << unit;
   EXPECT_TRUE(font->isValidChar("\xC3\xA9"));
}
} // namespace
