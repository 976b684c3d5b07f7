// The window control on a real window (the test script's virtual display with Mesa's
// software renderer): the frame cells of the 23-cell fixture land at the corners, the
// stretched edges show only their cell's colour (no separator colour sampled in at
// their ends), and the client area is filled.
#include "gui/containers/guiWindowCtrl.h"
#include "gui/harness/guiWindowTest.h"

using namespace morvel::test;

namespace
{
using GuiWindowCtrlWindowTest = GuiWindowTest;

/// The fixture's cell i is filled with (10 i, 200, 100).
ColorI cellColour(S32 index)
{
   return ColorI(U8(10 * index), 200, 100, 255);
}
} // namespace

TEST_F(GuiWindowCtrlWindowTest, FrameCellsLandOnTheCornersAndEdgesAroundTheFilledClient)
{
   script("$created = createCanvas(\"Morvel GUI test\");");
   ASSERT_TRUE(Con::getBoolVariable("$created"));
   canvas = GuiCanvas::get();
   ASSERT_NE(canvas, nullptr);

   scratch.writeFile("windowFrame23.png", readGuiFixture("windowFrame23.png"));
   makeProfile("GuiDefaultProfile");
   makeProfile("Backdrop", "opaque = true; fillColor = \"0 0 0 255\";");
   makeProfile("WindowProfile", "bitmap = \"windowFrame23.png\"; fillColor = \"0 0 255 255\"; textOffset = \"4 2\";");
   GuiControl* root = makeControl(nullptr, nullptr, "profile = Backdrop; extent = \"800 600\";");
   canvas->setContentControl(root);
   // Buttons off: the title bar shows only its own cells.
   auto* window = makeControl<GuiWindowCtrl>(root, nullptr,
                                             "profile = WindowProfile; position = \"100 100\"; extent = \"200 150\";"
                                             "canClose = false; canMinimize = false; canMaximize = false;");
   ASSERT_TRUE(window && window->isAwake());
   canvas->renderFrame(false, false);

   // Title cells 8 x 24, side edges 6 wide, bottom cells 6 high; the window spans
   // x 100 .. 299 and y 100 .. 249. No control has the key focus: the focused title.
   const struct
   {
      const char* where;
      Point2I at;
      S32 cell;
   } probes[] = {
      {"title left end", {100, 100}, 12},
      {"title right end", {299, 123}, 13},
      {"title middle, first column", {108, 110}, 14},
      {"title middle, last column", {291, 110}, 14},
      {"left edge, top", {100, 124}, 18},
      {"left edge, bottom", {105, 243}, 18},
      {"right edge, top", {294, 124}, 19},
      {"right edge, bottom", {299, 243}, 19},
      {"bottom-left corner", {100, 249}, 20},
      {"bottom edge, first column", {106, 244}, 21},
      {"bottom edge, last column", {293, 249}, 21},
      {"bottom-right corner", {299, 244}, 22},
   };
   for (const auto& probe : probes)
      EXPECT_EQ(pixel(probe.at), cellColour(probe.cell)) << probe.where;

   const ColorI client(0, 0, 255, 255);
   EXPECT_EQ(pixel(106, 124), client) << "client top-left";
   EXPECT_EQ(pixel(293, 243), client) << "client bottom-right";
   EXPECT_EQ(pixel(99, 100), ColorI(0, 0, 0, 255)) << "outside";
}
