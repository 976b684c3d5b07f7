#pragma once
// The base of the window-system display devices: the mode list of the display and the
// desktop gamma ramp saved while a device has changed it.
#include "platformSDL/displayDevice.h"
#include "platformSDL/displayModes.h"

#include <vector>

class WinDisplayDevice : public DisplayDevice
{
public:
   /// Builds the resolution list from the display's modes.
   void initDevice() override;

   /// The modes worth offering: at least 480 x 360, 16 or 32 bits, each once, in the
   /// display's order.
   static Vector<Resolution> usableModes(const std::vector<DisplayMode>& modes);

protected:
   bool mRestoreGamma = false;
   U16 mOriginalRamp[3][256] = {};
};
