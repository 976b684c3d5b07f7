// The screenShot script function: the front buffer written as a PNG or JPEG file.
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/windowCreation.h"
#include "vgx/gBitmap.h"
#include "vgx/screenShot.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
void (*gFrameRedraw)() = nullptr;

/// Reads the frame (the canvas fills the window) into an RGB bitmap, top row first;
/// null when there is nothing to read.
GBitmap* readFrontBuffer()
{
   const Point2I size = Platform::getWindowSize();
   if (size.x <= 0 || size.y <= 0)
      return nullptr;
   const U32 width = U32(size.x);
   const U32 height = U32(size.y);
   const size_t rowBytes = size_t(width) * 3;
   // Rows of RGB bytes are packed tight: most widths are not a multiple of 4.
   std::vector<U8> pixels(rowBytes * height);
   glPixelStorei(GL_PACK_ALIGNMENT, 1);
   if (gFrameRedraw)
   {
      gFrameRedraw();
      glReadBuffer(GL_BACK);
   }
   else
      glReadBuffer(GL_FRONT);
   glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGB, GL_UNSIGNED_BYTE, pixels.data());

   GBitmap* bitmap = new GBitmap(width, height, false, GBitmap::RGB);
   // GL rows run bottom-up, bitmap rows top-down.
   for (U32 y = 0; y < height; y++)
      std::memcpy(bitmap->getAddress(0, y), pixels.data() + rowBytes * (height - 1 - y), rowBytes);
   return bitmap;
}
} // namespace

void ScreenShot::setFrameRedraw(void (*redraw)())
{
   gFrameRedraw = redraw;
}

ConsoleFunction(screenShot, void, 3, 3, "(string file, string format)Take a screenshot.\n\n@param format One of JPEG or PNG.")
{
   // The file is opened only once there is a frame: a failed shot leaves it as it was.
   const std::unique_ptr<GBitmap> bitmap(readFrontBuffer());
   if (!bitmap)
   {
      Con::errorf("screenShot - there is no frame to capture.");
      return;
   }
   FileStream stream;
   if (!gResourceManager || !gResourceManager->openFileForWrite(stream, argv[1], File::Write))
   {
      Con::printf("Failed to open file '%s'.", argv[1]);
      return;
   }
   if (std::strcmp(argv[2], "JPEG") == 0)
      bitmap->writeJPEG(stream);
   else
      bitmap->writePNG(stream);
}
