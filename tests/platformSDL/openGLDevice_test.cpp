/*
 * Checks the OpenGL display device without opening a game window: the search for pixel formats and
 * its retries, the choice of a full-screen mode, the gamma read from a ramp, and the vertical sync
 * switch. The first test needs a display and puts its own library loader in front of the system's,
 * so that one function can pretend the display is busy. The others work on plain data or on the
 * global capabilities, which are restored afterwards.
 */
#include "harness/consoleHarness.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/libraryLoader.h"
#include "platformSDL/openGLDevice.h"
#include "platformSDL/pixelFormat.h"
#include "platformSDL/systemLibraryLoader.h"
#include "platformSDL/wglShim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
/// The system's libraries on a display that lists no pixel formats for the first
/// `emptyListings` questions, as a busy window system may answer.
class BusyDisplayLoader : public LibraryLoader
{
public:
   // Static because describe() is handed out as a plain function pointer and has no loader object
   // to read from.
   static inline U32 emptyListings = 0;

   void* open(const char* name) override { return systemLibraryLoader().open(name); }
   void close(void* library) override { systemLibraryLoader().close(library); }
   GLProc lookup(void* library, const char* symbol) override
   {
      // Only this symbol is replaced; all others resolve as usual, so a probe that gets an answer
      // goes on to the real library.
      if (std::string(symbol) == "wglDescribePixelFormat")
         return reinterpret_cast<GLProc>(&describe);
      return systemLibraryLoader().lookup(library, symbol);
   }

private:
   static S32 describe(GLDeviceContext* context, S32 index, U32 size, PixelFormatDescriptor* format)
   {
      if (emptyListings)
      {
         --emptyListings;
         return 0;
      }
      using Describe = S32 (*)(GLDeviceContext*, S32, U32, PixelFormatDescriptor*);
      // Once the empty answers are used up, the call is passed on to the shim's own function, and
      // the real formats are listed.
      return reinterpret_cast<Describe>(WglShim::find("wglDescribePixelFormat"))(context, index, size, format);
   }
};
} // namespace

TEST(OpenGLDeviceDetection, AProbeThatFindsNoFormatsIsTriedAgainAndTheLogSaysWhatFailed)
{
   if (!std::getenv("DISPLAY"))
      GTEST_SKIP() << "no display";
   morvel::test::startConsole();
   morvel::test::ConsoleCapture capture;
   BusyDisplayLoader loader;
   // The loader is a local object, so the setting is cleared before the test returns.
   LibraryLoading::setLoader(&loader);
   const auto lines = [&](const std::string& line) {
      const std::vector<std::string> texts = capture.texts();
      return std::count(texts.begin(), texts.end(), line);
   };
   const std::string retried = "   OpenGL probe: the display listed no OpenGL pixel formats; trying again.";

   // Busy twice, then answering: found on the third probe.
   BusyDisplayLoader::emptyListings = 2;
   std::unique_ptr<OpenGLDevice> device(OpenGLDevice::create());
   EXPECT_NE(device, nullptr);
   EXPECT_EQ(lines(retried), 2);

   // Never answering: a few probes, then the reason.
   capture.clear();
   BusyDisplayLoader::emptyListings = 1000;
   device.reset(OpenGLDevice::create());
   EXPECT_EQ(device, nullptr);
   // The probe gives up after five empty answers: four lines announce another try and the fifth
   // gives the reason without one.
   EXPECT_EQ(lines(retried), 4);
   EXPECT_EQ(lines("   OpenGL probe: the display listed no OpenGL pixel formats."), 1);
   LibraryLoading::setLoader(nullptr);
}

// The distance is the difference in width plus that in height, plus 1 if the depth differs.
// 1000x700 is 24 + 68 = 92 from 1024x768 and 200 + 100 = 300 from 800x600.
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
      // The mode is both input and result, so the request is copied first.
      Resolution mode = c.request;
      ASSERT_TRUE(OpenGLDevice::nearestMode(modes, mode));
      EXPECT_EQ(mode, c.expected) << c.request.w << "x" << c.request.h << "x" << c.request.bpp;
   }
   Resolution none{800, 600, 16};
   // With an empty list there is nothing to choose, and the call returns false.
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
   // The capabilities are global, so they are saved and put back for later tests.
   const GLCapabilities saved = gGLCaps;
   gGLCaps.swapControl = false;
   // The refusal needs no window or context, so a bare device is enough.
   OpenGLDevice device;
   EXPECT_FALSE(device.setVerticalSync(true));
   gGLCaps = saved;
}
