#pragma once
// Machine settings that the original platform keeps in its registry, read from a
// small text file of ours with the same keys and values:
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Fennimoor\Morvel]
//   Korean=1
//
// Keys and value names compare ignoring letter case; absent values read as absent.
// The file is $MORVEL_SETTINGS, else $XDG_CONFIG_HOME/morvel/settings.ini, else
// ~/.config/morvel/settings.ini.
#include "platform/types.h"

namespace Platform
{
/// A 4-byte value (decimal, or hex with 0x). False when the file, the key or the
/// value is missing or the value is not a number that fits.
bool readSettingU32(const char* key, const char* valueName, U32* value);
/// A text value (the rest of its line, trimmed), cut to size - 1 bytes. False when
/// the file, the key or the value is missing. A key's default value is named "@".
bool readSettingText(const char* key, const char* valueName, char* buffer, U32 size);
/// Tests: reads this file instead (null: back to the default place).
void setSettingsFile(const char* path);
} // namespace Platform
