/*
 * Runs the png2jpg console function on images in the scratch folder, then checks its answer, its
 * messages and the JPEG files it wrote. The fixture creates the resource manager before a test and
 * destroys it afterwards. The JPEG quality is static in GBitmap and outlives a call, so the
 * fixture also puts it back to 90.
 */
#include "core/fileStream.h"
#include "core/resManager.h"
#include "harness/consoleHarness.h"
#include "vgx/gBitmap.h"
#include "vgx/imageFiles.h"

#include <gtest/gtest.h>

using namespace imagefiles;

namespace
{
class Png2Jpg : public morvel::test::ConsoleTest
{
protected:
   Png2Jpg() { ResourceManager::create(); }
   ~Png2Jpg() override
   {
      ResourceManager::destroy();
      // One test leaves the quality at 60 and another expects to find 90, so without this the
      // result would depend on their order.
      GBitmap::setJpegQuality(90);
   }

   void writePng(const char* name, const GBitmap& bitmap)
   {
      tempDir.writeFile(name, writeWith(bitmap, &GBitmap::writePNG));
   }

   /// The image read back from a written file; empty when it does not read.
   GBitmap readJpeg(const char* name)
   {
      GBitmap bitmap;
      FileStream in;
      if (in.open(name, File::Read))
         bitmap.readJPEG(in);
      return bitmap;
   }
};
} // namespace

TEST_F(Png2Jpg, SplitsColourAndAlphaAndLeavesTheQualityAt60)
{
   tempDir.makeDir("ui");
   GBitmap rgba = patternBitmap(8, 4, GBitmap::RGBA);
   writePng("ui/logo.png", rgba);
   // The count passed to executef includes the function name. Quality 75 is asked for here, yet
   // the static quality checked below ends at 60.
   EXPECT_STREQ(Con::executef(3, "png2jpg", "ui/logo.png", "75"), "0");
   EXPECT_TRUE(capture.contains("Converting file: ui/logo.png"));
   EXPECT_TRUE(capture.contains("texture: width=8, height=4\n"));
   EXPECT_EQ(readJpeg("ui/logo.jpg").getFormat(), GBitmap::RGB);
   const GBitmap alpha = readJpeg("ui/logo.alpha.jpg");
   EXPECT_EQ(alpha.getFormat(), GBitmap::Alpha);
   EXPECT_EQ(alpha.getWidth(), 8u);
   EXPECT_EQ(GBitmap::getJpegQuality(), 60);
}

TEST_F(Png2Jpg, NamesWithoutPngGetTheSuffixAppended)
{
   tempDir.makeDir("pics");
   writePng("pics/plain", patternBitmap(4, 4, GBitmap::RGB));
   EXPECT_STREQ(Con::executef(2, "png2jpg", "pics/plain"), "0");
   EXPECT_EQ(readJpeg("pics/plain.jpg").getWidth(), 4u);
   // An RGB image has no alpha to split off, so no second file appears.
   EXPECT_FALSE(tempDir.readFile("pics/plain.alpha.jpg").size());
   EXPECT_EQ(GBitmap::getJpegQuality(), 90);
}

TEST_F(Png2Jpg, FailuresAnswerMinusOne)
{
   writePng("grey.png", patternBitmap(4, 4, GBitmap::Alpha));
   tempDir.writeFile("junk.png", "not a png");
   writePng("rgb.png", patternBitmap(4, 4, GBitmap::RGB));
   // The folder must exist for pics/../rgb.png to open; that row is then refused at the writing
   // step.
   tempDir.makeDir("pics");
   const struct
   {
      const char* name;
      const char* message;
   } cases[] = {
      {"missing.png", "Error: unable to open file: missing.png for reading\n"},
      {"junk.png", "Error: unable to read junk.png as a .PNG\n"},
      {"grey.png", "Error: grey.png is not a 24 or 32-bit .PNG\n"},
      // Outside a folder of the game: the JPEG beside it is not written.
      {"rgb.png", "Error: unable to open file: rgb.jpg for writing\n"},
      {"pics/../rgb.png", "Error: unable to open file: pics/../rgb.jpg for writing\n"},
   };
   for (const auto& c : cases)
   {
      // Keeps a message from an earlier row from satisfying this one.
      capture.clear();
      EXPECT_STREQ(Con::executef(2, "png2jpg", c.name), "-1") << c.name;
      EXPECT_TRUE(capture.contains(c.message)) << c.name;
   }
   EXPECT_EQ(tempDir.readFile("rgb.jpg"), "");
}
