/*
 * Drives Video's device management, directly and through its script functions, with fake devices
 * in place of real ones. The fakes and the fake game append what they are asked to do to one
 * global list, and tests compare that list to check both the calls and their order. A fake that
 * accepts a mode also reports it back to Video, and later calls such as a resolution step start
 * from there. Video, the preferences and the list outlast a single test, so the fixture resets
 * them before each one, and tests usually clear the list again after their own set-up.
 */
#include "harness/consoleHarness.h"
#include "platform/gameInterface.h"
#include "platformSDL/videoManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Shared by every fake device and the fake game, so the order of calls across devices and texture
// handling can be checked in one comparison.
std::vector<std::string> gCalls;

/// A device that records what the manager asks of it and takes every mode it is given.
class FakeDevice : public DisplayDevice
{
public:
   // With activates false the device still records the activation request but refuses it, which
   // lets a test reach the failure path.
   explicit FakeDevice(const char* name, bool activates = true) : mActivates(activates)
   {
      mDeviceName = name;
      initDevice();
   }
   void initDevice() override {}
   bool activate(S32 width, S32 height, S32 bpp, bool fullScreen) override
   {
      record("activate", width, height, bpp, fullScreen);
      if (mActivates)
      {
         // The device, not the manager, reports the accepted mode. A refused activation leaves
         // Video's resolution and full-screen state as they were.
         Video::setCurrentResolution(Resolution{U32(width), U32(height), U32(bpp)});
         Video::setFullScreen(fullScreen);
      }
      return mActivates;
   }
   void shutdown() override { gCalls.push_back(std::string(mDeviceName) + " shutdown"); }
   // Accepts any mode whether or not it is in mResolutionList, and ignores mActivates and the last
   // two flags.
   bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool, bool) override
   {
      record("mode", S32(width), S32(height), S32(bpp), fullScreen);
      Video::setCurrentResolution(Resolution{width, height, bpp});
      Video::setFullScreen(fullScreen);
      return true;
   }
   bool swapBuffers() override { return true; }
   const char* getDriverInfo() override { return "fake"; }
   bool getGammaCorrection(F32& gamma) override
   {
      // Written even when the result is false, so a caller that ignored the result would show up
      // as a recorded gamma call.
      gamma = 1.5f;
      return mGammaReadable;
   }
   bool setGammaCorrection(F32 gamma) override
   {
      // std::to_string prints six decimals, which is why the expected texts read like "1.500000".
      gCalls.push_back(std::string(mDeviceName) + " gamma " + std::to_string(gamma));
      return true;
   }
   bool setVerticalSync(bool) override { return true; }

   bool mGammaReadable = true;

private:
   void record(const char* what, S32 w, S32 h, S32 bpp, bool fs)
   {
      // Gives texts such as "OpenGL activate 800 600 16 fs", with w in place of fs for a window.
      gCalls.push_back(std::string(mDeviceName) + " " + what + " " + std::to_string(w) + " " + std::to_string(h) +
                       " " + std::to_string(bpp) + (fs ? " fs" : " w"));
   }
   bool mActivates;
};

/// The recorded calls without the gamma settings that follow every activation.
std::vector<std::string> withoutGamma()
{
   std::vector<std::string> calls;
   for (const std::string& call : gCalls)
      if (call.find(" gamma ") == std::string::npos)
         calls.push_back(call);
   return calls;
}

// Writes into the devices' list, so tests can see that textures go before a device shuts down and
// come back after the next activation.
class TextureCountingGame : public GameInterface
{
public:
   void killTextures() override { gCalls.push_back("kill textures"); }
   void resurrectTextures() override { gCalls.push_back("resurrect textures"); }
};

class VideoManagerTest : public morvel::test::ConsoleTest
{
protected:
   VideoManagerTest()
   {
      Video::destroy();
      Video::resetCurrentMode();
      Video::resetGamma();
      // Cleared after destroy, so anything a leftover device records while it goes does not count
      // for the new test.
      gCalls.clear();
      // Console variables keep their values between tests, so those that steer the device choice
      // are wiped here. A test then sets only the ones it needs.
      for (const char* name : {"$pref::Video::allowOpenGL", "$pref::Video::allowD3D", "$pref::Video::preferOpenGL",
                               "$pref::Video::appliedPref", "$pref::Video::clipHigh", "$pref::Video::only16"})
         Con::setVariable(name, "");
      // A request that is redirected to another device uses this mode instead of the one asked
      // for. That is how the tests tell 640 480 16 from a direct 1024 768 32.
      Con::setVariable("$pref::Video::resolution", "640 480 16");
      // Stands in for the script's own function and counts how often Video has the canvas rebuilt.
      Con::evaluate("function resetCanvas() { $resetCount++; }");
      Con::setVariable("$resetCount", "0");
   }
   // The body runs before the members are destroyed, so game is still there if letting a device go
   // involves its textures.
   ~VideoManagerTest() override { Video::destroy(); }

   /// Installs fake devices of these names; returns the first.
   FakeDevice* install(std::initializer_list<const char*> names)
   {
      FakeDevice* first = nullptr;
      for (const char* name : names)
      {
         FakeDevice* device = new FakeDevice(name);
         first = first ? first : device;
         Video::installDevice(device);
      }
      return first;
   }

   // Results come back as text, so script booleans are compared with "1" and "0".
   static std::string run(const char* script) { return Con::evaluate(script); }

   TextureCountingGame game;
};
} // namespace

// Runs one full-screen 1024 768 32 request under eight preference settings. In the second row both
// devices are allowed, OpenGL is not preferred and appliedPref is off, so OpenGL is redirected to
// D3D at 640 480 16 and appliedPref turns on. In the fourth row appliedPref is already on, so the
// same request reaches OpenGL with its own mode.
TEST_F(VideoManagerTest, PreferencesDecideBetweenOpenGLAndD3D)
{
   const struct
   {
      const char* request;
      const char* allowOpenGL;
      const char* allowD3D;
      const char* preferOpenGL;
      const char* appliedPref;
      const char* activated;
      bool appliedAfter;
      const char* devicesAfter;
   } cases[] = {
      // The restarted request finds OpenGL still not allowed and drops it.
      {"OpenGL", "0", "1", "0", "0", "D3D activate 640 480 16 fs", false, "D3D"},
      {"OpenGL", "1", "1", "0", "0", "D3D activate 640 480 16 fs", true, "OpenGL\tD3D"},
      {"OpenGL", "1", "1", "1", "0", "OpenGL activate 1024 768 32 fs", true, "OpenGL\tD3D"},
      {"OpenGL", "1", "1", "0", "1", "OpenGL activate 1024 768 32 fs", true, "OpenGL\tD3D"},
      {"D3D", "1", "1", "0", "0", "D3D activate 1024 768 32 fs", true, "OpenGL\tD3D"},
      {"D3D", "0", "1", "0", "0", "D3D activate 1024 768 32 fs", false, "D3D"},
      // Likewise the restarted OpenGL request drops the D3D device.
      {"D3D", "1", "0", "0", "0", "OpenGL activate 640 480 16 fs", false, "OpenGL"},
      {"OpenGL", "1", "0", "0", "0", "OpenGL activate 1024 768 32 fs", false, "OpenGL"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(std::string(c.request) + " A" + c.allowOpenGL + " D" + c.allowD3D + " P" + c.preferOpenGL +
                   " R" + c.appliedPref);
      // A case can remove a device from the list for good, so each one starts with a fresh pair.
      // The calls are cleared last, after the old pair has gone.
      Video::destroy();
      install({"OpenGL", "D3D"});
      gCalls.clear();
      Con::setVariable("$pref::Video::allowOpenGL", c.allowOpenGL);
      Con::setVariable("$pref::Video::allowD3D", c.allowD3D);
      Con::setVariable("$pref::Video::preferOpenGL", c.preferOpenGL);
      Con::setVariable("$pref::Video::appliedPref", c.appliedPref);
      EXPECT_TRUE(Video::setDevice(c.request, 1024, 768, 32, true));
      // Comparing with a one-element list also proves that a redirected request never activates
      // the device first asked for.
      EXPECT_EQ(withoutGamma(), std::vector<std::string>{c.activated});
      EXPECT_EQ(Con::getBoolVariable("$pref::Video::appliedPref"), c.appliedAfter);
      EXPECT_STREQ(Video::getDeviceList(), c.devicesAfter);
   }
}

// The first request turns appliedPref on as a side effect, so repeating it unchanged takes the
// other path.
TEST_F(VideoManagerTest, AFirstOpenGLRequestGoesToD3DAndTheSameRequestAfterwardsToOpenGL)
{
   install({"OpenGL", "D3D"});
   Con::setVariable("$pref::Video::allowOpenGL", "1");
   Con::setVariable("$pref::Video::allowD3D", "1");
   EXPECT_STREQ(run("return setDisplayDevice(\"OpenGL\", 1024, 768, 32, true);").c_str(), "1");
   EXPECT_STREQ(Video::getDeviceName(), "D3D");
   EXPECT_STREQ(run("return setDisplayDevice(\"OpenGL\", 1024, 768, 32, true);").c_str(), "1");
   EXPECT_STREQ(Video::getDeviceName(), "OpenGL");
   // Textures are released while D3D still runs, D3D is shut down before OpenGL starts, and
   // textures return only once OpenGL is active. The first activation has no device to leave, so
   // it touches no textures.
   EXPECT_EQ(withoutGamma(), (std::vector<std::string>{"D3D activate 640 480 16 fs", "kill textures", "D3D shutdown",
                                                "OpenGL activate 1024 768 32 fs", "resurrect textures"}));
   EXPECT_TRUE(capture.contains("Deactivating the previous display device..."));
   // One canvas reset for each of the two successful requests.
   EXPECT_EQ(Con::getIntVariable("$resetCount"), 2);
}

// D3D is activated although its preference was never set, and OpenGL leaves the list. Voodoo2 is
// not governed by these two preferences and stays.
TEST_F(VideoManagerTest, WithNeitherAllowedAD3DRequestDropsOpenGLAndActivatesD3D)
{
   install({"OpenGL", "D3D", "Voodoo2"});
   EXPECT_TRUE(Video::setDevice("D3D", 800, 600, 16, true));
   EXPECT_STREQ(Video::getDeviceName(), "D3D");
   EXPECT_STREQ(run("return getDisplayDeviceList();").c_str(), "D3D\tVoodoo2");
}

TEST_F(VideoManagerTest, ARemovedDeviceNeverStaysCurrentEvenWhenTheNextActivationFails)
{
   install({"OpenGL", "D3D"});
   // Refuses activation, which leaves Video between a device it has just removed and a new one
   // that did not start.
   Video::installDevice(new FakeDevice("Voodoo2", false));
   Con::setVariable("$pref::Video::allowOpenGL", "1");
   ASSERT_TRUE(Video::setDevice("OpenGL", 800, 600, 16, false));
   ASSERT_STREQ(Video::getDeviceName(), "OpenGL");
   Con::setVariable("$pref::Video::allowOpenGL", "0");
   EXPECT_FALSE(Video::setDevice("Voodoo2", 800, 600, 16, false));
   // The new device becomes current before its activation is known to work. Keeping OpenGL instead
   // would leave a current device that is no longer in the list.
   EXPECT_STREQ(Video::getDeviceName(), "Voodoo2");
   EXPECT_EQ(Video::getDevice("OpenGL"), nullptr);
}

// No device is installed here, so each script function has to answer with zeros, "0" or an empty
// text.
TEST_F(VideoManagerTest, UnknownDevicesAndCallsWithoutADeviceAnswerFalseOrEmpty)
{
   EXPECT_STREQ(run("return getRes();").c_str(), "0 0 0");
   EXPECT_STREQ(run("return setDisplayDevice(\"Glide\");").c_str(), "0");
   EXPECT_TRUE(capture.contains("\"Glide\" display device not found!"));
   EXPECT_STREQ(run("return getResolutionList(\"Glide\");").c_str(), "");
   EXPECT_STREQ(run("return isDeviceFullScreenOnly(\"Glide\");").c_str(), "0");
   for (const char* script : {"return setScreenMode(800, 600, 16, false);", "return toggleFullScreen();",
                              "return prevResolution();", "return setRes(800, 600);", "return setVerticalSync(1);"})
      EXPECT_STREQ(run(script).c_str(), "0") << script;
   EXPECT_STREQ(run("return getVideoDriverInfo();").c_str(), "");
   EXPECT_STREQ(run("return getDisplayDeviceList();").c_str(), "");
}

TEST_F(VideoManagerTest, SetResKeepsTheDepthUnlessGiven16Or32AndSwitchBitDepthOnlyInFullScreen)
{
   install({"OpenGL"});
   Con::setVariable("$pref::Video::allowOpenGL", "1");
   Video::setDevice("OpenGL", 800, 600, 16, false);
   gCalls.clear();
   // A depth of 24 is not accepted, so the current 16 is kept, as it is when the depth is left out
   // below. Only the third call, with 32, changes it.
   run("setRes(1024, 768, 24);");
   run("setRes(1024, 768);");
   run("setRes(1024, 768, 32);");
   // Refused in a window without reaching the device, so the seven script calls in this test leave
   // only six mode records.
   EXPECT_STREQ(run("return switchBitDepth();").c_str(), "0");
   EXPECT_TRUE(capture.contains("Can only switch bit depth in full-screen mode!"));
   run("setScreenMode(800, 600, 16, true);");
   run("switchBitDepth();");
   // Puts in a depth that is neither 16 nor 32 to show that switching leads to 16 from there. Only
   // from 16 does it lead to 32.
   Video::setCurrentResolution(Resolution{800, 600, 24});
   run("switchBitDepth();");
   EXPECT_EQ(gCalls, (std::vector<std::string>{"OpenGL mode 1024 768 16 w", "OpenGL mode 1024 768 16 w",
                                                "OpenGL mode 1024 768 32 w", "OpenGL mode 800 600 16 fs",
                                                "OpenGL mode 800 600 32 fs", "OpenGL mode 800 600 16 fs"}));
   EXPECT_STREQ(run("return getRes();").c_str(), "800 600 16");
}

// Filtering removes entries from the device's own list, so a mode stays gone after its preference
// is turned off again.
TEST_F(VideoManagerTest, ResolutionListsDropModesThePreferencesRuleOutForGood)
{
   FakeDevice* device = install({"OpenGL"});
   // 1280 1024 and 1152 864 lie on either side of the clipHigh limit: the first is dropped and the
   // second stays.
   device->mResolutionList = {{800, 600, 16}, {800, 600, 32}, {1280, 1024, 16}, {1152, 864, 32}};
   EXPECT_STREQ(run("return getResolutionList(\"OpenGL\");").c_str(),
                "800 600 16\t800 600 32\t1280 1024 16\t1152 864 32");
   Con::setBoolVariable("$pref::Video::clipHigh", true);
   EXPECT_STREQ(run("return getResolutionList(\"OpenGL\");").c_str(), "800 600 16\t800 600 32\t1152 864 32");
   // 1280 1024 16 would pass the 16-bit filter, but the earlier clipHigh query has already removed
   // it, so only 800 600 16 is left.
   Con::setBoolVariable("$pref::Video::clipHigh", false);
   Con::setBoolVariable("$pref::Video::only16", true);
   EXPECT_STREQ(run("return getResolutionList(\"OpenGL\");").c_str(), "800 600 16");
   device->mResolutionList.clear();
   EXPECT_STREQ(run("return getResolutionList(\"OpenGL\");").c_str(), "");
}

// Starting from 800 600 16, the first step passes over 800 600 32 because of its depth and lands
// on 1024 768 16. The next reaches 1280 1024 16, and the two steps back retrace the same modes.
TEST_F(VideoManagerTest, PrevAndNextStepThroughModesOfTheCurrentDepthWithAnotherHeight)
{
   FakeDevice* device = install({"OpenGL"});
   device->mResolutionList = {{640, 480, 16}, {800, 600, 16}, {800, 600, 32}, {1024, 768, 16}, {1280, 1024, 16}};
   Con::setVariable("$pref::Video::allowOpenGL", "1");
   Video::setDevice("OpenGL", 800, 600, 16, true);
   gCalls.clear();
   run("nextResolution();");
   run("nextResolution();");
   run("prevResolution();");
   run("prevResolution();");
   EXPECT_EQ(gCalls, (std::vector<std::string>{"OpenGL mode 1024 768 16 fs", "OpenGL mode 1280 1024 16 fs",
                                                "OpenGL mode 1024 768 16 fs", "OpenGL mode 800 600 16 fs"}));
   // Nothing of the current depth in the list: the first entry's depth differs, nothing changes.
   Video::setCurrentResolution(Resolution{800, 600, 24});
   EXPECT_STREQ(run("return prevResolution();").c_str(), "0");
   device->mResolutionList.clear();
   EXPECT_STREQ(run("return nextResolution();").c_str(), "0");
}

// The results fit a setting held between 0 and 1 and a gamma of 1.5 + (0.5 - setting). Then 2
// counts as 1 and gives 1.0, 1 changes nothing, 0 gives 2.0, and -3 counts as 0 and changes
// nothing.
TEST_F(VideoManagerTest, GammaIsAnOffsetFromTheDevicesOwnValueAppliedOnlyOnChange)
{
   install({"OpenGL"});
   Con::setVariable("$pref::Video::allowOpenGL", "1");
   Video::setDevice("OpenGL", 800, 600, 16, false);
   EXPECT_EQ(gCalls.back(), "OpenGL gamma 1.500000");
   gCalls.clear();
   run("videoSetGammaCorrection(2);");
   run("videoSetGammaCorrection(1);");
   run("videoSetGammaCorrection(0);");
   run("videoSetGammaCorrection(-3);");
   EXPECT_EQ(gCalls, (std::vector<std::string>{"OpenGL gamma 1.000000", "OpenGL gamma 2.000000"}));
}

TEST_F(VideoManagerTest, AnUnreadableDeviceGammaIsNotAppliedButTheOffsetIsKept)
{
   FakeDevice* device = install({"OpenGL"});
   device->mGammaReadable = false;
   Con::setVariable("$pref::Video::allowOpenGL", "1");
   Video::setDevice("OpenGL", 800, 600, 16, false);
   // Without a readable device value there is nothing to offset, so neither the activation above
   // nor this change may set a gamma.
   run("videoSetGammaCorrection(0);");
   device->mGammaReadable = true;
   EXPECT_EQ(std::count_if(gCalls.begin(), gCalls.end(),
                           [](const std::string& call) { return call.find("gamma") != std::string::npos; }),
             0);
   Video::reactivate(true);
   EXPECT_EQ(gCalls.back().find("gamma"), std::string::npos);
}

TEST_F(VideoManagerTest, DeactivationShutsAFullScreenDeviceDownAndReactivationRestoresItsMode)
{
   install({"OpenGL"});
   Con::setVariable("$pref::Video::allowOpenGL", "1");
   // Static because the lambdas below capture nothing and can still reach it. It is cleared
   // because it would keep its content if the test were repeated in one process.
   static std::vector<std::string> gameCalls;
   gameCalls.clear();
   Video::setGameActivation({[](bool stop) { gameCalls.push_back(stop ? "deactivate stop" : "deactivate"); },
                             [] { gameCalls.push_back("reactivate"); }});
   Video::setDevice("OpenGL", 800, 600, 16, false);
   gCalls.clear();
   // A windowed device keeps running: only the game callbacks are called, with stop false, and the
   // device gets no call.
   Video::deactivate(false);
   Video::reactivate(false);
   EXPECT_TRUE(gCalls.empty());

   Video::setDevice("OpenGL", 1024, 768, 32, true);
   gCalls.clear();
   Video::deactivate(false);
   // While a mode change is under way a reactivation is ignored, so only the call after the flag
   // is cleared restarts the device. That is why one reactivate, not two, follows "deactivate
   // stop".
   Video::setModeChanging(true);
   Video::reactivate(false);
   Video::setModeChanging(false);
   Video::reactivate(false);
   // The activation repeats the mode in use before the shutdown, followed by the textures and then
   // the gamma.
   EXPECT_EQ(gCalls, (std::vector<std::string>{"kill textures", "OpenGL shutdown", "OpenGL activate 1024 768 32 fs",
                                                "resurrect textures", "OpenGL gamma 1.500000"}));
   EXPECT_EQ(gameCalls,
             (std::vector<std::string>{"deactivate", "reactivate", "deactivate stop", "reactivate"}));
   // Replaced by empty callbacks so later tests do not keep writing to this test's list.
   Video::setGameActivation({[](bool) {}, [] {}});
}

// OpenGL is not allowed here, so the request is redirected to D3D, which was never installed. The
// request fails and no device becomes current.
TEST_F(VideoManagerTest, ARedirectionToADeviceThatIsNotListedFails)
{
   install({"OpenGL", "Voodoo2"});
   EXPECT_FALSE(Video::setDevice("OpenGL", 800, 600, 16, false));
   EXPECT_TRUE(capture.contains("\"D3D\" display device not found!"));
   EXPECT_EQ(Video::getDeviceName(), nullptr);
   // Any other request drops the device that may not be used.
   EXPECT_TRUE(Video::setDevice("Voodoo2", 800, 600, 16, true));
   EXPECT_STREQ(Video::getDeviceList(), "Voodoo2");
}
