// The gain table and the conversions both ways.
#include "audio/volumeCurve.h"

namespace
{
constexpr U32 Steps = 128;

// The gains rise strictly from step to step; the binary search in gainToLinear depends on that
// order.
const F32 GainTable[Steps] = {
   0.0f,   0.001f, 0.002f, 0.003f, 0.004f, 0.005f, 0.01f,  0.011f, 0.012f, 0.013f, 0.014f, 0.015f, 0.016f,
   0.02f,  0.021f, 0.022f, 0.023f, 0.024f, 0.025f, 0.03f,  0.031f, 0.032f, 0.033f, 0.034f, 0.04f,  0.041f,
   0.042f, 0.043f, 0.044f, 0.05f,  0.051f, 0.052f, 0.053f, 0.054f, 0.06f,  0.061f, 0.062f, 0.063f, 0.064f,
   0.07f,  0.071f, 0.072f, 0.073f, 0.08f,  0.081f, 0.082f, 0.083f, 0.084f, 0.09f,  0.091f, 0.092f, 0.093f,
   0.094f, 0.1f,   0.101f, 0.102f, 0.103f, 0.11f,  0.111f, 0.112f, 0.113f, 0.12f,  0.121f, 0.122f, 0.123f,
   0.124f, 0.13f,  0.131f, 0.132f, 0.14f,  0.141f, 0.142f, 0.143f, 0.15f,  0.151f, 0.152f, 0.16f,  0.161f,
   0.162f, 0.17f,  0.171f, 0.172f, 0.18f,  0.181f, 0.19f,  0.191f, 0.192f, 0.2f,   0.201f, 0.21f,  0.211f,
   0.22f,  0.221f, 0.23f,  0.231f, 0.24f,  0.25f,  0.251f, 0.26f,  0.27f,  0.271f, 0.28f,  0.29f,  0.3f,
   0.301f, 0.31f,  0.32f,  0.33f,  0.34f,  0.35f,  0.36f,  0.37f,  0.38f,  0.39f,  0.4f,   0.41f,  0.43f,
   0.5f,   0.6f,   0.65f,  0.7f,   0.75f,  0.8f,   0.85f,  0.9f,   0.95f,  0.97f,  0.99f,
};
} // namespace

namespace Audio
{
F32 linearToGain(F32 volume)
{
   // NaN (a script's infinite volume on a silent channel) is silence too.
   if (!(volume > 0.0f))
      return 0.0f;
   // Also keeps the index below in range: the largest volume under 1 gives step 127.
   if (volume >= 1.0f)
      return 1.0f;
   // Volume 0.5 gives step 64 and gain 0.123; a volume under 1/128 falls in step 0 and is silent.
   return GainTable[U32(volume * F32(Steps))];
}

F32 gainToLinear(F32 gain)
{
   // A NaN gain passes both end tests, but the search then halves down to step 0, so it gives 0 as
   // well.
   if (gain <= 0.0f)
      return 0.0f;
   if (gain >= 1.0f)
      return 1.0f;
   // The answer stays in low up to but not including high, so the table is never read at index
   // 128.
   U32 low = 0, high = Steps, middle = Steps / 2;
   // Gains that came from linearToGain match an entry exactly and give back their step: 0.123
   // stops at step 64, which is 0.5.
   while (GainTable[middle] != gain)
   {
      if (GainTable[middle] < gain)
         low = middle;
      else
         high = middle;
      const U32 next = low + (high - low) / 2;
      // The midpoint stops moving once low and high are neighbours, with middle on the lower one.
      // Gain 0.45 lies between step 116 (0.43) and step 117 (0.5), so it settles on 116 and gives
      // 0.90625.
      if (next == middle)
         break;
      middle = next;
   }
   return F32(middle) / F32(Steps);
}
} // namespace Audio
