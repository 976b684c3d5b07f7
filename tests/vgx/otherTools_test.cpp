// Images written by other programs (Python's imaging library and ImageMagick) at
// test time read to the pixels they were made from.
#include "core/color.h"
#include "core/fileStream.h"
#include "harness/consoleHarness.h"
#include "vgx/gBitmap.h"
#include "vgx/imageFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace imagefiles;

namespace
{
// With 13 pixels, BMP rows need padding: 39 bytes of RGB become 40, and 13 indices become 16. The
// sizes must match W and H in PilScript.
constexpr U32 Width = 13, Height = 7;

/// Smooth values for lossy files.
U8 gradient(U32 x, U32 y, U32 c)
{
   // The largest value is 40 + 72 + 54 + 80 = 246, so nothing wraps around. A wrap would put a
   // hard edge in the image, which JPEG blurs beyond the tolerance.
   return U8(40 + x * 6 + y * 9 + c * 40);
}

/// Alpha channel of the RGBA test images.
U8 alphaAt(U32 x, U32 y)
{
   // Runs from 255 down to 255 - 180 - 6 = 69, so it does not wrap either.
   return U8(255 - x * 15 - y);
}

// Runs the command through the shell with its output thrown away, and answers whether it exited
// with 0. The tests also use it to run the conversions themselves, not just to look for a program.
bool hasProgram(const char* check)
{
   return std::system((std::string(check) + " >/dev/null 2>&1").c_str()) == 0;
}

class OtherTools : public morvel::test::ConsoleTest
{
protected:
   // A failed open or read is recorded with the file name, but the bitmap is returned anyway;
   // callers have to check it before they use its pixels.
   GBitmap read(const char* name, Reader reader)
   {
      GBitmap bitmap;
      FileStream in;
      EXPECT_TRUE(in.open(name, File::Read)) << name;
      EXPECT_TRUE((bitmap.*reader)(in)) << name;
      return bitmap;
   }

   /// Every channel of every pixel within `tolerance` of value(x, y, channel).
   void expectPixels(const char* name, Reader reader, GBitmap::BitmapFormat format,
                     const std::function<U8(U32, U32, U32)>& value, U32 tolerance = 0)
   {
      SCOPED_TRACE(name);
      const GBitmap bitmap = read(name, reader);
      // Format and size come first because the loops below index by Width, Height and the bytes
      // per pixel. A failed ASSERT leaves just this method, so the calling test goes on to its
      // next file.
      ASSERT_EQ(bitmap.getFormat(), format);
      ASSERT_EQ(bitmap.getWidth(), Width);
      ASSERT_EQ(bitmap.getHeight(), Height);
      for (U32 y = 0; y < Height; ++y)
         for (U32 x = 0; x < Width; ++x)
            for (U32 c = 0; c < bitmap.getBytesPerPixel(); ++c)
               ASSERT_LE(std::abs(int(bitmap.getAddress(x, y)[c]) - int(value(x, y, c))), int(tolerance))
                  << x << "," << y << " channel " << c;
   }

   /// A binary PPM (RGB) or PAM (RGBA) of value(x, y, channel).
   void writeNetpbm(const char* name, U32 channels, const std::function<U8(U32, U32, U32)>& value)
   {
      // PPM has no alpha, so four channels need the PAM header. Any count other than 3 gets the
      // header with DEPTH 4, so 3 and 4 are the usable values.
      std::string file = channels == 3 ? "P6\n" + std::to_string(Width) + " " + std::to_string(Height) + "\n255\n"
                                       : "P7\nWIDTH " + std::to_string(Width) + "\nHEIGHT " + std::to_string(Height) +
                                            "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
      // The raw bytes follow the header at once: top row first, with the channels of a pixel side
      // by side.
      for (U32 y = 0; y < Height; ++y)
         for (U32 x = 0; x < Width; ++x)
            for (U32 c = 0; c < channels; ++c)
               file += char(value(x, y, c));
      tempDir.writeFile(name, file);
   }
};

// Repeats the C++ formulas in Python, so a change to pattern, gradient, alphaAt or the size has to
// be made in both places. Palette entry i is (i, 255 - i, i // 2), which paletteColour works out
// again in the test.
const char* const PilScript = R"(
from PIL import Image
W, H = 13, 7
def pattern(x, y, c): return (x * 37 + y * 11 + c * 70) % 256
def gradient(x, y, c): return (40 + x * 6 + y * 9 + c * 40) % 256
def alpha(x, y): return 255 - x * 15 - y
def image(mode, value):
    im = Image.new(mode, (W, H))
    im.putdata([value(x, y) for y in range(H) for x in range(W)])
    return im
rgb = image('RGB', lambda x, y: tuple(pattern(x, y, c) for c in range(3)))
rgba = image('RGBA', lambda x, y: tuple(pattern(x, y, c) for c in range(3)) + (alpha(x, y),))
rgb.save('pil_rgb.png')
rgba.save('pil_rgba.png')
image('L', lambda x, y: pattern(x, y, 0)).save('pil_grey.png')
pal = Image.new('P', (W, H))
pal.putpalette([v for i in range(256) for v in (i, 255 - i, i // 2)])
pal.putdata([pattern(x, y, 0) for y in range(H) for x in range(W)])
pal.save('pil_pal.png')
pal.save('pil8.bmp')
rgb.save('pil24.bmp')
rgba.save('pil32.bmp')
smooth = image('RGB', lambda x, y: tuple(gradient(x, y, c) for c in range(3)))
smooth.save('pil.jpg', quality=95)
smooth.save('pil_progressive.jpg', quality=95, progressive=True)
image('L', lambda x, y: gradient(x, y, 0)).save('pil_grey.jpg', quality=95)
)";
} // namespace

TEST_F(OtherTools, PythonImagingLibraryFiles)
{
   // A missing library skips the test, while a script that fails once the library is there is a
   // failure.
   if (!hasProgram("/usr/bin/python3 -c 'import PIL'"))
      GTEST_SKIP() << "Python's imaging library is not installed";
   tempDir.writeFile("make.py", PilScript);
   // The script saves under bare names and read opens the same names, so both count on the working
   // directory being the scratch folder.
   ASSERT_TRUE(hasProgram("/usr/bin/python3 make.py"));

   expectPixels("pil_rgb.png", &GBitmap::readPNG, GBitmap::RGB, pattern);
   expectPixels("pil_rgba.png", &GBitmap::readPNG, GBitmap::RGBA,
                [](U32 x, U32 y, U32 c) { return c < 3 ? pattern(x, y, c) : alphaAt(x, y); });
   // A grey image comes back as the one-channel Alpha format, so pattern is asked for channel 0
   // alone.
   expectPixels("pil_grey.png", &GBitmap::readPNG, GBitmap::Alpha, pattern);
   const auto paletteColour = [](U32 x, U32 y, U32 c) {
      const U8 i = pattern(x, y, 0);
      return c == 0 ? i : c == 1 ? U8(255 - i) : U8(i / 2);
   };
   // The PNG reader turns palette indices into RGB, whereas the BMP reader below keeps them, so
   // there the indices themselves are compared.
   expectPixels("pil_pal.png", &GBitmap::readPNG, GBitmap::RGB, paletteColour);
   expectPixels("pil8.bmp", &GBitmap::readBMP, GBitmap::Palettized, pattern);
   expectPixels("pil24.bmp", &GBitmap::readBMP, GBitmap::RGB, pattern);
   // The file was saved from the RGBA image, but it reads as RGB: the fourth byte is dropped.
   expectPixels("pil32.bmp", &GBitmap::readBMP, GBitmap::RGB, pattern);
   ColorI colour;
   // getColor goes through the palette. Pixel (3, 2) has index 3 * 37 + 2 * 11 = 133, so the
   // colour is (133, 122, 66) with alpha 255.
   ASSERT_TRUE(read("pil8.bmp", &GBitmap::readBMP).getColor(3, 2, colour));
   EXPECT_EQ(colour, ColorI(paletteColour(3, 2, 0), paletteColour(3, 2, 1), paletteColour(3, 2, 2), 255));
   // JPEG is lossy, so a channel may be off by up to 10; the formats above must match exactly.
   expectPixels("pil.jpg", &GBitmap::readJPEG, GBitmap::RGB, gradient, 10);
   expectPixels("pil_progressive.jpg", &GBitmap::readJPEG, GBitmap::RGB, gradient, 10);
   expectPixels("pil_grey.jpg", &GBitmap::readJPEG, GBitmap::Alpha, gradient, 10);
}

TEST_F(OtherTools, ImageMagickFiles)
{
   if (!hasProgram("convert -version"))
      GTEST_SKIP() << "ImageMagick is not installed";
   // The pattern files feed the lossless formats and the smooth ones the JPEG-based formats.
   writeNetpbm("pattern.ppm", 3, pattern);
   writeNetpbm("pattern.pam", 4, [](U32 x, U32 y, U32 c) { return c < 3 ? pattern(x, y, c) : alphaAt(x, y); });
   writeNetpbm("smooth.ppm", 3, gradient);
   writeNetpbm("smooth.pam", 4, [](U32 x, U32 y, U32 c) { return c < 3 ? gradient(x, y, c) : alphaAt(x, y); });
   // The PNG24:, PNG32: and BMP3: prefixes fix the kind of file written, which ImageMagick would
   // otherwise choose from the image.
   for (const char* command : {"convert pattern.ppm PNG24:im_rgb.png", "convert pattern.pam PNG32:im_rgba.png",
                               "convert pattern.ppm -interlace PNG im_interlaced.png",
                               "convert pattern.ppm BMP3:im3.bmp", "convert pattern.ppm im.bmp",
                               "convert smooth.ppm -quality 95 im.jpg", "convert smooth.ppm -quality 95 im.jng",
                               "convert smooth.pam -quality 95 im_alpha.jng"})
      ASSERT_TRUE(hasProgram(command)) << command;

   const auto patternWithAlpha = [](U32 x, U32 y, U32 c) { return c < 3 ? pattern(x, y, c) : alphaAt(x, y); };
   expectPixels("im_rgb.png", &GBitmap::readPNG, GBitmap::RGB, pattern);
   expectPixels("im_rgba.png", &GBitmap::readPNG, GBitmap::RGBA, patternWithAlpha);
   expectPixels("im_interlaced.png", &GBitmap::readPNG, GBitmap::RGB, pattern);
   expectPixels("im3.bmp", &GBitmap::readBMP, GBitmap::RGB, pattern);
   expectPixels("im.bmp", &GBitmap::readBMP, GBitmap::RGB, pattern);
   expectPixels("im.jpg", &GBitmap::readJPEG, GBitmap::RGB, gradient, 10);
   expectPixels("im.jng", &GBitmap::readMNG, GBitmap::RGB, gradient, 10);
   // The tolerance covers the alpha channel as well as the colours.
   expectPixels("im_alpha.jng", &GBitmap::readMNG, GBitmap::RGBA,
                [](U32 x, U32 y, U32 c) { return c < 3 ? gradient(x, y, c) : alphaAt(x, y); }, 10);
}
