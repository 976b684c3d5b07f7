#include "core/color.h"

U8 colorComponentToByte(F32 component)
{
   F32 scaled = component * 255.0f + 0.5f;
   // Truncation goes through 64 bits so wrapping never relies on an out-of-range
   // conversion; values beyond even that (and NaN) give 0, as the processor's
   // "integer indefinite" result would.
   if (!(scaled > -9.0e18f && scaled < 9.0e18f))
      return 0;
   return (U8)(U64)(S64)scaled;
}

F32 colorByteToComponent(U8 byte)
{
   return (F32)byte * (1.0f / 255.0f);
}
