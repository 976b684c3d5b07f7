#pragma once
// Equality of two texts: case-insensitive, as the script's `$=` and `switch$` compare them,
// and byte for byte for short texts of known length (sameBytes).
#include "platform/sameBytes.h"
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
      // Unequal bytes are the same letter only as 'A'-'Z' and 'a'-'z' (a zero ends either):
      // one unsigned compare tells a folded byte is a letter.
      const unsigned folded = ca | 0x20u;
      if (folded != (cb | 0x20u) || folded - 'a' > unsigned('z' - 'a'))
         return false;
   }
}
