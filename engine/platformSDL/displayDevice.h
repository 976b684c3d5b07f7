#pragma once
// A display device: one way of putting the game on the screen (its own GL libraries,
// screen modes, buffer swaps, gamma, vertical sync). The video manager owns every
// device found at start-up and switches between them.
#include "core/tVector.h"
#include "platform/types.h"

struct Resolution
{
   U32 w = 0;
   U32 h = 0;
   /// Bits per pixel; 0 means "not set".
   U32 bpp = 0;

   bool operator==(const Resolution& other) const { return w == other.w && h == other.h && bpp == other.bpp; }
};

class DisplayDevice
{
public:
   DisplayDevice() = default;
   virtual ~DisplayDevice() = default;
   DisplayDevice(const DisplayDevice&) = delete;
   DisplayDevice& operator=(const DisplayDevice&) = delete;

   /// Sets the name, the full-screen-only flag where the class fixes it, and builds
   /// the resolution list.
   virtual void initDevice() = 0;
   /// Makes the device live: its GL libraries, the screen mode, the driver report.
   virtual bool activate(S32 width, S32 height, S32 bpp, bool fullScreen) = 0;
   /// Releases the contexts and gives the desktop back.
   virtual void shutdown() = 0;
   virtual bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt = false,
                              bool repaint = true) = 0;
   /// The current full-screen flag kept, repainted.
   virtual bool setResolution(U32 width, U32 height, U32 bpp);
   virtual bool toggleFullScreen();
   virtual bool swapBuffers() = 0;
   /// Vendor, renderer, version and extensions separated by tabs (a console return buffer).
   virtual const char* getDriverInfo() = 0;
   virtual bool getGammaCorrection(F32& gamma) = 0;
   virtual bool setGammaCorrection(F32 gamma) = 0;
   virtual bool setVerticalSync(bool enable) = 0;

   /// Steps the current device to the previous or next mode of this device's list with
   /// the current depth and another height; false when nothing changed.
   bool prevResolution();
   bool nextResolution();
   /// The modes as "w h bpp" joined by tabs, after dropping the modes the preferences
   /// rule out ($pref::Video::clipHigh, $pref::Video::only16) for good; "" when empty.
   const char* getResolutionList();

   const char* mDeviceName = nullptr;
   Vector<Resolution> mResolutionList;
   bool mFullScreenOnly = false;

protected:
   /// Drops the modes wider than 1152 or taller than 864, or the 32-bit ones.
   void removeModes(bool tooLarge, bool thirtyTwoBit);
};
