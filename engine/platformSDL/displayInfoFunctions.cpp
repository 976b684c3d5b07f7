// The display information's script functions.
#include "platformSDL/displayInfo.h"

#include "console/console.h"
#include "console/consoleObject.h"
#include "platform/platform.h"
#include "platformSDL/displayModes.h"

ConsoleFunction(getDesktopResolution, const char*, 1, 1, "getDesktopResolution()")
{
   const DisplayMode& desktop = DisplayModes::desktop();
   char* text = Con::getReturnBuffer(40);
   // Three signed 32-bit numbers take at most 11 characters each, so with two spaces and the
   // terminator 36 of the 40 bytes are enough.
   Platform::sprintf(text, 40, "%d %d %d", S32(desktop.width), S32(desktop.height), S32(desktop.bpp));
   return text;
}

ConsoleFunction(initDisplayDeviceInfo, void, 1, 1, "()")
{
   Con::printf("Reading Display Device information...");
   char hardwareId[128];
   // Leaves an empty string when no adapter is found; pciIds() then yields "VEN_0000" and
   // "DEV_0000".
   DisplayInfo::primaryHardwareId(hardwareId, sizeof(hardwareId));
   Con::printf("   Primary Display Device Found:");
   char vendor[9], device[9];
   DisplayInfo::pciIds(hardwareId, vendor, device);
   Con::printf("      Vendor Id: %s", vendor);
   Con::printf("      Device Id: %s", device);
   // The script variables keep the tag, as in "VEN_10DE", not the bare digits.
   Con::setVariable("$PCI_VEN", vendor);
   Con::setVariable("$PCI_DEV", device);
}
