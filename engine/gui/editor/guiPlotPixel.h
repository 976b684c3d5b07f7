#pragma once
// Pixel offsets computed from values that scripts set freely (curve points, graph
// samples): truncated as the drawing expects, and kept far enough inside the integer
// range that adding a control's offset cannot overflow.
#include "platform/scriptConversions.h"

#include <algorithm>

inline S32 plotPixelOffset(F32 value)
{
   constexpr S32 kFar = 1 << 24; // far outside any window
   return std::clamp(scriptFloatToS32(value), -kFar, kFar);
}
