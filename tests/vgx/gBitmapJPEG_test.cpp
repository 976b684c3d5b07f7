/*
 * Checks JPEG writing and reading through GBitmap, and JNG images read by way of readMNG. JPEG
 * loses detail, so the tests encode a smooth gradient and allow a small difference per byte
 * instead of asking for equality. Formats and sizes the writer can't take must be refused before
 * any output, and damaged input must fail cleanly. The quality setting is shared by all bitmaps,
 * which is why the fixture puts it back.
 */
#include "harness/consoleHarness.h"
#include "vgx/gBitmap.h"
#include "vgx/imageFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace imagefiles;

namespace
{
class BitmapJPEG : public morvel::test::ConsoleTest
{
protected:
   // The quality is static state that outlives a test, and QualityChangesTheFile leaves it at 100.
   // Googletest builds a new fixture for each test, so this runs after each one, even when an
   // assertion has ended it early.
   ~BitmapJPEG() override { GBitmap::setJpegQuality(90); }
};

/// Largest difference of any byte between two bitmaps of the same layout.
U32 largestDifference(const GBitmap& a, const GBitmap& b)
{
   // Walks a's byte count, so b must hold at least as many bytes. The casts to int keep the
   // subtraction signed: 3 - 5 gives -2 and counts as 2.
   U32 largest = 0;
   for (U32 i = 0; i < a.getByteSize(); ++i)
      largest = std::max<U32>(largest, std::abs(int(a.getBits()[i]) - int(b.getBits()[i])));
   return largest;
}

/// A smooth image that JPEG keeps close.
GBitmap gradient(U32 width, U32 height, GBitmap::BitmapFormat format)
{
   // The values must stay below 256, since a wrap would put a sharp edge into the image. The
   // largest used here is 40 + 23 * 4 + 15 * 2 + 2 * 30 = 222, in the 24 x 16 RGB image.
   GBitmap bitmap(width, height, false, format);
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
         for (U32 c = 0; c < bitmap.getBytesPerPixel(); ++c)
            bitmap.getAddress(x, y)[c] = U8(40 + x * 4 + y * 2 + c * 30);
   return bitmap;
}
} // namespace

TEST_F(BitmapJPEG, RoundTripsWithinTolerance)
{
   for (GBitmap::BitmapFormat format : {GBitmap::RGB, GBitmap::Alpha})
   {
      SCOPED_TRACE(testing::Message() << "format " << format);
      const GBitmap original = gradient(24, 16, format);
      const std::string file = writeWith(original, &GBitmap::writeJPEG);
      ASSERT_FALSE(file.empty());
      GBitmap copy;
      ASSERT_TRUE(readInto(copy, &GBitmap::readJPEG, file));
      // A greyscale JPEG reads as a one-byte bitmap.
      EXPECT_EQ(copy.getFormat(), format);
      ASSERT_EQ(copy.getWidth(), 24u);
      ASSERT_EQ(copy.getHeight(), 16u);
      EXPECT_LE(largestDifference(copy, original), 8u);
   }
}

TEST_F(BitmapJPEG, QualityChangesTheFile)
{
   const GBitmap original = patternBitmap(32, 32, GBitmap::RGB);
   // Each write uses the quality in force at that moment, so the setter has to come before its
   // write.
   GBitmap::setJpegQuality(20);
   const size_t low = writeWith(original, &GBitmap::writeJPEG).size();
   GBitmap::setJpegQuality(100);
   const size_t high = writeWith(original, &GBitmap::writeJPEG).size();
   EXPECT_LT(low, high);
}

TEST_F(BitmapJPEG, WritersRefuseOtherFormatsAndWriteNothing)
{
   const GBitmap cases[] = {
      GBitmap(2, 2, false, GBitmap::RGBA),
      GBitmap(2, 2, false, GBitmap::Palettized),
      GBitmap(1, 4096, false, GBitmap::RGB),
      GBitmap(0, 0, false, GBitmap::Alpha),
   };
   for (const GBitmap& bitmap : cases)
   {
      char buffer[64];
      MemStream stream(sizeof(buffer), buffer, false, true);
      EXPECT_FALSE(bitmap.writeJPEG(stream)) << bitmap.getFormat();
      // An unmoved position shows that the refusal came before the first byte was written, not
      // halfway through a file.
      EXPECT_EQ(stream.getPosition(), 0u);
   }
}

TEST_F(BitmapJPEG, BadFilesAreRefused)
{
   const std::string good = writeWith(gradient(16, 16, GBitmap::RGB), &GBitmap::writeJPEG);
   // Fills the second half with 0xFF but spares the last two bytes, where a JPEG keeps its end
   // marker, so the file still looks complete.
   std::string garbled = good;
   for (size_t i = good.size() / 2; i < good.size() - 2; ++i)
      garbled[i] = char(0xFF);
   const struct
   {
      const char* what;
      std::string file;
   } cases[] = {
      {"not a JPEG", "not a JPEG at all, just text"},
      {"empty", ""},
      {"cut in the middle of the image data", good.substr(0, good.size() / 2)},
      {"cut in the header", good.substr(0, 40)},
      // libjpeg warns that the data ends early and would fill the rest in.
      {"a frame larger than its data", withJpegSize(good, 64, 64)},
   };
   for (const auto& c : cases)
      expectRefused(&GBitmap::readJPEG, c.file, c.what, capture);
   // Samples the prefixes at lengths 0, 7, 14 and so on instead of trying each one.
   for (size_t length = 0; length < good.size(); length += 7)
   {
      GBitmap bitmap;
      ASSERT_FALSE(readInto(bitmap, &GBitmap::readJPEG, good.substr(0, length))) << length;
   }
   // Garbage inside the image data must never crash, whatever libjpeg makes of it.
   GBitmap bitmap;
   // The result is ignored on purpose: libjpeg may accept or reject such data, and the test only
   // needs the call to return.
   readInto(bitmap, &GBitmap::readJPEG, garbled);
}

TEST_F(BitmapJPEG, JngImagesReadThroughTheMngReader)
{
   const GBitmap colour = gradient(16, 8, GBitmap::RGB);
   GBitmap bitmap;
   ASSERT_TRUE(readInto(bitmap, &GBitmap::readMNG, jngFile(writeWith(colour, &GBitmap::writeJPEG), 16, 8, 10)));
   EXPECT_EQ(bitmap.getFormat(), GBitmap::RGB);
   ASSERT_EQ(bitmap.getWidth(), 16u);
   ASSERT_EQ(bitmap.getHeight(), 8u);
   EXPECT_LE(largestDifference(bitmap, colour), 8u);

   // A grey JNG becomes a one-byte alpha bitmap.
   const GBitmap grey = gradient(8, 8, GBitmap::Alpha);
   // Reads into the bitmap that still holds the RGB image, so format, size and pixels all have to
   // be replaced.
   ASSERT_TRUE(readInto(bitmap, &GBitmap::readMNG, jngFile(writeWith(grey, &GBitmap::writeJPEG), 8, 8, 8)));
   EXPECT_EQ(bitmap.getFormat(), GBitmap::Alpha);
   EXPECT_EQ(bitmap.getByteSize(), 64u);
   EXPECT_LE(largestDifference(bitmap, grey), 8u);
}

TEST_F(BitmapJPEG, BadJngFilesAreRefused)
{
   const std::string jpeg = writeWith(gradient(8, 8, GBitmap::RGB), &GBitmap::writeJPEG);
   const std::string good = jngFile(jpeg, 8, 8, 10);
   // Where a case changes a size or colour type, only the JNG header differs; the embedded JPEG is
   // still the valid 8 x 8 colour image.
   const struct
   {
      const char* what;
      std::string file;
   } cases[] = {
      {"not a JNG", "plain text, not an image"},
      {"header size larger than the cap", jngFile(jpeg, 100000, 8, 10)},
      {"zero width", jngFile(jpeg, 0, 8, 10)},
      {"unknown colour type", jngFile(jpeg, 8, 8, 9)},
      {"image data that is not JPEG", jngFile("definitely not jpeg data", 8, 8, 10)},
   };
   for (const auto& c : cases)
      expectRefused(&GBitmap::readMNG, c.file, c.what, capture);
   // Tries every fifth length. EXPECT lets the loop go on after a failure, so one run reports all
   // sampled lengths that were wrongly accepted.
   for (size_t length = 0; length < good.size(); length += 5)
   {
      GBitmap bitmap;
      EXPECT_FALSE(readInto(bitmap, &GBitmap::readMNG, good.substr(0, length))) << length;
   }
}
