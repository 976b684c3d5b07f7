#pragma once
// The display side of the window system: whether a display is there, the desktop's
// mode, the modes the display offers, and full-screen mode changes of the game window.
#include "platform/types.h"

#include <vector>

struct SDL_Window;

struct DisplayMode
{
   U32 width;
   U32 height;
   U32 bpp;
};

namespace DisplayModes
{
/// The desktop's mode, read once (0 0 0 without a display). A 24-bit X display reports
/// 32 bits, as the same colours count on other systems.
const DisplayMode& desktop();
/// Tests: the desktop mode the layer reports (null: read it from the display again).
void setDesktopForTests(const DisplayMode* mode);
/// The refresh rate in Hz of the display the game window is on; 0 without a window or
/// when the display does not tell.
U32 refreshRate();
/// Every mode the display offers, smallest first.
std::vector<DisplayMode> list();
/// Puts the window in full screen at the display mode nearest to the size; false when
/// the display refuses.
bool enterFullScreen(SDL_Window* window, U32 width, U32 height, U32 bpp);
/// Back to the desktop's own mode, windowed.
void leaveFullScreen(SDL_Window* window);
} // namespace DisplayModes
