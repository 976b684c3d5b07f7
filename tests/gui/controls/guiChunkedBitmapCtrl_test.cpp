// The chunked bitmap: chunks stretched over the control or tiled copies, the name from
// the field or the bound variable, and loading only at wake.
#include "gui/controls/controlDrawing.h"
#include "gui/controls/guiChunkedBitmapCtrl.h"
#include "gui/harness/guiTest.h"

using namespace morvel::test;

namespace
{
class GuiChunkedBitmapTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "opaque = true; fillColor = \"4 4 4 255\";");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
   }
   std::vector<std::string> render(GuiControl* control)
   {
      draw.clear();
      control->onRender(control->getPosition(), RectI(0, 0, 800, 600));
      return draw.drawing();
   }

   GuiControl* root = nullptr;
};
} // namespace

TEST_F(GuiChunkedBitmapTest, ChunksStretchOverTheControl)
{
   // 600 x 300: three chunks across (256, 256, 88) and two down (256, 44), shown at
   // half size; the last column and row take the rest of the control.
   const std::string image = writePlainImage(scratch, "wide", 600, 300);
   GuiChunkedBitmapCtrl* chunked =
      makeControl<GuiChunkedBitmapCtrl>(root, nullptr, "extent = \"300 150\"; bitmap = \"" + image + "\";");
   const std::string white = " 255 255 255 255";
   EXPECT_EQ(render(chunked), (std::vector<std::string>{
                                 "bitmap 0,0 128x128" + white, "bitmap 128,0 128x128" + white,
                                 "bitmap 256,0 44x128" + white, "bitmap 0,128 128x22" + white,
                                 "bitmap 128,128 128x22" + white, "bitmap 256,128 44x22" + white}));
}

TEST_F(GuiChunkedBitmapTest, TiledCopiesAtTheImageSize)
{
   const std::string image = writePlainImage(scratch, "strip", 256, 16);
   GuiChunkedBitmapCtrl* chunked = makeControl<GuiChunkedBitmapCtrl>(
      root, nullptr, "position = \"100 0\"; extent = \"300 20\"; tile = true; bitmap = \"" + image + "\";");
   const std::string white = " 255 255 255 255";
   EXPECT_EQ(render(chunked), (std::vector<std::string>{"bitmap 100,0 256x16" + white, "bitmap 356,0 256x16" + white,
                                                         "bitmap 100,16 256x16" + white,
                                                         "bitmap 356,16 256x16" + white}));
}

TEST_F(GuiChunkedBitmapTest, NameFromTheVariableAndLoadedAtWake)
{
   const std::string image = writePlainImage(scratch, "small", 32, 32);
   // Without an image the base control's drawing shows.
   GuiChunkedBitmapCtrl* sleeping =
      makeControl<GuiChunkedBitmapCtrl>(nullptr, nullptr, "extent = \"32 32\"; profile = GuiDefaultProfile;");
   script("$c = " + std::to_string(sleeping->getId()) + "; $c.setBitmap(\"" + image + "\");");
   EXPECT_EQ(render(sleeping), std::vector<std::string>{"fill 0,0 32x32 4 4 4 255"});
   root->addObject(sleeping);
   EXPECT_EQ(render(sleeping), std::vector<std::string>{"bitmap 0,0 32x32 255 255 255 255"});

   Con::setVariable("$splash", image.c_str());
   GuiChunkedBitmapCtrl* byVariable = makeControl<GuiChunkedBitmapCtrl>(
      root, nullptr, "extent = \"32 32\"; useVariable = true; variable = \"$splash\"; bitmap = \"none\";");
   EXPECT_EQ(render(byVariable), std::vector<std::string>{"bitmap 0,0 32x32 255 255 255 255"});

   // setBitmap on an awake control reloads at once.
   script("$c.setBitmap(\"\");");
   EXPECT_EQ(render(sleeping), std::vector<std::string>{"fill 0,0 32x32 4 4 4 255"});
}
