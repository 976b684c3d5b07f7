// The OpenGL display device.
#include "platformSDL/openGLDevice.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platformSDL/cardProfiles.h"
#include "platformSDL/drawingContext.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/glDeviceSteps.h"
#include "platformSDL/osVersion.h"
#include "platformSDL/pixelFormat.h"
#include "platformSDL/sdlLibrary.h"
#include "platformSDL/videoManager.h"
#include "platformSDL/wglShim.h"
#include "platformSDL/windowCreation.h"

#include <cmath>
#include <cstdlib>
#include <string>

// Probes for a usable OpenGL display, then switches modes, windows and contexts for the device it
// creates. The probe works on a temporary window and leaves the GL library unloaded, so activate
// loads it again before setting a mode. setScreenMode does the main work, reusing or rebuilding
// the window, device context and render context, in that order. Those contexts are globals shared
// with the GL device steps, and shutdown releases them in reverse. This flag is set by the probe
// when the desktop or the chosen format has 16-bit colour.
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
      // Either side being too small rules a mode out: 640x350 is skipped although its width
      // passes.
      if (mode.width < 480 || mode.height < 360)
         continue;
      gHas16BitModes = gHas16BitModes || mode.bpp == 16;
      gHas32BitModes = gHas32BitModes || mode.bpp == 32;
   }
}

using GLDeviceSteps::releaseDeviceContext;
using GLDeviceSteps::resurrectTextures;

void requireSixteenBitDesktop()
{
   Platform::alertOk("Requires 16-Bit Desktop",
                     "You must run in 16-bit color to run a Morvel game.\nPlease quit the game, set your desktop "
                     "color depth to 16-bit\nand then restart the application.");
}

void placeFullScreen(U32 width, U32 height)
{
   sdl().SetWindowPosition(GameWindow::get(), 0, 0);
   sdl().SetWindowSize(GameWindow::get(), int(width), int(height));
}

bool failDisplayChange()
{
   return GLDeviceSteps::failDisplayChange(false, "OpenGLDevice::setScreenMode - ChangeDisplaySettings failed.");
}

bool deleteContextPreferred()
{
   return Con::getBoolVariable("$pref::Video::deleteContext", true);
}

/// How often the detection probes when a probe fails for a reason that may pass.
constexpr U32 ProbeAttempts = 5;
constexpr U32 ProbeRetryMilliseconds = 200;

/// What made a probe fail (`what` null when nothing did): `passing` when another try may
/// succeed (the window system was busy), not for a missing library or format.
struct ProbeFailure
{
   const char* what = nullptr;
   bool passing = false;
   std::string detail;
   bool askForSixteenBitDesktop = false;
};

// Builds the failure record for one probe. The SDL text is copied into a string, so it survives
// the ClearError at the start of the next probe; `what` is kept as a bare pointer and must outlive
// the record, as the literals passed here do.
ProbeFailure failed(const char* what, bool passing, bool withSdlError = false)
{
   ProbeFailure failure;
   failure.what = what;
   failure.passing = passing;
   if (withSdlError && *sdl().GetError())
      failure.detail = std::string(" (") + sdl().GetError() + ")";
   return failure;
}

/// The hidden window's accelerated format for 16-bit colour, 16-bit depth and 8-bit
/// stencil, checked against the desktop; sets `fullScreenOnly`.
ProbeFailure probeWindow(bool& fullScreenOnly)
{
   TestWindow test;
   if (!test.context)
      return failed("the probe window could not be made", true, true);
   const U32 desktopDepth = DisplayModes::desktop().bpp;
   PixelFormatDescriptor format;
   ProbeFailure failure;
   // A count of zero is treated as a passing failure and retried, whereas a missing or generic
   // (unaccelerated) format ends the probing at once.
   if (!wglDescribePixelFormat(test.context, 1, 0, nullptr))
      failure = failed("the display listed no OpenGL pixel formats", true);
   else if (!test.choose(16, 16, 8, format) || (format.flags & PixelFormat::Generic))
      failure = failed("no accelerated pixel format with 16-bit colour, 16-bit depth and 8-bit stencil", false);
   if (failure.what)
   {
      // Only noted here, so that create shows the alert once after its last attempt and not on
      // each retry.
      failure.askForSixteenBitDesktop = desktopDepth < 16;
      return failure;
   }
   if (desktopDepth == 16 || format.colorBits == 16)
      gOpenGLSixteenBitDisplay = true;
   // A 24-bit desktop or format restricts the device to full screen; a 32-bit desktop with a
   // 32-bit format sets neither flag.
   if (desktopDepth == 24 || format.colorBits == 24)
      fullScreenOnly = true;
   // On a desktop below 16 bits without 32-bit modes, a second choice asks for 32-bit colour. If
   // that still yields 16 bits, the device is refused.
   if (desktopDepth < 16 && !gHas32BitModes)
   {
      PixelFormatDescriptor deep;
      if (test.choose(32, 24, 8, deep) && deep.colorBits == 16)
      {
         requireSixteenBitDesktop();
         // The alert has just been shown, so askForSixteenBitDesktop stays false and create does
         // not repeat it.
         return failed("the desktop is not in 16-bit colour", false);
      }
   }
   else if (getWindowsVersionClass() == 0 && format.colorBits == 16)
      fullScreenOnly = true;
   return failure;
}

/// One probe: the video system, the GL library, then the hidden window's formats.
ProbeFailure probeDevice(bool& fullScreenOnly)
{
   // What SDL reports then is about this probe.
   sdl().ClearError();
   if (!GameWindow::startVideo())
      return failed("no video system", GameWindow::isDisplayNamed(), true);
   scanDisplayDepths();
   if (GLBinding::isLoaded())
      GLBinding::unload();
   if (!GLBinding::load("opengl32", "glu32"))
      return failed("the OpenGL library could not be loaded", false);
   const ProbeFailure failure = probeWindow(fullScreenOnly);
   // The test window has gone out of scope inside probeWindow by now, so it is gone before its
   // library is unloaded.
   GLBinding::unload();
   return failure;
}
} // namespace

// Sorts systems into three classes: 0 for the NT family from major version 4, 1 for other systems
// of major version 4, and 2 for the rest. NT 5 gives 0, NT 3 gives 2. The probe uses class 0 to
// make 16-bit formats full-screen only.
S32 getWindowsVersionClass()
{
   const OSVersion os = osVersion();
   if (os.ntFamily)
      return os.major >= 4 ? 0 : 2;
   return os.major == 4 ? 1 : 2;
}

OpenGLDevice::OpenGLDevice()
{
   // During construction this virtual call runs OpenGLDevice's own version, even for an object of
   // a derived class.
   initDevice();
}

void OpenGLDevice::initDevice()
{
   mDeviceName = "OpenGL";
   WinDisplayDevice::initDevice();
}

// Repeats the probe while its failure may pass, and returns a new device or null. With five
// attempts and a 200 ms wait between them, the waiting adds at most 4 x 200 = 800 ms. Each attempt
// replaces the failure record, so the last one decides the message and the alert.
OpenGLDevice* OpenGLDevice::create()
{
   bool fullScreenOnly = false;
   ProbeFailure failure;
   for (U32 attempt = 1;; ++attempt)
   {
      failure = probeDevice(fullScreenOnly);
      // A window system that is busy or still starting may answer the next time.
      if (!failure.what || !failure.passing || attempt == ProbeAttempts)
         break;
      Con::printf("   OpenGL probe: %s%s; trying again.", failure.what, failure.detail.c_str());
      sdl().Delay(ProbeRetryMilliseconds);
   }
   if (failure.what)
   {
      Con::printf("   OpenGL probe: %s%s.", failure.what, failure.detail.c_str());
      // The desktop's depth cannot be switched from here: ask for it instead.
      if (failure.askForSixteenBitDesktop)
         requireSixteenBitDesktop();
      return nullptr;
   }
   OpenGLDevice* device = new OpenGLDevice;
   device->mFullScreenOnly = fullScreenOnly;
   return device;
}

bool OpenGLDevice::activate(S32 width, S32 height, S32 bpp, bool fullScreen)
{
   Con::printf("Activating the OpenGL display device...");
   bool texturesKilled = false;
   // The teardown comes before the unload, while the GL library behind the old context is still
   // loaded. It reports through texturesKilled whether textures must be restored once a new
   // context exists.
   if (!GLDeviceSteps::tearDown("Deleting the rendering context ...", texturesKilled))
      return false;
   if (GLBinding::isLoaded())
      GLBinding::unload();
   GLBinding::load("opengl32", "glu32");

   // Forced, because after the teardown even an unchanged resolution needs its window and contexts
   // set up. A full-screen-only device overrides a request for a window.
   if (!setScreenMode(U32(width), U32(height), U32(bpp), fullScreen || mFullScreenOnly, true, false))
      return false;

   // The ramp is read from the window, so this must follow setScreenMode. shutdown writes it back
   // only if this read succeeded.
   mRestoreGamma = GameWindow::get() && sdl().GetWindowGammaRamp(GameWindow::get(), mOriginalRamp[0], mOriginalRamp[1],
                                                         mOriginalRamp[2]) == 0;

   GLDeviceSteps::printDriverInfo();
   if (texturesKilled)
      resurrectTextures();

   // Needs the current context that setScreenMode made. The vertical sync preference is applied
   // further down, after this detection, because it depends on the swapControl capability.
   GLBinding::detectExtensions();
   Con::setVariable("$pref::Video::displayDevice", mDeviceName);

   const char* vendor = GLDeviceSteps::glText(GL_VENDOR);
   const char* renderer = GLDeviceSteps::glText(GL_RENDERER);
   if (!Con::getBoolVariable("$DisableSystemProfiling") && GLDeviceSteps::isNewCard(vendor, renderer))
   {
      // Profiling comes first, since the mode filter and the mode change below read preferences
      // afterwards.
      CardProfiles::profileSystem(vendor, renderer);
      removeModes(Con::getBoolVariable("$pref::Video::clipHigh"), Con::getBoolVariable("$pref::Video::only16"));
      // These defaults stand for whatever the preference string does not supply: "800 600" would
      // change the size and keep the requested depth.
      S32 prefWidth = width, prefHeight = height, prefBpp = bpp;
      Platform::sscanf(Con::getVariable("$pref::Video::resolution"), "%d %d %d", &prefWidth, &prefHeight, &prefBpp);
      // Not forced this time, so if the preferences match the mode just set, nothing is rebuilt.
      setScreenMode(U32(prefWidth), U32(prefHeight), U32(prefBpp),
                    Con::getBoolVariable("$pref::Video::fullScreen", true), false, false);
   }
   if (gGLCaps.swapControl)
      setVerticalSync(!Con::getBoolVariable("$pref::Video::disableVerticalSync"));
   Con::setBoolVariable("$pref::OpenGL::allowTexGen", true);
   return true;
}

// Replaces the request with the closest listed mode, measured as height difference plus width
// difference plus 1 if the depth differs. For 1000x700x32, 1024x768x16 scores 68 + 24 + 1 = 93 and
// beats 800x600x32 at 100 + 200 = 300. The first of equal modes wins. An empty list returns false
// and leaves the request alone.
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
      // Signed 64-bit subtraction keeps a mode smaller than the request from wrapping around.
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

// Settles the mode first, then releases what cannot be kept, switches the display, and fills in
// whichever of window, device context and render context is absent. Later steps test for the
// missing object and not for the reason it is missing, so first activation and a depth change
// share one path. A false return can come after the display or window has already changed.
bool OpenGLDevice::setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt, bool repaint)
{
   const bool safeMode = Con::getBoolVariable("$pref::Video::safeModeOn");
   const DisplayMode& desktop = DisplayModes::desktop();
   Resolution mode{width, height, bpp};
   // May adjust both the mode and fullScreen, so the values are copied back and used from here on
   // instead of the caller's.
   if (!GLDeviceSteps::chooseScreenMode("OpenGLDevice", mResolutionList, mFullScreenOnly, desktop.bpp, mode,
                                        fullScreen))
      return false;
   width = mode.w;
   height = mode.h;
   bpp = mode.bpp;

   const Resolution current = Video::getResolution();
   const bool wasFullScreen = Video::isFullScreen();
   if (!forceIt && current == Resolution{width, height, bpp} && wasFullScreen == fullScreen)
      return true;
   Con::printf("Setting screen mode to %dx%dx%d (%s)...", width, height, bpp, fullScreen ? "fs" : "w");

   // A new depth (or any full-screen change in safe mode) needs a new window
   // and context; otherwise only the window's style changes.
   bool texturesKilled = false;
   // Going from 800x600x32 to 1024x768x32 in full screen keeps the window normally but rebuilds it
   // in safe mode. A windowed resize at the same depth keeps it in both cases.
   if (bpp != current.bpp || (safeMode && (fullScreen != wasFullScreen || fullScreen)))
   {
      if (!GLDeviceSteps::releaseRenderContext(!Video::texturesNeedResurrection(), "Deleting the rendering context...",
                                               deleteContextPreferred(), texturesKilled))
         return false;
      GLDeviceSteps::releaseWindow();
   }
   else if (fullScreen != wasFullScreen)
   {
      Con::printf("Changing the window style...");
      if (GameWindow::get())
         sdl().SetWindowBordered(GameWindow::get(), fullScreen ? SDL_FALSE : SDL_TRUE);
   }

   Curtain curtain;
   if (fullScreen)
   {
      Con::printf("Changing the display settings to %dx%dx%d...", width, height, bpp);
      curtain.window = Platform::createCurtainWindow(width, height);
      // An existing window switches now; if it was released above, the switch waits until the new
      // window has been created.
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

   // Read before creation, because the pixel format and placement steps below must still know
   // whether the window is new.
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
      GLDeviceSteps::centreWindow(width, height);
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
   // A kept window retains the format it already has, so the choice is made for new windows alone.
   // It asks for the mode's colour depth with 24-bit depth and 8-bit stencil; index 0 means no
   // match, as formats count from 1.
   if (newWindow)
   {
      PixelFormatDescriptor format;
      Platform::setupPixelFormat(format, bpp, 24, 8, false);
      const S32 index = Platform::chooseBestPixelFormat(gDeviceContext, format);
      if (!index)
         return false;
      // Overwrites the wish with the real properties of the chosen format, which are then set and
      // printed.
      wglDescribePixelFormat(gDeviceContext, index, sizeof(format), &format);
      if (!wglSetPixelFormat(gDeviceContext, index, &format))
         return false;
      GLDeviceSteps::printPixelFormat(format);
   }
   if (!gRenderContext)
   {
      if (!GLDeviceSteps::createRenderContext())
         return false;
      // Rows are read as tightly packed. Under GL's default alignment of 4, a three-pixel RGB row
      // of 9 bytes would be read as 12 and skew the image. It must be set before the textures are
      // uploaded again.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      if (texturesKilled)
         resurrectTextures();
   }
   glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
   if (newDeviceContext && gGLCaps.swapControl)
      setVerticalSync(!Con::getBoolVariable("$pref::Video::disableVerticalSync"));

   // The resolution is recorded after the steps that can fail. The next call compares against it
   // to decide whether anything needs to change.
   Video::setCurrentResolution(Resolution{width, height, bpp});
   Platform::setWindowSize(width, height);
   Con::setVariable("$pref::Video::resolution", Platform::formatTemp("%d %d %d", width, height, bpp));

   curtain.close();
   sdl().ShowWindow(GameWindow::get());
   sdl().RaiseWindow(GameWindow::get());
   // Position and size are applied again once the window is shown, since a window manager may
   // place a window as it appears.
   if (fullScreen)
      placeFullScreen(width, height);
   if (repaint)
      Video::resetCanvas();
   return true;
}

void OpenGLDevice::shutdown()
{
   Con::printf("Shutting down the OpenGL display device...");
   sdl().ShowCursor(SDL_ENABLE);
   if (gRenderContext)
   {
      // The gamma ramp goes back while the window and its contexts are still in place.
      if (mRestoreGamma && GameWindow::get())
         sdl().SetWindowGammaRamp(GameWindow::get(), mOriginalRamp[0], mOriginalRamp[1], mOriginalRamp[2]);
      Con::printf("Making the GL rendering context not current...");
      // The context is detached from the thread before it is deleted.
      wglMakeCurrent(nullptr, nullptr);
      if (deleteContextPreferred())
      {
         Con::printf("Deleting the GL rendering context...");
         wglDeleteContext(gRenderContext);
      }
      // Cleared even when the preference keeps the context undeleted, so a later setScreenMode
      // creates a fresh one.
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
   return GLDeviceSteps::driverInfo();
}

// Assumes v / 65535 = (i / 256) ^ gamma, solves each entry for gamma by dividing logarithms, and
// averages the results. Entry 128 holding 16384 gives log(0.25) / log(0.5), about 2. With no
// usable entry it returns false and leaves gamma untouched.
bool OpenGLDevice::gammaFromRamp(const U16 red[256], F32& gamma)
{
   F64 sum = 0;
   U32 count = 0;
   // Starts at 1 because the logarithm of index 0 is not finite.
   for (U32 i = 1; i < 256; ++i)
   {
      const U16 v = red[i];
      // Clamped ends say nothing about the curve: 0 has no finite logarithm, and 65535 would pull
      // the average towards 0.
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
   return GLDeviceSteps::readWindowGamma(gamma);
}

bool OpenGLDevice::setGammaCorrection(F32)
{
   return true;
}

bool OpenGLDevice::setVerticalSync(bool enable)
{
   if (!gGLCaps.swapControl)
      return false;
   // An interval of 1 waits for one vertical retrace per swap; 0 swaps without waiting.
   return wglSwapIntervalEXT(enable ? 1 : 0) != 0;
}
