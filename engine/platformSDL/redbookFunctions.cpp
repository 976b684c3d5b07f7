// The script functions of CD audio: they act on the current device and leave their
// outcome in the last-error text.
#include "console/console.h"
#include "console/consoleObject.h"
#include "platform/scriptConversions.h"
#include "platformSDL/redbook.h"

namespace
{
/// The current device, or null with "No device is currently open".
RedBookDevice* currentDevice()
{
   // Each call asks RedBook again rather than keeping the pointer, so a device opened or closed by
   // an earlier script call is seen at once.
   RedBookDevice* device = RedBook::getCurrentDevice();
   if (!device)
      RedBook::setLastError("No device is currently open");
   return device;
}
} // namespace

ConsoleFunctionGroupBegin(Redbook, "Control functions for Redbook audio (ie, CD audio).");

ConsoleFunction(redbookOpen, bool, 1, 2, "(string device=NULL)")
{
   // The count includes the function's own name, so 1 means that no device was given; the first
   // name in the device list is then opened.
   if (argc == 1)
      return RedBook::open(RedBook::getDeviceName(0));
   return RedBook::open(argv[1]);
}

ConsoleFunction(redbookClose, bool, 1, 1, "Close the current Redbook device.")
{
   return RedBook::close();
}

ConsoleFunction(redbookPlay, bool, 2, 2, "(int track) Play the selected track.")
{
   RedBookDevice* device = currentDevice();
   // Without a device the && stops before play, so the text set by currentDevice stays as the last
   // error.
   return device && device->play(U32(scriptAtoi(argv[1])));
}

ConsoleFunction(redbookStop, bool, 1, 1, "Stop playing.")
{
   RedBookDevice* device = currentDevice();
   return device && device->stop();
}

ConsoleFunction(redbookGetTrackCount, S32, 1, 1, "Return the number of tracks.")
{
   RedBookDevice* device = currentDevice();
   U32 count = 0;
   // The result 0 stands for no device and for a failed read as well as for a count of 0, so a
   // script tells them apart by the last-error text.
   if (!device || !device->getTrackCount(&count))
      return 0;
   return S32(count);
}

ConsoleFunction(redbookGetVolume, F32, 1, 1, "Get the volume.")
{
   RedBookDevice* device = currentDevice();
   F32 volume = 0.0f;
   // As with the track count, 0 may be a real volume or a failure.
   if (!device || !device->getVolume(&volume))
      return 0.0f;
   return volume;
}

ConsoleFunction(redbookSetVolume, bool, 2, 2, "(float volume) Set playback volume.")
{
   RedBookDevice* device = currentDevice();
   return device && device->setVolume(F32(scriptAtof(argv[1])));
}

ConsoleFunction(redbookGetDeviceCount, S32, 1, 1, "get the number of redbook devices.")
{
   return S32(RedBook::getDeviceCount());
}

ConsoleFunction(redbookGetDeviceName, const char*, 2, 2, "(int index) Get name of specified Redbook device.")
{
   // This needs no open device, unlike the functions that go through currentDevice. The index
   // counts from 0, as in the default of redbookOpen.
   return RedBook::getDeviceName(U32(scriptAtoi(argv[1])));
}

ConsoleFunction(redbookGetLastError, const char*, 1, 1, "Get a string explaining the last redbook error.")
{
   return RedBook::getLastError();
}

ConsoleFunctionGroupEnd(Redbook);
