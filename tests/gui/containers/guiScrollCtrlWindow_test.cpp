// The scroll view on a real window (the test script's virtual display with Mesa's
// software renderer): a child larger than the view stays inside the content area, and
// the bar cells land where the layout puts them.
#include "gui/containers/guiScrollCtrl.h"
#include "gui/harness/guiTest.h"

#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/videoManager.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace morvel::test;

namespace
{
std::string fixture(const char* name)
{
   std::ifstream in(std::string(MORVEL_FIXTURES "/gui/") + name, std::ios::binary);
   std::ostringstream out;
   out << in.rdbuf();
   return out.str();
}

class GuiScrollCtrlWindowTest : public GuiTest
{
protected:
   bool wantsCanvas() const override { return false; }
   void SetUp() override
   {
      if (!std::getenv("DISPLAY"))
         GTEST_SKIP() << "no display";
      GuiTest::SetUp();
      script("$pref::Video::displayDevice = OpenGL; $pref::Video::allowOpenGL = 1;"
             "$pref::Video::resolution = \"800 600 32\"; $pref::Video::fullScreen = 0;"
             "$pref::Video::safeModeOn = 0; $DisableSystemProfiling = 1;");
   }
   void TearDown() override
   {
      if (!std::getenv("DISPLAY"))
         return;
      GuiTest::TearDown();
      Video::destroy();
      GameWindow::close();
   }

   /// The colour of a window pixel (top-left origin) in the back buffer.
   static ColorI pixel(Point2I at)
   {
      U8 rgba[4] = {0, 0, 0, 0};
      glReadBuffer(GL_BACK);
      glReadPixels(at.x, 600 - 1 - at.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
      return ColorI(rgba[0], rgba[1], rgba[2], 255);
   }
};
} // namespace

TEST_F(GuiScrollCtrlWindowTest, AChildLargerThanTheViewIsClippedAndBarCellsLandOnTheLayout)
{
   script("$created = createCanvas(\"Morvel GUI test\");");
   ASSERT_TRUE(Con::getBoolVariable("$created"));
   canvas = GuiCanvas::get();
   ASSERT_NE(canvas, nullptr);

   scratch.writeFile("scrollBars37.png", fixture("scrollBars37.png"));
   makeProfile("GuiDefaultProfile");
   makeProfile("Backdrop", "opaque = true; fillColor = \"0 0 0 255\";");
   makeProfile("ScrollProfile", "bitmap = \"scrollBars37.png\"; borderThickness = 1;"
                                "opaque = true; fillColor = \"0 0 255 255\";");
   makeProfile("Filled", "opaque = true; fillColor = \"0 255 0 255\";");
   GuiControl* root = makeControl(nullptr, nullptr, "profile = Backdrop; extent = \"800 600\";");
   canvas->setContentControl(root);
   auto* view = makeControl<GuiScrollCtrl>(root, nullptr,
                                           "profile = ScrollProfile; position = \"40 30\"; extent = \"200 200\";");
   makeControl(view, nullptr, "profile = Filled; position = \"1 1\"; extent = \"400 400\";");
   ASSERT_TRUE(view->hasBarCells());
   canvas->renderFrame(false, false);

   const ColorI childColour(0, 255, 0, 255);
   const Point2I origin(40, 30);
   const Point2I contentEnd = origin + view->getContentPos() + view->getContentExtent();
   EXPECT_EQ(pixel(contentEnd - Point2I(1, 1)), childColour) << "last content pixel";
   EXPECT_NE(pixel(Point2I(contentEnd.x, contentEnd.y - 20)), childColour) << "right of the content";
   EXPECT_NE(pixel(Point2I(contentEnd.x - 20, contentEnd.y)), childColour) << "below the content";

   // Down arrow (cell 3) and left arrow (cell 18) of active bars; the fixture's cell i
   // is filled with (6 i, 100, 200).
   const ScrollLayout& layout = view->getLayout();
   EXPECT_EQ(pixel(origin + layout.downArrow.point + Point2I(8, 8)), ColorI(18, 100, 200, 255));
   EXPECT_EQ(pixel(origin + layout.leftArrow.point + Point2I(8, 8)), ColorI(108, 100, 200, 255));
}
