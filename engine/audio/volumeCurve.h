#pragma once
// The volume curve: sounds and channels carry linear volumes 0..1, which reach OpenAL
// as gains through a fixed table of 128 steps.
#include "platform/types.h"

namespace Audio
{
/// 0 for volumes at or below 0, 1 at or above 1, else the table's gain for the
/// volume's step (volume × 128, truncated).
F32 linearToGain(F32 volume);
/// The inverse: the step whose gain the binary search over the table settles on, over
/// 128 (a gain between two steps gives the lower one); 0 and 1 at the ends.
F32 gainToLinear(F32 gain);
} // namespace Audio
