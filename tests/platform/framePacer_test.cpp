// The main loop's frame pacing: the rate chosen, frames spaced by it whatever the pass
// costs, and no rush of frames after a late pass.
#include "platform/framePacer.h"

#include <gtest/gtest.h>

namespace
{
TEST(FramePacer, ThePreferenceWinsThenTheDisplayThenSixty)
{
   struct Case
   {
      S32 preference;
      U32 display;
      U32 expected;
   } cases[] = {{0, 0, 60}, {0, 75, 75}, {30, 75, 30}, {-5, 0, 60}, {144, 0, 144}};
   for (const Case& c : cases)
      EXPECT_EQ(FramePacer::chooseRate(c.preference, c.display), c.expected) << c.preference << " " << c.display;
}

/// Runs passes that each cost `work` microseconds for one second; the frame count.
U32 framesInASecond(FramePacer& pacer, U32 rate, U64 work, U64& clock)
{
   const U64 end = clock + 1000000;
   U32 frames = 0;
   while (clock < end)
   {
      clock += pacer.waitBefore(clock, rate);
      clock += work;
      ++frames;
   }
   return frames;
}

TEST(FramePacer, PassesComeAtTheRateWhateverTheyCost)
{
   for (U64 work : {U64(0), U64(1), U64(3000), U64(19000)})
   {
      FramePacer pacer;
      U64 clock = 5000000;
      const U32 frames = framesInASecond(pacer, 50, work, clock);
      EXPECT_GE(frames, 49u) << work;
      EXPECT_LE(frames, 51u) << work;
   }
}

TEST(FramePacer, ALatePassStartsAfreshAndAFasterRateWaitsNoLongerThanItsFrame)
{
   FramePacer pacer;
   EXPECT_EQ(pacer.waitBefore(1000000, 100), 0u);
   EXPECT_EQ(pacer.waitBefore(1004000, 100), 6000u);
   // Two milliseconds late: the next frame keeps the rhythm.
   EXPECT_EQ(pacer.waitBefore(1022000, 100), 0u);
   EXPECT_EQ(pacer.waitBefore(1023000, 100), 7000u);
   // Half a second late: no burst of frames to catch up.
   EXPECT_EQ(pacer.waitBefore(1500000, 100), 0u);
   EXPECT_EQ(pacer.waitBefore(1500000, 100), 10000u);
   // From 2 frames a second to 100: at most one frame of the new rate.
   EXPECT_EQ(pacer.waitBefore(2100000, 2), 0u);
   EXPECT_EQ(pacer.waitBefore(2100000, 100), 10000u);
}
} // namespace
