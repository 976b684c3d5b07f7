/*
 * Drives a frame set through script calls and simulated mouse input and checks the column and row
 * offsets, child bounds and messages that result. A fixture builds a balanced set under a root
 * control, and small formatters turn rectangles and offset lists into strings, so the expected
 * values read as text. Some tests run their table against one set, where a row starts from the
 * offsets the previous row left; others build and delete a set per row. The dividers in these
 * tests are 4 pixels wide and lie just before the offset of the column or row they precede.
 */
#include "gui/containers/guiFrameSetCtrl.h"
#include "gui/harness/guiTest.h"
#include "platform/event.h"

#include <string>

using namespace morvel::test;

namespace
{
/// A frame set named Frames at the canvas origin, balanced into columns and rows by
/// script, with one child per frame (minimum extents 0).
class FrameSet : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "modal = true;");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
   }

   // The loops for columns and rows start at 1 because a new set already has one of each. Scripts
   // reach the set by the name Frames, so a test that builds again deletes the previous set first.
   void build(S32 width, S32 height, S32 columns, S32 rows, S32 children)
   {
      frames = makeControl<GuiFrameSetCtrl>(
         root, "Frames", "extent = \"" + std::to_string(width) + " " + std::to_string(height) + "\";");
      for (S32 i = 1; i < columns; ++i)
         script("Frames.addColumn();");
      for (S32 i = 1; i < rows; ++i)
         script("Frames.addRow();");
      for (S32 i = 0; i < children; ++i)
         makeControl(frames, nullptr, "minExtent = \"0 0\";");
   }

   // Children fill the frames row by row: the index is row * columns + column, so in a 3 x 2 set
   // child 5 sits in column 2 of row 1. The index is not checked here.
   GuiControl* child(S32 index) const { return static_cast<GuiControl*>(frames->at(U32(index))); }

   static std::string bounds(const GuiControl* control)
   {
      const RectI& r = control->getBounds();
      return std::to_string(r.point.x) + "," + std::to_string(r.point.y) + " " + std::to_string(r.extent.x) + "x" +
             std::to_string(r.extent.y);
   }

   // An empty list gives "", which is how a set without rows or columns is expected to look.
   static std::string offsets(const Vector<S32>& values)
   {
      std::string text;
      for (S32 value : values)
         text += (text.empty() ? "" : " ") + std::to_string(value);
      return text;
   }

   GuiControl* root = nullptr;
   // Points at the set of the latest build() and is valid only until that set is deleted.
   GuiFrameSetCtrl* frames = nullptr;
};
} // namespace

TEST_F(FrameSet, BalancedFramesHoldOneChildEachAndTheRestIsParked)
{
   build(300, 200, 3, 2, 7);
   // Two dividers leave 292 of 300 pixels, so a column gets 292 / 3 = 97 and the next starts 97 +
   // 4 = 101 later. The last column takes the remainder, 300 - 202 = 98. Rows: (200 - 4) / 2 = 98,
   // then 102.
   EXPECT_EQ(offsets(frames->columnOffsets()), "0 101 202");
   EXPECT_EQ(offsets(frames->rowOffsets()), "0 102");
   EXPECT_EQ(bounds(child(0)), "0,0 97x98");
   EXPECT_EQ(bounds(child(1)), "101,0 97x98");
   EXPECT_EQ(bounds(child(5)), "202,102 98x98");
   // Six frames for seven children: the seventh is moved to the set's bottom right corner, outside
   // its visible area.
   EXPECT_EQ(bounds(child(6)), "300,200 20x20") << "beyond the frames";

   // Without columns there are no frames: everything is parked.
   script("Frames.removeColumn(); Frames.removeColumn(); Frames.removeColumn(); Frames.removeColumn();");
   EXPECT_TRUE(capture.contains("No columns exist to remove"));
   for (S32 i = 0; i < 7; ++i)
      EXPECT_EQ(bounds(child(i)), "300,200 20x20") << i;
}

TEST_F(FrameSet, ScriptMethodsCheckIndicesAndOrder)
{
   build(300, 200, 3, 2, 6);
   // The rows run in order on one set. Rejected calls leave the offsets alone, 250 for instance
   // because it lies past column 2 at 202. The final row shows that removing a row balances the
   // columns again, taking 150 back to 101.
   const struct
   {
      const char* call;
      const char* message; ///< "" for none
      const char* columns;
      const char* rows;
   } cases[] = {
      {"Frames.setColumnOffset(1, 250);", "Invalid column offset", "0 101 202", "0 102"},
      {"Frames.setColumnOffset(3, 10);", "Column index out of range", "0 101 202", "0 102"},
      {"Frames.setRowOffset(1, -5);", "Invalid row offset", "0 101 202", "0 102"},
      {"Frames.setRowOffset(-1, 5);", "Row index out of range", "0 101 202", "0 102"},
      {"$r = Frames.getColumnOffset(7);", "Column index out of range", "0 101 202", "0 102"},
      {"$r = Frames.getRowOffset(2);", "Row index out of range", "0 101 202", "0 102"},
      {"Frames.setColumnOffset(1, 150);", "", "0 150 202", "0 102"},
      {"Frames.setRowOffset(1, 40);", "", "0 150 202", "0 40"},
      {"Frames.removeRow(); Frames.removeRow(); Frames.removeRow();", "No rows exist to remove", "0 101 202", ""},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.call);
      // Drops the messages of the previous row, which could otherwise satisfy this row's check.
      capture.clear();
      script(c.call);
      if (*c.message)
         EXPECT_TRUE(capture.contains(c.message));
      else
         EXPECT_TRUE(capture.messages().empty());
      EXPECT_EQ(offsets(frames->columnOffsets()), c.columns);
      EXPECT_EQ(offsets(frames->rowOffsets()), c.rows);
   }
   // A bad index yields 0 besides its message; three columns remain after the rows are gone.
   script("$r = Frames.getColumnOffset(7) @ \" \" @ Frames.getColumnCount() @ \" \" @ Frames.getRowCount();");
   EXPECT_STREQ(Con::getVariable("$r"), "0 3 0");
}

TEST_F(FrameSet, DividersStopAtTheFramesMinimumSizes)
{
   build(300, 200, 3, 2, 6);
   for (S32 i = 0; i < 6; ++i)
      script("Frames.frameMinExtent(" + std::to_string(i) + ", 20, 20);");
   // Each drag starts where the previous one left the divider: after the first, column 1 is at 24
   // and its divider covers 20 to 24, hence the press at 22. With b = 4 the limits are 4 + 20 =
   // 24, 202 - 4 - 20 = 178 and 200 - 20 = 180.
   const struct
   {
      Point2I from, to;
      const char* columns;
      const char* rows;
   } cases[] = {
      {{99, 50}, {5, 50}, "0 24 202", "0 102"},     // b + 20
      {{22, 50}, {290, 50}, "0 178 202", "0 102"},  // next divider - b - 20
      {{150, 99}, {150, 199}, "0 178 202", "0 180"}, // the bottom - 20
   };
   for (const auto& c : cases)
   {
      drag(c.from, c.to);
      EXPECT_EQ(offsets(frames->columnOffsets()), c.columns);
      EXPECT_EQ(offsets(frames->rowOffsets()), c.rows);
      EXPECT_EQ(frames->getHit(), GuiFrameSetCtrl::NoDivider);
      EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
   }
   // The offsets less the divider width: 178 - 4 and 180 - 4.
   EXPECT_EQ(bounds(child(0)), "0,0 174x176");
}

TEST_F(FrameSet, LockedFramesForbidOrNarrowACrossingDrag)
{
   // 3 x 3 in 300 x 300: offsets 0, 101, 202 both ways; the crossing of column 1 and
   // row 1 is under (99, 99).
   const struct
   {
      // Frame indices, row * 3 + column. The column divider touches columns 0 and 1 in all rows,
      // the row divider rows 0 and 1 in all columns, so frame 4 touches both and frame 8 neither.
      std::vector<S32> locked;
      const char* columns;
      const char* rows;
   } cases[] = {
      {{}, "0 152 202", "0 152 202"},
      {{8}, "0 152 202", "0 152 202"},   // outside both pairs
      {{6}, "0 101 202", "0 152 202"},   // beside the column only: a row drag
      {{2}, "0 152 202", "0 101 202"},   // beside the row only: a column drag
      {{4}, "0 101 202", "0 101 202"},   // beside both
      {{2, 6}, "0 101 202", "0 101 202"}, // the second lock still forbids
   };
   for (const auto& c : cases)
   {
      build(300, 300, 3, 3, 9);
      for (S32 index : c.locked)
         script("Frames.frameMovable(" + std::to_string(index) + ", \"alwaysOff\");");
      // Moves 51 pixels both ways, so a divider that is free goes from 101 to 152.
      drag(Point2I(99, 99), Point2I(150, 150));
      EXPECT_EQ(offsets(frames->columnOffsets()), c.columns);
      EXPECT_EQ(offsets(frames->rowOffsets()), c.rows);
      EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
      // Frees the name Frames for the next build, which also starts without locks.
      frames->deleteObject();
   }
}

TEST_F(FrameSet, BorderSettingsDecideDrawingDraggingAndCursors)
{
   // The cursors must exist before getCursor() is asked, since the check below compares the name
   // of the one it returns.
   for (const char* name : {"MoveCursor", "UpDownCursor", "LeftRightCursor", "DefaultCursor"})
      script(std::string("new GuiCursor(") + name + ");");
   const struct
   {
      const char* fields;
      bool drawn, movable;
   } cases[] = {
      {"", true, true},
      {"borderMovable = alwaysOff;", true, false},
      {"borderEnable = alwaysOff;", false, false},
      {"borderMovable = alwaysOn;", true, true},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.fields);
      build(300, 200, 3, 2, 6);
      if (*c.fields)
         script(std::string("Frames.") + c.fields);
      draw.clear();
      frames->onRender(Point2I(0, 0), RectI(0, 0, 800, 600));
      bool dividerDrawn = false;
      // Looks for the divider before column 1: x = 101 - 4 = 97, over the full height of 200.
      for (const std::string& op : draw.drawing())
         dividerDrawn |= op == "fill 97,0 4x200 0 0 0 255";
      EXPECT_EQ(dividerDrawn, c.drawn) << "opaque black by default";

      GuiEvent event;
      event.mousePoint.set(99, 50);
      GuiCursor* cursor = nullptr;
      bool show = false;
      frames->getCursor(cursor, show, event);
      EXPECT_STREQ(cursor ? cursor->getName() : "", c.movable ? "LeftRightCursor" : "");
      drag(Point2I(99, 50), Point2I(150, 50));
      EXPECT_EQ(frames->columnOffsets()[1], c.movable ? 152 : 101);
      frames->deleteObject();
   }
}

TEST_F(FrameSet, RemovingAChildKeepsTheOthersSettings)
{
   build(300, 200, 3, 2, 6);
   script("Frames.frameMovable(5, \"alwaysOff\"); Frames.frameMinExtent(5, 7, 9);");
   // Settings follow their child: with child 2 gone, the one made for index 5 is found at 4, and
   // index 5 has none.
   child(2)->deleteObject();
   GuiControl* control = nullptr;
   GuiFrameSetCtrl::FrameSetting* setting = nullptr;
   ASSERT_TRUE(frames->getFrameSetting(4, control, setting));
   EXPECT_EQ(setting->minExtent, Point2I(7, 9));
   EXPECT_FALSE(frames->getFrameSetting(5, control, setting));
   // Letter case counts in the policy names; other texts change nothing.
   script("Frames.frameMovable(4, \"ALWAYSON\");");
   // Still the value alwaysOff gave; leaving the policy out, as below, sets 2.
   EXPECT_EQ(setting->borderMovable, 1);
   script("Frames.frameMovable(4);");
   EXPECT_EQ(setting->borderMovable, 2);
}

TEST_F(FrameSet, ADividerRemovedDuringItsDragIsDropped)
{
   build(300, 200, 3, 2, 6);
   // Column 2 starts at 202, so its divider covers 198 to 202.
   moveTo(200, 50); // the divider in front of column 2
   InputEvent down = GuiInput::button(0, InputEvent::Make);
   canvas->processInputEvent(&down);
   ASSERT_EQ(frames->getHit(), GuiFrameSetCtrl::VerticalDivider);
   // The button is still down here. The next mouse move has to notice that the held divider no
   // longer exists, end the drag and release the mouse lock.
   script("Frames.removeColumn();");
   moveTo(150, 50);
   EXPECT_EQ(frames->getHit(), GuiFrameSetCtrl::NoDivider);
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
   // The balanced position for two columns, (300 - 4) / 2 + 4 = 152, not one derived from the
   // mouse at 150.
   EXPECT_EQ(offsets(frames->columnOffsets()), "0 152");
}
