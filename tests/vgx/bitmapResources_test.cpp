/*
 * Checks that image files become bitmaps through the resource manager, and how a bitmap name
 * without an extension or in a deeper directory is resolved. Each test writes generated image
 * bytes into the temporary directory, then loads them by path through the manager or through
 * loadBitmapFile. In the search tests every candidate file has its own width, so the width that
 * comes back tells which file was chosen. The fixture creates the manager before registering the
 * bitmap types and destroys it after the test body, when the handles local to the test are gone.
 */
#include "core/resManager.h"
#include "harness/consoleHarness.h"
#include "vgx/bitmapResources.h"
#include "vgx/gBitmap.h"
#include "vgx/imageFiles.h"

#include <gtest/gtest.h>

#include <memory>

using namespace imagefiles;

namespace
{
class BitmapResources : public morvel::test::ConsoleTest
{
protected:
   BitmapResources()
   {
      ResourceManager::create();
      registerBitmapResourceTypes();
   }
   ~BitmapResources() override { ResourceManager::destroy(); }

   /// An RGB PNG of the given width (height 1).
   std::string png(U32 width) { return writeWith(patternBitmap(width, 1, GBitmap::RGB), &GBitmap::writePNG); }

   /// The width of the bitmap loadBitmapFile makes for path, 0 for none.
   U32 loadedWidth(const char* path)
   {
      // The caller owns the returned bitmap, so it is freed here once its width has been read.
      std::unique_ptr<GBitmap> bitmap(loadBitmapFile(path));
      return bitmap ? bitmap->getWidth() : 0;
   }
};
} // namespace

TEST_F(BitmapResources, EveryRegisteredExtensionLoadsThroughTheManager)
{
   GBitmap alpha = patternBitmap(4, 2, GBitmap::Alpha);
   const struct
   {
      const char* name;
      std::string file;
      GBitmap::BitmapFormat format;
   } cases[] = {
      {"art/a.png", png(3), GBitmap::RGB},
      {"art/b.jpg", writeWith(alpha, &GBitmap::writeJPEG), GBitmap::Alpha},
      {"art/c.jng", jngFile(writeWith(alpha, &GBitmap::writeJPEG), 4, 2, 8), GBitmap::Alpha},
      {"art/d.bmp", bmpFile(24, 2, 2), GBitmap::RGB},
      {"art/e.bm8", bm8File(2, 2, 1, {0}, 4), GBitmap::Palettized},
      {"art/f.dbm", dbmFile(3, 2, 2, 1, {0}, 16), GBitmap::RGBA},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      tempDir.writeFile(c.name, c.file);
      Resource<GBitmap> bitmap = gResourceManager->load(c.name);
      ASSERT_TRUE(bitmap);
      EXPECT_EQ(bitmap->getFormat(), c.format);
      EXPECT_EQ(bitmap->mSourceResource, bitmap.getResourceObject());
   }
}

TEST_F(BitmapResources, AFileThatDoesNotReadIsAFailedLoad)
{
   // Forty bytes hold the 8 byte PNG signature and the 25 byte header chunk, then break off inside
   // the next chunk.
   tempDir.writeFile("art/broken.png", png(3).substr(0, 40));
   // The extension picks the reader, so plain text reaches the JPEG reader and fails there.
   tempDir.writeFile("art/text.jpg", "this is not a picture");
   EXPECT_EQ(gResourceManager->load("art/broken.png"), nullptr);
   EXPECT_EQ(gResourceManager->load("art/text.jpg"), nullptr);
   EXPECT_TRUE(capture.contains("Error reading PNG file"));
   EXPECT_TRUE(capture.contains("Error reading JPEG file"));
}

TEST_F(BitmapResources, FindTriesTheNameThenEachExtensionInOrder)
{
   tempDir.writeFile("ui/button.png", png(2));
   tempDir.writeFile("ui/button.bmp", bmpFile(24, 3, 1));
   tempDir.writeFile("ui/button.jpg", writeWith(patternBitmap(4, 1, GBitmap::RGB), &GBitmap::writeJPEG));
   tempDir.writeFile("ui/icon.bmp", bmpFile(24, 5, 1));
   tempDir.writeFile("ui/exact", png(6));
   // Width 4 is the JPEG, so .jpg is tried before .png (2) and .bmp (3).
   EXPECT_EQ(loadedWidth("ui/button"), 4u);
   EXPECT_EQ(loadedWidth("ui/button.png"), 2u);
   EXPECT_EQ(loadedWidth("ui/icon"), 5u);
   EXPECT_EQ(findBitmapFile("ui/none"), nullptr);
   ASSERT_NE(findBitmapFile("ui/exact"), nullptr);
   EXPECT_STREQ(findBitmapFile("ui/exact")->name, "exact");
}

TEST_F(BitmapResources, LoadRetriesTheNameInParentDirectories)
{
   tempDir.writeFile("ui/skins/button.png", png(2));
   tempDir.writeFile("ui/arrow.png", png(3));
   tempDir.writeFile("logo.png", png(4));
   // The blue directory does not exist. The button is found one level up in ui/skins, the arrow
   // two levels up in ui.
   EXPECT_EQ(loadedWidth("ui/skins/blue/button"), 2u);
   EXPECT_EQ(loadedWidth("ui/skins/blue/arrow"), 3u);
   // The search stops when no directory is left: the top level is never tried.
   EXPECT_EQ(loadedWidth("ui/skins/blue/logo"), 0u);
   EXPECT_EQ(loadedWidth("logo"), 4u);
   EXPECT_EQ(loadedWidth("ui/missing"), 0u);
}

TEST_F(BitmapResources, ANameOfAnotherKindOfResourceIsNoBitmap)
{
   // Static so that the lambda can set it without a capture, and reset below so that a repeated
   // run starts from false.
   static bool made;
   made = false;
   gResourceManager->registerExtension(".txt", [](Stream*) -> ResourceInstance* {
      made = true;
      return new ResourceInstance();
   });
   tempDir.writeFile("notes/readme.txt", "hello");
   EXPECT_EQ(loadBitmapFile("notes/readme.txt"), nullptr);
   // Shows that the file was found and its resource made, so the null result comes from its type
   // and not from a failed search.
   EXPECT_TRUE(made);
}
