// The editor's rulers: tick lengths by ruler coordinate, both directions, and
// coordinates counted from a scroll view's scrolled child.
#include "gui/containers/guiScrollCtrl.h"
#include "gui/editor/guiEditorRuler.h"
#include "gui/harness/guiTest.h"

using namespace morvel::test;

TEST(EditorRulerTicks, LengthByCoordinateAlsoBelowZero)
{
   // The tick start is the distance from the ruler's edge, so a smaller number means a longer
   // tick: 1 at multiples of 100, 4 at other multiples of 20, 6 at the remaining tens. 0 means no
   // tick. Negative coordinates must give the same lengths as positive ones.
   const struct
   {
      S32 c, top;
   } cases[] = {{0, 1}, {10, 6}, {20, 4}, {30, 6}, {100, 1}, {5, 0}, {-10, 6}, {-20, 4}, {-100, 1}, {-7, 0}};
   for (const auto& c : cases)
      EXPECT_EQ(GuiEditorRuler::tickStart(c.c), c.top) << c.c;
}

namespace
{
class RulerTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
   }
   // Clears the recording first, so that only the ticks of the one frame rendered here are
   // returned.
   std::vector<std::string> lines()
   {
      draw.clear();
      canvas->renderFrame(false, false);
      std::vector<std::string> found;
      for (const std::string& op : draw.drawing())
      {
         if (op.rfind("line", 0) == 0)
            found.push_back(op);
      }
      return found;
   }
   GuiControl* root = nullptr;
};
} // namespace

TEST_F(RulerTest, HorizontalAndVerticalTicks)
{
   GuiEditorRuler* ruler = makeControl<GuiEditorRuler>(root, nullptr, "position = \"5 7\"; extent = \"25 12\";");
   // Ticks start at 7 plus the tick start (1, 6, 4) and end at y 17, two less than 7 + 12.
   EXPECT_EQ(lines(), (std::vector<std::string>{"line 5,8-5,17 0 0 0 255", "line 15,13-15,17 0 0 0 255",
                                                "line 25,11-25,17 0 0 0 255"}));
   // Taller than wide, the same ruler runs vertically; a height of 21 just reaches coordinate 20,
   // at y 27.
   ruler->resize(Point2I(5, 7), Point2I(12, 21));
   EXPECT_EQ(lines(), (std::vector<std::string>{"line 6,7-15,7 0 0 0 255", "line 11,17-15,17 0 0 0 255",
                                                "line 9,27-15,27 0 0 0 255"}));
}

TEST_F(RulerTest, FollowsTheScrolledChildOfItsView)
{
   GuiScrollCtrl* view = makeControl<GuiScrollCtrl>(root, "View", "extent = \"100 100\";");
   makeControl(view, nullptr, "extent = \"1000 1000\";");
   makeControl<GuiEditorRuler>(root, nullptr, "position = \"0 200\"; extent = \"30 12\"; refCtrl = View;");
   canvas->renderFrame(false, false);
   view->scrollByDelta(13, 0);
   const S32 shift = view->getChildPos().x;
   // With a shift that is a multiple of 10, a ruler that ignored the scrolling would pass as well.
   ASSERT_NE(shift % 10, 0);
   const std::vector<std::string> ticks = lines();
   EXPECT_EQ(ticks.size(), 3u);
   // The number after "line " is the tick's x, and the ruler starts at x 0. With a shift of -13,
   // for example, ticks at 7, 17 and 27 stand for 20, 30 and 40.
   for (const std::string& line : ticks)
      EXPECT_EQ((std::stoi(line.substr(5)) - shift) % 10, 0) << line;
}
