/*
 * Checks the array grid's sizing, key and mouse selection, script callbacks and hit testing. The
 * fixture places a grid inside a 400 by 160 holder on the canvas, and the tests then call the
 * grid's handlers directly with events made by key() and click(). The selection carries over from
 * one step to the next within a test, so the step tables depend on their order. Where callbacks
 * are compared, takeCalls() first drops those recorded during setup.
 */
#include "gui/controls/guiArrayCtrl.h"
#include "gui/harness/guiTest.h"
#include "platformSDL/keyCodes.h"

using namespace morvel::test;

namespace
{
/// The grid with its cell and header sizes reachable, as subclasses set them.
class Grid : public GuiArrayCtrl
{
public:
   // Stores the sizes without touching the extent, so a test that needs a matching extent calls
   // setSize afterwards. Leaving out the header sets it back to none.
   void setCells(Point2I cell, Point2I header = {0, 0})
   {
      mCellSize = cell;
      mHeaderDim = header;
   }
   void setAltCommand(const char* text) { mAltConsoleCommand = StringTable->insert(text); }
};

class CellGrid : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile");
      GuiControl* root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      holder = makeControl(root, nullptr, "extent = \"400 160\";");
      grid = new Grid;
      ASSERT_TRUE(grid->registerObject());
      holder->addObject(grid);
      ASSERT_TRUE(grid->isAwake());
      // From here on the script callbacks are collected as text such as
      // "GuiArrayCtrl.onSelect(4,2)", which takeCalls() returns and clears.
      recordMethod("GuiArrayCtrl", "onSelect");
      recordMethod("GuiArrayCtrl", "onRightMouseDown");
   }

   static GuiEvent key(U8 keyCode)
   {
      GuiEvent event;
      event.keyCode = keyCode;
      return event;
   }
   static GuiEvent click(S32 x, S32 y, U8 count = 1)
   {
      GuiEvent event;
      event.mousePoint.set(x, y);
      event.mouseClickCount = count;
      return event;
   }

   GuiControl* holder = nullptr;
   Grid* grid = nullptr;
};
} // namespace

TEST_F(CellGrid, SizeFollowsCellsAndHeaders)
{
   // The default cell is 80 by 30, so 3 columns and 4 rows give 240 by 120.
   grid->setSize({3, 4});
   EXPECT_EQ(grid->getExtent(), Point2I(240, 120));
   grid->setCells({10, 5}, {7, 3});
   grid->setSize({2, 2});
   // Header plus cells: 7 + 2 * 10 = 27 wide and 3 + 2 * 5 = 13 high.
   EXPECT_EQ(grid->getExtent(), Point2I(27, 13));
}

TEST_F(CellGrid, KeysMoveTheSelectionWithinTheGrid)
{
   // The 160 pixel holder shows ten rows of 16, and a page moves by one less: 0, 9, 18. From row
   // 99 a page up gives 90, and moves past either end stop at the edge.
   grid->setCells({80, 16});
   grid->setSize({1, 100});
   const struct
   {
      U8 keyCode;
      Point2I selected;
   } steps[] = {
      {KEY_DOWN, {0, 0}}, // no selection yet: the first cell
      {KEY_PAGE_DOWN, {0, 9}},   {KEY_PAGE_DOWN, {0, 18}}, {KEY_END, {0, 99}},  {KEY_PAGE_DOWN, {0, 99}},
      {KEY_PAGE_UP, {0, 90}},    {KEY_RIGHT, {0, 90}},     {KEY_UP, {0, 89}},   {KEY_HOME, {0, 0}},
      {KEY_LEFT, {0, 0}},
   };
   for (const auto& step : steps)
   {
      EXPECT_TRUE(grid->onKeyDown(key(step.keyCode)));
      EXPECT_EQ(grid->getSelectedCell(), step.selected) << int(step.keyCode);
   }
   takeCalls();
   // With no selection, Left also goes to the first cell and not to a neighbour of (-1, -1).
   grid->setSelectedCell({-1, -1});
   EXPECT_TRUE(grid->onKeyDown(key(KEY_LEFT)));
   EXPECT_EQ(grid->getSelectedCell(), Point2I(0, 0));

   grid->setSize({0, 0});
   grid->setSelectedCell({-1, -1});
   EXPECT_TRUE(grid->onKeyDown(key(KEY_DOWN))); // an empty grid consumes the move
   EXPECT_EQ(grid->getSelectedCell(), Point2I(-1, -1));
}

TEST_F(CellGrid, SelectionReportsToScript)
{
   grid->setSize({5, 3});
   takeCalls();
   // Five columns are numbered 0 to 4, so column 5 is refused: the selection stays empty and no
   // onSelect is recorded.
   EXPECT_FALSE(grid->setSelectedCell({5, 0}));
   EXPECT_EQ(grid->getSelectedCell(), Point2I(-1, -1));
   EXPECT_TRUE(grid->setSelectedCell({4, 2}));
   // 165 / 80 gives column 2 and 35 / 30 gives row 1. The right click reports that cell and the
   // point but does not select it, as no second onSelect follows.
   grid->onRightMouseDown(click(165, 35));
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"GuiArrayCtrl.onSelect(4,2)",
                                                     "GuiArrayCtrl.onRightMouseDown(2,1,165 35)"}));
}

TEST_F(CellGrid, DoubleClickRunsTheAlternateCommandOnAnAlreadySelectedCell)
{
   grid->setSize({5, 3});
   script("$alt = 0;");
   grid->setAltCommand("$alt++;");
   const struct
   {
      Point2I at;
      U8 count;
      S32 altRuns;
   } clicks[] = {
      {{10, 40}, 1, 0}, // selects (0, 1)
      {{10, 40}, 2, 1}, // the pair's second click on the selected cell
      {{90, 40}, 2, 1}, // a double count on a cell not selected before
      {{90, 40}, 3, 2},
   };
   // altRuns is a running total. The third click selects (1, 1) without running the command, which
   // is what lets the fourth one run it.
   for (const auto& c : clicks)
   {
      grid->onMouseDown(click(c.at.x, c.at.y, c.count));
      EXPECT_EQ(Con::getIntVariable("$alt"), c.altRuns) << c.at.x << " x" << int(c.count);
   }
}

TEST_F(CellGrid, HeaderBandsAndEmptyCellsFindNoCell)
{
   grid->setCells({80, 30}, {20, 10});
   grid->setSize({5, 3});
   takeCalls();
   grid->onMouseDown(click(10, 40)); // row-header band
   grid->onRightMouseDown(click(10, 40));
   EXPECT_EQ(grid->getSelectedCell(), Point2I(-1, -1));
   // The header is taken off first: (25 - 20) / 80 is column 0 and (45 - 10) / 30 is row 1.
   grid->onMouseDown(click(25, 45));
   EXPECT_EQ(grid->getSelectedCell(), Point2I(0, 1));

   // A cell width or height of zero or less must give no cell instead of a division by it. The
   // header is back to none here, so (10, 10) would otherwise lie in cell (0, 0).
   for (Point2I size : {Point2I(0, 30), Point2I(80, 0), Point2I(-5, 30)})
   {
      grid->setCells(size);
      EXPECT_EQ(grid->cellAt({10, 10}), Point2I(-1, -1));
      grid->onMouseEnter(click(10, 10));
      EXPECT_EQ(grid->getMouseOverCell(), Point2I(-1, -1));
   }
}

TEST_F(CellGrid, MouseOverFollowsTheMouseInsideTheGrid)
{
   grid->setSize({2, 2});
   grid->onMouseEnter(click(100, 40));
   EXPECT_EQ(grid->getMouseOverCell(), Point2I(1, 1));
   grid->onMouseMove(click(10, 10));
   EXPECT_EQ(grid->getMouseOverCell(), Point2I(0, 0));
   // 300 / 30 is row 10 of a two-row grid, so dragging out of the grid clears the cell.
   grid->onMouseDragged(click(10, 300)); // below the grid
   EXPECT_EQ(grid->getMouseOverCell(), Point2I(-1, -1));
   // Puts the mouse over a cell again, so that the leave has something to clear.
   grid->onMouseMove(click(10, 10));
   grid->onMouseLeave(click(500, 500));
   EXPECT_EQ(grid->getMouseOverCell(), Point2I(-1, -1));
}
