#pragma once
// The display device that runs the GL drawing code on the Direct3D-based replacement
// of the GL library ("opengl2d3d.dll" with "glu2d3d.dll", context functions prefixed
// "wd3d"). It behaves as the OpenGL device except that every mode change re-creates
// the window and context, pixel format 1 is always taken, and a swap that reports a
// lost device makes frames skip until the library says the device is back.
#include "platformSDL/winDisplayDevice.h"

class D3DDevice : public WinDisplayDevice
{
public:
   D3DDevice();
   /// The device when the replacement library loads and describes a pixel format, else null.
   static D3DDevice* create();
   /// The fixed rendering preferences of the replacement library.
   static void profileSystem(const char* vendor, const char* renderer);

   void initDevice() override;
   bool activate(S32 width, S32 height, S32 bpp, bool fullScreen) override;
   void shutdown() override;
   bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt = false,
                      bool repaint = true) override;
   bool swapBuffers() override;
   const char* getDriverInfo() override;
   bool getGammaCorrection(F32& gamma) override;
   bool setGammaCorrection(F32 gamma) override;
   bool setVerticalSync(bool enable) override;

   /// Tests: clears the lost-device state.
   static void resetDeviceLost();
};
