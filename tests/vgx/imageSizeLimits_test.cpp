// The size an image file may declare: each side and the area are bounded, so that a
// few bytes of a file never make a reader take memory for a huge image.
#include "vgx/bitmapStreamIO.h"
#include "vgx/imageFiles.h"

#include <gtest/gtest.h>

using namespace imagefiles;

namespace
{
class ImageSizeLimits : public morvel::test::ConsoleTest
{
};

void putU32At(std::string& bytes, size_t at, U32 value)
{
   for (int i = 0; i < 4; ++i)
      bytes[at + i] = char(value >> (8 * i));
}
} // namespace

TEST_F(ImageSizeLimits, SidesAndAreaAreBounded)
{
   const struct
   {
      S64 width;
      S64 height;
      bool allowed;
   } cases[] = {
      {1, 1, true},         {4096, 4096, true},  {4097, 4096, false}, {16384, 1024, true},
      {16384, 1025, false}, {1, 16384, true},    {1, 16385, false},   {0, 1, false},
      {1, 0, false},        {-1, 1, false},      {65536, 65536, false},
   };
   for (const auto& c : cases)
   {
      capture.clear();
      EXPECT_EQ(checkImageSize("reader", c.width, c.height), c.allowed) << c.width << "x" << c.height;
      EXPECT_EQ(capture.contains("reader - unsupported size"), !c.allowed) << c.width << "x" << c.height;
   }
}

TEST_F(ImageSizeLimits, EveryReaderRefusesAHugeImageInASmallFile)
{
   // (JNG and MNG headers meet libmng's own, smaller maximum first.)
   const std::string jpeg = writeWith(patternBitmap(16, 16, GBitmap::RGB), &GBitmap::writeJPEG);
   std::string bmp = bmpFile(24, 2, 2);
   putU32At(bmp, 18, 8192);
   putU32At(bmp, 22, 4096);
   // 1-bit rows keep the file small.
   PngSpec tallPng;
   tallPng.colorType = PNG_COLOR_TYPE_GRAY;
   tallPng.bitDepth = 1;
   tallPng.width = 16384;
   tallPng.height = 1025;
   tallPng.rows.assign(1025, std::vector<U8>(2048));
   const struct
   {
      const char* what;
      Reader reader;
      std::string file;
   } cases[] = {
      {"JPEG", &GBitmap::readJPEG, withJpegSize(jpeg, 16384, 16384)},
      {"PNG", &GBitmap::readPNG,
       pngFile(tallPng)},
      {"BMP", &GBitmap::readBMP, bmp},
   };
   for (const auto& c : cases)
   {
      expectRefused(c.reader, c.file, c.what, capture);
      EXPECT_TRUE(capture.contains("unsupported size")) << c.what;
   }
}
