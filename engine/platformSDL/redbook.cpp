/*
 * Keeps the list of CD devices, the one that is current and the last error text, all shared by the
 * functions below. The hooks set by install let the platform fill the list through init and poll
 * through process, which turns a finished play into a script callback. Opening by name picks the
 * current device, and destroy must close it before the list is deleted.
 */
#include "platformSDL/redbook.h"

#include "console/console.h"
#include "core/tVector.h"
#include "platform/platform.h"
#include "platform/platformShell.h"
#include "platformSDL/redbookLinuxDrive.h"

RedBookDevice::~RedBookDevice()
{
   Platform::free(mDeviceName);
}

namespace
{
constexpr U32 LastErrorSize = 1024;

Vector<RedBookDevice*> gDeviceList;
RedBookDevice* gCurrentDevice = nullptr;
char gLastError[LastErrorSize] = "";
} // namespace

namespace RedBook
{
void install()
{
   PlatformShell::Hooks& hooks = PlatformShell::hooks();
   hooks.enumerateCDAudio = init;
   hooks.processCDAudio = process;
}

void init()
{
   for (const std::string& path : listDrivePaths("/dev"))
      addDevice(createLinuxDriveDevice(path.c_str()));
}

void destroy()
{
   if (gCurrentDevice)
      close();
   for (RedBookDevice* device : gDeviceList)
      delete device;
   gDeviceList.clear();
}

void addDevice(RedBookDevice* device)
{
   gDeviceList.push_back(device);
}

bool open(const char* name)
{
   if (!name)
   {
      setLastError("Invalid device name");
      return false;
   }
   for (RedBookDevice* device : gDeviceList)
   {
      if (Platform::stricmp(device->mDeviceName, name) != 0)
         continue;
      // This also runs when the named device is itself current, so reopening it does not fail as
      // already open.
      if (gCurrentDevice)
         close();
      gCurrentDevice = device;
      return device->open();
   }
   setLastError("Failed to find device");
   return false;
}

bool close()
{
   if (!gCurrentDevice)
   {
      setLastError("No device is currently open");
      return false;
   }
   const bool closed = gCurrentDevice->close();
   // Cleared even when the device's close fails, so a device whose open failed can still be let
   // go.
   gCurrentDevice = nullptr;
   return closed;
}

RedBookDevice* getCurrentDevice()
{
   return gCurrentDevice;
}

U32 getDeviceCount()
{
   return gDeviceList.size();
}

const char* getDeviceName(U32 index)
{
   if (index >= gDeviceList.size())
   {
      setLastError("Invalid device index");
      return "";
   }
   setLastError("");
   return gDeviceList[index]->mDeviceName;
}

void setLastError(const char* error)
{
   // The terminator needs one byte: 1023 characters fit, 1024 are replaced.
   if (!error || Platform::strlen(error) >= LastErrorSize)
      error = "Invalid error string passed";
   Platform::strcpyBounded(gLastError, LastErrorSize, error);
}

const char* getLastError()
{
   return gLastError;
}

void handleCallback(U32 code)
{
   if (code == PlayFinished)
      Con::executef(2, "RedBookCallback", "PlayFinished");
}

void process()
{
   // Asking also uses up the notification, so one finished play calls back once.
   if (gCurrentDevice && gCurrentDevice->takePlayFinished())
      handleCallback(PlayFinished);
}
} // namespace RedBook
