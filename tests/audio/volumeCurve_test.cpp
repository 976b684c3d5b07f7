/*
 * Checks the conversion between linear volume and gain through a table of steps of 1/128. Both
 * directions clamp to 0 and 1 and round down to a step: 0.2 * 128 = 25.6 uses step 25.
 */
#include "audio/volumeCurve.h"

#include <gtest/gtest.h>

#include <limits>

TEST(VolumeCurve, LinearVolumesBecomeTheTablesGainsAndBack)
{
   const struct
   {
      F32 volume;
      F32 gain;
   } toGain[] = {
      {0.5f, 0.123f}, {0.0f, 0.0f}, {-0.3f, 0.0f}, {1.0f, 1.0f}, {7.0f, 1.0f},
      // Truncated to the step below: 0.999 × 128 = 127.87.
      {0.999f, 0.99f}, {1.0f / 128.0f, 0.001f}, {0.2f, 0.041f},
      // An infinite volume on a silent channel.
      {std::numeric_limits<F32>::quiet_NaN(), 0.0f},
   };
   for (const auto& c : toGain)
      EXPECT_EQ(Audio::linearToGain(c.volume), c.gain) << c.volume;

   const struct
   {
      F32 gain;
      F32 volume;
   } toVolume[] = {
      {0.123f, 0.5f}, {0.0f, 0.0f}, {-1.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 1.0f},
      // Between two steps: the lower step.
      {0.125f, 65.0f / 128.0f}, {0.0015f, 1.0f / 128.0f}, {0.995f, 127.0f / 128.0f}, {0.0005f, 0.0f},
   };
   for (const auto& c : toVolume)
      EXPECT_EQ(Audio::gainToLinear(c.gain), c.volume) << c.gain;
}

TEST(VolumeCurve, EveryStepsGainLeadsBackToItsStep)
{
   // Exact comparison works because step / 128 has an exact float value. Two steps sharing a gain
   // would fail here, so the table's gains must differ.
   for (U32 step = 0; step < 128; ++step)
      EXPECT_EQ(Audio::gainToLinear(Audio::linearToGain(F32(step) / 128.0f)), F32(step) / 128.0f) << step;
}
