// Drawing on a real display (the test script's virtual one, with Mesa's software
// renderer): pixel-exact solid shapes, textured quads, a paletted bitmap, a screenshot
// of a known frame, text in one colour and textures that survive a new context.
#include "harness/windowedOpenGL.h"
#include "platformSDL/displayModes.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/videoManager.h"
#include "platformSDL/windowCreation.h"
#include "vgx/bitmapResources.h"
#include "vgx/gFont.h"
#include "vgx/gPalette.h"
#include "vgx/imageFiles.h"
#include "vgx/screenShot.h"
#include "vgx/vgx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using imagefiles::pattern;

namespace
{
// The smallest window the OpenGL device opens.
constexpr S32 Width = 800;
constexpr S32 Height = 600;

// The setup is in SetUp and not in a constructor because GTEST_SKIP and the ASSERT macros return
// from the function they are in, which a constructor does not allow.
class DisplayDrawingTest : public morvel::test::ConsoleTest
{
protected:
   void SetUp() override
   {
      // Leaves before anything is created; TearDown still runs after a skip and has to cope with
      // that.
      if (!std::getenv("DISPLAY"))
         GTEST_SKIP() << "no display";
      // Has to come before openWindow, which opens the window with the preferences then in force.
      morvel::test::preferWindowedOpenGL();
      ResourceManager::create();
      registerBitmapResourceTypes();
      TextureManager::create();
      openWindow();
   }
   void TearDown() override
   {
      if (!TextureManager::isCreated())
         return;
      // The managers go first and the window last, so that the GL context still exists while
      // textures are released.
      TextureManager::preDestroy();
      TextureManager::destroy();
      ResourceManager::destroy();
      closeWindow();
   }

   // Also used to get a second context in the middle of a test. The size is checked because
   // readFrame and the pixel positions rely on exactly Width by Height; on a mismatch no frame is
   // started.
   void openWindow()
   {
      Platform::initWindow(Point2I(Width, Height), "Morvel drawing test");
      ASSERT_EQ(Platform::getWindowSize(), Point2I(Width, Height));
      startFrame();
   }
   static void closeWindow()
   {
      Video::destroy();
      GameWindow::close();
   }
   // Gives a black frame, which litPixels takes as undrawn, and resets the clip rectangle and
   // modulation colour that earlier drawing may have changed.
   static void startFrame()
   {
      vgxSetClipRect(RectI(Point2I(0, 0), Point2I(Width, Height)));
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      vgxClearBitmapModulation();
   }

   /// The back buffer, top row first, RGB.
   static std::vector<U8> readFrame()
   {
      glFinish();
      std::vector<U8> pixels(Width * Height * 3);
      // The buffer has room for rows without padding. At 800 * 3 = 2400 bytes a row is a multiple
      // of 4 anyway, but another Width might not be.
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadBuffer(GL_BACK);
      glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
      std::vector<U8> topDown(pixels.size());
      // GL returns the bottom row first, so row 0 of the result is copied from row 599.
      for (S32 y = 0; y < Height; y++)
         std::copy_n(pixels.begin() + (Height - 1 - y) * Width * 3, Width * 3, topDown.begin() + y * Width * 3);
      return topDown;
   }
   /// The window pixels (x, y) that are not black.
   static std::vector<std::pair<S32, S32>> litPixels(const std::vector<U8>& frame)
   {
      // Pixels are collected row by row from the top, and the expected lists must be in the same
      // order.
      std::vector<std::pair<S32, S32>> lit;
      for (S32 y = 0; y < Height; y++)
         for (S32 x = 0; x < Width; x++)
         {
            const U8* p = &frame[(y * Width + x) * 3];
            if (p[0] || p[1] || p[2])
               lit.emplace_back(x, y);
         }
      return lit;
   }
   // Does no range check, so x and y must lie inside the window. Pixel (20, 30) starts at byte (30
   // * 800 + 20) * 3 = 72060.
   static std::vector<U8> pixel(const std::vector<U8>& frame, S32 x, S32 y)
   {
      const U8* p = &frame[(y * Width + x) * 3];
      return {p[0], p[1], p[2]};
   }
   static GBitmap* newPattern(U32 width, U32 height)
   {
      return new GBitmap(imagefiles::patternBitmap(width, height, GBitmap::RGB));
   }
};

using Pixels = std::vector<std::pair<S32, S32>>;
} // namespace

TEST_F(DisplayDrawingTest, SolidShapesArePixelExact)
{
   const ColorI white(255, 255, 255, 255);

   vgxDrawRectFill(RectI(Point2I(10, 10), Point2I(4, 2)), white);
   // The second point is an extent: 4 by 2 from (10, 10) covers x 10 to 13 and y 10 to 11.
   EXPECT_EQ(litPixels(readFrame()), (Pixels{{10, 10}, {11, 10}, {12, 10}, {13, 10}, {10, 11}, {11, 11}, {12, 11}, {13, 11}}));

   startFrame();
   // A width of 0 must light nothing, not even an edge.
   vgxDrawRectFill(RectI(Point2I(10, 10), Point2I(0, 5)), white);
   EXPECT_TRUE(litPixels(readFrame()).empty());

   startFrame();
   vgxDrawLine(0, 0, 3, 0, white);
   // Both end points are drawn, so a line from 0 to 3 has four pixels.
   EXPECT_EQ(litPixels(readFrame()), (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));

   startFrame();
   vgxDrawRect(RectI(Point2I(5, 6), Point2I(3, 3)), white);
   // The outline stays inside its 3 by 3 box and leaves the middle pixel (6, 7) black.
   EXPECT_EQ(litPixels(readFrame()), (Pixels{{5, 6}, {6, 6}, {7, 6}, {5, 7}, {7, 7}, {5, 8}, {6, 8}, {7, 8}}));
}

TEST_F(DisplayDrawingTest, TexturedQuadWithFlips)
{
   TextureHandle texture(TextureManager::registerTexture("quad", newPattern(4, 2), BitmapTexture, true));
   // Without filtering each texel lands unblended on one pixel, so the colours can be compared
   // exactly.
   texture.setFilterNearest();
   const struct
   {
      U32 flip;
      U32 sourceX, sourceY; // the texel that lands on the quad's top-left pixel
   } cases[] = {{VgxFlipNone, 0, 0}, {VgxFlipX, 3, 0}, {VgxFlipY, 0, 1}, {VgxFlipX | VgxFlipY, 3, 1}};
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.flip);
      startFrame();
      vgxDrawBitmap(texture, Point2I(20, 30), c.flip);
      const std::vector<U8> frame = readFrame();
      EXPECT_EQ(pixel(frame, 20, 30), (std::vector<U8>{pattern(c.sourceX, c.sourceY, 0), pattern(c.sourceX, c.sourceY, 1),
                                                        pattern(c.sourceX, c.sourceY, 2)}));
      // The 4 by 2 quad must light 8 pixels and no others. This counts on the pattern having no
      // black texel, since litPixels would leave it out.
      EXPECT_EQ(litPixels(frame).size(), 8u);
   }
}

TEST_F(DisplayDrawingTest, PalettedBitmapIsDrawnThroughItsColours)
{
   GBitmap* bitmap = new GBitmap(2, 2, false, GBitmap::Palettized);
   GPalette* palette = new GPalette;
   // Only entries 1 and 2 get a colour because the indices below use no others.
   palette->getColors()[1] = ColorI(200, 100, 50, 255);
   palette->getColors()[2] = ColorI(10, 220, 30, 255);
   bitmap->setPalette(palette);
   const U8 indices[4] = {1, 2, 2, 1};
   // Copies both rows at once, which relies on the 2-byte rows having no padding. The rows are 1 2
   // and 2 1, so (1, 0) and (0, 1) show colour 2.
   std::copy_n(indices, 4, bitmap->getBits(0));
   TextureHandle texture(TextureManager::registerTexture("paletted", bitmap, BitmapTexture, true));
   texture.setFilterNearest();
   vgxDrawBitmap(texture, Point2I(0, 0));
   const std::vector<U8> frame = readFrame();
   EXPECT_EQ(pixel(frame, 0, 0), (std::vector<U8>{200, 100, 50}));
   EXPECT_EQ(pixel(frame, 1, 0), (std::vector<U8>{10, 220, 30}));
   EXPECT_EQ(pixel(frame, 0, 1), (std::vector<U8>{10, 220, 30}));
}

TEST_F(DisplayDrawingTest, ScreenshotMatchesTheDrawnFrame)
{
   // Being static, it can be called from the redraw lambda below without a capture.
   static const auto drawFrame = [] {
      startFrame();
      vgxDrawRectFill(RectI(Point2I(3, 4), Point2I(7, 5)), ColorI(250, 10, 20, 255));
      vgxDrawRectFill(RectI(Point2I(40, 30), Point2I(10, 10)), ColorI(5, 200, 90, 255));
   };
   drawFrame();
   const std::vector<U8> drawn = readFrame();
   // After a swap the content of the back buffer is undefined, so the screenshot has to depend on
   // the redraw and not on what was drawn before.
   ASSERT_TRUE(Video::swapBuffers());
   // The canvas's part: the frame drawn again (here into a cleared back buffer).
   ScreenShot::setFrameRedraw([] {
      // Blue occurs nowhere in the frame as a background, so any part the redraw missed would fail
      // the comparison.
      glClearColor(0, 0, 1, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      drawFrame();
   });
   Con::evaluate("screenShot(\"shots/frame.png\", \"PNG\");");
   // The callback is not tied to this test, so it is removed before another one can trigger it.
   ScreenShot::setFrameRedraw(nullptr);
   GBitmap shot;
   ASSERT_TRUE(imagefiles::readInto(shot, &GBitmap::readPNG, tempDir.readFile("shots/frame.png")));
   ASSERT_EQ(shot.getWidth(), U32(Width));
   ASSERT_EQ(shot.getHeight(), U32(Height));
   // Both images are top row first with 2400 bytes a row, so they compare as one run of bytes. The
   // size checks above keep std::equal inside the bitmap.
   EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), shot.getBits(0)));
   EXPECT_EQ(pixel(drawn, 3, 4), (std::vector<U8>{250, 10, 20}));
}

TEST_F(DisplayDrawingTest, TextIsDrawnInTheModulationColourWithinItsBox)
{
   Resource<GFont> font = GFont::create("DejaVu Sans", 16, "cache");
   ASSERT_TRUE(font);
   const Point2I at(100, 50);
   const RectI box(at, Point2I(S32(font->getStrWidth("HI")), S32(font->getHeight())));
   // Pure red makes green and blue 0 in every lit pixel, including the partly covered edges of the
   // letters.
   vgxSetBitmapModulation(ColorF(1, 0, 0, 1));
   vgxDrawText(font.getObject(), at, "HI");
   const std::vector<U8> frame = readFrame();
   U32 strongRed = 0;
   for (const auto& [x, y] : litPixels(frame))
   {
      const std::vector<U8> rgb = pixel(frame, x, y);
      ASSERT_TRUE(box.contains(Point2I(x, y))) << "lit outside the text box at " << x << "," << y;
      ASSERT_EQ(rgb[1] + rgb[2], 0) << "not red at " << x << "," << y;
      // Adds 1 for a pixel that is at least about half covered.
      strongRed += rgb[0] >= 128;
   }
   // The stems of both letters are strongly covered (hinted stems are not all full).
   EXPECT_GE(strongRed, 40u);
}

TEST_F(DisplayDrawingTest, TexturesSurviveANewContextThroughKillAndResurrect)
{
   tempDir.writeFile("kept.png", imagefiles::writeWith(imagefiles::patternBitmap(4, 2, GBitmap::RGB), &GBitmap::writePNG));
   // The handle names the image without its extension and finds kept.png.
   TextureHandle texture("kept", BitmapTexture, true);
   texture.setFilterNearest();
   // The order matters: kill while the old context still exists, then the new window, then
   // resurrect once there is a context to create textures in.
   TextureManager::kill();
   closeWindow();
   openWindow();
   TextureManager::resurrect();
   ASSERT_NE(texture.getGLName(), 0u);
   vgxDrawBitmap(texture, Point2I(1, 1));
   // The quad starts at (1, 1), so window pixel (4, 2) shows texel (3, 1), its bottom-right
   // corner.
   EXPECT_EQ(pixel(readFrame(), 4, 2), (std::vector<U8>{pattern(3, 1, 0), pattern(3, 1, 1), pattern(3, 1, 2)}));
}
