/*
 * Compares the tail of a file name with an extension, ignoring letter case.
 */
#include "audio/soundFileNames.h"

#include "platform/platform.h"

#include <cstring>

bool hasSoundExtension(const char* name, const char* extension)
{
   // The lengths are compared before the subtraction, so the tail never starts before the name:
   // "a.wav" is compared from index 5 - 4 = 1.
   const size_t length = std::strlen(name), extensionLength = std::strlen(extension);
   return length > 3 && length >= extensionLength && Platform::stricmp(name + length - extensionLength, extension) == 0;
}
