// The video stub: it loads from GUI files, is done from the start and draws as a
// plain control.
#include "gui/controls/controlDrawing.h"
#include "gui/controls/guiAviBitmapCtrl.h"
#include "gui/harness/guiTest.h"

using namespace morvel::test;

TEST_F(GuiTest, VideoStubIsDoneAndDrawsAsAPlainControl)
{
   makeProfile("GuiDefaultProfile", "opaque = true; fillColor = \"6 6 6 255\";");
   GuiControl* root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
   canvas->setContentControl(root);
   GuiAviBitmapCtrl* video = makeControl<GuiAviBitmapCtrl>(root, nullptr, "extent = \"20 10\";");
   EXPECT_TRUE(video->isDone());
   script("$done = " + std::to_string(video->getId()) + ".done;");
   EXPECT_TRUE(Con::getBoolVariable("$done"));
   draw.clear();
   video->onRender(Point2I(0, 0), RectI(0, 0, 800, 600));
   EXPECT_EQ(draw.drawing(), std::vector<std::string>{"fill 0,0 20x10 6 6 6 255"});
}
