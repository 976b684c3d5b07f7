// The pool controls on a real window (the test script's virtual display with Mesa's
// software renderer), drawn from the fixture pictures: the meters' fill edges, the
// spin tick, the dialog and quest frames' corners and stretched pieces, a tinted fade,
// the online table list's rows, divider and buttons in a scroll view.
#include "pool/gui/guiPoolDialogCtrl.h"
#include "pool/gui/guiPoolEnglishCtrl.h"
#include "pool/gui/guiPoolFadeCtrl.h"
#include "pool/gui/guiPoolMojoCtrl.h"
#include "pool/gui/guiPoolPowerCtrl.h"
#include "pool/gui/guiPoolTableListCtrl.h"
#include "gui/game/guiQuestFrameCtrl.h"
#include "online/standInClient.h"
#include "gui/containers/guiScrollCtrl.h"
#include "pool/poolFixtures.h"
#include "gui/harness/guiWindowTest.h"

#include <cstdlib>

using namespace morvel::test;

namespace
{
// Draws real frames and reads single pixels back. Checks come in pairs on either side of an edge
// where possible, so an error of one pixel fails.
class PoolControlsWindow : public GuiWindowTest
{
protected:
   void SetUp() override
   {
      GuiWindowTest::SetUp();
      // A skip in the base set-up only returns from that function, so it has to be tested here
      // before anything uses the window.
      if (IsSkipped())
         return;
      // The pictures must be in the scratch directory before a control names one.
      copyPoolFixtures(scratch);
      script("$created = createCanvas(\"Morvel pool controls test\");");
      // ASSERT leaves the set-up at once, so the canvas below is not used when its creation
      // failed.
      ASSERT_TRUE(Con::getBoolVariable("$created"));
      canvas = GuiCanvas::get();
      ASSERT_NE(canvas, nullptr);
      makeProfile("GuiDefaultProfile", "modal = true;");
      // Solid blue, a colour none of the fixture pictures uses alone, so a pixel that a control
      // failed to cover stands out.
      makeProfile("Backdrop", "opaque = true; fillColor = \"0 0 255 255\";");
      // As large as the window, so that the first frame does not resize it (a resize
      // puts the spin picker's point back in the centre).
      content = makeControl(nullptr, nullptr, "profile = Backdrop; extent = \"800 600\";");
      canvas->setContentControl(content);
   }

   /// Each component within 2 of the expected one (blending rounds).
   static void expectNear(const ColorI& seen, const ColorI& expected, const char* what)
   {
      // Alpha is not compared. The label names the checked place in the failure message.
      EXPECT_LE(std::abs(seen.red - expected.red), 2) << what;
      EXPECT_LE(std::abs(seen.green - expected.green), 2) << what;
      EXPECT_LE(std::abs(seen.blue - expected.blue), 2) << what;
   }

   GuiControl* content = nullptr;
};

// The flat colours of the meter, ball and tick pictures. They are compared exactly, since these
// pictures are drawn without blending towards another colour.
const ColorI Frame(0, 0, 120), Colour(0, 220, 0), Grey(128, 128, 128);
const ColorI Ball(220, 0, 0), Tick(255, 255, 0);
} // namespace

TEST_F(PoolControlsWindow, MeterFillEdgesAndSpinTick)
{
   const std::string meter = "colorFrame = meterFrame; colorMeter = meterColour; greyMeter = meterGrey;";
   GuiPoolPowerCtrl* bar =
      makeControl<GuiPoolPowerCtrl>(content, nullptr, "position = \"100 100\"; extent = \"110 20\";" + meter);
   // Only an active meter shows the coloured picture; an inactive one shows the grey.
   bar->setActive(true);
   // The mojo meter stays inactive: its fill is grey.
   makeControl<GuiPoolMojoCtrl>(content, nullptr, "position = \"300 100\"; extent = \"20 100\"; value = 0.25;" + meter);
   makeControl<GuiPoolEnglishCtrl>(content, "Spin",
                                   "position = \"400 100\"; extent = \"100 100\"; colorBall = ballColour;"
                                   "greyBall = ballGrey; bitmapTick = tick;");
   // The script passes canvas coordinates. The picker's centre is (450, 150) and its radius 50, so
   // (475, 150) lies inside the ball, halfway to its right edge.
   script("Spin.setEnglish(\"475 150\");");
   canvas->renderFrame(false, false);

   // The bar's value is the default 0.5, and 0.5 x 110 = 55 columns, which are x 100 to 154.
   EXPECT_EQ(pixel(154, 110), Colour) << "last filled column of the power bar";
   EXPECT_EQ(pixel(155, 110), Frame) << "first empty column of the power bar";
   // This meter fills upwards: 0.25 x 100 = 25 rows ending at y 199, so the fill starts at y 175.
   EXPECT_EQ(pixel(310, 175), Grey) << "top filled row of the mojo meter";
   EXPECT_EQ(pixel(310, 174), Frame) << "last empty row of the mojo meter";
   EXPECT_EQ(pixel(473, 148), Tick) << "the tick's corner, 2 pixels up and left of the point";
   EXPECT_EQ(pixel(476, 151), Tick) << "the tick's far corner";
   // The tick is 4 x 4 and covers x 473 to 476 and y 148 to 151, which makes 477 the first column
   // past it.
   EXPECT_EQ(pixel(477, 151), Ball) << "the ball beside the tick";
}

TEST_F(PoolControlsWindow, FrameCornersAndStretchedPieces)
{
   // The frames take their pieces from the bitmap of their profile, so each control needs a
   // profile of its own.
   makeProfile("DialogProfile", "bitmap = \"dialog9.png\";");
   makeProfile("QuestProfile", "bitmap = \"quest15.png\";");
   makeControl<GuiPoolDialogCtrl>(content, nullptr,
                                  "profile = DialogProfile; position = \"100 300\"; extent = \"200 100\";");
   makeControl<GuiQuestFrameCtrl>(content, "Quest",
                                  "profile = QuestProfile; position = \"400 300\"; extent = \"300 100\";");
   script("Quest.adjustTab(120);");
   canvas->renderFrame(false, false);

   // Dialog cell i is (10 i, 200, 100), 6 x 6.
   EXPECT_EQ(pixel(100, 300), ColorI(0, 200, 100)) << "top-left corner";
   // Cells count row by row, three to a row, so the last corner is cell 8 and its red is 80. The
   // dialog covers x 100 to 299 and y 300 to 399.
   EXPECT_EQ(pixel(299, 399), ColorI(80, 200, 100)) << "bottom-right corner";
   // The corners are 6 pixels wide and high, so a point 2 rows down and far from both ends can
   // only come from the stretched edge, cell 1.
   EXPECT_EQ(pixel(200, 302), ColorI(10, 200, 100)) << "top edge, stretched";
   EXPECT_EQ(pixel(297, 350), ColorI(50, 200, 100)) << "right edge, stretched";
   EXPECT_EQ(pixel(200, 350), ColorI(40, 200, 100)) << "centre";
   // Quest cell i is (10 i, 150, 50); the tab spans x 406 to 525, its end 526 to 531.
   EXPECT_EQ(pixel(525, 302), ColorI(10, 150, 50)) << "tab";
   EXPECT_EQ(pixel(528, 302), ColorI(20, 150, 50)) << "tab end";
   EXPECT_EQ(pixel(532, 302), ColorI(30, 150, 50)) << "top fill";
   // The quest sheet has five cells to a row and three rows, so this corner is cell 14 and its red
   // is 140.
   EXPECT_EQ(pixel(699, 399), ColorI(140, 150, 50)) << "bottom-right corner";
}

TEST_F(PoolControlsWindow, FadeTintedOverTheBackdrop)
{
   // Given no blend colour, so it keeps the starting one, whose alpha is 0, and the backdrop shows
   // through.
   makeControl<GuiPoolFadeCtrl>(content, "Hidden", "position = \"100 100\"; extent = \"50 50\"; bitmap = fade;");
   makeControl<GuiPoolFadeCtrl>(content, "Tinted", "position = \"200 100\"; extent = \"50 50\"; bitmap = fade;");
   script("Tinted.setBlendColour(\"255 0 0 128\");");
   canvas->renderFrame(false, false);
   expectNear(pixel(125, 125), ColorI(0, 0, 255), "transparent by default");
   // Alpha 128 of 255 leaves 255 x 128 / 255 = 128 of the red and 255 x 127 / 255 = 127 of the
   // blue.
   expectNear(pixel(225, 125), ColorI(128, 0, 127), "half red over blue");
}

TEST_F(PoolControlsWindow, TableListRowsDividerAndButtonInAScrollView)
{
   // A lobby of one table with a free seat 1.
   makeStandInManager().tables = {{5, "Ann", "?"}};
   struct Reset
   {
      ~Reset() { RuxNet::destroyManager(); }
   } reset;
   makeProfile("ViewProfile");
   makeProfile("ListProfile", "fontType = Fixture; fontSize = 12; fontColor = \"255 255 0 255\";");
   makeProfile("ButtonProfile", "fontType = Fixture; fontSize = 12; border = 1; fillColor = \"0 220 0 255\";");
   GuiScrollCtrl* view = makeControl<GuiScrollCtrl>(content, nullptr,
                                                    "profile = ViewProfile; position = \"100 100\";"
                                                    "extent = \"400 200\"; hScrollBar = alwaysOff; vScrollBar = alwaysOff;");
   // Two row colours alternate down the list, and the bands that fill the view below the last row
   // continue the alternation.
   GuiPoolTableListCtrl* list = makeControl<GuiPoolTableListCtrl>(
      view, nullptr,
      "profile = ListProfile; btnProfile = ButtonProfile; rowColor[0] = \"220 0 0 255\"; rowColor[1] = \"0 0 120 255\";");
   canvas->renderFrame(false, false);

   // Read after the frame is drawn and taken from the list itself, so the checks follow wherever
   // the scroll view has placed it.
   const Point2I origin = list->localToGlobalCoord(Point2I(0, 0));
   // The divider is a cell 30 pixels wide in the middle of the list, so its left edge is half the
   // width less 15; the second seat begins at half + 30.
   const S32 half = list->getExtent().x / 2 - 15;
   const ColorI Red(220, 0, 0), Navy(0, 0, 120), Yellow(255, 255, 0), Green(0, 220, 0);
   EXPECT_EQ(pixel(origin + Point2I(4, 12)), Red) << "first row, left of its button";
   EXPECT_EQ(pixel(origin + Point2I(4, 24 + 12)), Navy) << "second row, left of Ann";
   EXPECT_EQ(pixel(origin + Point2I(half + 2, 24 + 2)), Navy) << "the divider's corner";
   EXPECT_EQ(pixel(origin + Point2I(half + 13, 24 + 12)), Yellow) << "the divider's bar";
   EXPECT_EQ(pixel(origin + Point2I(half + 30 + 8, 24 + 12)), Green) << "seat 1's button";
   // Rows are 24 pixels high, so 24 + 23 is the second row's last line and 48 the first line of
   // the band below.
   EXPECT_EQ(pixel(origin + Point2I(half + 30 + 8, 24 + 23)), Green) << "the button's bottom stays in its row";
   EXPECT_EQ(pixel(origin + Point2I(half + 30 + 8, 48 + 1)), Red) << "filler band below the rows";
   EXPECT_EQ(pixel(origin + Point2I(4, 72 + 12)), Navy) << "the next filler band";
}
