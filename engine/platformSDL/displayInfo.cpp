// Display information for script: the desktop's resolution and the adapter's PCI ids.
#include "platformSDL/displayInfo.h"

#include "platform/platform.h"

#include <cstdio>
#include <dirent.h>
#include <string>

namespace
{
void findId(const char* hardwareId, const char* tag, char out[9])
{
   const char* found = hardwareId ? Platform::strstr(hardwareId, tag) : nullptr;
   if (found && Platform::strlen(found) >= 8)
   {
      Platform::memcpy(out, found, 8);
      out[8] = 0;
   }
   else
      Platform::sprintf(out, 9, "%s0000", tag);
}

/// A four-digit hexadecimal id from a sysfs file ("0x10de").
bool readHexId(const std::string& path, U32* value)
{
   FILE* file = std::fopen(path.c_str(), "r");
   if (!file)
      return false;
   unsigned int read = 0;
   const bool ok = std::fscanf(file, "%x", &read) == 1;
   std::fclose(file);
   *value = read & 0xFFFF;
   return ok;
}
} // namespace

namespace DisplayInfo
{
void pciIds(const char* hardwareId, char vendor[9], char device[9])
{
   findId(hardwareId, "VEN_", vendor);
   findId(hardwareId, "DEV_", device);
}

void primaryHardwareId(char* out, dsize_t size)
{
   out[0] = 0;
   DIR* cards = ::opendir("/sys/class/drm");
   if (!cards)
      return;
   // The adapter the firmware booted with is the primary one; otherwise the last listed.
   while (const dirent* entry = ::readdir(cards))
   {
      if (Platform::strncmp(entry->d_name, "card", 4) != 0 || Platform::strchr(entry->d_name, '-'))
         continue;
      const std::string device = std::string("/sys/class/drm/") + entry->d_name + "/device/";
      U32 vendorId = 0, deviceId = 0, bootVga = 0;
      if (!readHexId(device + "vendor", &vendorId) || !readHexId(device + "device", &deviceId))
         continue;
      Platform::sprintf(out, size, "PCI\\VEN_%04X&DEV_%04X", vendorId, deviceId);
      if (readHexId(device + "boot_vga", &bootVga) && bootVga == 1)
         break;
   }
   ::closedir(cards);
}
} // namespace DisplayInfo
