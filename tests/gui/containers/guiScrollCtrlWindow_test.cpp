// The scroll view on a real window (the test script's virtual display with Mesa's
// software renderer): a child larger than the view stays inside the content area, and
// the bar cells land where the layout puts them.
#include "gui/containers/guiScrollCtrl.h"
#include "gui/harness/guiWindowTest.h"

using namespace morvel::test;

namespace
{
using GuiScrollCtrlWindowTest = GuiWindowTest;
} // namespace

TEST_F(GuiScrollCtrlWindowTest, AChildLargerThanTheViewIsClippedAndBarCellsLandOnTheLayout)
{
   script("$created = createCanvas(\"Morvel GUI test\");");
   ASSERT_TRUE(Con::getBoolVariable("$created"));
   canvas = GuiCanvas::get();
   ASSERT_NE(canvas, nullptr);

   scratch.writeFile("scrollBars37.png", readGuiFixture("scrollBars37.png"));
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
