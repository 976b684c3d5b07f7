#pragma once
// The display adapter's PCI vendor and device ids, as script reads them.
#include "platform/types.h"

namespace DisplayInfo
{
/// The ids found in a hardware identifier ("...VEN_10DE&DEV_0110..."): "VEN_" or "DEV_"
/// with the four characters after it, "VEN_0000" and "DEV_0000" when absent.
void pciIds(const char* hardwareId, char vendor[9], char device[9]);
/// The hardware identifier of the primary display adapter ("PCI\VEN_xxxx&DEV_xxxx"),
/// or "" when none is found.
void primaryHardwareId(char* out, dsize_t size);
} // namespace DisplayInfo
