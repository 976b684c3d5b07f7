#pragma once
// The pixel formats the X server's GL offers for a window, described as the engine's
// pixel-format records.
#include "platformSDL/glTypes.h"

#include <vector>

struct SDL_Window;

namespace GlxPixelFormats
{
/// Every window-drawable format of the window's screen, in the server's order. Empty
/// when the window is not on an X server or its GL cannot be asked.
std::vector<PixelFormatDescriptor> describe(SDL_Window* window);
} // namespace GlxPixelFormats
