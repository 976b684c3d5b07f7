// Drawing without a display: border styles and boxes line by line, the frame's order,
// the cursor, justified text, and a window of zero size.
#include "gui/harness/guiTest.h"

using namespace morvel::test;

namespace
{
class GuiRenderTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile");
      // Distinct colours name each part in the recorded lines.
      bordered = makeProfile("Bordered", "fillColor = \"1 1 1 255\"; borderColor = \"2 2 2 255\";"
                                         "borderColorNA = \"3 3 3 255\"; bevelColorHL = \"4 4 4 255\";"
                                         "bevelColorLL = \"5 5 5 255\";");
      // Whatever the set-up has recorded is dropped here. MissingCursorBitmapDrawsNothing relies
      // on this, since it expects an empty drawing and does not clear it first.
      draw.clear();
   }

   GuiControlProfile* bordered = nullptr;
};

// Each colour begins with a space so that line() can append it straight after the coordinates. The
// numbers must stay equal to those in the Bordered profile, or every expected line is wrong.
const char* const HL = " 4 4 4 255";
const char* const LL = " 5 5 5 255";
const char* const BC = " 2 2 2 255";
const char* const NA = " 3 3 3 255";
const char* const FC = " 1 1 1 255";

std::string line(int x1, int y1, int x2, int y2, const char* colour)
{
   return "line " + std::to_string(x1) + "," + std::to_string(y1) + "-" + std::to_string(x2) + "," +
          std::to_string(y2) + colour;
}
} // namespace

TEST_F(GuiRenderTest, BorderStylesDrawTheirLinesInOrder)
{
   // (10, 10, 20, 10): L 10, T 10, R 29, B 19.
   const RectI bounds(10, 10, 20, 10);
   struct Case
   {
      S32 style;
      std::vector<std::string> want;
   };
   // Style 1 paints no corner twice: top and bottom take the full 20 pixels, while the side spans
   // start at y 11 and are 10 - 2 = 8 high. Styles outside 1 to 4 must draw nothing.
   const Case cases[] = {
      {0, {}},
      // The outline as its four edge spans.
      {1, {"fill 10,10 20x1 2 2 2 255", "fill 10,19 20x1 2 2 2 255", "fill 10,11 1x8 2 2 2 255",
           "fill 29,11 1x8 2 2 2 255"}},
      {2, {line(11, 11, 11, 17, HL), line(12, 11, 27, 11, HL), line(29, 10, 29, 19, HL), line(10, 19, 28, 19, HL),
           line(10, 10, 28, 10, NA), line(10, 11, 10, 18, NA), line(11, 18, 28, 18, NA), line(28, 11, 28, 17, NA)}},
      {3, {line(10, 19, 29, 19, HL), line(29, 10, 29, 18, HL), line(11, 18, 28, 18, FC), line(28, 11, 28, 17, FC),
           line(10, 10, 10, 18, NA), line(11, 10, 28, 10, NA), line(11, 11, 11, 17, LL), line(12, 11, 27, 11, LL)}},
      {4, {line(10, 10, 10, 18, HL), line(11, 10, 29, 10, HL), line(10, 19, 29, 19, LL), line(29, 11, 29, 18, LL),
           line(11, 18, 28, 18, BC), line(28, 11, 28, 17, BC)}},
      {5, {}},
      {-1, {}},
   };
   // The whole list is compared, so an extra line, a missing one or a changed order fails the
   // style.
   for (const Case& c : cases)
   {
      bordered->mBorder = c.style;
      draw.clear();
      renderBorder(bounds, bordered);
      EXPECT_EQ(draw.drawing(), c.want) << "style " << c.style;
   }
}

TEST_F(GuiRenderTest, BoxesFillThenDrawTheirBevels)
{
   const RectI bounds(10, 10, 20, 10);
   // The fill covers the full bounds, edges included, so it has to come first: drawn later it
   // would paint over the bevel lines.
   const std::string fill = "fill 10,10 20x10 1 1 1 255";
   struct Case
   {
      void (*render)(const RectI&, const GuiControlProfile*);
      std::vector<std::string> want;
   };
   const Case cases[] = {
      {renderRaisedBox,
       {fill, line(10, 10, 10, 18, HL), line(10, 10, 28, 10, HL), line(10, 19, 29, 19, LL), line(29, 18, 29, 10, LL),
        line(11, 18, 28, 18, BC), line(28, 17, 28, 11, BC)}},
      {renderSlightlyRaisedBox,
       {fill, line(10, 10, 10, 19, HL), line(10, 10, 29, 10, HL), line(11, 19, 29, 19, BC), line(29, 11, 29, 18, BC)}},
      {renderLoweredBox,
       {fill, line(10, 19, 29, 19, HL), line(29, 18, 29, 10, HL), line(10, 10, 28, 10, LL), line(10, 11, 10, 18, LL),
        line(11, 11, 27, 11, BC), line(11, 12, 11, 17, BC)}},
      {renderSlightlyLoweredBox,
       {fill, line(10, 19, 29, 19, HL), line(29, 10, 29, 18, HL), line(10, 10, 10, 18, BC), line(11, 10, 28, 10, BC)}},
   };
   // Function pointers have no readable name in a failure message, so the position in the table,
   // counted from 0, identifies the box.
   int n = 0;
   for (const Case& c : cases)
   {
      draw.clear();
      c.render(bounds, bordered);
      EXPECT_EQ(draw.drawing(), c.want) << "box " << n++;
   }
}

TEST_F(GuiRenderTest, FrameDrawsChildrenThenCursorThenOverlaySwapsAndFinishes)
{
   makeProfile("Opaque", "opaque = true; fillColor = \"10 20 30 255\";");
   GuiControl* content = makeControl(nullptr, "FrameContent", "profile = Opaque;");
   makeControl(content, "FrameChild", "profile = Opaque; position = \"5 6\"; extent = \"9 8\";");
   // The bitmap file has to be in place for the cursor to show, since a missing one draws nothing.
   // The image lands at the mouse position less the hot spot: (50, 40) - (1, 2) = (49, 38).
   scratch.writeFile("cursor.png", readGuiFixture("cursor.png"));
   script("new GuiCursor(FrameCursor) { bitmapName = \"cursor.png\"; hotSpot = \"1 2\"; };"
          "Canvas.setCursor(FrameCursor); Canvas.setCursorPos(50, 40);");
   canvas->setContentControl(content);
   draw.clear();
   canvas->renderFrame(false, true);
   EXPECT_EQ(content->getExtent(), Point2I(800, 600)) << "children are stretched to the window";
   EXPECT_EQ(draw.drawing(), (std::vector<std::string>{"drawBuffer back", "fill 0,0 800x600 10 20 30 255",
                                                        "fill 5,6 9x8 10 20 30 255", "bitmap 49,38 8x6 255 255 255 255",
                                                        "overlay", "swap", "finish"}));
   // Without a swap (and drawing to the front buffer) nothing is presented, but the
   // frame still finishes.
   draw.clear();
   // The arguments of renderFrame stay the same as for the first frame, so the different outcome
   // comes from this flag alone.
   canvas->setRenderFront(true);
   canvas->renderFrame(false, true);
   const std::vector<std::string> front = draw.drawing();
   EXPECT_EQ(front.front(), "drawBuffer front");
   EXPECT_EQ(front.back(), "finish");
   // The first frame did swap, so a count of 0 also depends on the clear before this frame.
   EXPECT_EQ(draw.swaps(), 0);
}

TEST_F(GuiRenderTest, PreRenderOnlyAndZeroSizedWindowsDrawNothing)
{
   makeProfile("Opaque", "opaque = true;");
   canvas->setContentControl(makeControl(nullptr, "QuietContent", "profile = Opaque;"));
   draw.clear();
   canvas->renderFrame(true, true);
   // The buffer is chosen before the frame is given up, so one entry is expected rather than an
   // empty list.
   EXPECT_EQ(draw.drawing(), std::vector<std::string>{"drawBuffer back"});
   // One side of zero is enough to stop the drawing; the height stays at 600.
   setWindowSize(0, 600);
   draw.clear();
   canvas->renderFrame(false, true);
   EXPECT_EQ(draw.drawing(), std::vector<std::string>{"drawBuffer back"});
}

TEST_F(GuiRenderTest, MissingCursorBitmapDrawsNothing)
{
   script("new GuiCursor(MissingCursor) { bitmapName = \"nowhere.png\"; hotSpot = \"3 3\"; };");
   GuiCursor* cursor = static_cast<GuiCursor*>(Sim::findObject("MissingCursor"));
   cursor->render(Point2I(10, 10));
   EXPECT_EQ(cursor->getExtent(), Point2I(1, 1));
   EXPECT_TRUE(draw.drawing().empty());
}

TEST_F(GuiRenderTest, JustifiedTextStartsWhereItsProfileSays)
{
   makeProfile("Left", "fontType = Fixture; fontSize = 12; justify = left;");
   makeProfile("Right", "fontType = Fixture; fontSize = 12; justify = right;");
   makeProfile("Center", "fontType = Fixture; fontSize = 12; justify = center;");
   makeProfile("NoFont", "fontType = \"\"; fontSize = 0; justify = center;");
   GuiControl* content = makeControl(nullptr, "TextContent");
   canvas->setContentControl(content);
   // Right starts at 100 + 100 - 21 = 179, and Center at 100 + (100 - 21) / 2 = 139, rounded down.
   // With a text height of 12 the quad's y is 200 + (20 - 12) / 2 + 10 = 214. An extent 4 high
   // gives an offset of (4 - 12) / 2 = -4 and so 206: the horizontal offset is held at 0, the
   // vertical one is not.
   struct Case
   {
      const char* profile;
      Point2I extent;
      const char* text;
      std::vector<std::string> want;
   };
   // "abc" is 21 wide; the first glyph's quad lies 10 pixels below the text's top.
   const Case cases[] = {
      {"Left", {100, 20}, "abc", {"text 100,214 glyphs=3"}},
      {"Right", {100, 20}, "abc", {"text 179,214 glyphs=3"}},
      {"Center", {100, 20}, "abc", {"text 139,214 glyphs=3"}},
      {"Center", {10, 20}, "abc", {"text 100,214 glyphs=3"}},  // wider than the extent: from 0
      {"Center", {100, 4}, "abc", {"text 139,206 glyphs=3"}},  // taller font: negative start
      {"NoFont", {100, 20}, "abc", {}},
   };
   for (const Case& c : cases)
   {
      GuiControl* control = makeControl(content, nullptr, std::string("profile = ") + c.profile + ";");
      // Cleared after the control is made, so that only the text call itself is compared.
      draw.clear();
      control->renderJustifiedText(Point2I(100, 200), c.extent, c.text);
      EXPECT_EQ(draw.drawing(), c.want) << c.profile << " " << c.extent.x << "x" << c.extent.y;
   }
}
