// The graph and filter controls on a real window (the test script's virtual display
// with Mesa's software renderer).
#include "gui/editor/guiFilterCtrl.h"
#include "gui/editor/guiGraphCtrl.h"
#include "gui/harness/guiWindowTest.h"

using namespace morvel::test;

namespace
{
class EditorWindowTest : public GuiWindowTest
{
protected:
   void SetUp() override
   {
      GuiWindowTest::SetUp();
      // A skip in the base SetUp only returns from that function, so it has to be checked before a
      // canvas is created here.
      if (IsSkipped())
         return;
      script("$created = createCanvas(\"Morvel editor controls test\");");
      ASSERT_TRUE(Con::getBoolVariable("$created"));
      canvas = GuiCanvas::get();
      ASSERT_NE(canvas, nullptr);
      makeProfile("GuiDefaultProfile");
      makeProfile("Backdrop", "opaque = true; fillColor = \"0 0 255 255\";");
      content = makeControl(nullptr, nullptr, "profile = Backdrop;");
      canvas->setContentControl(content);
   }

   GuiControl* content = nullptr;
};

// Compares red, green and blue with a tolerance of 2, which leaves room for rounding when colours
// are blended; alpha is not compared.
void expectNear(ColorI actual, ColorI expected, const char* what)
{
   EXPECT_NEAR(actual.red, expected.red, 2) << what;
   EXPECT_NEAR(actual.green, expected.green, 2) << what;
   EXPECT_NEAR(actual.blue, expected.blue, 2) << what;
}
} // namespace

TEST_F(EditorWindowTest, GraphBackgroundAndBars)
{
   makeControl<GuiGraphCtrl>(content, "Graph", "position = \"100 100\"; extent = \"200 105\";");
   // Ten samples of 5 on the red plot: bars from x 100 to 109, 100 pixels high.
   script("Graph.setGraphType(1, Bar); for (%i = 0; %i < 10; %i++) Graph.addDatum(1, 5);");
   canvas->renderFrame(false, false);
   // Half white over (0, 0, 255) lifts red and green to about 128 and leaves blue at 255.
   expectNear(pixel(150, 150), ColorI(128, 128, 255), "half-white over the blue backdrop");
   expectNear(pixel(50, 50), ColorI(0, 0, 255), "backdrop");
   expectNear(pixel(105, 150), ColorI(255, 0, 0), "inside a bar");
   // The graph is 105 high and its bars 100, so y 103 falls in the five rows above them.
   expectNear(pixel(105, 103), ColorI(128, 128, 255), "above the bars");
}

TEST_F(EditorWindowTest, FilterPoints)
{
   makeControl<GuiFilterCtrl>(content, "Filter", "position = \"400 100\"; extent = \"104 54\";");
   script("Filter.setValue(\"0 1 0\");");
   canvas->renderFrame(false, false);
   // The curve area is inset by 2 pixels: value 0 lies at y 100 + 2 + 50 = 152, value 1 at y 102,
   // and the three points are 50 pixels apart from x 402.
   for (const Point2I point : {Point2I(402, 152), Point2I(452, 102), Point2I(502, 152)})
      expectNear(pixel(point), ColorI(255, 0, 0), "point");
   expectNear(pixel(415, 104), ColorI(255, 255, 255), "background");
}
