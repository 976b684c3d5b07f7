// png2jpg: splits a PNG into a JPEG colour image and, when the PNG has alpha, a
// greyscale JPEG of the alpha channel (the ".alpha.jpg" companion textures merge back).
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "vgx/gBitmap.h"

#include <cstring>
#include <string>

namespace
{
/// The name with its first ".png" (and what follows) replaced by suffix, or with suffix
/// appended when it has no ".png".
std::string companionName(const char* pngName, const char* suffix)
{
   const char* match = std::strstr(pngName, ".png");
   return std::string(pngName, match ? match : pngName + std::strlen(pngName)) + suffix;
}

/// Writes a JPEG; false after printing the error the script sees.
bool writeJpegFile(const GBitmap& image, const std::string& name, const char* what)
{
   FileStream out;
   if (!gResourceManager || !gResourceManager->openFileForWrite(out, name.c_str(), File::Write))
   {
      Con::printf("Error: unable to open file: %s for writing\n", name.c_str());
      return false;
   }
   if (!image.writeJPEG(out))
   {
      Con::printf("Error: couldn't write %s as a jpg\n", what);
      return false;
   }
   return true;
}
} // namespace

ConsoleFunction(png2jpg, S32, 2, 3, "png2jpg(pngName,[quality=0-100])")
{
   GBitmap::setJpegQuality(argc > 2 ? Platform::atoi(argv[2]) : 90);
   const char* pngName = argv[1];
   Con::printf("Converting file: %s", pngName);

   GBitmap image;
   {
      FileStream in;
      if (!in.open(pngName, File::Read))
      {
         Con::printf("Error: unable to open file: %s for reading\n", pngName);
         return -1;
      }
      if (!image.readPNG(in))
      {
         Con::printf("Error: unable to read %s as a .PNG\n", pngName);
         return -1;
      }
   }
   if (image.getFormat() != GBitmap::RGB && image.getFormat() != GBitmap::RGBA)
   {
      Con::printf("Error: %s is not a 24 or 32-bit .PNG\n", pngName);
      return -1;
   }

   const bool hasAlpha = image.getFormat() == GBitmap::RGBA;
   GBitmap alpha;
   if (hasAlpha)
   {
      GBitmap color(image.getWidth(), image.getHeight(), false, GBitmap::RGB);
      alpha.allocateBitmap(image.getWidth(), image.getHeight(), false, GBitmap::Alpha);
      const U8* in = image.getBits();
      U8* rgb = color.getBits();
      U8* a = alpha.getBits();
      for (U32 i = 0, count = image.getWidth() * image.getHeight(); i < count; ++i, in += 4, rgb += 3)
      {
         std::memcpy(rgb, in, 3);
         a[i] = in[3];
      }
      image.swap(color);
      Con::printf("texture: width=%i, height=%i\n", int(image.getWidth()), int(image.getHeight()));
   }

   if (!writeJpegFile(image, companionName(pngName, ".jpg"), "RGB"))
      return -1;
   if (hasAlpha)
   {
      GBitmap::setJpegQuality(60);
      if (!writeJpegFile(alpha, companionName(pngName, ".alpha.jpg"), "alpha"))
         return -1;
   }
   return 0;
}
