#include "platformSDL/d3dDevice.h"

#include "harness/consoleHarness.h"
#include "platformSDL/drawingContext.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/libraryLoader.h"
#include "platformSDL/pixelFormat.h"
#include "platformSDL/systemLibraryLoader.h"
#include "platformSDL/videoManager.h"
#include "platformSDL/wglShim.h"
#include "platformSDL/windowCreation.h"

#include <cstdlib>
#include <string>

namespace
{
/// A stand-in for the Direct3D-based library: the system's GL and GLU under the
/// library's names, its context functions under their "wd3d" names, one pixel format
/// (the system's double-buffered one that the game window is made with), and its swap
/// and lost-device test answering as the test says.
class D3DStandInLoader : public LibraryLoader
{
public:
   /// What the library's swap answers (non-zero: the device was lost).
   static inline WglBool swapAnswer = 0;
   /// What its lost-device test answers (non-zero: still lost).
   static inline WglBool stillLost = 0;
   static inline U32 swaps = 0;

   void* open(const char* name) override
   {
      if (Platform::stricmp(name, "opengl2d3d.dll") == 0)
         return system().open("opengl32");
      if (Platform::stricmp(name, "glu2d3d.dll") == 0)
         return system().open("glu32");
      return nullptr;
   }
   void close(void* library) override { system().close(library); }
   GLProc lookup(void* library, const char* symbol) override
   {
      const std::string name = symbol;
      if (name == "wglSwapBuffers")
         return reinterpret_cast<GLProc>(&swap);
      if (name == "wd3dCopyContext")
         return reinterpret_cast<GLProc>(&lostDeviceTest);
      if (name == "wglDescribePixelFormat")
         return reinterpret_cast<GLProc>(&describeFormat);
      if (name == "wglSetPixelFormat")
         return reinterpret_cast<GLProc>(&setFormat);
      if (name.rfind("wd3d", 0) == 0)
         return system().lookup(library, ("wgl" + name.substr(4)).c_str());
      return system().lookup(library, symbol);
   }

private:
   static LibraryLoader& system() { return systemLibraryLoader(); }
   static WglBool swap(GLDeviceContext* context)
   {
      ++swaps;
      shim<WglBool (*)(GLDeviceContext*)>("wglSwapBuffers")(context);
      return swapAnswer;
   }
   static WglBool lostDeviceTest(GLRenderContext*, GLRenderContext*, GLuint) { return stillLost; }

   /// The system's format standing for the library's only one.
   static S32 systemFormat(GLDeviceContext* context)
   {
      PixelFormatDescriptor request;
      Platform::setupPixelFormat(request, 24, 24, 8, false);
      return shim<S32 (*)(GLDeviceContext*, const PixelFormatDescriptor*)>("wglChoosePixelFormat")(context, &request);
   }
   static S32 describeFormat(GLDeviceContext* context, S32 index, U32 size, PixelFormatDescriptor* format)
   {
      const S32 own = systemFormat(context);
      if (index != 1 || !own)
         return 0;
      shim<S32 (*)(GLDeviceContext*, S32, U32, PixelFormatDescriptor*)>("wglDescribePixelFormat")(context, own, size,
                                                                                                   format);
      return 1;
   }
   static WglBool setFormat(GLDeviceContext* context, S32 index, const PixelFormatDescriptor* format)
   {
      return index == 1 &&
             shim<WglBool (*)(GLDeviceContext*, S32, const PixelFormatDescriptor*)>("wglSetPixelFormat")(
                context, systemFormat(context), format);
   }
   template <class F>
   static F shim(const char* name)
   {
      return reinterpret_cast<F>(WglShim::find(name));
   }
};
} // namespace

TEST(D3DDeviceDetection, ThisSystemHasNoReplacementLibraryAndNoGlide)
{
   morvel::test::startConsole();
   morvel::test::ConsoleCapture capture;
   EXPECT_EQ(D3DDevice::create(), nullptr);
   EXPECT_FALSE(GLBinding::isLoaded());

   // Opening the window with no device library at all: every detection says so.
   SymbolTableLoader nothing;
   GLBinding::unload();
   LibraryLoading::setLoader(&nothing);
   Platform::initWindow(Point2I(800, 600), "test");
   LibraryLoading::setLoader(nullptr);
   for (const char* line : {"   Accelerated OpenGL display device not detected.",
                            "   Accelerated D3D device not detected.", "   Voodoo 2 display device not detected."})
      EXPECT_TRUE(capture.contains(line)) << line;
   EXPECT_EQ(GameWindow::get(), nullptr);
}

TEST(D3DDeviceDisplay, ActivatesAWindowSwapsAndWaitsOutALostDevice)
{
   if (!std::getenv("DISPLAY"))
      GTEST_SKIP() << "no display";
   morvel::test::startConsole();
   morvel::test::ConsoleCapture capture;
   D3DStandInLoader loader;
   // Libraries are closed by the loader that opened them.
   GLBinding::unload();
   LibraryLoading::setLoader(&loader);
   Con::evaluate("$resets = 0; function resetCanvas() { $resets++; } function screenModeForceFullscreen() {}");
   Con::setBoolVariable("$pref::Video::allowD3D", true);
   for (const char* name : {"$DisableSystemProfiling", "$pref::Video::profiledVendor",
                            "$pref::Video::profiledRenderer", "$pref::Video::safeModeOn"})
      Con::setVariable(name, "");

   Video::init();
   D3DDevice* device = D3DDevice::create();
   ASSERT_NE(device, nullptr);
   // Without an OpenGL device listed it cannot be sure of windowed modes.
   EXPECT_TRUE(device->mFullScreenOnly);
   Video::installDevice(device);

   ASSERT_TRUE(Video::setDevice("D3D", 800, 600, 32, false));
   EXPECT_TRUE(Video::isFullScreen());
   ASSERT_NE(GameWindow::get(), nullptr);
   EXPECT_NE(gRenderContext, nullptr);
   EXPECT_TRUE(capture.contains("  Vendor: "));
   // A windowed request warns and stays in full screen.
   EXPECT_STREQ(Con::evaluate("return setScreenMode(800, 600, 32, false);"), "1");
   EXPECT_TRUE(capture.contains("D3DDevice::setScreenMode - device or desktop color depth does not allow windowed mode!"));
   EXPECT_TRUE(Video::isFullScreen());
   EXPECT_STREQ(Con::getVariable("$pref::Video::displayDevice"), "D3D");
   EXPECT_STREQ(Con::getVariable("$pref::OpenGL::allowTexGen"), "0");
   // A new card gets the library's fixed preferences.
   EXPECT_STREQ(Con::getVariable("$pref::Video::safeModeOn"), "1");
   const std::string info = device->getDriverInfo();
   EXPECT_EQ(std::count(info.begin(), info.end(), '\t'), 3) << info;
   EXPECT_EQ(info.substr(0, info.find('\t')), Con::getVariable("$pref::Video::profiledVendor"));

   D3DStandInLoader::swaps = 0;
   EXPECT_FALSE(Video::swapBuffers()); // the library's answer: not lost
   D3DStandInLoader::swapAnswer = 1;
   EXPECT_TRUE(Video::swapBuffers());
   EXPECT_EQ(D3DStandInLoader::swaps, 2u);

   // While the library says the device is lost, frames are skipped.
   D3DStandInLoader::swapAnswer = 0;
   D3DStandInLoader::stillLost = 1;
   const S32 resets = Con::getIntVariable("$resets");
   EXPECT_TRUE(Video::swapBuffers());
   EXPECT_EQ(D3DStandInLoader::swaps, 2u);

   // Once it is back, the mode is applied again and the canvas repainted.
   D3DStandInLoader::stillLost = 0;
   capture.clear();
   EXPECT_TRUE(Video::swapBuffers());
   EXPECT_TRUE(capture.contains("Setting screen mode to"));
   EXPECT_EQ(Con::getIntVariable("$resets"), resets + 1);
   EXPECT_NE(gRenderContext, nullptr);
   EXPECT_FALSE(Video::swapBuffers());
   EXPECT_EQ(D3DStandInLoader::swaps, 3u);

   Video::destroy();
   EXPECT_TRUE(capture.contains("Shutting down the D3D display device..."));
   EXPECT_FALSE(GLBinding::isLoaded());
   GameWindow::close();
   LibraryLoading::setLoader(nullptr);
   D3DDevice::resetDeviceLost();
}
