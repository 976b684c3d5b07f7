/*
 * Checks GBitmap's BMP reader against files built in memory. bmpFile makes the bytes, readInto
 * runs the reader over them, and expectPattern compares the decoded size and pixels with the
 * shared pattern function. Well-formed variants must give the expected format and palette, while
 * damaged headers and truncated files must be refused.
 */
#include "harness/consoleHarness.h"
#include "vgx/gBitmap.h"
#include "vgx/gPalette.h"
#include "vgx/imageFiles.h"

#include <gtest/gtest.h>

using namespace imagefiles;

namespace
{
class BitmapBMP : public morvel::test::ConsoleTest
{
};

/// The bitmap holds the test pattern (as RGB, or as indices for paletted images).
void expectPattern(const GBitmap& bitmap, U32 width, U32 height)
{
   // These fatal checks leave only this helper, not the calling test. They keep the pixel loop
   // from reading outside a bitmap of the wrong size.
   ASSERT_EQ(bitmap.getWidth(), width);
   ASSERT_EQ(bitmap.getHeight(), height);
   ASSERT_EQ(bitmap.getNumMipLevels(), 1u);
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
      {
         const U8* pixel = bitmap.getAddress(x, y);
         // A paletted pixel is one index byte, compared with channel 0 of the pattern; the
         // palette's colours play no part here.
         if (bitmap.getFormat() == GBitmap::Palettized)
            ASSERT_EQ(pixel[0], pattern(x, y, 0)) << x << "," << y;
         else
            for (U32 c = 0; c < 3; ++c)
               ASSERT_EQ(pixel[c], pattern(x, y, c)) << x << "," << y << " channel " << c;
      }
}
} // namespace

TEST_F(BitmapBMP, ReadsUncompressedFiles)
{
   const struct
   {
      const char* what;
      U32 bits, width, height;
      bool topDown;
      // With 124 and 6 the pixels begin at 14 + 124 + 6 = 144 instead of 54, so a reader with a
      // fixed start would miss them.
      U32 infoSize, gap;
      GBitmap::BitmapFormat format;
   } cases[] = {
      {"24-bit, width 3: rows of 9 bytes and 3 padding", 24, 3, 4, false, 40, 0, GBitmap::RGB},
      {"24-bit, no padding", 24, 4, 2, false, 40, 0, GBitmap::RGB},
      {"32-bit: the fourth byte is dropped", 32, 5, 3, false, 40, 0, GBitmap::RGB},
      {"8-bit paletted", 8, 5, 3, false, 40, 0, GBitmap::Palettized},
      {"rows stored top-down", 24, 3, 3, true, 40, 0, GBitmap::RGB},
      {"a longer information header and a gap before the pixels", 24, 2, 2, false, 124, 6, GBitmap::RGB},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.what);
      GBitmap bitmap;
      ASSERT_TRUE(readInto(bitmap, &GBitmap::readBMP, bmpFile(c.bits, c.width, c.height, c.topDown, 0, c.infoSize, c.gap)));
      EXPECT_EQ(bitmap.getFormat(), c.format);
      expectPattern(bitmap, c.width, c.height);
   }
}

TEST_F(BitmapBMP, PaletteComesFromTheFileWithFullAlpha)
{
   GBitmap bitmap;
   ASSERT_TRUE(readInto(bitmap, &GBitmap::readBMP, bmpFile(8, 2, 2, false, 16)));
   ASSERT_NE(bitmap.getPalette(), nullptr);
   EXPECT_EQ(bitmap.getPalette()->getPaletteType(), 0u);
   EXPECT_EQ(bitmap.getPalette()->getColor(6), ColorI(6, 249, 3, 255));
}

TEST_F(BitmapBMP, BadFilesAreRefused)
{
   const std::string good = bmpFile(24, 3, 2);
   // Overwrites bytes in a copy of the good file from offset `at`, lowest byte first as BMP stores
   // numbers: {0, 1, 0, 0} at 22 claims 256 rows. The length must not grow, so the bytes have to
   // fit inside the file.
   auto patched = [&](size_t at, std::initializer_list<U8> bytes) {
      std::string file = good;
      for (U8 b : bytes)
         file[at++] = char(b);
      return file;
   };
   const struct
   {
      const char* what;
      std::string file;
   } cases[] = {
      {"run-length compressed", bmpFile(8, 4, 4, false, 0, 40, 0, 1)},
      {"16 bits per pixel", patched(28, {16, 0})},
      {"4 bits per pixel", patched(28, {4, 0})},
      {"more than 256 palette colours", bmpFile(8, 4, 4, false, 257)},
      {"zero width", patched(18, {0, 0, 0, 0})},
      {"negative width", patched(18, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"zero height", patched(22, {0, 0, 0, 0})},
      {"huge width", patched(18, {0, 0, 0, 1})},
      {"height larger than the rows present", patched(22, {0, 1, 0, 0})},
      {"short information header", patched(14, {12, 0, 0, 0})},
      {"pixel offset past the end", patched(10, {0, 0, 1, 0})},
   };
   for (const auto& c : cases)
      expectRefused(&GBitmap::readBMP, c.file, c.what, capture);

   // Stops one byte short of the whole file, so each proper prefix is tried.
   for (size_t length = 0; length < good.size(); ++length)
   {
      GBitmap bitmap;
      ASSERT_FALSE(readInto(bitmap, &GBitmap::readBMP, good.substr(0, length))) << length;
   }
}
