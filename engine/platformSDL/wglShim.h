#pragma once
// The context functions of the GL table (create, make current, delete, swap, swap
// interval, driver lookups, pixel formats) done over SDL. The system loader hands these
// out when the GL binding asks the system GL library for its context functions.
#include "platformSDL/glTypes.h"

#include <vector>

struct SDL_Window;

/// A window's drawing surface: the window and the pixel format chosen for it.
struct GLDeviceContext
{
   SDL_Window* window = nullptr;
   S32 pixelFormat = 0;
   /// The formats the window's screen offers, read at the first question.
   std::vector<PixelFormatDescriptor> formats;
   bool formatsRead = false;
};

namespace WglShim
{
/// The context function of that name (as the engine calls it: wglCreateContext,
/// wglGetExtensionsStringARB, ...), or null when this layer has none of that name.
GLProc find(const char* name);
/// A drawing surface for the window (null without a window); give it back with
/// releaseDC.
GLDeviceContext* getDC(SDL_Window* window);
void releaseDC(GLDeviceContext* context);
} // namespace WglShim
