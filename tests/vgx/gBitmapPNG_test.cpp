/*
 * Checks PNG reading and writing through GBitmap. PNG is lossless, so images written and read back
 * must match byte for byte, and files built by pngFile from a PngSpec must decode to exact
 * expected bytes for each colour type and depth. Other tests pin down the row limits, the return
 * of scratch memory to FrameAllocator, the skipping of text chunks and the refusal of damaged
 * files. Comparisons go through the pixels helper, which copies a bitmap's whole storage.
 */
#include "core/frameAllocator.h"
#include "harness/consoleHarness.h"
#include "vgx/gBitmap.h"
#include "vgx/imageFiles.h"

#include <gtest/gtest.h>

using namespace imagefiles;

namespace
{
class BitmapPNG : public morvel::test::ConsoleTest
{
};

// Copies all bytes of the bitmap, including any mip levels, so that two images can be compared
// with one vector equality.
std::vector<U8> pixels(const GBitmap& bitmap)
{
   return std::vector<U8>(bitmap.getBits(), bitmap.getBits() + bitmap.getByteSize());
}

/// Rows of the test pattern packed for a PNG of `channels` 8-bit channels.
std::vector<std::vector<U8>> patternRows(U32 width, U32 height, U32 channels)
{
   // Each row ends up with width * channels bytes and no padding: 11 RGB pixels make 33 bytes.
   std::vector<std::vector<U8>> rows(height);
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
         for (U32 c = 0; c < channels; ++c)
            rows[y].push_back(pattern(x, y, c));
   return rows;
}
} // namespace

TEST_F(BitmapPNG, RoundTripsOfEveryWritableFormat)
{
   for (GBitmap::BitmapFormat format : {GBitmap::RGB, GBitmap::RGBA, GBitmap::Alpha})
   {
      SCOPED_TRACE(testing::Message() << "format " << format);
      // An odd width gives RGB rows of 21 bytes, so a reader or writer that pads rows to a
      // multiple of four would shift the later rows.
      const GBitmap original = patternBitmap(7, 5, format);
      const std::string file = writeWith(original, &GBitmap::writePNG);
      ASSERT_FALSE(file.empty());
      GBitmap copy;
      ASSERT_TRUE(readInto(copy, &GBitmap::readPNG, file));
      EXPECT_EQ(copy.getFormat(), format);
      EXPECT_EQ(copy.getWidth(), 7u);
      EXPECT_EQ(copy.getHeight(), 5u);
      EXPECT_EQ(pixels(copy), pixels(original));
   }
   // Other settings write the same pixels.
   const GBitmap original = patternBitmap(9, 4, GBitmap::RGB);
   // The 64 KiB buffer leaves ample room for 9 * 4 * 3 = 108 bytes of raw pixels plus the PNG
   // overhead. The stream position then tells how much of it is file, and only that part is read
   // back.
   std::vector<char> buffer(1 << 16);
   MemStream stream(U32(buffer.size()), buffer.data(), false, true);
   ASSERT_TRUE(original.writePNGWithSettings(stream, 9, 1, PNG_FILTER_PAETH));
   GBitmap copy;
   ASSERT_TRUE(readInto(copy, &GBitmap::readPNG, std::string(buffer.data(), stream.getPosition())));
   EXPECT_EQ(pixels(copy), pixels(original));
}

TEST_F(BitmapPNG, ColourTypesAndDepthsBecomeTheirFormats)
{
   std::vector<png_color> palette;
   // Entry i is (60 * i, 100 + i, 255 - i), so entry 3 is (180, 103, 252).
   for (U32 i = 0; i < 4; ++i)
      palette.push_back({png_byte(i * 60), png_byte(100 + i), png_byte(255 - i)});
   const struct
   {
      const char* what;
      PngSpec spec;
      GBitmap::BitmapFormat format;
      // Bytes after conversion. Packed samples are read from the high bits down: 0x1B is 00 01 10
      // 11, so indices 0 to 3, and the first three bits of 0xA0 are 1, 0, 1, which widen to 255,
      // 0, 255. 16-bit samples keep their high byte, 0x1234 becoming 0x12. Palette entries past
      // the transparency list are opaque: with {255, 10}, entry 1 gets alpha 10 and entry 2 gets
      // 255.
      std::vector<U8> expected;
   } cases[] = {
      {"paletted", {PNG_COLOR_TYPE_PALETTE, 8, 3, 1, {{0, 3, 1}}, palette},
       GBitmap::RGB, {0, 100, 255, 180, 103, 252, 60, 101, 254}},
      {"paletted with transparency", {PNG_COLOR_TYPE_PALETTE, 8, 2, 1, {{1, 2}}, palette, {255, 10}},
       GBitmap::RGBA, {60, 101, 254, 10, 120, 102, 253, 255}},
      {"2-bit paletted", {PNG_COLOR_TYPE_PALETTE, 2, 4, 1, {{0x1B}}, palette},
       GBitmap::RGB, {0, 100, 255, 60, 101, 254, 120, 102, 253, 180, 103, 252}},
      {"grey", {PNG_COLOR_TYPE_GRAY, 8, 3, 1, {{0, 128, 255}}}, GBitmap::Alpha, {0, 128, 255}},
      {"1-bit grey", {PNG_COLOR_TYPE_GRAY, 1, 3, 1, {{0xA0}}}, GBitmap::Alpha, {255, 0, 255}},
      {"grey with a transparent value", {PNG_COLOR_TYPE_GRAY, 8, 2, 1, {{7, 9}}, {}, {}, 9},
       GBitmap::RGBA, {7, 7, 7, 255, 9, 9, 9, 0}},
      {"grey with alpha", {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 1, 1, {{50, 60}}}, GBitmap::RGBA, {50, 50, 50, 60}},
      {"16-bit RGB", {PNG_COLOR_TYPE_RGB, 16, 1, 1, {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}}},
       GBitmap::RGB, {0x12, 0x56, 0x9A}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.what);
      GBitmap bitmap;
      ASSERT_TRUE(readInto(bitmap, &GBitmap::readPNG, pngFile(c.spec)));
      EXPECT_EQ(bitmap.getFormat(), c.format);
      EXPECT_EQ(pixels(bitmap), c.expected);
   }
}

TEST_F(BitmapPNG, InterlacedImagesReadWhole)
{
   // Neither 11 nor 9 is a multiple of 8, the interlacing block size, so the passes end in partial
   // blocks.
   PngSpec spec{PNG_COLOR_TYPE_RGB, 8, 11, 9, patternRows(11, 9, 3)};
   spec.interlaced = true;
   GBitmap bitmap;
   ASSERT_TRUE(readInto(bitmap, &GBitmap::readPNG, pngFile(spec)));
   EXPECT_EQ(pixels(bitmap), pixels(patternBitmap(11, 9, GBitmap::RGB)));
}

TEST_F(BitmapPNG, AtMost2048RowsAreRead)
{
   GBitmap bitmap;
   EXPECT_TRUE(readInto(bitmap, &GBitmap::readPNG, pngFile({PNG_COLOR_TYPE_GRAY, 8, 1, 2048, patternRows(1, 2048, 1)})));
   EXPECT_EQ(bitmap.getHeight(), 2048u);
   // Drops earlier console output, so the message found below must come from the 2049-row read.
   capture.clear();
   EXPECT_FALSE(readInto(bitmap, &GBitmap::readPNG, pngFile({PNG_COLOR_TYPE_GRAY, 8, 1, 2049, patternRows(1, 2049, 1)})));
   EXPECT_TRUE(capture.contains("Error, cannot load pngs taller than 2048 pixels!"));
   // The refused read must leave the image from the earlier read in place.
   EXPECT_EQ(bitmap.getHeight(), 2048u);
}

TEST_F(BitmapPNG, ReadsGiveTheirScratchMemoryBack)
{
   // The allocator has to be set up before the mark is taken, and it is torn down at the end of
   // this test because it is global.
   FrameAllocator::init(1 << 20);
   const U32 mark = FrameAllocator::getWaterMark();
   const std::string file = writeWith(patternBitmap(64, 64, GBitmap::RGBA), &GBitmap::writePNG);
   GBitmap bitmap;
   EXPECT_TRUE(readInto(bitmap, &GBitmap::readPNG, file));
   // Half a file makes decoding fail after it has begun, so the failure path has to release its
   // scratch memory as well.
   EXPECT_FALSE(readInto(bitmap, &GBitmap::readPNG, file.substr(0, file.size() / 2)));
   EXPECT_EQ(FrameAllocator::getWaterMark(), mark);
   // Shows that frame memory was really used; without this, the equal marks above would prove
   // nothing.
   EXPECT_GT(FrameAllocator::getHighWaterMark(), 0u);
   FrameAllocator::destroy();
}

TEST_F(BitmapPNG, AncillaryChunksAreSkippedUnread)
{
   // One pixel, then a hundred compressed text chunks of a megabyte each around the
   // image data: inflated and kept, they took far more memory than any image.
   PngSpec onePixel;
   onePixel.colorType = PNG_COLOR_TYPE_GRAY;
   onePixel.rows = {{77}};
   const std::string image = pngFile(onePixel);
   const std::string text(1 << 20, 'x');
   // compressBound gives the largest size the packed text can need. compress then replaces
   // packedLength with the real size, and the resize drops the unused tail.
   std::string packed(compressBound(uLong(text.size())), '\0');
   uLongf packedLength = uLongf(packed.size());
   ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packedLength,
                      reinterpret_cast<const Bytef*>(text.data()), uLong(text.size())),
             Z_OK);
   packed.resize(packedLength);
   Bytes chunk;
   // The explicit length 9 keeps both zero bytes, which a plain C string would lose: seven
   // letters, the terminator of the keyword and the compression method byte.
   const std::string body = std::string("Comment\0\0", 9) + packed;
   const std::string typed = "zTXt" + body;
   // The length field counts the body alone, while the checksum covers the four type letters and
   // the body.
   chunk.be32(U32(body.size())).raw(typed);
   chunk.be32(U32(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
   std::string chunks;
   for (int i = 0; i < 50; ++i)
      chunks += chunk.data;
   // After the header (8 + 25 bytes) and before the end chunk (its last 12 bytes).
   const std::string file = image.substr(0, 33) + chunks + image.substr(33, image.size() - 45) + chunks +
                            image.substr(image.size() - 12);

   GBitmap bitmap;
   ASSERT_TRUE(readInto(bitmap, &GBitmap::readPNG, file));
   EXPECT_EQ(pixels(bitmap), std::vector<U8>{77});
}

TEST_F(BitmapPNG, BadFilesAreRefused)
{
   const std::string good = writeWith(patternBitmap(5, 4, GBitmap::RGBA), &GBitmap::writePNG);
   auto patched = [&](size_t at, U8 byte) {
      std::string file = good;
      file[at] = char(byte);
      return file;
   };
   // Offsets follow the PNG layout: the width starts at byte 16, highest byte first, so 0x7F there
   // turns width 5 into 0x7F000005. The header checksum starts at 29. The XOR with 0x55 is sure to
   // change the byte, whatever it was.
   const struct
   {
      const char* what;
      std::string file;
   } cases[] = {
      {"not a PNG", "GIF89a and more bytes"},
      {"damaged signature", patched(1, 'Q')},
      {"header checksum wrong", patched(29, 0)},
      {"huge width", patched(16, 0x7F)},
      {"damaged image data", patched(good.size() - 20, good[good.size() - 20] ^ 0x55)},
   };
   for (const auto& c : cases)
      expectRefused(&GBitmap::readPNG, c.file, c.what, capture);
   for (size_t length = 0; length < good.size(); ++length)
   {
      GBitmap bitmap;
      ASSERT_FALSE(readInto(bitmap, &GBitmap::readPNG, good.substr(0, length))) << length;
   }
}

TEST_F(BitmapPNG, WritersRefuseWhatPNGsOfThisEngineDoNotHold)
{
   const GBitmap cases[] = {
      GBitmap(2, 2, false, GBitmap::Palettized),
      GBitmap(2, 2, false, GBitmap::RGB5551),
      GBitmap(1, 4096, false, GBitmap::RGB),
      GBitmap(0, 0, false, GBitmap::RGB),
   };
   // writeWith gives back an empty string when the writer refuses.
   for (const GBitmap& bitmap : cases)
      EXPECT_TRUE(writeWith(bitmap, &GBitmap::writePNG).empty()) << bitmap.getFormat() << " " << bitmap.getHeight();
   // 4095 rows is the tallest image accepted, next to the refused 4096. This limit is separate
   // from the reader's 2048 rows.
   EXPECT_FALSE(writeWith(GBitmap(1, 4095, false, GBitmap::Alpha), &GBitmap::writePNG).empty());
}
