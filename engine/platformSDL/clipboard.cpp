// The system clipboard's text, UTF-8 both ways. Without a display there is no
// clipboard: it reads "" and writing fails.
#include "console/console.h"
#include "platform/platform.h"
#include "platformSDL/gameWindowHandle.h"

#include <SDL.h>

namespace Platform
{
const char* getClipboard()
{
   if (!GameWindow::startVideo() || !SDL_HasClipboardText())
      return "";
   char* text = SDL_GetClipboardText();
   if (!text)
      return "";
   const dsize_t size = strlen(text) + 1;
   char* copy = Con::getReturnBuffer(U32(size));
   memcpy(copy, text, size);
   SDL_free(text);
   return copy;
}

bool setClipboard(const char* text)
{
   return text && GameWindow::startVideo() && SDL_SetClipboardText(text) == 0;
}
} // namespace Platform
