#pragma once
// Case-insensitive equality of two texts, as the script's `$=` and `switch$` compare them.
#include "platform/types.h"

/// Platform::stricmp(a, b) == 0, inline: equal bytes need no folding, and most texts
/// compared differ at once.
inline bool sameTextIgnoringCase(const char* a, const char* b)
{
   for (dsize_t i = 0;; i++)
   {
      const unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
      if (ca == cb)
      {
         if (ca == 0)
            return true;
         continue;
      }
      // Unequal bytes are the same letter only as 'A'-'Z' and 'a'-'z' (a zero ends either).
      if ((ca | 0x20) != (cb | 0x20) || (ca | 0x20) < 'a' || (ca | 0x20) > 'z')
         return false;
   }
}
