/*
 * Checks the readers of two raw bitmap dump formats, DBM and BM8, which store pixel bytes together
 * with a table of mip level offsets. Files come from dbmFile and bm8File, or are put together
 * field by field, and go through readInto into a GBitmap. Good dumps must bring back format,
 * offsets, bytes and palette unchanged. Inconsistent headers and any truncation must be refused.
 */
#include "harness/consoleHarness.h"
#include "vgx/gBitmap.h"
#include "vgx/gPalette.h"
#include "vgx/imageFiles.h"

#include <gtest/gtest.h>

using namespace imagefiles;

namespace
{
class BitmapDumps : public morvel::test::ConsoleTest
{
};

} // namespace

TEST_F(BitmapDumps, DbmReadsEveryFormatWithItsLevels)
{
   const struct
   {
      GBitmap::BitmapFormat format;
      U32 width, height, levels;
      // Byte offset of each level, which the reader must keep as stored. For RGB 8 x 2 the levels
      // take 48, 12, 6 and 3 bytes, so they start at 0, 48, 60 and 66 and end at 69.
      std::vector<U32> offsets;
      U32 byteSize;
   } cases[] = {
      {GBitmap::RGB, 8, 2, 4, {0, 48, 60, 66}, 69},
      {GBitmap::RGBA, 3, 1, 1, {0}, 12},
      {GBitmap::Palettized, 4, 4, 3, {0, 16, 20}, 21},
      {GBitmap::RGB5551, 2, 2, 2, {0, 8}, 10},
      {GBitmap::Luminance, 5, 1, 2, {0, 5}, 7}, // fewer levels than the full chain
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(testing::Message() << "format " << c.format);
      const std::string file = dbmFile(c.format, c.width, c.height, c.levels, c.offsets, c.byteSize);
      GBitmap bitmap;
      ASSERT_TRUE(readInto(bitmap, &GBitmap::readDBM, file));
      EXPECT_EQ(bitmap.getFormat(), c.format);
      EXPECT_EQ(bitmap.getWidth(), c.width);
      EXPECT_EQ(bitmap.getHeight(), c.height);
      EXPECT_EQ(bitmap.getNumMipLevels(), c.levels);
      EXPECT_EQ(bitmap.getBytesPerPixel(), GBitmap::bytesPerPixelOf(c.format));
      for (U32 i = 0; i < c.levels; ++i)
         EXPECT_EQ(bitmap.getMipLevelOffset(i), c.offsets[i]);
      ASSERT_EQ(bitmap.getByteSize(), c.byteSize);
      // The expected bytes follow i * 7 + 3 cut to eight bits: byte 1 is 10, and byte 37 is 262 -
      // 256 = 6.
      for (U32 i = 0; i < c.byteSize; ++i)
         ASSERT_EQ(bitmap.getBits()[i], U8(i * 7 + 3)) << i;
      // A palette must be present exactly when the format is paletted, so a stray palette on
      // another format fails too.
      ASSERT_EQ(bitmap.getPalette() != nullptr, c.format == GBitmap::Palettized);
      if (bitmap.getPalette())
      {
         EXPECT_EQ(bitmap.getPalette()->getPaletteType(), 1u);
         EXPECT_EQ(bitmap.getPalette()->getColor(10), ColorI(10, 245, 5, 255));
      }
   }
}

TEST_F(BitmapDumps, DbmRoundTripOfAnExtrudedBitmap)
{
   // Levels of 6 x 3, 3 x 1 and 1 x 1 RGB pixels take 54 + 9 + 3 = 66 bytes.
   GBitmap original = patternBitmap(6, 3, GBitmap::RGB);
   original.extrudeMipLevels();
   std::vector<U32> offsets;
   for (U32 i = 0; i < original.getNumMipLevels(); ++i)
      offsets.push_back(original.getMipLevelOffset(i));
   // Writes the dump by hand in the order the reader expects: three leading numbers, the pixel
   // bytes, then width, height, level count and offsets. The pixels come before the dimensions, so
   // their length has to be taken from the stored byte size.
   Bytes file;
   file.u32(1).u32(original.getFormat()).u32(original.getByteSize());
   file.raw(std::string(reinterpret_cast<const char*>(original.getBits()), original.getByteSize()));
   file.u32(6).u32(3).u32(original.getNumMipLevels());
   // The offset table has twelve slots whatever the level count, so the unused ones are written as
   // well.
   for (U32 i = 0; i < 12; ++i)
      file.u32(original.getMipLevelOffset(i));

   GBitmap copy;
   ASSERT_TRUE(readInto(copy, &GBitmap::readDBM, file.data));
   ASSERT_EQ(copy.getNumMipLevels(), original.getNumMipLevels());
   ASSERT_EQ(copy.getByteSize(), original.getByteSize());
   EXPECT_EQ(std::memcmp(copy.getBits(), original.getBits(), copy.getByteSize()), 0);
}

TEST_F(BitmapDumps, Bm8ReadsPalettedLevels)
{
   GBitmap bitmap;
   ASSERT_TRUE(readInto(bitmap, &GBitmap::readBM8, bm8File(4, 2, 1, {0, 8, 10}, 11)));
   EXPECT_EQ(bitmap.getFormat(), GBitmap::Palettized);
   EXPECT_EQ(bitmap.getNumMipLevels(), 3u);
   // Level 2 starts at byte 10, after 8 bytes of 4 x 2 pixels and 2 bytes of 2 x 1 pixels.
   EXPECT_EQ(bitmap.getBits(2)[0], U8(10 * 7 + 3));
   ColorI color;
   // Pixel (1, 0) is byte 1 of the data, and 1 * 7 + 3 = 10 is its palette index.
   ASSERT_TRUE(bitmap.getColor(1, 0, color));
   EXPECT_EQ(color, ColorI(10, 245, 5, 255)); // pixel byte 10 indexes colour 10
}

TEST_F(BitmapDumps, BadDumpsAreRefused)
{
   // Cases aim at one fault each where the numbers allow it: the 13-level dump gives 8191 bytes,
   // the true sum of 4096 + 2048 + ... + 1, so its size is no reason to refuse it. The
   // missing-palette case keeps 12 bytes of leading numbers, 4 pixels, 60 bytes of dimensions and
   // offsets, and 500 bytes of the palette.
   const struct
   {
      const char* what;
      Reader reader;
      std::string file;
   } cases[] = {
      {"dbm: unknown format", &GBitmap::readDBM, dbmFile(8, 2, 2, 1, {0}, 4)},
      {"dbm: 13 levels", &GBitmap::readDBM, dbmFile(4, 4096, 1, 13, {0}, 8191)},
      {"dbm: no levels", &GBitmap::readDBM, dbmFile(4, 2, 2, 0, {}, 4)},
      {"dbm: more levels than the chain", &GBitmap::readDBM, dbmFile(4, 2, 2, 3, {0, 4, 5}, 6)},
      {"dbm: level past the pixels", &GBitmap::readDBM, dbmFile(4, 4, 4, 2, {0, 100}, 20)},
      {"dbm: byte size below the image", &GBitmap::readDBM, dbmFile(3, 4, 4, 1, {0}, 60)},
      {"dbm: zero width", &GBitmap::readDBM, dbmFile(4, 0, 4, 1, {0}, 0)},
      {"dbm: huge size", &GBitmap::readDBM, dbmFile(4, 100000, 1, 1, {0}, 100000)},
      {"dbm: fewer pixel bytes than declared", &GBitmap::readDBM, dbmFile(4, 1000, 1000, 1, {0}, 1000000, 16)},
      {"dbm: missing palette", &GBitmap::readDBM, dbmFile(0, 2, 2, 1, {0}, 4).substr(0, 12 + 4 + 60 + 500)},
      {"dbm: empty", &GBitmap::readDBM, ""},
      {"bm8: two bytes per pixel", &GBitmap::readBM8, bm8File(2, 2, 2, {0}, 8)},
      {"bm8: 13 levels", &GBitmap::readBM8, bm8File(4096, 1, 1, std::vector<U32>(13, 0), 4)},
      {"bm8: offsets that do not match", &GBitmap::readBM8, bm8File(4, 4, 1, {0, 15}, 20)},
      {"bm8: pixels cut short", &GBitmap::readBM8, bm8File(4, 4, 1, {0}, 16).substr(0, 24 + 1032 + 10)},
   };
   for (const auto& c : cases)
      expectRefused(c.reader, c.file, c.what, capture);
}

TEST_F(BitmapDumps, EveryTruncationIsRefused)
{
   // Both files are paletted, so the cuts also fall inside the palette data.
   const std::string dbm = dbmFile(0, 3, 2, 2, {0, 6}, 7);
   const std::string bm8 = bm8File(3, 2, 1, {0, 6}, 7);
   for (const auto& [reader, file] : {std::pair{&GBitmap::readDBM, dbm}, std::pair{&GBitmap::readBM8, bm8}})
      for (size_t length = 0; length < file.size(); ++length)
      {
         GBitmap bitmap;
         ASSERT_FALSE(readInto(bitmap, reader, file.substr(0, length))) << length;
         // After a refusal a fresh bitmap must still have no pixel storage, so a half-read image
         // can't be mistaken for a loaded one.
         EXPECT_EQ(bitmap.getBits(), nullptr);
      }
}
