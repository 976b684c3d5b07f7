// The font cache's script functions, run through the console against DejaVu faces.
#include "core/fileStream.h"
#include "vgx/gFontTestSupport.h"

#include <gtest/gtest.h>

namespace morvel::test
{
namespace
{
class FontCacheFunctions : public FontTest
{
protected:
   // The script functions read their directory from this variable. It must match the one font()
   // passes, or the tests would inspect other fonts than the scripts fill.
   FontCacheFunctions() { Con::setVariable("$GUI::fontCacheDirectory", "cache"); }

   void run(const std::string& script)
   {
      // Messages of earlier runs are dropped, so a check after run() sees only what this script
      // logged.
      capture.clear();
      Con::evaluate(script.c_str());
   }

   Resource<GFont> font(const char* face, U32 size) { return GFont::create(face, size, "cache"); }

   /// A cache file of a face that is not installed, so its font cannot grow.
   void writeFontWithoutSystemFace(const char* face, U32 size)
   {
      FakeFont fake = makeFakeFont(size, size - 3, face, size);
      fake.platform->glyphs['x'] = {5, 5, 0, 5, 6};
      // Measuring the text pulls the glyph into the font, so the file is written with exactly one
      // character. The platform glyph must be set before this.
      fake.font->getStrWidth("x");
      // The name has to be the one the cache looks up for this face and size, such as
      // "cache/Nowhere Face 14 (ansi).uft".
      tempDir.writeFile(std::string("cache/") + face + " " + std::to_string(size) + " (ansi).uft",
                        writeToBytes(*fake.font));
   }
};

TEST_F(FontCacheFunctions, PopulateRangeMakesTheRangeBeforeItsEnd)
{
   run("populateFontCacheRange(\"DejaVu Sans\", 14, 65, 68);");
   // The end is exclusive: 65 to 68 makes 65, 66 and 67, three glyphs. getRemap gives -1 for a
   // character the font lacks and does not add it, as the unchanged count further down confirms.
   Resource<GFont> dejaVu = font("DejaVu Sans", 14);
   ASSERT_TRUE(dejaVu);
   EXPECT_EQ(dejaVu->getGlyphCount(), 3u);
   for (U16 unit : {U16(65), U16(66), U16(67)})
      EXPECT_NE(dejaVu->getRemap(unit), -1) << unit;
   EXPECT_EQ(dejaVu->getRemap(68), -1);

   // A reversed range is refused before any glyph is made.
   run("populateFontCacheRange(\"DejaVu Sans\", 14, 68, 65);");
   EXPECT_TRUE(capture.contains("populateFontCacheRange - range start is after end!"));
   EXPECT_EQ(dejaVu->getGlyphCount(), 3u);

   // Unit 0 is never a character.
   run("populateFontCacheRange(\"DejaVu Sans\", 14, 0, 1);");
   EXPECT_TRUE(capture.contains("populateFontCacheRange - skipping invalid char 0x0"));

   // Size 0 yields no font, which the function reports by face and size.
   run("populateFontCacheRange(\"DejaVu Sans\", 0, 65, 68);");
   EXPECT_TRUE(capture.contains("populateFontCacheRange - could not load font 'DejaVu Sans 0'!"));
}

TEST_F(FontCacheFunctions, FontsWithoutASystemFaceCannotGrow)
{
   writeFontWithoutSystemFace("Nowhere Face", 14);
   run("populateFontCacheString(\"Nowhere Face\", 14, \"abc\");");
   EXPECT_TRUE(capture.contains(
      "populateFontCacheString - font 'Nowhere Face 14' has no platform font! Cannot generate more characters."));
   run("populateFontCacheRange(\"Nowhere Face\", 14, 65, 68);");
   EXPECT_TRUE(capture.contains(
      "populateFontCacheRange - font 'Nowhere Face 14' has no platform font! Cannot generate more characters."));

   // Every cached font: the one without a system face is skipped, the others filled.
   Resource<GFont> nowhere = font("Nowhere Face", 14);
   Resource<GFont> dejaVu = font("DejaVu Sans", 12);
   run("populateAllFontCacheString(\"hi\");");
   EXPECT_TRUE(capture.contains("Populating font cache with string 'hi' (2 fonts found)"));
   EXPECT_TRUE(capture.contains("populateAllFontCacheString - font 'cache/Nowhere Face 14 (ansi).uft' has no "
                                "platform font! Cannot generate more characters."));
   EXPECT_NE(dejaVu->getRemap('h'), -1);
   EXPECT_NE(dejaVu->getRemap('i'), -1);
   // Still only the x it was written with: neither the string for this font alone nor the one for
   // all fonts added anything.
   EXPECT_EQ(nowhere->getGlyphCount(), 1u);

   // The range is given in decimal and reported in hex, 48 as 0x30 and 50 as 0x32. The end is
   // printed as passed although it is excluded, so the digits made are 0 and 1.
   run("populateAllFontCacheRange(48, 50);");
   EXPECT_TRUE(capture.contains("Populating font cache with range 0x30 to 0x32 (2 fonts found)"));
   EXPECT_TRUE(capture.contains("   o Populating font 'cache/DejaVu Sans 12 (ansi).uft'"));
   EXPECT_NE(dejaVu->getRemap('1'), -1);
   run("populateAllFontCacheRange(50, 48);");
   EXPECT_TRUE(capture.contains("populateAllFontCacheRange - range start is after end!"));
}

TEST_F(FontCacheFunctions, StatusReport)
{
   Resource<GFont> dejaVu = font("DejaVu Sans", 12);
   // From 32 up to but not including 127 makes 127 - 32 = 95 characters, the last being 126 or
   // 0x7e. The report below repeats these numbers.
   run("populateFontCacheRange(\"DejaVu Sans\", 12, 32, 127);");
   run("dumpFontCacheStatus();");
   const std::vector<std::string> expected = {
      "--------------------------------------------------------------------------",
      "   Font Cache Usage Report (1 fonts found)",
      "   'DejaVu Sans' 12pt",
      "      - 1 texture sheets, 95 mapped characters.",
      "      - Codepoints range from 0x20 to 0x7e.",
      "      - Platform font is present.",
   };
   // Compares the whole output, so an extra line or another order fails as well.
   EXPECT_EQ(capture.texts(), expected);
}

TEST_F(FontCacheFunctions, WriteAndDuplicate)
{
   {
      // The handle is released at the end of this block, and writeFontCache still finds the font
      // afterwards.
      Resource<GFont> dejaVu = font("DejaVu Sans", 12);
      dejaVu->getStrWidth("Cache");
   }
   run("writeFontCache();");
   EXPECT_TRUE(capture.contains("   Writing font cache to disk (1 fonts found)"));
   EXPECT_TRUE(capture.contains("      o Writing 'cache/DejaVu Sans 12 (ansi).uft' to disk..."));
   // Reads the file back into a separate font, so the check covers what reached the disk and not
   // the font in memory.
   std::unique_ptr<GFont> written = readFromBytes(tempDir.readFile("cache/DejaVu Sans 12 (ansi).uft"));
   ASSERT_NE(written, nullptr);
   EXPECT_NE(written->getRemap('C'), -1);

   run("duplicateCachedFont(\"DejaVu Sans\", 12, \"Shadowed\");");
   EXPECT_TRUE(capture.contains("      o Writing duplicate font 'cache/Shadowed 12 (ansi).uft' to disk..."));
   std::unique_ptr<GFont> copy = readFromBytes(tempDir.readFile("cache/Shadowed 12 (ansi).uft"));
   ASSERT_NE(copy, nullptr);
   // Only the file name changes: the duplicate still carries the face name of its source inside.
   EXPECT_STREQ(copy->getFaceName(), "DejaVu Sans");
   EXPECT_NE(copy->getRemap('C'), -1);

   run("duplicateCachedFont(\"DejaVu Sans\", 0, \"Shadowed\");");
   EXPECT_TRUE(capture.contains(" o Couldn't find font : cache/Shadowed 0 (ansi).uft"));
}

TEST_F(FontCacheFunctions, StripFunctionsNameTheFontTheyCannotMake)
{
   // Both strip functions need the font first and stop when size 0 gives none, so the image path
   // need not exist.
   run("exportCachedFont(\"DejaVu Sans\", 0, \"strips/x.png\", 0, 0);");
   EXPECT_TRUE(capture.contains("exportCachedFont - could not load font 'DejaVu Sans 0'!"));
   run("importCachedFont(\"DejaVu Sans\", 0, \"strips/x.png\", 0, 0);");
   EXPECT_TRUE(capture.contains("importCachedFont - could not load font 'DejaVu Sans 0'!"));
   // A wrong argument count prints the usage text.
   run("populateFontCacheString(\"DejaVu Sans\");");
   EXPECT_TRUE(capture.contains("(faceName, size, string) - Populate the font cache for the specified font with "
                                "characters from the specified string."));
}
} // namespace
} // namespace morvel::test
