#include "gui/containers/guiScrollCtrl.h"
#include "gui/harness/guiDrawRecorder.h"
#include "gui/harness/guiTest.h"
#include "platform/event.h"
#include "platformSDL/keyCodes.h"

#include <algorithm>
#include <cmath>

using namespace morvel::test;

namespace
{
/// A 200 x 200 view (border 1) awake under the canvas, with a child of the given size
/// at the content corner; the view's profile draws from the 37-cell fixture.
class ScrollView : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      scratch.writeFile("scrollBars37.png", readGuiFixture("scrollBars37.png"));
      scratch.writeFile("scrollBars10.png", readGuiFixture("scrollBars10.png"));
      makeProfile("GuiDefaultProfile");
      makeProfile("ScrollProfile", "bitmap = \"scrollBars37.png\"; borderThickness = 1;");
   }

   GuiScrollCtrl* makeView(Point2I childExtent, const std::string& fields = "profile = ScrollProfile;")
   {
      GuiControl* root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      GuiScrollCtrl* view = makeControl<GuiScrollCtrl>(root, nullptr, fields);
      child = makeControl(view, nullptr,
                          "position = \"1 1\"; extent = \"" + std::to_string(childExtent.x) + " " +
                             std::to_string(childExtent.y) + "\";");
      return view;
   }

   static GuiEvent at(S32 x, S32 y, U8 modifier = 0)
   {
      GuiEvent event;
      event.mousePoint.set(x, y);
      event.modifier = modifier;
      return event;
   }
   static GuiEvent key(U8 keyCode)
   {
      GuiEvent event;
      event.keyCode = keyCode;
      return event;
   }

   GuiControl* child = nullptr;
};
} // namespace

TEST_F(ScrollView, WakeReadsBarSizesFromTheCellsAndLaysOutTheChild)
{
   GuiScrollCtrl* view = makeView({300, 100}, "profile = ScrollProfile; hScrollBar = dynamic; vScrollBar = dynamic;");
   ASSERT_TRUE(view->isAwake());
   EXPECT_TRUE(view->hasBarCells());
   EXPECT_EQ(view->getLayout().minThumbSize, 8); // two 4-pixel caps
   EXPECT_EQ(view->getLayout().barThickness, 16);
   EXPECT_EQ(view->getContentExtent(), Point2I(198, 182));
   EXPECT_TRUE(view->getLayout().hShown && view->getLayout().hActive);
   EXPECT_FALSE(view->getLayout().vShown || view->getLayout().vActive);
   EXPECT_FALSE(capture.contains("bitmap cells"));
}

TEST_F(ScrollView, AProfileShortOfCellsIsReportedAndStillScrolls)
{
   makeProfile("ShortProfile", "bitmap = \"scrollBars10.png\";");
   GuiScrollCtrl* view = makeView({100, 1000}, "profile = ShortProfile;");
   EXPECT_FALSE(view->hasBarCells());
   EXPECT_TRUE(capture.contains("profile ShortProfile has 10 bitmap cells, needs 37"));
   EXPECT_EQ(view->getLayout().barThickness, 16);
   EXPECT_EQ(view->getContentExtent(), Point2I(182, 182));
   view->scrollStep(ScrollDownArrow);
   EXPECT_EQ(view->getScrollOffset(), Point2I(0, 10));
}

TEST_F(ScrollView, ScrollingMovesEveryChildAndScriptsReachBothEnds)
{
   GuiScrollCtrl* view = makeView({300, 1000});
   GuiControl* second = makeControl(view, nullptr, "position = \"50 60\";");
   view->scrollToOffset(-5, 50);
   EXPECT_EQ(view->getScrollOffset(), Point2I(0, 50));
   EXPECT_EQ(child->getPosition(), Point2I(1, -49));
   EXPECT_EQ(second->getPosition(), Point2I(50, 10));

   script("$v = " + std::to_string(view->getId()) + "; $v.scrollToBottom();");
   EXPECT_EQ(view->getScrollOffset(), Point2I(0, 1000 - 182));
   view->scrollToOffset(40, 100);
   script("$v.scrollToTop();");
   EXPECT_EQ(view->getScrollOffset(), Point2I(0, 0));
   EXPECT_EQ(second->getPosition(), Point2I(50, 60));

   view->scrollRectIntoView(0, 500, 10, 20);
   EXPECT_EQ(view->getScrollOffset(), Point2I(0, 520 - 182));
}

TEST_F(ScrollView, HeldArrowsAndPagesRepeatOnTheVirtualClock)
{
   GuiScrollCtrl* view = makeView({100, 5000});
   // Down arrow at (190, 170): one row at once, the first repeat after 500 + 20 ms.
   view->onMouseDown(at(190, 170));
   EXPECT_EQ(view->getScrollOffset().y, 10);
   const struct
   {
      U32 advance;
      S32 offset;
   } arrow[] = {{500, 10}, {20, 10}, {1, 20}, {20, 20}, {1, 30}};
   for (const auto& step : arrow)
   {
      advanceTime(step.advance);
      view->onPreRender();
      EXPECT_EQ(view->getScrollOffset().y, step.offset) << "after " << step.advance;
   }
   // Dragged off the arrow: the repeat pauses, and resumes back on it.
   view->onMouseDragged(at(100, 100));
   advanceTime(100);
   view->onPreRender();
   EXPECT_EQ(view->getScrollOffset().y, 30);
   view->onMouseDragged(at(190, 170));
   view->onPreRender();
   EXPECT_EQ(view->getScrollOffset().y, 40);
   view->onMouseUp(at(190, 170));
   EXPECT_FALSE(view->isMouseLocked());

   // A page region repeats every 200 ms, a page being the content height less a row.
   view->scrollToOffset(0, 0);
   view->onMouseDown(at(190, 150));
   ASSERT_EQ(view->getActiveRegion(), ScrollPageDown);
   EXPECT_EQ(view->getScrollOffset().y, 172);
   advanceTime(700);
   view->onPreRender();
   EXPECT_EQ(view->getScrollOffset().y, 172);
   advanceTime(1);
   view->onPreRender();
   EXPECT_EQ(view->getScrollOffset().y, 344);
   view->onMouseUp(at(190, 150));
}

TEST_F(ScrollView, WheelAndKeys)
{
   GuiScrollCtrl* view = makeView({500, 5000});
   EXPECT_TRUE(view->onMouseWheelDown(at(50, 50)));
   EXPECT_EQ(view->getScrollOffset().y, 10);
   EXPECT_TRUE(view->onMouseWheelDown(at(50, 50, ModRControl)));
   EXPECT_EQ(view->getScrollOffset().y, 10 + 172);
   EXPECT_TRUE(view->onMouseWheelUp(at(50, 50, ModLControl)));
   EXPECT_EQ(view->getScrollOffset().y, 10);

   const struct
   {
      U8 keyCode;
      Point2I offset;
   } keys[] = {
      {KEY_PAGE_DOWN, {0, 182}}, {KEY_PAGE_UP, {0, 10}}, {KEY_DOWN, {0, 20}},
      {KEY_UP, {0, 10}},         {KEY_RIGHT, {30, 10}},  {KEY_LEFT, {0, 10}},
   };
   for (const auto& k : keys)
   {
      EXPECT_TRUE(view->onKeyDown(key(k.keyCode))) << int(k.keyCode);
      EXPECT_EQ(view->getScrollOffset(), k.offset) << int(k.keyCode);
   }
   EXPECT_FALSE(view->onKeyDown(key(KEY_HOME)));

   // Not the first responder: the keys go to the parent (which does not want them).
   GuiScrollCtrl* passive = makeView({500, 5000}, "profile = ScrollProfile; willFirstRespond = false;");
   EXPECT_FALSE(passive->onKeyDown(key(KEY_PAGE_DOWN)));
   EXPECT_EQ(passive->getScrollOffset(), Point2I(0, 0));
}

TEST_F(ScrollView, ThumbDragFollowsTheMouseAndSnapsBackOutsideTheBand)
{
   GuiScrollCtrl* view = makeView({100, 1000});
   view->scrollToOffset(0, 100);
   const S32 thumb = view->getLayout().vThumbPos;
   view->onMouseDown(at(190, thumb + 2));
   ASSERT_EQ(view->getActiveRegion(), ScrollVertThumb);
   EXPECT_EQ(view->getScrollOffset().y, 100);

   view->onMouseDragged(at(190, thumb + 2 + 40));
   const ScrollLayout& l = view->getLayout();
   const S32 followed = (1000 - 182) * (thumb + 40 - l.vTrack.point.y) / (l.vTrack.extent.y - l.vThumbSize);
   EXPECT_EQ(view->getScrollOffset().y, followed);
   view->onMouseDragged(at(100, thumb + 2 + 40)); // left of the band
   EXPECT_EQ(view->getScrollOffset().y, 100);
   view->onMouseUp(at(100, thumb));
   EXPECT_EQ(view->getActiveRegion(), ScrollNoRegion);
}

namespace
{
/// The profile cells the view drew, in order, found by the texture coordinates of
/// each quad.
std::vector<S32> drawnCells(const GuiDrawRecorder& recorder, const GuiControlProfile* profile)
{
   const Vector<RectI>& cells = profile->getBitmapArrayRects();
   const double width = profile->getTexture().getWidth();
   std::vector<double> quadLefts;
   for (const GLCall& call : recorder.gl.calls)
   {
      if (call.name == "glBegin")
         quadLefts.push_back(1e9);
      else if (call.name == "glTexCoord2f" && !quadLefts.empty())
         quadLefts.back() = std::min(quadLefts.back(), call.arg(0) * width);
   }
   std::vector<S32> drawn;
   for (double left : quadLefts)
   {
      S32 found = -1;
      for (U32 i = 0; i < cells.size(); ++i)
         if (std::abs(cells[i].point.x - left) < 0.5)
            found = S32(i);
      drawn.push_back(found);
   }
   return drawn;
}
} // namespace

TEST_F(ScrollView, BarsDrawTheirStateCells)
{
   const struct
   {
      Point2I child;
      Point2I pressAt; // (-1, -1): nothing pressed
      std::vector<S32> cells;
   } cases[] = {
      // Up arrow, thumb at the top (no upper track), lower track, down arrow; then the
      // horizontal bar the same way; the corner last.
      {{300, 1000}, {-1, -1}, {0, 6, 9, 12, 15, 3, 18, 24, 27, 30, 33, 21, 36}},
      {{300, 1000}, {190, 170}, {0, 15, 6, 9, 12, 15, 4, 18, 24, 27, 30, 33, 21, 36}},
      {{300, 1000}, {190, 20}, {0, 7, 10, 13, 15, 3, 18, 24, 27, 30, 33, 21, 36}},
      {{300, 1000}, {190, 150}, {0, 15, 6, 9, 12, 16, 3, 18, 24, 27, 30, 33, 21, 36}}, // page down
      // A child that fits: inactive bars without thumbs.
      {{100, 100}, {-1, -1}, {2, 17, 5, 20, 35, 23, 36}},
   };
   for (const auto& c : cases)
   {
      GuiScrollCtrl* view = makeView(c.child);
      if (c.pressAt.x >= 0)
         view->onMouseDown(at(c.pressAt.x, c.pressAt.y));
      GuiDrawRecorder recorder;
      view->onRender(view->localToGlobalCoord({0, 0}), RectI(0, 0, 800, 600));
      EXPECT_EQ(drawnCells(recorder, view->getControlProfile()), c.cells)
         << c.child.x << "x" << c.child.y << " pressed at " << c.pressAt.x << "," << c.pressAt.y;
      view->onMouseUp(at(0, 0));
      view->deleteObject();
   }

   // A profile short of cells draws no bar and reads no cell.
   makeProfile("ShortProfile", "bitmap = \"scrollBars10.png\";");
   GuiScrollCtrl* view = makeView({300, 1000}, "profile = ShortProfile;");
   GuiDrawRecorder recorder;
   view->onRender(view->localToGlobalCoord({0, 0}), RectI(0, 0, 800, 600));
   EXPECT_EQ(recorder.gl.count("glBegin"), 0u);
}

TEST_F(ScrollView, ChildrenDrawClippedToTheContentArea)
{
   makeProfile("Opaque", "opaque = true; fillColor = \"9 8 7 255\";");
   GuiScrollCtrl* view = makeView({300, 1000});
   script("$c = " + std::to_string(child->getId()) + "; $c.setProfile(Opaque);");
   view->scrollToOffset(0, 40);
   GuiDrawRecorder recorder;
   view->onRender(view->localToGlobalCoord({0, 0}), RectI(0, 0, 800, 600));
   const std::vector<std::string> ops = recorder.ops();
   const auto fill = std::find(ops.begin(), ops.end(), "fill 1,-39 300x1000 9 8 7 255");
   ASSERT_NE(fill, ops.end()) << testing::PrintToString(ops);
   ASSERT_NE(fill, ops.begin());
   EXPECT_EQ(*(fill - 1), "clip 1,1 182x182");

   // An update rectangle inside the content narrows the clip further.
   recorder.clear();
   view->onRender(view->localToGlobalCoord({0, 0}), RectI(50, 60, 20, 10));
   const std::vector<std::string> narrowed = recorder.ops();
   EXPECT_NE(std::find(narrowed.begin(), narrowed.end(), "clip 50,60 20x10"), narrowed.end());
}
