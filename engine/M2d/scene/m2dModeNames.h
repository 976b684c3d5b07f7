#pragma once
// Script names of a small enumeration whose values are the indexes of a name list:
// the name of a value, and the value of a name compared without regard to case.
#include "platform/platform.h"

#include <cstddef>

template <size_t N>
const char* m2dModeName(const char* const (&names)[N], S32 value)
{
   return value >= 0 && value < S32(N) ? names[value] : "";
}

/// The value of a name, compared without regard to case; `fallback` for a name not in
/// the list.
template <size_t N>
S32 m2dModeFromName(const char* const (&names)[N], const char* name, S32 fallback)
{
   for (S32 value = 0; value < S32(N); value++)
      if (Platform::stricmp(name, names[value]) == 0)
         return value;
   return fallback;
}
