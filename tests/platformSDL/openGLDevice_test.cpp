#include "platformSDL/glBinding.h"
#include "platformSDL/openGLDevice.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(OpenGLDeviceModes, AFullScreenRequestTakesTheSameOrTheNearestListedMode)
{
   const Vector<Resolution> modes = {{800, 600, 16}, {800, 600, 32}, {1024, 768, 32}, {1024, 768, 16}};
   const struct
   {
      Resolution request;
      Resolution expected;
   } cases[] = {
      {{1000, 700, 32}, {1024, 768, 32}}, // 92 against 300
      {{800, 600, 32}, {800, 600, 32}},
      {{1024, 768, 24}, {1024, 768, 32}}, // a depth difference counts 1; the earlier entry on a tie
      {{1600, 1200, 16}, {1024, 768, 16}},
   };
   for (const auto& c : cases)
   {
      Resolution mode = c.request;
      ASSERT_TRUE(OpenGLDevice::nearestMode(modes, mode));
      EXPECT_EQ(mode, c.expected) << c.request.w << "x" << c.request.h << "x" << c.request.bpp;
   }
   Resolution none{800, 600, 16};
   EXPECT_FALSE(OpenGLDevice::nearestMode(Vector<Resolution>(), none));
}

TEST(OpenGLDeviceGamma, TheRampGivesTheMeanExponentAndNothingWithoutUsableEntries)
{
   U16 ramp[256];
   for (U32 i = 0; i < 256; ++i)
      ramp[i] = U16(i * 257);
   F32 gamma = 0;
   ASSERT_TRUE(OpenGLDevice::gammaFromRamp(ramp, gamma));
   EXPECT_NEAR(gamma, 1.0f, 0.03f); // ln(i/255) against ln(i/256)

   for (U32 i = 0; i < 256; ++i)
      ramp[i] = U16(std::lround(65535.0 * std::pow(i / 256.0, 2.0)));
   ASSERT_TRUE(OpenGLDevice::gammaFromRamp(ramp, gamma));
   EXPECT_NEAR(gamma, 2.0f, 0.01f);

   for (U32 i = 0; i < 256; ++i)
      ramp[i] = i < 128 ? 0 : 65535;
   gamma = 7;
   EXPECT_FALSE(OpenGLDevice::gammaFromRamp(ramp, gamma));
   EXPECT_EQ(gamma, 7.0f);
}

TEST(OpenGLDeviceSystem, TheVersionClassIsTheNTFamilysOnThisPlatform)
{
   EXPECT_EQ(getWindowsVersionClass(), 0);
}

TEST(OpenGLDeviceSync, VerticalSyncNeedsTheSwapControlExtension)
{
   const GLCapabilities saved = gGLCaps;
   gGLCaps.swapControl = false;
   OpenGLDevice device;
   EXPECT_FALSE(device.setVerticalSync(true));
   gGLCaps = saved;
}
