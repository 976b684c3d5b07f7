// The OpenGL display device.
#include "platformSDL/openGLDevice.h"

#include "console/console.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platformSDL/cardProfiles.h"
#include "platformSDL/drawingContext.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/osVersion.h"
#include "platformSDL/pixelFormat.h"
#include "platformSDL/videoManager.h"
#include "platformSDL/wglShim.h"
#include "platformSDL/windowCreation.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

bool gOpenGLSixteenBitDisplay = false;

namespace
{
// What the desktop's modes offer; set by scanDisplayDepths, never cleared.
bool gHas16BitModes = false;
bool gHas32BitModes = false;

void scanDisplayDepths()
{
   for (const DisplayMode& mode : DisplayModes::list())
   {
      if (mode.width < 480 || mode.height < 360)
         continue;
      gHas16BitModes = gHas16BitModes || mode.bpp == 16;
      gHas32BitModes = gHas32BitModes || mode.bpp == 32;
   }
}

const char* glText(GLenum name)
{
   const char* text = reinterpret_cast<const char*>(glGetString(name));
   return text ? text : "";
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

/// The hidden window the detection asks for pixel formats.
struct TestWindow
{
   SDL_Window* window = nullptr;
   GLDeviceContext* context = nullptr;

   TestWindow()
   {
      window = SDL_CreateWindow("", 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
      context = WglShim::getDC(window);
   }
   ~TestWindow()
   {
      WglShim::releaseDC(context);
      if (window)
         SDL_DestroyWindow(window);
   }
   TestWindow(const TestWindow&) = delete;
   TestWindow& operator=(const TestWindow&) = delete;

   /// The best accelerated format for the bit counts, described; 0 for none.
   S32 choose(U32 colorBits, U32 depthBits, U32 stencilBits, PixelFormatDescriptor& format)
   {
      Platform::setupPixelFormat(format, colorBits, depthBits, stencilBits, false);
      const S32 index = Platform::chooseBestPixelFormat(context, format);
      if (index)
         wglDescribePixelFormat(context, index, sizeof(format), &format);
      return index;
   }
};

void requireSixteenBitDesktop()
{
   Platform::alertOk("Requires 16-Bit Desktop",
                     "You must run in 16-bit color to run a Morvel game.\nPlease quit the game, set your desktop "
                     "color depth to 16-bit\nand then restart the application.");
}

/// The curtain shown behind a full-screen change, closed however the change ends.
struct Curtain
{
   SDL_Window* window = nullptr;
   ~Curtain() { Platform::destroyCurtainWindow(window); }
};

/// The outer frame of the window centred on the desktop.
void centreWindow(U32 width, U32 height)
{
   const DisplayMode& desktop = DisplayModes::desktop();
   int top = 0, left = 0, bottom = 0, right = 0;
   SDL_GetWindowBordersSize(GameWindow::get(), &top, &left, &bottom, &right);
   const int outerWidth = int(width) + left + right;
   const int outerHeight = int(height) + top + bottom;
   SDL_SetWindowSize(GameWindow::get(), int(width), int(height));
   SDL_SetWindowPosition(GameWindow::get(), (int(desktop.width) - outerWidth) / 2 + left,
                         (int(desktop.height) - outerHeight) / 2 + top);
}

void placeFullScreen(U32 width, U32 height)
{
   SDL_SetWindowPosition(GameWindow::get(), 0, 0);
   SDL_SetWindowSize(GameWindow::get(), int(width), int(height));
}

bool failDisplayChange()
{
   Video::setFullScreen(false);
   Con::setBoolVariable("$pref::Video::fullScreen", false);
   DisplayModes::leaveFullScreen(GameWindow::get());
   Con::errorf("OpenGLDevice::setScreenMode - ChangeDisplaySettings failed.");
   Platform::alertOk("Display Change Failed", "Hardware failed to switch to the specified mode.");
   return false;
}

bool deleteContextPreferred()
{
   return Con::getBoolVariable("$pref::Video::deleteContext", true);
}
} // namespace

S32 getWindowsVersionClass()
{
   const OSVersion os = osVersion();
   if (os.ntFamily)
      return os.major >= 4 ? 0 : 2;
   return os.major == 4 ? 1 : 2;
}

OpenGLDevice::OpenGLDevice()
{
   initDevice();
}

void OpenGLDevice::initDevice()
{
   mDeviceName = "OpenGL";
   WinDisplayDevice::initDevice();
}

OpenGLDevice* OpenGLDevice::create()
{
   if (!GameWindow::startVideo())
      return nullptr;
   scanDisplayDepths();
   if (GLBinding::isLoaded())
      GLBinding::unload();
   if (!GLBinding::load("opengl32", "glu32"))
      return nullptr;

   bool accepted = false;
   bool fullScreenOnly = false;
   {
      TestWindow test;
      const U32 desktopDepth = DisplayModes::desktop().bpp;
      PixelFormatDescriptor format;
      if (test.context && test.choose(16, 16, 8, format))
      {
         accepted = !(format.flags & PixelFormat::Generic);
         if (accepted)
         {
            if (desktopDepth == 16 || format.colorBits == 16)
               gOpenGLSixteenBitDisplay = true;
            if (desktopDepth == 24 || format.colorBits == 24)
               fullScreenOnly = true;
            if (desktopDepth < 16 && !gHas32BitModes)
            {
               PixelFormatDescriptor deep;
               if (test.choose(32, 24, 8, deep) && deep.colorBits == 16)
               {
                  requireSixteenBitDesktop();
                  accepted = false;
               }
            }
            else if (getWindowsVersionClass() == 0 && format.colorBits == 16)
               fullScreenOnly = true;
         }
      }
      else if (test.context && desktopDepth < 16)
         // The desktop's depth cannot be switched from here: ask for it instead.
         requireSixteenBitDesktop();
   }
   GLBinding::unload();
   if (!accepted)
      return nullptr;
   OpenGLDevice* device = new OpenGLDevice;
   device->mFullScreenOnly = fullScreenOnly;
   return device;
}

bool OpenGLDevice::activate(S32 width, S32 height, S32 bpp, bool fullScreen)
{
   Con::printf("Activating the OpenGL display device...");
   bool texturesKilled = false;
   if (gRenderContext)
   {
      killTextures();
      texturesKilled = true;
      Con::printf("Making the rendering context not current...");
      if (!wglMakeCurrent(nullptr, nullptr))
         return false;
      Con::printf("Deleting the rendering context ...");
      if (!wglDeleteContext(gRenderContext))
         return false;
      gRenderContext = nullptr;
   }
   if (GameWindow::get())
   {
      if (gDeviceContext)
         releaseDeviceContext();
      Con::printf("Destroying the window...");
      GameWindow::close();
   }
   if (GLBinding::isLoaded())
      GLBinding::unload();
   GLBinding::load("opengl32", "glu32");

   if (!setScreenMode(U32(width), U32(height), U32(bpp), fullScreen || mFullScreenOnly, true, false))
      return false;

   mRestoreGamma = GameWindow::get() && SDL_GetWindowGammaRamp(GameWindow::get(), mOriginalRamp[0], mOriginalRamp[1],
                                                         mOriginalRamp[2]) == 0;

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
   if (texturesKilled)
      resurrectTextures();

   GLBinding::detectExtensions();
   Con::setVariable("$pref::Video::displayDevice", mDeviceName);

   vendor = glText(GL_VENDOR);
   renderer = glText(GL_RENDERER);
   const bool newCard = Platform::strcmp(vendor, Con::getVariable("$pref::Video::profiledVendor")) != 0 ||
                        Platform::strcmp(renderer, Con::getVariable("$pref::Video::profiledRenderer")) != 0;
   if (!Con::getBoolVariable("$DisableSystemProfiling") && newCard)
   {
      CardProfiles::profileSystem(vendor, renderer);
      removeModes(Con::getBoolVariable("$pref::Video::clipHigh"), Con::getBoolVariable("$pref::Video::only16"));
      S32 prefWidth = width, prefHeight = height, prefBpp = bpp;
      Platform::sscanf(Con::getVariable("$pref::Video::resolution"), "%d %d %d", &prefWidth, &prefHeight, &prefBpp);
      setScreenMode(U32(prefWidth), U32(prefHeight), U32(prefBpp),
                    Con::getBoolVariable("$pref::Video::fullScreen", true), false, false);
   }
   if (gGLCaps.swapControl)
      setVerticalSync(!Con::getBoolVariable("$pref::Video::disableVerticalSync"));
   Con::setBoolVariable("$pref::OpenGL::allowTexGen", true);
   return true;
}

bool OpenGLDevice::nearestMode(const Vector<Resolution>& modes, Resolution& request)
{
   if (modes.empty())
      return false;
   const Resolution* best = nullptr;
   U32 bestDistance = U32_MAX;
   for (const Resolution& mode : modes)
   {
      if (mode == request)
      {
         best = &mode;
         break;
      }
      const U32 distance = U32(std::abs(S64(mode.h) - S64(request.h)) + std::abs(S64(mode.w) - S64(request.w)) +
                               (mode.bpp != request.bpp ? 1 : 0));
      if (distance < bestDistance)
      {
         bestDistance = distance;
         best = &mode;
      }
   }
   request = *best;
   return true;
}

bool OpenGLDevice::setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt, bool repaint)
{
   const bool safeMode = Con::getBoolVariable("$pref::Video::safeModeOn");
   const DisplayMode& desktop = DisplayModes::desktop();
   if (!fullScreen)
   {
      bool forced = true;
      if (mFullScreenOnly)
         Con::warnf("OpenGLDevice::setScreenMode - device or desktop color depth does not allow windowed mode!");
      else if (width >= desktop.width || height >= desktop.height)
         Con::warnf("OpenGLDevice::setScreenMode -- can't switch to resolution larger than desktop in windowed mode!");
      else
         forced = false;
      if (forced)
      {
         Con::evaluate("screenModeForceFullscreen();", false, nullptr);
         fullScreen = true;
      }
   }
   if (width < 800 || height < 600)
   {
      Con::warnf("OpenGLDevice::setScreenMode -- can't go smaller than 800x600!");
      return false;
   }
   if (fullScreen)
   {
      Resolution mode{width, height, mFullScreenOnly ? 16 : bpp};
      if (!nearestMode(mResolutionList, mode))
      {
         Con::warnf("OpenGLDevice::setScreenMode - no full-screen mode to choose from!");
         return false;
      }
      width = mode.w;
      height = mode.h;
      bpp = mode.bpp;
   }
   else
      bpp = desktop.bpp;

   const Resolution current = Video::getResolution();
   const bool wasFullScreen = Video::isFullScreen();
   if (!forceIt && current == Resolution{width, height, bpp} && wasFullScreen == fullScreen)
      return true;
   Con::printf("Setting screen mode to %dx%dx%d (%s)...", width, height, bpp, fullScreen ? "fs" : "w");

   // Step 7: a new depth (or any full-screen change in safe mode) needs a new window
   // and context; otherwise only the window's style changes.
   bool texturesKilled = false;
   if (bpp != current.bpp || (safeMode && (fullScreen != wasFullScreen || fullScreen)))
   {
      if (gRenderContext)
      {
         if (!Video::texturesNeedResurrection())
         {
            killTextures();
            texturesKilled = true;
         }
         Con::printf("Making the rendering context not current...");
         if (!wglMakeCurrent(nullptr, nullptr))
            return false;
         Con::printf("Deleting the rendering context...");
         if (deleteContextPreferred() && !wglDeleteContext(gRenderContext))
            return false;
         gRenderContext = nullptr;
      }
      if (gDeviceContext)
         releaseDeviceContext();
      if (GameWindow::get())
      {
         Con::printf("Destroying the window...");
         GameWindow::close();
      }
   }
   else if (fullScreen != wasFullScreen)
   {
      Con::printf("Changing the window style...");
      if (GameWindow::get())
         SDL_SetWindowBordered(GameWindow::get(), fullScreen ? SDL_FALSE : SDL_TRUE);
   }

   Curtain curtain;
   if (fullScreen)
   {
      Con::printf("Changing the display settings to %dx%dx%d...", width, height, bpp);
      curtain.window = Platform::createCurtainWindow(width, height);
      if (GameWindow::get() && !DisplayModes::enterFullScreen(GameWindow::get(), width, height, bpp))
         return failDisplayChange();
      Video::setFullScreen(true);
   }
   else if (wasFullScreen)
   {
      Con::printf("Changing to the desktop display settings (%dx%dx%d)...", desktop.width, desktop.height,
                  desktop.bpp);
      DisplayModes::leaveFullScreen(GameWindow::get());
      Video::setFullScreen(false);
   }
   Con::setBoolVariable("$pref::Video::fullScreen", Video::isFullScreen());

   const bool newWindow = !GameWindow::get();
   if (newWindow)
   {
      Con::printf("Creating a new %swindow...", fullScreen ? "full-screen " : "");
      if (!Platform::createGameWindow(width, height, fullScreen))
         return false;
      if (fullScreen && !DisplayModes::enterFullScreen(GameWindow::get(), width, height, bpp))
         return failDisplayChange();
   }
   if (!fullScreen)
      centreWindow(width, height);
   else if (!newWindow)
      placeFullScreen(width, height);

   const bool newDeviceContext = !gDeviceContext;
   if (newDeviceContext)
   {
      Con::printf("Acquiring a new device context...");
      gDeviceContext = WglShim::getDC(GameWindow::get());
      if (!gDeviceContext)
         return false;
   }
   if (newWindow)
   {
      PixelFormatDescriptor format;
      Platform::setupPixelFormat(format, bpp, 24, 8, false);
      const S32 index = Platform::chooseBestPixelFormat(gDeviceContext, format);
      if (!index)
         return false;
      wglDescribePixelFormat(gDeviceContext, index, sizeof(format), &format);
      if (!wglSetPixelFormat(gDeviceContext, index, &format))
         return false;
      Con::printf("Pixel format set:");
      Con::printf("  %d color bits, %d depth bits, %d stencil bits", format.colorBits, format.depthBits,
                  format.stencilBits);
   }
   if (!gRenderContext)
   {
      Con::printf("Creating a new rendering context...");
      gRenderContext = wglCreateContext(gDeviceContext);
      if (!gRenderContext)
         return false;
      Con::printf("Making the new rendering context current...");
      if (!wglMakeCurrent(gDeviceContext, gRenderContext))
         return false;
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      if (texturesKilled)
         resurrectTextures();
   }
   glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
   if (newDeviceContext && gGLCaps.swapControl)
      setVerticalSync(!Con::getBoolVariable("$pref::Video::disableVerticalSync"));

   Video::setCurrentResolution(Resolution{width, height, bpp});
   Platform::setWindowSize(width, height);
   Con::setVariable("$pref::Video::resolution", Platform::formatTemp("%d %d %d", width, height, bpp));

   Platform::destroyCurtainWindow(curtain.window);
   curtain.window = nullptr;
   SDL_ShowWindow(GameWindow::get());
   SDL_RaiseWindow(GameWindow::get());
   if (fullScreen)
      placeFullScreen(width, height);
   if (repaint)
      Con::evaluate("resetCanvas();", false, nullptr);
   return true;
}

void OpenGLDevice::shutdown()
{
   Con::printf("Shutting down the OpenGL display device...");
   SDL_ShowCursor(SDL_ENABLE);
   if (gRenderContext)
   {
      if (mRestoreGamma && GameWindow::get())
         SDL_SetWindowGammaRamp(GameWindow::get(), mOriginalRamp[0], mOriginalRamp[1], mOriginalRamp[2]);
      Con::printf("Making the GL rendering context not current...");
      wglMakeCurrent(nullptr, nullptr);
      if (deleteContextPreferred())
      {
         Con::printf("Deleting the GL rendering context...");
         wglDeleteContext(gRenderContext);
      }
      gRenderContext = nullptr;
   }
   if (gDeviceContext)
      releaseDeviceContext();
   if (Video::isFullScreen())
   {
      const DisplayMode& desktop = DisplayModes::desktop();
      Con::printf("Restoring the desktop display settings (%dx%dx%d)...", desktop.width, desktop.height,
                  desktop.bpp);
      DisplayModes::leaveFullScreen(GameWindow::get());
   }
}

bool OpenGLDevice::swapBuffers()
{
   return wglSwapBuffers(gDeviceContext) != 0;
}

const char* OpenGLDevice::getDriverInfo()
{
   const char* parts[] = {glText(GL_VENDOR), glText(GL_RENDERER), glText(GL_VERSION), glText(GL_EXTENSIONS)};
   U32 size = 4;
   for (const char* part : parts)
      size += Platform::strlen(part);
   char* info = Con::getReturnBuffer(size);
   Platform::sprintf(info, size, "%s\t%s\t%s\t%s", parts[0], parts[1], parts[2], parts[3]);
   return info;
}

bool OpenGLDevice::gammaFromRamp(const U16 red[256], F32& gamma)
{
   F64 sum = 0;
   U32 count = 0;
   for (U32 i = 1; i < 256; ++i)
   {
      const U16 v = red[i];
      if (v == 0 || v == 65535)
         continue;
      sum += std::log(F64(v) / 65535.0) / std::log(F64(i) / 256.0);
      ++count;
   }
   if (count == 0)
      return false;
   gamma = F32(sum / count);
   return true;
}

bool OpenGLDevice::getGammaCorrection(F32& gamma)
{
   U16 ramp[3][256];
   if (!GameWindow::get() || SDL_GetWindowGammaRamp(GameWindow::get(), ramp[0], ramp[1], ramp[2]) != 0)
      return false;
   return gammaFromRamp(ramp[0], gamma);
}

bool OpenGLDevice::setGammaCorrection(F32)
{
   return true;
}

bool OpenGLDevice::setVerticalSync(bool enable)
{
   if (!gGLCaps.swapControl)
      return false;
   return wglSwapIntervalEXT(enable ? 1 : 0) != 0;
}
