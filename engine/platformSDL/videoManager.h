#pragma once
// The video manager: the display devices found at start-up, the current one, the
// current screen mode and gamma offset, and the preference rules for switching.
#include "platformSDL/displayDevice.h"

namespace Video
{
/// Same as destroy; the first step of opening the window.
void init();
/// Shuts the current device down and deletes every device.
void destroy();
/// Takes ownership; false for null.
bool installDevice(DisplayDevice* device);
/// Switches to the named device under the preference rules; the game's resetCanvas()
/// runs after a successful switch.
bool setDevice(const char* name, S32 width, S32 height, S32 bpp, bool fullScreen);
DisplayDevice* getDevice(const char* name);
/// The device names joined by tabs, or null without devices.
const char* getDeviceList();
/// The current device's name, or null.
const char* getDeviceName();
DisplayDevice* getCurrentDevice();
Resolution getResolution();
/// A bpp of 0 keeps the current depth.
bool setResolution(S32 width, S32 height, S32 bpp);
bool isFullScreen();
bool swapBuffers();
/// Called when the application loses or regains the foreground.
void deactivate(bool force);
void reactivate(bool force);
/// 0 0 0, windowed.
void resetCurrentMode();
/// Applies a script gamma value in [0, 1] as an offset from the device's own gamma.
void setGammaCorrection(F32 gamma);

// ---- For the devices, the only writers of the current mode ----
void setCurrentResolution(const Resolution& resolution);
void setFullScreen(bool fullScreen);
/// Calls the game's resetCanvas() after the window was (re)made, when the script has one.
void resetCanvas();
/// Set while a switch shut the previous device down after killing the textures.
bool texturesNeedResurrection();
/// Set around every call into a device that may re-create the window.
bool isModeChanging();

/// Runs `call` on the current device with the mode-change flag set around it; false
/// without a current device.
template <class Call>
bool withModeChange(Call call);
void setModeChanging(bool changing);

/// What the manager needs of the application on (de)activation (installed by the
/// application; nothing is called until it is).
struct GameActivation
{
   void (*deactivateGame)(bool stopDrawing);
   void (*reactivateGame)();
};
void setGameActivation(const GameActivation& activation);

/// Tests: forgets the saved device gamma and offset.
void resetGamma();
} // namespace Video

template <class Call>
bool Video::withModeChange(Call call)
{
   DisplayDevice* device = getCurrentDevice();
   if (!device)
      return false;
   setModeChanging(true);
   const bool result = call(*device);
   setModeChanging(false);
   return result;
}
