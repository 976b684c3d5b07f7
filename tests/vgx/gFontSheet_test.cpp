// The point where glyph sheets become textures: what a texture manager connected
// there is told, and when.
#include "vgx/gFontSheet.h"
#include "vgx/gFontTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvel::test
{
namespace
{
std::vector<std::string> gCalls;

void record(const char* what, GFontSheet& sheet)
{
   // Sheet names carry a process-wide number; keep the kind only.
   std::string name = sheet.getTextureName();
   gCalls.push_back(std::string(what) + " " + name.substr(0, name.find('_')));
}

const FontSheetTextures::Hooks gRecorder = {
   [](GFontSheet& sheet) { record("register", sheet); },
   [](GFontSheet& sheet) { record("refresh", sheet); },
   [](GFontSheet& sheet) { record("release", sheet); },
};

class GFontSheetTextures : public FontTest
{
protected:
   GFontSheetTextures()
   {
      gCalls.clear();
      FontSheetTextures::install(&gRecorder);
   }
   ~GFontSheetTextures() override { FontSheetTextures::install(nullptr); }
};

TEST_F(GFontSheetTextures, SheetsAreRegisteredRefreshedAndReleased)
{
   std::string bytes;
   {
      FakeFont fake = makeFakeFont(16, 12);
      fake.platform->glyphs['a'] = {5, 5, 0, 5, 6};
      fake.platform->glyphs['b'] = {5, 5, 0, 5, 6};
      fake.platform->glyphs[' '] = {0, 0, 0, 0, 4};
      fake.font->getStrWidth("a b");
      // Glyphs added are sent when the sheet's texture is next asked for, once.
      EXPECT_EQ(gCalls, (std::vector<std::string>{"register newfont"}));
      fake.font->getTextureHandle(0);
      fake.font->getTextureHandle(0);
      // Only a glyph with pixels changes its sheet.
      fake.font->getStrWidth("  ");
      fake.font->getTextureHandle(0);
      bytes = writeToBytes(*fake.font);
   }
   EXPECT_EQ(gCalls, (std::vector<std::string>{"register newfont", "refresh newfont", "release newfont"}));

   gCalls.clear();
   EXPECT_NE(readFromBytes(bytes), nullptr);
   EXPECT_EQ(gCalls, (std::vector<std::string>{"register font", "release font"}));
}

TEST_F(GFontSheetTextures, SheetNamesAreNeverShared)
{
   FakeFont first = makeFakeFont(16, 12);
   FakeFont second = makeFakeFont(16, 12);
   std::unique_ptr<GFont> read = readFromBytes(writeToBytes(*first.font));
   ASSERT_NE(read, nullptr);
   std::string names[] = {first.font->getSheet(0)->getTextureName(), second.font->getSheet(0)->getTextureName(),
                          read->getSheet(0)->getTextureName()};
   EXPECT_NE(names[0], names[1]);
   EXPECT_NE(names[0].substr(names[0].find('_')), names[2].substr(names[2].find('_')))
      << "cache files and fonts made in memory count on from one number";
}
} // namespace
} // namespace morvel::test
