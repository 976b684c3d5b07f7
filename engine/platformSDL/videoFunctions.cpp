// The video script functions.
#include "console/console.h"
#include "console/consoleObject.h"
#include "platform/platform.h"
#include "platformSDL/videoManager.h"

namespace
{
/// The named device, or a warning and null.
DisplayDevice* namedDevice(const char* name)
{
   DisplayDevice* device = Video::getDevice(name);
   if (!device)
      Con::warnf("\"%s\" display device not found!", name);
   return device;
}
} // namespace

ConsoleFunctionGroupBegin(Video, "Video control functions.");

ConsoleFunction(setDisplayDevice, bool, 2, 6,
                "( string deviceName, int width, int height=NULL, int bpp=NULL, bool fullScreen=NULL )"
                "Attempt to set the screen mode using as much information as is provided.")
{
   // argv[0] is the function's own name, so argc is one more than the number of script arguments.
   // Omitted trailing arguments come from the current mode: setDisplayDevice("OpenGL", 800, 600)
   // has argc 4 and keeps the present depth and full-screen state.
   const Resolution current = Video::getResolution();
   const S32 width = argc > 2 ? Platform::atoi(argv[2]) : S32(current.w);
   const S32 height = argc > 3 ? Platform::atoi(argv[3]) : S32(current.h);
   const S32 bpp = argc > 4 ? Platform::atoi(argv[4]) : S32(current.bpp);
   const bool fullScreen = argc > 5 ? Platform::strToBool(argv[5]) : Video::isFullScreen();
   return Video::setDevice(argv[1], width, height, bpp, fullScreen);
}

ConsoleFunction(setScreenMode, bool, 5, 5, "( int width, int height, int bpp, bool fullScreen )")
{
   // Going through withModeChange keeps window messages raised by the switch from deactivating the
   // game midway. Without a current device the result is false.
   return Video::withModeChange([argv](DisplayDevice& device) {
      return device.setScreenMode(U32(Platform::atoi(argv[1])), U32(Platform::atoi(argv[2])),
                                  U32(Platform::atoi(argv[3])), Platform::strToBool(argv[4]), false, true);
   });
}

ConsoleFunction(toggleFullScreen, bool, 1, 1, "")
{
   return Video::withModeChange([](DisplayDevice& device) { return device.toggleFullScreen(); });
}

ConsoleFunction(isFullScreen, bool, 1, 1, "Is the game running full-screen?")
{
   return Video::isFullScreen();
}

ConsoleFunction(switchBitDepth, bool, 1, 1, "Switch between 16 or 32 bits. Only works in full screen.")
{
   if (!Video::isFullScreen())
   {
      Con::warnf("Can only switch bit depth in full-screen mode!");
      return false;
   }
   const Resolution current = Video::getResolution();
   // A depth of 16 becomes 32, and any other depth becomes 16. The size stays as it is.
   return Video::setResolution(S32(current.w), S32(current.h), current.bpp == 16 ? 32 : 16);
}

ConsoleFunction(prevResolution, bool, 1, 1, "Switch to previous resolution.")
{
   return Video::withModeChange([](DisplayDevice& device) { return device.prevResolution(); });
}

ConsoleFunction(nextResolution, bool, 1, 1, "Switch to next resolution.")
{
   return Video::withModeChange([](DisplayDevice& device) { return device.nextResolution(); });
}

ConsoleFunction(getRes, const char*, 1, 1, "Get the width, height, and bitdepth of the screen.")
{
   // The text lives in one static buffer, so the next call overwrites it. A mode such as "1920
   // 1080 32" takes 12 characters and the terminator.
   static char text[16];
   const Resolution current = Video::getResolution();
   Platform::sprintf(text, sizeof(text), "%u %u %u", current.w, current.h, current.bpp);
   return text;
}

ConsoleFunction(setRes, bool, 3, 4, "( int width, int height, int bpp=NULL )")
{
   // Any depth but 16 or 32 turns into 0, which setResolution takes as keeping the current one:
   // setRes(800, 600, 24) on a 32-bit screen stays at 32.
   S32 bpp = argc > 3 ? Platform::atoi(argv[3]) : 0;
   if (bpp != 16 && bpp != 32)
      bpp = 0;
   return Video::setResolution(Platform::atoi(argv[1]), Platform::atoi(argv[2]), bpp);
}

ConsoleFunction(getDisplayDeviceList, const char*, 1, 1, "")
{
   // The list is null when no device is installed; the script gets empty text instead.
   const char* list = Video::getDeviceList();
   return list ? list : "";
}

ConsoleFunction(getResolutionList, const char*, 2, 2, "")
{
   DisplayDevice* device = namedDevice(argv[1]);
   // For an unknown name the warning has already been printed by namedDevice, and the script gets
   // empty text.
   return device ? device->getResolutionList() : "";
}

ConsoleFunction(getVideoDriverInfo, const char*, 1, 1, "")
{
   DisplayDevice* device = Video::getCurrentDevice();
   return device ? device->getDriverInfo() : "";
}

ConsoleFunction(isDeviceFullScreenOnly, bool, 2, 2, "( string deviceName )")
{
   DisplayDevice* device = namedDevice(argv[1]);
   // False has two meanings here: the device can run in a window, or there is no device of that
   // name.
   return device && device->mFullScreenOnly;
}

ConsoleFunction(videoSetGammaCorrection, void, 2, 2, "setGammaCorrection(gamma);")
{
   // The manager clamps the value to 0 to 1, so it needs no range check here.
   Video::setGammaCorrection(F32(Platform::atof(argv[1])));
}

ConsoleFunction(setVerticalSync, bool, 2, 2, "setVerticalSync( bool f )")
{
   DisplayDevice* device = Video::getCurrentDevice();
   // False when there is no current device or when the device refuses.
   return device && device->setVerticalSync(Platform::strToBool(argv[1]));
}

ConsoleFunctionGroupEnd(Video);
