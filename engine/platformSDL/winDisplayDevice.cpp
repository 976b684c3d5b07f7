// The mode list shared by the window-system display devices.
#include "platformSDL/winDisplayDevice.h"

void WinDisplayDevice::initDevice()
{
   mResolutionList = usableModes(DisplayModes::list());
}

Vector<Resolution> WinDisplayDevice::usableModes(const std::vector<DisplayMode>& modes)
{
   Vector<Resolution> usable;
   for (const DisplayMode& mode : modes)
   {
      // Depth has to be exactly 16 or 32, so 1024x768x24 is skipped. Both minimums apply: 640x350
      // fails on height alone.
      if (mode.width < 480 || mode.height < 360 || (mode.bpp != 16 && mode.bpp != 32))
         continue;
      const Resolution resolution{mode.width, mode.height, mode.bpp};
      bool listed = false;
      for (const Resolution& kept : usable)
         listed = listed || kept == resolution;
      // The first of equal entries is kept, which preserves the order.
      if (!listed)
         usable.push_back(resolution);
   }
   return usable;
}
