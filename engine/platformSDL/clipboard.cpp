// The system clipboard's text, UTF-8 both ways. Without a display there is no
// clipboard: it reads "" and writing fails.
#include "console/console.h"
#include "platform/platform.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/sdlLibrary.h"

namespace Platform
{
const char* getClipboard()
{
   if (!GameWindow::startVideo() || !sdl().HasClipboardText())
      return "";
   char* text = sdl().GetClipboardText();
   if (!text)
      return "";
   const dsize_t size = strlen(text) + 1;
   char* copy = Con::getReturnBuffer(U32(size));
   memcpy(copy, text, size);
   sdl().free(text);
   return copy;
}

bool setClipboard(const char* text)
{
   return text && GameWindow::startVideo() && sdl().SetClipboardText(text) == 0;
}
} // namespace Platform
