// Display modes through SDL.
#include "platformSDL/displayModes.h"

#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/sdlLibrary.h"

#include <algorithm>
#include <optional>

namespace
{
// Empty means not read yet. A failed read is stored too, as 0 0 0, so desktop() does not ask again
// until setDesktopForTests(nullptr) empties it.
std::optional<DisplayMode> gDesktop;

U32 reportedDepth(Uint32 format)
{
   const U32 bits = SDL_BITSPERPIXEL(format);
   // SDL counts only the colour bits: RGB888 gives 24 and is reported as 32, while RGB565 stays
   // 16.
   return bits == 24 ? 32 : bits;
}
} // namespace

namespace DisplayModes
{
const DisplayMode& desktop()
{
   if (!gDesktop)
   {
      SDL_DisplayMode mode;
      if (GameWindow::startVideo() && sdl().GetDesktopDisplayMode(0, &mode) == 0)
         gDesktop = DisplayMode{U32(mode.w), U32(mode.h), reportedDepth(mode.format)};
      else
         gDesktop = DisplayMode{0, 0, 0};
   }
   return *gDesktop;
}

void setDesktopForTests(const DisplayMode* mode)
{
   if (mode)
      gDesktop = *mode;
   else
      gDesktop.reset();
}

U32 refreshRate()
{
   SDL_Window* window = GameWindow::get();
   // Without a window the index is -1, which ends the test below before SDL is asked about a
   // display.
   const int display = window ? sdl().GetWindowDisplayIndex(window) : -1;
   SDL_DisplayMode mode;
   if (display < 0 || sdl().GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
      return 0;
   return U32(mode.refresh_rate);
}

std::vector<DisplayMode> list()
{
   std::vector<DisplayMode> modes;
   if (!GameWindow::startVideo())
      return modes;
   const int count = sdl().GetNumDisplayModes(0);
   // SDL returns a negative count on failure, so the loop is skipped and the list stays empty.
   for (int i = 0; i < count; ++i)
   {
      SDL_DisplayMode mode;
      if (sdl().GetDisplayMode(0, i, &mode) == 0)
         modes.push_back(DisplayMode{U32(mode.w), U32(mode.h), reportedDepth(mode.format)});
   }
   // SDL lists the largest first.
   std::reverse(modes.begin(), modes.end());
   return modes;
}

bool enterFullScreen(SDL_Window* window, U32 width, U32 height, U32 bpp)
{
   if (!window)
      return false;
   SDL_DisplayMode wanted = {};
   wanted.w = int(width);
   wanted.h = int(height);
   // Depths other than 16 ask for RGB888, the format that reportedDepth turns into 32.
   wanted.format = bpp == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
   SDL_DisplayMode closest;
   if (!sdl().GetClosestDisplayMode(0, &wanted, &closest))
      return false;
   // The mode has to be set first, because SDL_WINDOW_FULLSCREEN switches the display to the mode
   // stored in the window.
   if (sdl().SetWindowDisplayMode(window, &closest) != 0)
      return false;
   return sdl().SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
}

void leaveFullScreen(SDL_Window* window)
{
   if (window)
      sdl().SetWindowFullscreen(window, 0);
}
} // namespace DisplayModes
