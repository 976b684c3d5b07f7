// The window path on a real display (the test script's virtual one, with Mesa's
// software renderer): the start-up device opens its window and context and keeps the
// context across full-screen changes at the desktop's size.
#include "harness/consoleHarness.h"
#include "harness/windowedOpenGL.h"
#include "platformSDL/displayModes.h"
#include "platformSDL/drawingContext.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/videoManager.h"
#include "platformSDL/windowCreation.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class OpenGLWindowTest : public morvel::test::ConsoleTest
{
protected:
   void SetUp() override
   {
      if (!std::getenv("DISPLAY"))
         GTEST_SKIP() << "no display";
      // The preference has to be set before initWindow(), which picks the device and the mode.
      morvel::test::preferWindowedOpenGL();
   }
   void TearDown() override
   {
      // googletest calls this even after a skip, so both calls also run with no window open. The
      // video device goes first, while the window its context draws on still exists.
      Video::destroy();
      GameWindow::close();
   }

   /// The colour of the window's lower left pixel after clearing it to this colour.
   static std::vector<GLubyte> clearAndRead(GLclampf red, GLclampf green, GLclampf blue)
   {
      glClearColor(red, green, blue, 1);
      // The back buffer is read before any swap, since its content is undefined afterwards. The
      // tests use only 0 and 1 for the colours, which come back as exactly 0 and 255.
      glClear(GL_COLOR_BUFFER_BIT);
      glFinish();
      std::vector<GLubyte> pixel(4, 0);
      glReadBuffer(GL_BACK);
      glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
      // RGBA writes four bytes, so the buffer starts with four; the alpha is then dropped, since a
      // pixel format may store none.
      pixel.resize(3);
      return pixel;
   }
};
} // namespace

TEST_F(OpenGLWindowTest, TheWindowOpensOnTheOpenGLDeviceWithItsDriverReport)
{
   Platform::initWindow(Point2I(800, 600), "Morvel window test");
   // Each line is checked on its own, so the order in which they were printed is not tested.
   for (const char* line : {"Video Init:", "   Accelerated OpenGL display device detected.",
                            "   Accelerated D3D device not detected.", "Activating the OpenGL display device...",
                            "Setting screen mode to 800x600x32 (w)...", "Pixel format set:",
                            "OpenGL driver information:", "  Vendor: ", "  Renderer: ",
                            "OpenGL Init: Enabled Extensions"})
      EXPECT_TRUE(capture.contains(line)) << line;
   ASSERT_STREQ(Video::getDeviceName(), "OpenGL");
   EXPECT_EQ(Video::getResolution(), (Resolution{800, 600, 32}));
   EXPECT_EQ(Platform::getWindowSize().x, 800);
   EXPECT_EQ(Platform::getWindowSize().y, 600);
   EXPECT_STREQ(Con::getVariable("$pref::Video::displayDevice"), "OpenGL");
   ASSERT_NE(gRenderContext, nullptr);

   EXPECT_EQ(clearAndRead(1, 0, 0), (std::vector<GLubyte>{255, 0, 0}));
   EXPECT_TRUE(Video::swapBuffers());
   const std::string info = Video::getCurrentDevice()->getDriverInfo();
   // Three tabs mean four fields in the driver report.
   EXPECT_EQ(std::count(info.begin(), info.end(), '\t'), 3);
}

TEST_F(OpenGLWindowTest, FullScreenAtTheDesktopSizeAndBackKeepsTheContext)
{
   Platform::initWindow(Point2I(800, 600), "Morvel window test");
   DisplayDevice* device = Video::getCurrentDevice();
   ASSERT_NE(device, nullptr);
   GLRenderContext* context = gRenderContext;
   const DisplayMode desktop = DisplayModes::desktop();
   // Start-up has printed its own lines; clearing them lets the check for a missing context
   // message cover only the change below.
   capture.clear();

   ASSERT_TRUE(device->setScreenMode(desktop.width, desktop.height, 32, true));
   EXPECT_TRUE(Video::isFullScreen());
   // The same handle before and after shows that textures and other objects of the context survive
   // the switch; only the window style changes.
   EXPECT_EQ(gRenderContext, context);
   EXPECT_TRUE(capture.contains("Changing the window style..."));
   EXPECT_FALSE(capture.contains("Creating a new rendering context..."));
   EXPECT_EQ(clearAndRead(0, 1, 0), (std::vector<GLubyte>{0, 255, 0}));

   ASSERT_TRUE(device->setScreenMode(800, 600, 32, false));
   EXPECT_FALSE(Video::isFullScreen());
   EXPECT_EQ(gRenderContext, context);
   EXPECT_EQ(Video::getResolution(), (Resolution{800, 600, 32}));
   EXPECT_TRUE(Video::swapBuffers());
}

TEST_F(OpenGLWindowTest, AWindowedRequestAtTheDesktopSizeBecomesFullScreen)
{
   Platform::initWindow(Point2I(800, 600), "Morvel window test");
   const DisplayMode desktop = DisplayModes::desktop();
   // The device calls this script function when it turns a windowed request into full screen, so
   // it must be defined before the request.
   Con::evaluate("function screenModeForceFullscreen() { $forcedFullScreen = true; }");
   // A window exactly as large as the desktop is already refused as a window, yet the call
   // succeeds because the mode is set in full screen.
   ASSERT_TRUE(Video::getCurrentDevice()->setScreenMode(desktop.width, desktop.height, 32, false));
   EXPECT_TRUE(capture.contains(
      "OpenGLDevice::setScreenMode -- can't switch to resolution larger than desktop in windowed mode!"));
   EXPECT_TRUE(Con::getBoolVariable("$forcedFullScreen"));
   EXPECT_TRUE(Video::isFullScreen());

   EXPECT_FALSE(Video::getCurrentDevice()->setScreenMode(640, 480, 32, true));
   EXPECT_TRUE(capture.contains("OpenGLDevice::setScreenMode -- can't go smaller than 800x600!"));
   // A refused size leaves the current mode alone, so the width is still the desktop's.
   EXPECT_EQ(Video::getResolution().w, desktop.width);
}

TEST_F(OpenGLWindowTest, ARecreatedContextIsKeptUndeletedWhenThePreferenceSaysSo)
{
   Platform::initWindow(Point2I(800, 600), "Morvel window test");
   // The replacement function is a lambda without captures, as a plain function pointer requires,
   // so its counter has to be static. It is set to 0 again for repeated runs within one process.
   static U32 deletions = 0;
   deletions = 0;
   GLBinding::setEntryPoint("wglDeleteContext", reinterpret_cast<GLProc>(+[](GLRenderContext*) -> WglBool {
                               ++deletions;
                               return 1;
                            }));
   GLRenderContext* first = gRenderContext;
   Con::setBoolVariable("$pref::Video::deleteContext", false);
   // Safe mode makes the device build a new context for a change that otherwise keeps the old one.
   Con::setBoolVariable("$pref::Video::safeModeOn", true);
   const DisplayMode desktop = DisplayModes::desktop();
   ASSERT_TRUE(Video::getCurrentDevice()->setScreenMode(desktop.width, desktop.height, 32, true));
   EXPECT_TRUE(capture.contains("Deleting the rendering context..."));
   EXPECT_TRUE(capture.contains("Creating a new rendering context..."));
   // The log line about deleting appears either way; only the counter shows that the old context
   // was left alone.
   EXPECT_EQ(deletions, 0u);
   // Because the first context still exists, its address cannot have been reused, so a different
   // pointer proves that there is a new one.
   EXPECT_NE(gRenderContext, first);
   EXPECT_EQ(clearAndRead(0, 0, 1), (std::vector<GLubyte>{0, 0, 255}));
   // Preferences are global console variables, so they are set back for the tests that follow.
   Con::setBoolVariable("$pref::Video::deleteContext", true);
   Con::setBoolVariable("$pref::Video::safeModeOn", false);
}
