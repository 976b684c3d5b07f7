/*
 * Probes, starts, rebuilds and stops a display device whose GL calls go to a replacement library
 * pair. create() loads the pair only to test it and unloads it again; activate() loads it for use
 * and then forces a pass through setScreenMode(), which replaces context and window together.
 * swapBuffers() takes that same forced path once a lost device is usable again. The device and
 * render contexts are globals shared with the GL device steps, so each context has to go before
 * its window and before the library it came from.
 */
#include "platformSDL/d3dDevice.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platformSDL/drawingContext.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/glDeviceSteps.h"
#include "platformSDL/openGLDevice.h"
#include "platformSDL/osVersion.h"
#include "platformSDL/sdlLibrary.h"
#include "platformSDL/videoManager.h"
#include "platformSDL/wglShim.h"
#include "platformSDL/windowCreation.h"

namespace
{
const char* const GLLibrary = "opengl2d3d.dll";
const char* const GLULibrary = "glu2d3d.dll";

/// Set by a swap that reported a lost device, until the library reports it usable again.
bool gDeviceLost = false;

// The flag names the mode to fall back to: the windowed path passes true, a failed switch to full
// screen passes false.
bool failDisplayChange(bool fullScreenAfter)
{
   return GLDeviceSteps::failDisplayChange(fullScreenAfter, "D3DDevice::setScreenMode - ChangeDisplaySettings failed.");
}

void reloadLibraries()
{
   // Whatever library is bound at this point may belong to another device, so it goes before the
   // replacement pair is loaded.
   if (GLBinding::isLoaded())
      GLBinding::unload();
   GLBinding::load(GLLibrary, GLULibrary);
}
} // namespace

D3DDevice::D3DDevice()
{
   // In a constructor this virtual call runs D3DDevice's own version, so the name and the mode
   // list are ready as soon as the object exists.
   initDevice();
}

void D3DDevice::initDevice()
{
   // A string literal, so nothing has to free it; activate() also writes it to the display device
   // preference.
   mDeviceName = "D3D";
   WinDisplayDevice::initDevice();
}

void D3DDevice::resetDeviceLost()
{
   // Makes the next swapBuffers() do a real swap instead of asking whether the device is back.
   gDeviceLost = false;
}

D3DDevice* D3DDevice::create()
{
   // An NT-family system with major version 4 is turned away and one with 5 goes on; outside that
   // family the version number is not looked at.
   const OSVersion os = osVersion();
   if (os.ntFamily && os.major <= 4)
      return nullptr;
   if (!GameWindow::startVideo())
      return nullptr;
   // The probe needs the replacement pair bound, so a loaded library is dropped here. It is not
   // put back: create() returns with none bound on each path from here on.
   if (GLBinding::isLoaded())
      GLBinding::unload();
   if (!GLBinding::load(GLLibrary, GLULibrary))
   {
      // One of the two may have opened.
      GLBinding::unload();
      return nullptr;
   }

   bool accepted = false;
   {
      // The inner block ends the test window's life before the unload below, so its destructor
      // still runs with the library loaded.
      TestWindow test;
      PixelFormatDescriptor format;
      accepted = test.context && wglDescribePixelFormat(test.context, 1, sizeof(format), &format) != 0;
   }
   GLBinding::unload();
   if (!accepted)
      return nullptr;

   // The caller receives ownership of the new device.
   D3DDevice* device = new D3DDevice;
   // The replacement shares the desktop's limits: windowed only where the GL device may be.
   const DisplayDevice* openGL = Video::getDevice("OpenGL");
   // The OpenGL device has to be registered with the video manager before this runs; when it is
   // not found, full screen only is assumed.
   device->mFullScreenOnly = openGL ? openGL->mFullScreenOnly : true;
   return device;
}

bool D3DDevice::activate(S32 width, S32 height, S32 bpp, bool fullScreen)
{
   bool texturesKilled = false;
   // The old context is torn down while the library that made it is still loaded, hence before
   // reloadLibraries().
   if (!GLDeviceSteps::tearDown("Deleting the rendering context ...", texturesKilled))
      return false;
   reloadLibraries();

   // Forced, because the requested mode may equal the current one and the early exit would then
   // leave no context. Repainting is off since the textures may only return further down.
   if (!setScreenMode(U32(width), U32(height), U32(bpp), fullScreen || mFullScreenOnly, true, false))
      return false;
   // True only if the ramp was really read, so shutdown() does not write back an unfilled one.
   mRestoreGamma = GameWindow::get() && sdl().GetWindowGammaRamp(GameWindow::get(), mOriginalRamp[0], mOriginalRamp[1],
                                                         mOriginalRamp[2]) == 0;
   GLDeviceSteps::printDriverInfo();
   if (texturesKilled)
      GLDeviceSteps::resurrectTextures();

   GLBinding::detectExtensions();
   Con::setVariable("$pref::Video::displayDevice", mDeviceName);
   Con::setBoolVariable("$SwapIntervalSupported", false);
   Con::setBoolVariable("$pref::OpenGL::allowTexGen", false);
   Con::setBoolVariable("$pref::environmentMaps", false);

   const char* vendor = GLDeviceSteps::glText(GL_VENDOR);
   const char* renderer = GLDeviceSteps::glText(GL_RENDERER);
   // Vendor and renderer are compared with the last profiled card, so preferences changed since
   // then survive a start with the same card.
   if (!Con::getBoolVariable("$DisableSystemProfiling") && GLDeviceSteps::isNewCard(vendor, renderer))
      profileSystem(vendor, renderer);
   return true;
}

void D3DDevice::profileSystem(const char* vendor, const char* renderer)
{
   // These values are the same for each card; only the last two lines depend on the arguments, and
   // they record which card was profiled.
   Con::setBoolVariable("$pref::Video::safeModeOn", true);
   Con::setBoolVariable("$pref::OpenGL::disableEXTCompiledVertexArray", false);
   Con::setBoolVariable("$pref::OpenGL::disableSubImage", false);
   Con::setBoolVariable("$pref::OpenGL::noEnvColor", true);
   Con::setBoolVariable("$pref::OpenGL::disableARBTextureCompression", false);
   Con::setBoolVariable("$pref::Interior::lockArrays", true);
   Con::setBoolVariable("$pref::TS::skipFirstFog", false);
   Con::setBoolVariable("$pref::OpenGL::disableEXTFogCoord", false);
   Con::setVariable("$pref::Video::profiledVendor", vendor);
   Con::setVariable("$pref::Video::profiledRenderer", renderer);
}

bool D3DDevice::setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt, bool repaint)
{
   const DisplayMode& desktop = DisplayModes::desktop();
   Resolution mode{width, height, bpp};
   // The requested mode can be adjusted by this step, so width, height and depth are copied back
   // from it before use.
   if (!GLDeviceSteps::chooseScreenMode("D3DDevice", mResolutionList, mFullScreenOnly,
                                        gOpenGLSixteenBitDisplay ? 16 : desktop.bpp, mode, fullScreen))
      return false;
   width = mode.w;
   height = mode.h;
   bpp = mode.bpp;

   // Read before Video::setFullScreen() below overwrites it; the windowed path needs the old value
   // to know whether to restore the desktop.
   const bool wasFullScreen = Video::isFullScreen();
   // An unforced request for, say, 800x600x32 windowed while already in that mode succeeds without
   // touching the window.
   if (!forceIt && Video::getResolution() == Resolution{width, height, bpp} && wasFullScreen == fullScreen)
      return true;
   Con::printf("Setting screen mode to %dx%dx%d (%s)...", width, height, bpp, fullScreen ? "fs" : "w");

   // The replacement library keeps no context across a mode change: every change
   // starts from a new window.
   bool texturesKilled = false;
   if (!GLDeviceSteps::releaseRenderContext(!Video::texturesNeedResurrection(), "Deleting the rendering context...",
                                            true, texturesKilled))
      return false;
   // The window follows its rendering context, never the other way round.
   GLDeviceSteps::releaseWindow();

   Curtain curtain;
   if (fullScreen)
   {
      Con::printf("Changing the display settings to %dx%dx%d...", width, height, bpp);
      curtain.window = Platform::createCurtainWindow(width, height);
   }
   else
   {
      if (gOpenGLSixteenBitDisplay && desktop.bpp != 16)
      {
         // A running display here cannot change its depth, so a 16-bit window on a
         // deeper desktop takes the failure path: full screen next time.
         Con::printf("Changing the display settings to %dx%dx%d...", desktop.width, desktop.height, 16);
         return failDisplayChange(true);
      }
      if (wasFullScreen)
      {
         Con::printf("Changing to the desktop display settings (%dx%dx%d)...", desktop.width, desktop.height,
                     desktop.bpp);
         DisplayModes::leaveFullScreen(GameWindow::get());
      }
   }
   Video::setFullScreen(fullScreen);
   Con::setBoolVariable("$pref::Video::fullScreen", fullScreen);

   Con::printf("Creating a new %swindow...", fullScreen ? "full-screen " : "");
   if (!Platform::createGameWindow(width, height, fullScreen))
      return false;
   // The window must exist before it can be switched to full screen, so this comes after its
   // creation.
   if (fullScreen && !DisplayModes::enterFullScreen(GameWindow::get(), width, height, bpp))
      return failDisplayChange(false);
   if (!fullScreen)
      GLDeviceSteps::centreWindow(width, height);

   Con::printf("Acquiring a new device context...");
   gDeviceContext = WglShim::getDC(GameWindow::get());
   if (!gDeviceContext)
      return false;
   // The library offers one format; it is taken as it comes.
   PixelFormatDescriptor format = {};
   wglDescribePixelFormat(gDeviceContext, 1, sizeof(format), &format);
   // A device context needs its pixel format before a rendering context can be created on it.
   wglSetPixelFormat(gDeviceContext, 1, &format);
   GLDeviceSteps::printPixelFormat(format);

   if (!GLDeviceSteps::createRenderContext())
      return false;
   // Textures can only be uploaded again once the new context exists.
   if (texturesKilled)
      GLDeviceSteps::resurrectTextures();

   // Recorded only after window and context have succeeded; swapBuffers() reads it back to rebuild
   // a lost device in the same mode.
   Video::setCurrentResolution(Resolution{width, height, bpp});
   Platform::setWindowSize(width, height);
   Con::setVariable("$pref::Video::resolution", Platform::formatTemp("%d %d %d", width, height, bpp));
   curtain.close();
   sdl().ShowWindow(GameWindow::get());
   sdl().RaiseWindow(GameWindow::get());
   if (repaint)
      Video::resetCanvas();
   return true;
}

void D3DDevice::shutdown()
{
   Con::printf("Shutting down the D3D display device...");
   sdl().ShowCursor(SDL_ENABLE);
   if (gRenderContext)
   {
      if (mRestoreGamma && GameWindow::get())
         sdl().SetWindowGammaRamp(GameWindow::get(), mOriginalRamp[0], mOriginalRamp[1], mOriginalRamp[2]);
      Con::printf("Making the D3D rendering context not current...");
      // The context is released from the thread before it is deleted.
      wglMakeCurrent(nullptr, nullptr);
      Con::printf("Deleting the GL rendering context...");
      wglDeleteContext(gRenderContext);
      gRenderContext = nullptr;
   }
   if (gDeviceContext)
      GLDeviceSteps::releaseDeviceContext();
   const DisplayMode& desktop = DisplayModes::desktop();
   if (Video::isFullScreen() || (gOpenGLSixteenBitDisplay && desktop.bpp != 16))
   {
      Con::printf("Restoring the desktop display settings (%dx%dx%d)...", desktop.width, desktop.height,
                  desktop.bpp);
      DisplayModes::leaveFullScreen(GameWindow::get());
   }
   // Comes last because the context calls above still need the library.
   GLBinding::unload();
}

bool D3DDevice::swapBuffers()
{
   // The library answers a swap with non-zero when its device is lost, and its copy
   // function, called with nothing to copy, with non-zero while the device stays lost.
   if (!gDeviceLost)
   {
      // A non-zero answer marks the device lost and returns true, which tells the caller to skip
      // frames; a normal swap returns false.
      gDeviceLost = wglSwapBuffers(gDeviceContext) != 0;
      return gDeviceLost;
   }
   if (wglCopyContext(nullptr, nullptr, 0) != 0)
      return true;
   gDeviceLost = false;
   const Resolution current = Video::getResolution();
   // Size, depth and mode are unchanged here, so without forcing, setScreenMode() would return
   // early and keep the dead context.
   return setScreenMode(current.w, current.h, current.bpp, Video::isFullScreen(), true, true);
}

const char* D3DDevice::getDriverInfo()
{
   return GLDeviceSteps::driverInfo();
}

bool D3DDevice::getGammaCorrection(F32& gamma)
{
   return GLDeviceSteps::readWindowGamma(gamma);
}

bool D3DDevice::setGammaCorrection(F32)
{
   // The value is ignored and success is reported; the window's ramp stays as it is.
   return true;
}

bool D3DDevice::setVerticalSync(bool)
{
   // Agrees with $SwapIntervalSupported, which activate() sets to false.
   return false;
}
