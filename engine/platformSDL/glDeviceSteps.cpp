/*
 * Provides the steps a display device is set up, switched and torn down with: driver strings, mode
 * choice, rendering context, drawing surface and window. They work on shared state, namely
 * gDeviceContext, gRenderContext and the game window, so order matters. createRenderContext needs
 * the surface in place, and tearDown goes backwards through textures, context, surface and window.
 * TestWindow and Curtain each hold a window and give it up in their destructors.
 */
#include "platformSDL/glDeviceSteps.h"

#include "console/console.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platformSDL/drawingContext.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/displayModes.h"
#include "platformSDL/openGLDevice.h"
#include "platformSDL/pixelFormat.h"
#include "platformSDL/sdlLibrary.h"
#include "platformSDL/videoManager.h"
#include "platformSDL/wglShim.h"
#include "platformSDL/windowCreation.h"

namespace GLDeviceSteps
{
const char* glText(GLenum name)
{
   const char* text = reinterpret_cast<const char*>(glGetString(name));
   // glGetString gives null without a current context, and so does its stub; the empty string
   // keeps strlen and the formatting in driverInfo valid.
   return text ? text : "";
}

const char* driverInfo()
{
   const char* parts[] = {glText(GL_VENDOR), glText(GL_RENDERER), glText(GL_VERSION), glText(GL_EXTENSIONS)};
   // Three tabs and the terminating zero; the loop adds the lengths of the four texts.
   U32 size = 4;
   for (const char* part : parts)
      size += Platform::strlen(part);
   char* info = Con::getReturnBuffer(size);
   Platform::sprintf(info, size, "%s\t%s\t%s\t%s", parts[0], parts[1], parts[2], parts[3]);
   return info;
}

void printDriverInfo()
{
   Con::printf("OpenGL driver information:");
   const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
   const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
   const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
   if (vendor)
      Con::printf("  Vendor: %s", vendor);
   if (renderer)
      Con::printf("  Renderer: %s", renderer);
   if (version)
      Con::printf("  Version: %s", version);
}

bool isNewCard(const char* vendor, const char* renderer)
{
   // A change in either name is enough to count as a new card.
   return Platform::strcmp(vendor, Con::getVariable("$pref::Video::profiledVendor")) != 0 ||
          Platform::strcmp(renderer, Con::getVariable("$pref::Video::profiledRenderer")) != 0;
}

bool readWindowGamma(F32& gamma)
{
   U16 ramp[3][256];
   if (!GameWindow::get() || sdl().GetWindowGammaRamp(GameWindow::get(), ramp[0], ramp[1], ramp[2]) != 0)
      return false;
   // Only the first ramp, red, is used to work out the gamma.
   return OpenGLDevice::gammaFromRamp(ramp[0], gamma);
}

void killTextures()
{
   Con::printf("Killing the texture manager...");
   if (Game)
      Game->killTextures();
}

void resurrectTextures()
{
   Con::printf("Resurrecting the texture manager...");
   if (Game)
      Game->resurrectTextures();
}

void releaseDeviceContext()
{
   Con::printf("Releasing the device context...");
   WglShim::releaseDC(gDeviceContext);
   gDeviceContext = nullptr;
}

void centreWindow(U32 width, U32 height)
{
   const DisplayMode& desktop = DisplayModes::desktop();
   int top = 0, left = 0, bottom = 0, right = 0;
   sdl().GetWindowBordersSize(GameWindow::get(), &top, &left, &bottom, &right);
   // SDL positions the client area, so the outer size is centred and the left and top borders are
   // added back. With a 1920x1080 desktop, an 800x600 client and borders of 2, 2, 2 and 30 on top,
   // the outer size is 804x632 and the client lands at 560, 254.
   const int outerWidth = int(width) + left + right;
   const int outerHeight = int(height) + top + bottom;
   sdl().SetWindowSize(GameWindow::get(), int(width), int(height));
   sdl().SetWindowPosition(GameWindow::get(), (int(desktop.width) - outerWidth) / 2 + left,
                         (int(desktop.height) - outerHeight) / 2 + top);
}

// Always returns false, so a failing mode switch can return this call's result directly.
bool failDisplayChange(bool fullScreenAfter, const char* error)
{
   Video::setFullScreen(fullScreenAfter);
   Con::setBoolVariable("$pref::Video::fullScreen", fullScreenAfter);
   DisplayModes::leaveFullScreen(GameWindow::get());
   Con::errorf("%s", error);
   Platform::alertOk("Display Change Failed", "Hardware failed to switch to the specified mode.");
   return false;
}

void printPixelFormat(const PixelFormatDescriptor& format)
{
   Con::printf("Pixel format set:");
   Con::printf("  %d color bits, %d depth bits, %d stencil bits", format.colorBits, format.depthBits,
               format.stencilBits);
}

bool createRenderContext()
{
   Con::printf("Creating a new rendering context...");
   gRenderContext = wglCreateContext(gDeviceContext);
   if (!gRenderContext)
      return false;
   Con::printf("Making the new rendering context current...");
   // If this fails, gRenderContext stays set, and releaseRenderContext can still delete the
   // context.
   return wglMakeCurrent(gDeviceContext, gRenderContext) != 0;
}

// Both mode and fullScreen are read and rewritten. A windowed request that cannot be met becomes
// full screen, and fullScreen keeps that change even when a later check returns false.
bool chooseScreenMode(const char* deviceClass, const Vector<Resolution>& modes, bool fullScreenOnly,
                      U32 windowedDepth, Resolution& mode, bool& fullScreen)
{
   const DisplayMode& desktop = DisplayModes::desktop();
   if (!fullScreen)
   {
      bool forced = true;
      if (fullScreenOnly)
         Con::warnf("%s::setScreenMode - device or desktop color depth does not allow windowed mode!", deviceClass);
      else if (mode.w >= desktop.width || mode.h >= desktop.height)
         Con::warnf("%s::setScreenMode -- can't switch to resolution larger than desktop in windowed mode!",
                    deviceClass);
      else
         forced = false;
      if (forced)
      {
         Con::evaluate("screenModeForceFullscreen();", false, nullptr);
         fullScreen = true;
      }
   }
   if (mode.w < 800 || mode.h < 600)
   {
      Con::warnf("%s::setScreenMode -- can't go smaller than 800x600!", deviceClass);
      return false;
   }
   if (!fullScreen)
   {
      // A window shares the desktop's surface, so the depth asked for is replaced by the caller's
      // windowed depth.
      mode.bpp = windowedDepth;
      return true;
   }
   // The depth is set before the search because mode is also what nearestMode starts from.
   if (fullScreenOnly)
      mode.bpp = 16;
   if (!OpenGLDevice::nearestMode(modes, mode))
   {
      Con::warnf("%s::setScreenMode - no full-screen mode to choose from!", deviceClass);
      return false;
   }
   return true;
}

// texturesKilled is only ever set to true here, so the caller must initialise it. It stays true if
// a later step fails, which tells the caller that the textures are gone.
bool releaseRenderContext(bool killFirst, const char* deleteLine, bool deleteIt, bool& texturesKilled)
{
   if (!gRenderContext)
      return true;
   if (killFirst)
   {
      // Textures go while the context is still current, because GL calls that delete them need
      // one.
      killTextures();
      texturesKilled = true;
   }
   Con::printf("Making the rendering context not current...");
   if (!wglMakeCurrent(nullptr, nullptr))
      return false;
   Con::printf("%s", deleteLine);
   if (deleteIt && !wglDeleteContext(gRenderContext))
      return false;
   // Reached with deleteIt false as well: the handle is then dropped without wglDeleteContext.
   gRenderContext = nullptr;
   return true;
}

void releaseWindow()
{
   // The surface was obtained from the window, so it is released before the window is destroyed.
   if (gDeviceContext)
      releaseDeviceContext();
   if (GameWindow::get())
   {
      Con::printf("Destroying the window...");
      GameWindow::close();
   }
}

bool tearDown(const char* deleteLine, bool& texturesKilled)
{
   texturesKilled = false;
   // On failure the surface and window are left in place.
   if (!releaseRenderContext(true, deleteLine, true, texturesKilled))
      return false;
   releaseWindow();
   return true;
}
} // namespace GLDeviceSteps

TestWindow::TestWindow()
{
   // Hidden and borderless, so pixel formats can be tried without anything appearing on screen.
   window = sdl().CreateWindow("", 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
   context = WglShim::getDC(window);
}

TestWindow::~TestWindow()
{
   WglShim::releaseDC(context);
   if (window)
      sdl().DestroyWindow(window);
}

// format goes in as the request and comes out as the format found. Index 0 means none was found,
// and format then is not replaced by a description.
S32 TestWindow::choose(U32 colorBits, U32 depthBits, U32 stencilBits, PixelFormatDescriptor& format)
{
   Platform::setupPixelFormat(format, colorBits, depthBits, stencilBits, false);
   const S32 index = Platform::chooseBestPixelFormat(context, format);
   if (index)
      wglDescribePixelFormat(context, index, sizeof(format), &format);
   return index;
}

Curtain::~Curtain()
{
   close();
}

void Curtain::close()
{
   Platform::destroyCurtainWindow(window);
   // Cleared so that the destructor, which calls close() again, does not pass on a window already
   // destroyed.
   window = nullptr;
}
