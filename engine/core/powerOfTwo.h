#pragma once
// Power-of-two helpers (the class registry sizes its id fields with them).
#include "platform/types.h"

/// Index of the highest set bit; -1 for 0.
constexpr S32 floorLog2(U32 value)
{
   S32 shifts = -1;
   for (; value; value >>= 1)
      ++shifts;
   return shifts;
}

/// The smallest power of two not below value (a power of two maps to itself;
/// 0 gives 1, values above 2^31 give 0).
constexpr U32 nextPowerOfTwo(U32 value)
{
   if (value <= 1)
      return 1;
   const S32 top = floorLog2(value);
   const S32 position = (value & (value - 1)) ? top + 1 : top;
   return position >= 32 ? 0 : 1u << position;
}
