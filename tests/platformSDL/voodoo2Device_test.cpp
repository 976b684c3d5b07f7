/*
 * Checks how a Voodoo2 board is detected, which modes it offers, how a request is matched to them
 * and how the device is activated. A symbol table loader stands in for the Glide libraries, and
 * its functions answer from one global board description. A test changes that description or
 * removes a symbol, then calls Voodoo2Device::create and looks at the result. The loader and the
 * GL binding are shared by the whole process, so the binding is unloaded before each change of
 * loader in the fixture.
 */
#include "platformSDL/voodoo2Device.h"

#include "harness/consoleHarness.h"
#include "platformSDL/drawingContext.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/libraryLoader.h"
#include "platformSDL/systemLibraryLoader.h"
#include "platformSDL/videoManager.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
/// The board the fake Glide libraries report.
struct FakeBoard
{
   // The defaults describe one unlinked 2 MB board, which is found and offers only 640 480 16.
   S32 boards = 1;
   S32 memoryMB = 2;
   bool sli = false;
   const char* hardwareName = "Voodoo2";
};
// Global because the Glide entry points are plain functions with no argument that could carry the
// test's state.
FakeBoard gBoard;

// Fills in only the count. Memory and link state come from queryHardware, so detection can still
// find a board when that function is absent.
S32 queryBoards(GlideHardwareInfo* info)
{
   info->boardCount = gBoard.boards;
   return 1;
}

// Describes only the first board, whatever the count says.
S32 queryHardware(GlideHardwareInfo* info)
{
   info->boardCount = gBoard.boards;
   info->boards[0].frameBufferMB = gBoard.memoryMB;
   info->boards[0].sliDetected = gBoard.sli ? 1 : 0;
   return 1;
}

void glideInit() {}
void glideShutdown() {}

const char* getString(U32 which)
{
   // Gives the name for a single selector, so detection has to ask with exactly this one.
   return which == 0xA1 ? gBoard.hardwareName : "";
}

// The table stores a single pointer type for functions with different signatures. A caller has to
// cast back to the real signature before calling.
template <class F>
GLProc proc(F function)
{
   return reinterpret_cast<GLProc>(function);
}

class Voodoo2DeviceTest : public ::testing::Test
{
protected:
   Voodoo2DeviceTest()
   {
      morvel::test::startConsole();
      gBoard = FakeBoard();
      // The names carry their stdcall decoration, where the number after @ is the size of the
      // arguments in bytes: 4 for one argument and 0 for none. The lookup needs the full text.
      glide.define("glide2x", "_grSstQueryBoards@4", proc(queryBoards));
      glide.define("glide2x", "_grGlideInit@0", proc(glideInit));
      glide.define("glide2x", "_grSstQueryHardware@4", proc(queryHardware));
      glide.define("glide2x", "_grGlideShutdown@0", proc(glideShutdown));
      glide.define("glide3x", "_grGlideInit@0", proc(glideInit));
      glide.define("glide3x", "_grGetString@4", proc(getString));
      glide.define("glide3x", "_grGlideShutdown@0", proc(glideShutdown));
      // Libraries are closed by the loader that opened them.
      GLBinding::unload();
      LibraryLoading::setLoader(&glide);
   }
   // Runs before the glide member is destroyed, so the process is not left with a pointer to a
   // loader that is gone.
   ~Voodoo2DeviceTest() override
   {
      GLBinding::unload();
      LibraryLoading::setLoader(nullptr);
   }

   /// The detected device's modes as "w h bpp" texts, or {"none"} without a device.
   std::vector<std::string> detectedModes()
   {
      // The caller owns the device that create returns, so it is deleted below once its modes have
      // been copied.
      Voodoo2Device* device = Voodoo2Device::create();
      if (!device)
         return {"none"};
      std::vector<std::string> modes;
      for (const Resolution& mode : device->mResolutionList)
         modes.push_back(std::to_string(mode.w) + " " + std::to_string(mode.h) + " " + std::to_string(mode.bpp));
      EXPECT_STREQ(device->mDeviceName, "Voodoo2");
      EXPECT_TRUE(device->mFullScreenOnly);
      delete device;
      return modes;
   }

   SymbolTableLoader glide;
   morvel::test::ConsoleCapture capture;
};

// The full list for linked boards with enough memory. Its length of four is also what the SLI
// message is checked against.
const std::vector<std::string> SLIModes = {"640 480 16", "800 600 16", "960 720 16", "1024 768 16"};
} // namespace

TEST_F(Voodoo2DeviceTest, TheBoardsMemoryAndLinkDecideTheModes)
{
   struct Case
   {
      S32 memoryMB;
      bool sli;
      std::vector<std::string> modes;
   };
   // Linking two 2 MB boards gives the same modes as a single 4 MB board. The two largest modes
   // appear only in the linked 12 MB case.
   const Case cases[] = {
      {2, false, {"640 480 16"}},
      {4, false, {"640 480 16", "800 600 16"}},
      {2, true, {"640 480 16", "800 600 16"}},
      {12, true, SLIModes},
   };
   for (const Case& c : cases)
   {
      gBoard.memoryMB = c.memoryMB;
      gBoard.sli = c.sli;
      capture.clear();
      EXPECT_EQ(detectedModes(), c.modes) << c.memoryMB << " MB, SLI " << c.sli;
      // The message goes with the full mode list, not with the link alone: 2 MB with sli true is
      // expected to stay silent.
      EXPECT_EQ(capture.contains("SLI detected."), c.modes.size() == 4);
   }

   // Without the hardware query the board is still found, with the smallest mode only.
   gBoard.memoryMB = 12;
   // With the query function gone, these generous values cannot be read, so the result falls back
   // to 640 480 16 instead of the four SLI modes.
   gBoard.sli = true;
   glide.undefine("glide2x", "_grSstQueryHardware@4");
   EXPECT_EQ(detectedModes(), std::vector<std::string>{"640 480 16"});
}

// Detection is stopped at a different point each time: by the board count, by the name, by a
// missing symbol and finally by missing libraries.
TEST_F(Voodoo2DeviceTest, NoBoardNoNameOrNoLibraryMeansNoDevice)
{
   gBoard.boards = 0;
   EXPECT_EQ(detectedModes(), std::vector<std::string>{"none"});
   gBoard.boards = 1;
   gBoard.hardwareName = "Voodoo Banshee";
   EXPECT_EQ(detectedModes(), std::vector<std::string>{"none"});
   gBoard.hardwareName = "Voodoo2";
   glide.undefine("glide3x", "_grGetString@4");
   EXPECT_EQ(detectedModes(), std::vector<std::string>{"none"});
   // Every library opened by the failed attempts above has to be closed again, so none may still
   // be open here.
   EXPECT_EQ(glide.openCount("glide2x") + glide.openCount("glide3x"), 0u);

   // This system has no Glide libraries at all.
   LibraryLoading::setLoader(nullptr);
   EXPECT_EQ(Voodoo2Device::create(), nullptr);
}

// For 1000 700, the mode 960 720 is off by 40 and 20 and 1024 768 by 24 and 68, so 960 720 is
// nearer. The requested depth of 32 plays no part, and the result takes the listed 16.
TEST(Voodoo2DeviceModes, ARequestTakesTheNearestModeWhateverItsDepth)
{
   Vector<Resolution> modes;
   for (const Resolution& mode : {Resolution{640, 480, 16}, Resolution{800, 600, 16}, Resolution{960, 720, 16},
                                  Resolution{1024, 768, 16}})
      modes.push_back(mode);
   const struct
   {
      Resolution request;
      Resolution expected;
   } cases[] = {
      {{1000, 700, 32}, {960, 720, 16}},
      {{800, 600, 16}, {800, 600, 16}},
      {{1600, 1200, 16}, {1024, 768, 16}},
      {{720, 540, 16}, {640, 480, 16}}, // equally near 640 480 and 800 600: the earlier
   };
   for (const auto& c : cases)
   {
      // chooseMode replaces the request in place, so it works on a copy and c.request stays intact
      // for the failure text.
      Resolution mode = c.request;
      ASSERT_TRUE(Voodoo2Device::chooseMode(modes, mode));
      EXPECT_EQ(mode, c.expected) << c.request.w << "x" << c.request.h << "x" << c.request.bpp;
   }
   Resolution none{800, 600, 16};
   EXPECT_FALSE(Voodoo2Device::chooseMode(Vector<Resolution>(), none));
}

TEST_F(Voodoo2DeviceTest, ActivatesFullScreenOnTheBoardsDriver)
{
   if (!std::getenv("DISPLAY"))
      GTEST_SKIP() << "no display";
   // The board's driver stood in for by the system's GL, exported under its name.
   LibraryLoader& system = systemLibraryLoader();
   void* gl = system.open("opengl32");
   void* glu = system.open("glu32");
   ASSERT_TRUE(gl && glu);
   // Copies the system's entry points into the fake table one by one. GLU functions keep their
   // library name, the rest appear under 3dfxvgl, and those the system lacks are left out.
   for (U32 i = 0; i < GLBinding::entryPointCount(); ++i)
   {
      const char* name = GLBinding::entryPointName(i);
      const bool isGlu = GLBinding::entryPointGroup(i) == GLBinding::Glu;
      if (GLProc address = system.lookup(isGlu ? glu : gl, name))
         glide.define(isGlu ? "glu32" : "3dfxvgl", name, address);
   }
   gBoard.memoryMB = 12;
   gBoard.sli = true;
   Con::evaluate("$resets = 0; function resetCanvas() { $resets++; }");
   // One preference is emptied and the other set, to show that activation fills in a missing value
   // with 1 but keeps an existing 3.
   Con::setVariable("$pref::OpenGL::mipReduction", "");
   Con::setVariable("$pref::OpenGL::skyMipReduction", "3");

   Video::init();
   Voodoo2Device* device = Voodoo2Device::create();
   ASSERT_NE(device, nullptr);
   Video::installDevice(device);
   // Asks for a windowed 1000 700 in 32 bits. The board gets the nearest listed mode, 960 720 16,
   // in full screen.
   ASSERT_TRUE(device->activate(1000, 700, 32, false));
   EXPECT_EQ(Video::getResolution(), (Resolution{960, 720, 16}));
   EXPECT_TRUE(Video::isFullScreen());
   EXPECT_STREQ(Con::getVariable("$pref::Video::fullScreen"), "true");
   EXPECT_STREQ(Con::getVariable("$pref::Video::displayDevice"), "Voodoo2");
   EXPECT_STREQ(Con::getVariable("$pref::OpenGL::mipReduction"), "1");
   EXPECT_STREQ(Con::getVariable("$pref::OpenGL::skyMipReduction"), "3");
   EXPECT_TRUE(capture.contains("  Vendor: "));
   EXPECT_NE(gRenderContext, nullptr);
   EXPECT_TRUE(device->swapBuffers());

   // A windowed request only warns; the next mode comes from the list.
   capture.clear();
   EXPECT_TRUE(device->setScreenMode(800, 600, 32, false, false, true));
   EXPECT_TRUE(capture.contains("Sorry, the Voodoo 2 display device only supports full-screen!"));
   EXPECT_TRUE(capture.contains("Setting screen mode to 800x600x16 (fs)..."));
   // Counted from before the activation, so activation and mode change together reset the canvas
   // once.
   EXPECT_EQ(Con::getIntVariable("$resets"), 1);
   EXPECT_NE(gRenderContext, nullptr);

   // The device goes before the window, and the system libraries are closed last because the
   // device's GL calls lead into them.
   Video::destroy();
   GameWindow::close();
   system.close(gl);
   system.close(glu);
}
