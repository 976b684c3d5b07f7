// Reading the frame for a screen shot.
#include "vgx/screenShot.h"

#include "platformSDL/glBinding.h"
#include "platformSDL/windowCreation.h"
#include "vgx/gBitmap.h"

#include <cstring>
#include <vector>

namespace
{
void (*gFrameRedraw)() = nullptr;
} // namespace

void ScreenShot::setFrameRedraw(void (*redraw)())
{
   gFrameRedraw = redraw;
}

GBitmap* ScreenShot::readFrame()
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
