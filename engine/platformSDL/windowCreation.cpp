// Opening the window on the start-up display device, and the windows the devices make.
#include "platformSDL/windowCreation.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platformSDL/d3dDevice.h"
#include "platformSDL/displayModes.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/openGLDevice.h"
#include "platformSDL/sdlLibrary.h"
#include "platformSDL/videoManager.h"
#include "platformSDL/voodoo2Device.h"

namespace
{
char gWindowTitle[512] = "Cobaltine Window";
Point2I gWindowSize;

struct DeviceDetector
{
   DisplayDevice* (*create)();
   const char* detected;
   const char* notDetected;
};
const DeviceDetector Detectors[] = {
   {[]() -> DisplayDevice* { return OpenGLDevice::create(); }, "   Accelerated OpenGL display device detected.",
    "   Accelerated OpenGL display device not detected."},
   {[]() -> DisplayDevice* { return D3DDevice::create(); }, "   Accelerated D3D device detected.",
    "   Accelerated D3D device not detected."},
   {[]() -> DisplayDevice* { return Voodoo2Device::create(); }, "   Voodoo 2 display device detected.",
    "   Voodoo 2 display device not detected."},
};

/// A number of the preference text, up to the next space or "x".
U32 nextNumber(const char*& text, bool lastField, U32 absent)
{
   while (*text == ' ' || *text == 'x')
      ++text;
   if (!*text)
      return absent;
   const U32 value = U32(Platform::atoi(text));
   if (!lastField)
      while (*text && *text != ' ' && *text != 'x')
         ++text;
   return value;
}
} // namespace

namespace Platform
{
bool initWindow(const Point2I& initialSize, const char* title)
{
   Con::printf("Video Init:");
   Video::init();
   for (const DeviceDetector& detector : Detectors)
   {
      DisplayDevice* device = detector.create();
      Con::printf("%s", device ? detector.detected : detector.notDetected);
      Video::installDevice(device);
   }
   Con::printf("%s", "");

   Platform::strcpyBounded(gWindowTitle, sizeof(gWindowTitle), title ? title : "");
   gWindowSize = initialSize;
   return selectStartDevice();
}

Resolution parseResolutionPreference(const char* text)
{
   if (!text)
      text = "";
   Resolution resolution;
   resolution.w = nextNumber(text, false, 800);
   resolution.h = nextNumber(text, false, 600);
   resolution.bpp = nextNumber(text, true, 16);
   return resolution;
}

bool selectStartDevice()
{
   Video::resetCurrentMode();
   const Resolution mode = parseResolutionPreference(Con::getVariable("$pref::Video::resolution"));
   const bool fullScreen = Con::getBoolVariable("$pref::Video::fullScreen");
   const char* names[] = {Con::getVariable("$pref::Video::displayDevice"), "D3D", "OpenGL", "Voodoo2"};
   for (const char* name : names)
      if (Video::setDevice(name, S32(mode.w), S32(mode.h), S32(mode.bpp), fullScreen))
         return true;
   return false;
}

SDL_Window* createGameWindow(U32 width, U32 height, bool fullScreen)
{
   if (!GameWindow::startVideo())
      return nullptr;
   // Leaving full screen on focus loss is the video manager's decision, not SDL's.
   sdl().SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
   // The window's framebuffer is chosen from these when it is made: what the devices
   // ask of their pixel format.
   sdl().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
   sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
   sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
   sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
   sdl().GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
   sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
   Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
   if (fullScreen)
      flags |= SDL_WINDOW_BORDERLESS;
   SDL_Window* window = sdl().CreateWindow(gWindowTitle, 0, 0, int(width), int(height), flags);
   GameWindow::setGameWindow(window);
   return window;
}

SDL_Window* createCurtainWindow(U32 width, U32 height)
{
   // A window surface drawn through a GL renderer would take the game's context away.
   sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
   SDL_Window* curtain = sdl().CreateWindow("", 0, 0, int(width), int(height), SDL_WINDOW_BORDERLESS);
   if (!curtain)
      return nullptr;
   if (SDL_Surface* surface = sdl().GetWindowSurface(curtain))
   {
      sdl().FillRect(surface, nullptr, sdl().MapRGB(surface->format, 0x80, 0x80, 0x80));
      sdl().UpdateWindowSurface(curtain);
   }
   return curtain;
}

void destroyCurtainWindow(SDL_Window* curtain)
{
   if (!curtain)
      return;
   // Destroying a window leaves no GL context current; the game window's comes back.
   SDL_Window* window = sdl().GL_GetCurrentWindow();
   SDL_GLContext context = sdl().GL_GetCurrentContext();
   sdl().DestroyWindow(curtain);
   if (context)
      sdl().GL_MakeCurrent(window, context);
}

void minimizeWindow()
{
   if (SDL_Window* window = GameWindow::get())
      sdl().MinimizeWindow(window);
}

void setWindowSize(U32 width, U32 height)
{
   gWindowSize.set(S32(width), S32(height));
}

const Point2I& getWindowSize()
{
   return gWindowSize;
}
} // namespace Platform
