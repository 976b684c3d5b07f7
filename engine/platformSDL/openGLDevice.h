#pragma once
// The display device that renders through the system's OpenGL library: detected with a
// hidden test window, then, while current, owner of the game window's drawing surface
// and GL context. It sets windowed and full-screen modes, re-creating the window and
// context when it has to, reports the driver, runs the card profiles for a new card,
// and gives the desktop back when it shuts down.
#include "platformSDL/winDisplayDevice.h"

class OpenGLDevice : public WinDisplayDevice
{
public:
   OpenGLDevice();
   /// The device when the system's GL offers an accelerated format, else null. A probe
   /// that fails for a reason that may pass (no video system yet, no probe window, no
   /// formats listed) is tried again a few times; each failure is logged with its reason.
   static OpenGLDevice* create();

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

   /// The gamma a red ramp stands for: the mean of ln(v / 65535) / ln(i / 256) over the
   /// entries 1-255 that are neither 0 nor 65535. False when no entry qualifies.
   static bool gammaFromRamp(const U16 red[256], F32& gamma);
   /// The entry of `modes` a full-screen request takes: the same mode, else the nearest
   /// by |dw| + |dh| + (1 when the depth differs), the earliest on a tie. False for an
   /// empty list.
   static bool nearestMode(const Vector<Resolution>& modes, Resolution& request);
};

/// Set by the detection when the desktop or the accelerated test format is 16-bit.
extern bool gOpenGLSixteenBitDisplay;
/// 0 for the NT family from version 4, 1 for the older family, 2 otherwise, 3 when the
/// question fails.
S32 getWindowsVersionClass();
