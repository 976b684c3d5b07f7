/*
 * Detects a Voodoo 2 board through the Glide libraries and drives it as a full-screen, 16-bit
 * OpenGL display device. create() runs the two queries, which leave their findings in
 * gAllow800x600 and gAllowSLIModes, and the constructor then builds the mode list from those
 * flags. activate() makes the window, sets a pixel format and hands over to setScreenMode(), which
 * switches the display and creates the contexts. Those are the shared gDeviceContext and
 * gRenderContext: swapBuffers() presents through the first, and shutdown() gives up both.
 */
#include "platformSDL/voodoo2Device.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platformSDL/displayModes.h"
#include "platformSDL/drawingContext.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/glDeviceSteps.h"
#include "platformSDL/libraryLoader.h"
#include "platformSDL/pixelFormat.h"
#include "platformSDL/sdlLibrary.h"
#include "platformSDL/videoManager.h"
#include "platformSDL/wglShim.h"
#include "platformSDL/windowCreation.h"

#include <cstdlib>

namespace
{
// What the detection found the board allows.
bool gAllow800x600 = false;
bool gAllowSLIModes = false;

/// The hardware-name query of glide3x.
constexpr U32 GlideHardwareString = 0xA1;

typedef S32 (*QueryBoardsFunction)(GlideHardwareInfo*);
typedef S32 (*QueryHardwareFunction)(GlideHardwareInfo*);
typedef void (*GlideInitFunction)();
typedef void (*GlideShutdownFunction)();
typedef const char* (*GetStringFunction)(U32);

/// One library of the loader, closed with the object.
class OpenedLibrary
{
public:
   explicit OpenedLibrary(const char* name) : mLibrary(LibraryLoading::loader().open(name)) {}
   ~OpenedLibrary()
   {
      if (mLibrary)
         LibraryLoading::loader().close(mLibrary);
   }
   OpenedLibrary(const OpenedLibrary&) = delete;
   OpenedLibrary& operator=(const OpenedLibrary&) = delete;

   bool isOpen() const { return mLibrary != nullptr; }
   // The cast is unchecked, so Function must match the symbol's real signature. The pointer is
   // good only while this object keeps the library open.
   template <class Function>
   Function find(const char* symbol) const
   {
      return reinterpret_cast<Function>(LibraryLoading::loader().lookup(mLibrary, symbol));
   }

private:
   void* mLibrary;
};

/// glide2x: is there a board, and how much memory and which link does it have.
bool queryBoard()
{
   OpenedLibrary glide2("glide2x");
   if (!glide2.isOpen())
      return false;
   const auto queryBoards = glide2.find<QueryBoardsFunction>("_grSstQueryBoards@4");
   GlideHardwareInfo info = {};
   if (!queryBoards || !queryBoards(&info) || info.boardCount < 1)
      return false;

   const auto init = glide2.find<GlideInitFunction>("_grGlideInit@0");
   const auto queryHardware = glide2.find<QueryHardwareFunction>("_grSstQueryHardware@4");
   const auto shutdown = glide2.find<GlideShutdownFunction>("_grGlideShutdown@0");
   // Without these three functions the board still counts as found, but both flags stay false and
   // only 640x480 is offered.
   if (init && queryHardware && shutdown)
   {
      init();
      // Clear the first query's answer, so the memory and link fields read below come from
      // queryHardware alone.
      info = {};
      if (queryHardware(&info) && info.boardCount > 0)
      {
         const GlideBoardInfo& board = info.boards[0];
         // Only the first board is consulted. A single board with 4 MB gets 800x600; a linked pair
         // reporting 2 MB also gets 800x600 but not the larger modes, which need both the link and
         // at least 4 MB.
         if (board.sliDetected)
         {
            gAllow800x600 = true;
            gAllowSLIModes = board.frameBufferMB >= 4;
         }
         else
            gAllow800x600 = board.frameBufferMB >= 4;
      }
      shutdown();
   }
   return true;
}

/// glide3x: the board must call itself a Voodoo 2.
bool isVoodoo2()
{
   OpenedLibrary glide3("glide3x");
   if (!glide3.isOpen())
      return false;
   const auto init = glide3.find<GlideInitFunction>("_grGlideInit@0");
   const auto getString = glide3.find<GetStringFunction>("_grGetString@4");
   const auto shutdown = glide3.find<GlideShutdownFunction>("_grGlideShutdown@0");
   if (!init || !getString || !shutdown)
      return false;
   init();
   const char* name = getString(GlideHardwareString);
   // Compare before shutdown(), while the library that handed out the pointer is still running.
   // The match is exact, so a longer name containing Voodoo2 is refused.
   const bool voodoo2 = name && Platform::strcmp(name, "Voodoo2") == 0;
   shutdown();
   return voodoo2;
}

/// An integer preference raised to at least 1.
void atLeastOne(const char* name)
{
   if (Con::getIntVariable(name) < 1)
      Con::setIntVariable(name, 1);
}
} // namespace

Voodoo2Device* Voodoo2Device::create()
{
   // Detection can end without writing the flags, so an earlier result must not carry over. They
   // have to be settled before the constructor runs, because initDevice() reads them.
   gAllow800x600 = false;
   gAllowSLIModes = false;
   if (!queryBoard() || !isVoodoo2())
      return nullptr;
   return new Voodoo2Device;
}

Voodoo2Device::Voodoo2Device()
{
   initDevice();
}

void Voodoo2Device::initDevice()
{
   mDeviceName = "Voodoo2";
   mFullScreenOnly = true;
   // Start from empty so a repeated call does not list modes twice. The entries go from small to
   // large, which makes chooseMode() settle a tie on the smaller one.
   mResolutionList.clear();
   mResolutionList.push_back(Resolution{640, 480, 16});
   if (gAllow800x600)
      mResolutionList.push_back(Resolution{800, 600, 16});
   if (gAllowSLIModes)
   {
      Con::printf("SLI detected.");
      mResolutionList.push_back(Resolution{960, 720, 16});
      mResolutionList.push_back(Resolution{1024, 768, 16});
   }
}

// Scans once, keeping the nearest entry so far, and stops at an exact match. With all four modes
// listed, 1280x1024 is 1184 away from 640x480, 904 from 800x600, 624 from 960x720 and 512 from
// 1024x768, so the last is taken. Depth does not count in the distance: 800x600x32 becomes
// 800x600x16.
bool Voodoo2Device::chooseMode(const Vector<Resolution>& modes, Resolution& request)
{
   const Resolution* best = nullptr;
   S64 bestDistance = 0;
   for (const Resolution& mode : modes)
   {
      if (mode == request)
      {
         best = &mode;
         break;
      }
      // Widen before subtracting, as an unsigned 480 - 600 would wrap to a huge value.
      const S64 distance = std::abs(S64(mode.h) - S64(request.h)) + std::abs(S64(mode.w) - S64(request.w));
      if (!best || distance < bestDistance)
      {
         best = &mode;
         bestDistance = distance;
      }
   }
   if (!best)
      return false;
   request = *best;
   return true;
}

bool Voodoo2Device::activate(S32 width, S32 height, S32, bool)
{
   bool texturesKilled = false;
   if (!GLDeviceSteps::tearDown("Deleting the rendering context...", texturesKilled))
      return false;
   if (GLBinding::isLoaded())
      GLBinding::unload();
   GLBinding::load("3dfxvgl", "glu32");

   Video::setFullScreen(true);
   Con::setVariable("$pref::Video::fullScreen", "true");
   Con::printf("Creating a new full-screen window...");
   if (!Platform::createGameWindow(U32(width), U32(height), true))
      return false;

   // A short-lived surface used just to set the format. It is released on success and failure
   // alike, and setScreenMode() gets its own in gDeviceContext.
   GLDeviceContext* context = WglShim::getDC(GameWindow::get());
   if (!context)
      return false;
   PixelFormatDescriptor format;
   Platform::setupPixelFormat(format, 16, 16, 8, false);
   const S32 index = Platform::chooseBestPixelFormat(context, format);
   wglDescribePixelFormat(context, index, sizeof(format), &format);
   const bool formatSet = wglSetPixelFormat(context, index, &format) != 0;
   WglShim::releaseDC(context);
   if (!formatSet)
      return false;
   GLDeviceSteps::printPixelFormat(format);

   const Resolution current = Video::getResolution();
   Video::setCurrentResolution(Resolution{current.w, current.h, 16});
   // Forcing matters here: without it, a stored resolution equal to the chosen mode would end the
   // call before any context was made. No repaint is asked for, as textures are restored further
   // down.
   if (!setScreenMode(U32(width), U32(height), 16, true, true, false))
      return false;
   GLDeviceSteps::printDriverInfo();

   atLeastOne("$pref::OpenGL::mipReduction");
   atLeastOne("$pref::OpenGL::interiorMipReduction");
   atLeastOne("$pref::OpenGL::skyMipReduction");
   if (GLDeviceSteps::isNewCard(GLDeviceSteps::glText(GL_VENDOR), GLDeviceSteps::glText(GL_RENDERER)))
   {
      Con::setBoolVariable("$pref::OpenGL::disableEXTCompiledVertexArray", false);
      Con::setBoolVariable("$pref::OpenGL::disableSubImage", false);
      Con::setBoolVariable("$pref::OpenGL::noEnvColor", true);
      Con::setBoolVariable("$pref::OpenGL::disableARBTextureCompression", false);
      Con::setBoolVariable("$pref::Interior::lockArrays", true);
      Con::setBoolVariable("$pref::TS::skipFirstFog", false);
      Con::setBoolVariable("$pref::OpenGL::noDrawArraysAlpha", true);
   }
   if (texturesKilled)
      GLDeviceSteps::resurrectTextures();
   sdl().ShowWindow(GameWindow::get());
   sdl().RaiseWindow(GameWindow::get());

   GLBinding::detectExtensions();
   Con::setBoolVariable("$SwapIntervalSupported", false);
   // selectStartDevice() tries this name first, so the next start returns to this device.
   Con::setVariable("$pref::Video::displayDevice", mDeviceName);
   Con::setBoolVariable("$pref::OpenGL::allowTexGen", true);
   return true;
}

bool Voodoo2Device::setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt, bool repaint)
{
   if (!fullScreen)
      Con::warnf("Sorry, the Voodoo 2 display device only supports full-screen!");
   Resolution mode{width, height, bpp};
   if (!chooseMode(mResolutionList, mode))
      return false;
   // The comparison uses the mode actually chosen, not the one asked for: an 810x610 request while
   // running 800x600x16 changes nothing.
   if (!forceIt && Video::getResolution() == mode)
      return true;
   Con::printf("Setting screen mode to %dx%dx16 (fs)...", mode.w, mode.h);

   bool texturesKilled = false;
   if (!GLDeviceSteps::releaseRenderContext(true, "Deleting the rendering context...", true, texturesKilled))
      return false;
   if (gDeviceContext)
      GLDeviceSteps::releaseDeviceContext();

   Con::printf("Changing the display settings to %dx%dx16...", mode.w, mode.h);
   Curtain curtain;
   curtain.window = Platform::createCurtainWindow(mode.w, mode.h);
   if (!DisplayModes::enterFullScreen(GameWindow::get(), mode.w, mode.h, 16))
   {
      DisplayModes::leaveFullScreen(GameWindow::get());
      Platform::alertOk("Display Change Failed", "Hardware failed to switch to the specified mode.");
      return false;
   }
   // The display change went through the game window, so the window is there to size.
   sdl().SetWindowSize(GameWindow::get(), int(mode.w), int(mode.h));

   Con::printf("Acquiring a new device context...");
   gDeviceContext = WglShim::getDC(GameWindow::get());
   if (!gDeviceContext || !GLDeviceSteps::createRenderContext())
      return false;
   if (texturesKilled)
      GLDeviceSteps::resurrectTextures();

   // The resolution and its preference are written only once the new contexts exist, so a failure
   // above leaves the old values. The text has the form "800 600 16", which
   // parseResolutionPreference() reads back.
   Video::setCurrentResolution(mode);
   Platform::setWindowSize(mode.w, mode.h);
   Con::setVariable("$pref::Video::resolution", Platform::formatTemp("%d %d %d", mode.w, mode.h, mode.bpp));
   curtain.close();
   if (repaint)
      Video::resetCanvas();
   return true;
}

// The context is unbound before it is deleted, and deleted before its surface is released. Nulling
// both handles makes a second call skip those steps.
void Voodoo2Device::shutdown()
{
   if (gRenderContext)
   {
      wglMakeCurrent(nullptr, nullptr);
      wglDeleteContext(gRenderContext);
      gRenderContext = nullptr;
   }
   if (gDeviceContext)
   {
      WglShim::releaseDC(gDeviceContext);
      gDeviceContext = nullptr;
   }
   DisplayModes::leaveFullScreen(GameWindow::get());
}

bool Voodoo2Device::swapBuffers()
{
   return wglSwapBuffers(gDeviceContext) != 0;
}

const char* Voodoo2Device::getDriverInfo()
{
   return GLDeviceSteps::driverInfo();
}

bool Voodoo2Device::getGammaCorrection(F32& gamma)
{
   // The board's driver has no readable ramp; this is its usual setting.
   gamma = 0.8f;
   return true;
}

bool Voodoo2Device::setGammaCorrection(F32)
{
   return true;
}

// Refused for either value, in step with $SwapIntervalSupported, which activate() sets to false.
bool Voodoo2Device::setVerticalSync(bool)
{
   return false;
}
