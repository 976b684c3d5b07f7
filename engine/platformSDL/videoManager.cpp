// The video manager's state, device switching under the preference rules, gamma and
// activation.
#include "platformSDL/videoManager.h"

#include "console/console.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platformSDL/windowCreation.h"

namespace
{
// The state behind all the functions below. The devices in the list are owned by it, and current
// is either null or one of them.
struct VideoState
{
   Vector<DisplayDevice*> devices;
   DisplayDevice* current = nullptr;
   Resolution resolution;
   bool fullScreen = false;
   // While this is set, deactivate and reactivate return at once.
   bool modeChanging = false;
   // Set when setDevice kills the textures, and cleared only after a device has activated. A
   // failed switch leaves it set, so the next successful one restores the textures.
   bool needResurrect = false;
   // Added to savedGamma whenever gamma is applied; 0 leaves the device's own gamma unchanged.
   F32 gammaOffset = 0;
   /// The device's own gamma as first read; -1 until then.
   F32 savedGamma = -1;
};
VideoState gVideo;

void noDeactivation(bool) {}
void noReactivation() {}
// The empty functions stand in until the application installs its own, so the callers need no null
// test.
Video::GameActivation gGameActivation = {noDeactivation, noReactivation};

S32 indexOf(const char* name)
{
   for (U32 i = 0; i < gVideo.devices.size(); ++i)
      if (Platform::strcmp(gVideo.devices[i]->mDeviceName, name) == 0)
         return S32(i);
   return -1;
}

/// Deletes a listed device; a deleted device never stays current.
void removeDevice(S32 index)
{
   DisplayDevice* device = gVideo.devices[U32(index)];
   if (gVideo.current == device)
      gVideo.current = nullptr;
   // Removal can shift the devices behind this one, so an index found earlier must be looked up
   // again.
   gVideo.devices.erase(U32(index));
   delete device;
}

/// The mode a redirected request takes: the one the preferences remember.
void readPreferredMode(S32& width, S32& height, S32& bpp)
{
   // Numbers missing from the preference leave the caller's values in place, as sscanf writes only
   // what it has read.
   Platform::sscanf(Con::getVariable("$pref::Video::resolution"), "%d %d %d", &width, &height, &bpp);
}

void killTextures()
{
   if (Game)
      Game->killTextures();
}

void resurrectTextures()
{
   if (Game)
      Game->resurrectTextures();
}

/// The device's own gamma: remembered once read, whatever device follows.
bool savedGamma(DisplayDevice* device, F32& gamma)
{
   F32 read = 0;
   // The device is asked only while nothing is saved. A later reading would already include the
   // offset applied by this manager.
   if (gVideo.savedGamma == -1 && device && device->getGammaCorrection(read))
      gVideo.savedGamma = read;
   gamma = gVideo.savedGamma;
   return gVideo.savedGamma != -1;
}
} // namespace

namespace Video
{
void init()
{
   destroy();
}

void destroy()
{
   if (gVideo.current)
   {
      // The flag keeps window messages caused by the shutdown from entering deactivate or
      // reactivate.
      gVideo.modeChanging = true;
      gVideo.current->shutdown();
      gVideo.modeChanging = false;
   }
   gVideo.current = nullptr;
   for (DisplayDevice* device : gVideo.devices)
      delete device;
   gVideo.devices.clear();
}

bool installDevice(DisplayDevice* device)
{
   if (!device)
      return false;
   gVideo.devices.push_back(device);
   return true;
}

bool setDevice(const char* name, S32 width, S32 height, S32 bpp, bool fullScreen)
{
   // A request redirected to another device starts over with that device's name.
   for (;;)
   {
      const bool allowD3D = Con::getBoolVariable("$pref::Video::allowD3D");
      const bool allowOpenGL = Con::getBoolVariable("$pref::Video::allowOpenGL");
      const S32 requested = indexOf(name);
      const S32 openGL = indexOf("OpenGL");
      const S32 d3d = indexOf("D3D");
      if (requested < 0)
      {
         Con::warnf("\"%s\" display device not found!", name);
         return false;
      }
      // The old device is shut down before the preference rules run, with its textures killed
      // while it is still up. Asking for the device that is already current skips this.
      if (gVideo.current && gVideo.current != gVideo.devices[U32(requested)])
      {
         Con::printf("Deactivating the previous display device...");
         killTextures();
         gVideo.needResurrect = true;
         gVideo.current->shutdown();
      }

      const bool wantsOpenGL = Platform::strcmp(name, "OpenGL") == 0;
      if (openGL >= 0 && !allowOpenGL)
      {
         if (wantsOpenGL)
         {
            readPreferredMode(width, height, bpp);
            name = "D3D";
            continue;
         }
         // The request is for another device here, so if OpenGL was current it has already been
         // shut down above.
         removeDevice(openGL);
      }
      else if (d3d < 0)
         Con::setBoolVariable("$pref::Video::appliedPref", true);
      else if (!allowD3D)
      {
         if (Platform::strcmp(name, "D3D") == 0)
         {
            readPreferredMode(width, height, bpp);
            name = "OpenGL";
            continue;
         }
         removeDevice(d3d);
      }
      else
      {
         // With both devices allowed, a request for OpenGL goes to D3D if preferOpenGL is off and
         // appliedPref is not yet set. Setting appliedPref before starting over makes this happen
         // once: a later request for OpenGL is kept.
         const bool redirect = wantsOpenGL && !Con::getBoolVariable("$pref::Video::preferOpenGL") &&
                               !Con::getBoolVariable("$pref::Video::appliedPref");
         Con::setBoolVariable("$pref::Video::appliedPref", true);
         if (redirect)
         {
            readPreferredMode(width, height, bpp);
            name = "D3D";
            continue;
         }
      }
      break;
   }

   Con::printf("Activating the %s display device...", name);
   // The name is looked up again because a redirect may have changed it and a removal may have
   // moved the device.
   gVideo.current = gVideo.devices[U32(indexOf(name))];
   gVideo.modeChanging = true;
   const bool activated = gVideo.current->activate(width, height, bpp, fullScreen);
   gVideo.modeChanging = false;
   if (!activated)
      return false;
   if (gVideo.needResurrect)
   {
      resurrectTextures();
      gVideo.needResurrect = false;
   }
   F32 gamma;
   if (savedGamma(gVideo.current, gamma))
      gVideo.current->setGammaCorrection(gamma + gVideo.gammaOffset);
   resetCanvas();
   return true;
}

DisplayDevice* getDevice(const char* name)
{
   const S32 index = indexOf(name);
   return index < 0 ? nullptr : gVideo.devices[U32(index)];
}

const char* getDeviceList()
{
   if (gVideo.devices.empty())
      return nullptr;
   // Each name counts one extra character for its tab, and the initial 1 is for the terminator:
   // "OpenGL" and "D3D" give 1 + 7 + 4 = 12, enough for the 11 needed.
   U32 size = 1;
   for (DisplayDevice* device : gVideo.devices)
      size += Platform::strlen(device->mDeviceName) + 1;
   char* list = Con::getReturnBuffer(size);
   list[0] = 0;
   for (U32 i = 0; i < gVideo.devices.size(); ++i)
   {
      if (i > 0)
         Platform::strcat(list, "\t");
      Platform::strcat(list, gVideo.devices[i]->mDeviceName);
   }
   return list;
}

const char* getDeviceName()
{
   return gVideo.current ? gVideo.current->mDeviceName : nullptr;
}

DisplayDevice* getCurrentDevice()
{
   return gVideo.current;
}

Resolution getResolution()
{
   return gVideo.resolution;
}

bool setResolution(S32 width, S32 height, S32 bpp)
{
   if (bpp == 0)
      bpp = S32(gVideo.resolution.bpp);
   return withModeChange(
      [&](DisplayDevice& device) { return device.setResolution(U32(width), U32(height), U32(bpp)); });
}

bool isFullScreen()
{
   return gVideo.fullScreen;
}

bool swapBuffers()
{
   return gVideo.current && gVideo.current->swapBuffers();
}

void deactivate(bool force)
{
   if (gVideo.modeChanging)
      return;
   // A windowed game keeps its device unless forced. The application is still told, with false for
   // stopDrawing.
   const bool act = force || gVideo.fullScreen;
   gGameActivation.deactivateGame(act);
   if (gVideo.current && act)
   {
      gVideo.modeChanging = true;
      // Textures go first, while the device that holds them is still running.
      killTextures();
      gVideo.current->shutdown();
      Platform::minimizeWindow();
      gVideo.modeChanging = false;
   }
}

void reactivate(bool force)
{
   if (gVideo.modeChanging)
      return;
   const bool act = force || gVideo.fullScreen;
   if (gVideo.current && act)
   {
      gVideo.modeChanging = true;
      // The stored mode survives deactivation, so the device comes back with the same size, depth
      // and full-screen state.
      gVideo.current->activate(S32(gVideo.resolution.w), S32(gVideo.resolution.h), S32(gVideo.resolution.bpp),
                               gVideo.fullScreen);
      resurrectTextures();
      gVideo.modeChanging = false;
      if (gVideo.savedGamma != -1)
         gVideo.current->setGammaCorrection(gVideo.savedGamma + gVideo.gammaOffset);
   }
   // Called last, once the device and textures are back, and also when a windowed game had nothing
   // to restore.
   gGameActivation.reactivateGame();
}

void resetCurrentMode()
{
   gVideo.resolution = Resolution();
   gVideo.fullScreen = false;
}

void setGammaCorrection(F32 gamma)
{
   if (gamma > 1)
      gamma = 1;
   if (gamma <= 0)
      gamma = 0;
   // A script value of 0.5 is neutral. Higher values lower the device's gamma: 0.75 gives an
   // offset of -0.25, and 0 gives 0.5.
   const F32 offset = 0.5f - gamma;
   F32 saved;
   // The last test is needed because savedGamma also succeeds with a value kept from an earlier
   // device when none is current.
   if (offset != gVideo.gammaOffset && savedGamma(gVideo.current, saved) && gVideo.current)
      gVideo.current->setGammaCorrection(saved + offset);
   // Stored even when no device took it, so the next setDevice or reactivate can apply it.
   gVideo.gammaOffset = offset;
}

void resetCanvas()
{
   if (Con::isFunction("resetCanvas"))
      Con::executef(1, "resetCanvas");
}

void setCurrentResolution(const Resolution& resolution)
{
   gVideo.resolution = resolution;
}

void setFullScreen(bool fullScreen)
{
   gVideo.fullScreen = fullScreen;
}

bool texturesNeedResurrection()
{
   return gVideo.needResurrect;
}

bool isModeChanging()
{
   return gVideo.modeChanging;
}

void setModeChanging(bool changing)
{
   gVideo.modeChanging = changing;
}

void setGameActivation(const GameActivation& activation)
{
   // Both pointers are called without a null test, so the application must fill in both.
   gGameActivation = activation;
}

void resetGamma()
{
   gVideo.gammaOffset = 0;
   gVideo.savedGamma = -1;
}
} // namespace Video
