#pragma once
// The display device for Voodoo 2 boards: the board's own GL driver ("3dfxvgl", with
// the system "glu32"), full screen only, in the 16-bit modes the board's memory allows.
// The board is found through the Glide libraries ("glide2x" for the board and its
// memory, "glide3x" for the hardware name).
#include "platformSDL/displayDevice.h"

/// What the Glide board queries answer (the layout this platform's libraries fill).
struct GlideBoardInfo
{
   S32 frameBufferMB;
   /// Non-zero when two boards run linked (SLI).
   S32 sliDetected;
};
struct GlideHardwareInfo
{
   S32 boardCount;
   GlideBoardInfo boards[4];
};

class Voodoo2Device : public DisplayDevice
{
public:
   Voodoo2Device();
   /// The device when the Glide libraries report a Voodoo 2 board, else null.
   static Voodoo2Device* create();
   /// The mode list entry a request takes: the same width, height and depth, else the
   /// nearest by |dw| + |dh|, the earliest on a tie. False for an empty list.
   static bool chooseMode(const Vector<Resolution>& modes, Resolution& request);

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
};
