// Controls on a real window (the test script's virtual display with Mesa's software
// renderer): pixels of a nine-piece button and of a fade-in half way through.
#include "gui/controls/controlDrawing.h"
#include "gui/controls/guiButtonCtrl.h"
#include "gui/controls/guiFadeinBitmapCtrl.h"
#include "gui/harness/guiWindowTest.h"

using namespace morvel::test;

namespace
{
// Controls are drawn over a blue backdrop, so a pixel they failed to cover reads blue 255 instead
// of the 7 or the grey the tests expect.
class GuiControlsWindowTest : public GuiWindowTest
{
protected:
   void SetUp() override
   {
      GuiWindowTest::SetUp();
      // A skip raised in the base SetUp returns from that function alone, so this one has to stop
      // too before it asks for a window.
      if (IsSkipped())
         return;
      script("$created = createCanvas(\"Morvel controls test\");");
      ASSERT_TRUE(Con::getBoolVariable("$created"));
      canvas = GuiCanvas::get();
      ASSERT_NE(canvas, nullptr);
      makeProfile("GuiDefaultProfile", "modal = true;");
      makeProfile("Backdrop", "opaque = true; fillColor = \"0 0 255 255\";");
      content = makeControl(nullptr, nullptr, "profile = Backdrop;");
      canvas->setContentControl(content);
   }

   GuiControl* content = nullptr;
};
} // namespace

TEST_F(GuiControlsWindowTest, NinePieceButtonPixels)
{
   // Cells of 6 x 5; cell (column c, band b) has the colour (10c, 40b, 7).
   makeProfile("FrameProfile", "modal = true; bitmap = \"" + writeCellSheet(scratch, "frame", 9, 5, 6, 5, 64, 32) +
                                  "\";");
   // The button covers x 100 to 199 and y 100 to 129. Corners keep their 6 x 5 size, so (197, 127)
   // lies in the corner that starts at (194, 125). Red 0, 10, 40 and 80 mean columns 0, 1, 4 and
   // 8, all in band 0.
   makeControl<GuiButtonCtrl>(content, nullptr,
                              "profile = FrameProfile; position = \"100 100\"; extent = \"100 30\"; text = \"\";");
   canvas->renderFrame(false, false);
   EXPECT_EQ(pixel(102, 102), ColorI(0, 0, 7, 255)) << "top-left corner";
   EXPECT_EQ(pixel(150, 102), ColorI(10, 0, 7, 255)) << "stretched top edge";
   EXPECT_EQ(pixel(150, 115), ColorI(40, 0, 7, 255)) << "stretched centre";
   EXPECT_EQ(pixel(197, 127), ColorI(80, 0, 7, 255)) << "bottom-right corner";
}

TEST_F(GuiControlsWindowTest, FadeInHalfWayOverAWhiteImage)
{
   const std::string white = writePlainImage(scratch, "white", 64, 64);
   makeControl<GuiFadeinBitmapCtrl>(content, nullptr,
                                    "position = \"0 0\"; extent = \"200 200\"; bitmap = \"" + white + "\";");
   // Half of the default 1000 ms fade-in: the black cover has alpha 127, which leaves 255 - 127 =
   // 128 of the white. The bounds below allow 2 either way for rounding in the blend.
   advanceRealTime(500);
   canvas->renderFrame(false, false);
   const ColorI grey = pixel(100, 100);
   for (U8 component : {grey.red, grey.green, grey.blue})
   {
      EXPECT_GE(component, 126);
      EXPECT_LE(component, 130);
   }
}
