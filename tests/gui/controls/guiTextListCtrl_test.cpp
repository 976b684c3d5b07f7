/*
 * Drives a GuiTextListCtrl through script calls, key events, direct rendering, and sleep and wake,
 * and compares its rows, selection, drawing and width with fixed values. SetUp builds root, scroll
 * view and list on the canvas and defines the script function rows(), which joins the row texts
 * with a bar so that a whole order compares as one string. The expected pixel numbers rest on the
 * fixture font, the 20 pixel rows and the 182 pixel content area, so a change to the fixture
 * changes them too.
 */
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiTextListCtrl.h"
#include "gui/harness/guiDrawRecorder.h"
#include "gui/harness/guiTest.h"
#include "platformSDL/keyCodes.h"

using namespace morvel::test;

namespace
{
/// A list named List (fixture font: 7 pixels a character, rows 20 high) in a
/// 200 x 200 view whose bars are always on (content 182 x 182).
class TextList : public GuiTest
{
protected:
   // Profiles are made before the controls that name them, and root goes on the canvas before view
   // and list are added, so that the list is awake when it is checked at the end.
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "fontType = Fixture; fontSize = 12;");
      makeProfile("ListProfile", "fontType = Fixture; fontSize = 12; fillColorHL = \"1 2 3 255\";"
                                 "fontColors[0] = \"10 0 0 255\"; fontColors[1] = \"20 0 0 255\";"
                                 "fontColors[2] = \"30 0 0 255\";");
      GuiControl* root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      view = makeControl<GuiScrollCtrl>(root);
      list = makeControl<GuiTextListCtrl>(view, "List", "profile = ListProfile;");
      ASSERT_TRUE(list && list->isAwake());
      script("function rows() { %s = \"\"; for (%i = 0; %i < List.rowCount(); %i++)"
             " %s = %s @ (%i ? \"|\" : \"\") @ List.getRowText(%i); return %s; }");
   }

   static GuiEvent key(U8 keyCode)
   {
      GuiEvent event;
      event.keyCode = keyCode;
      return event;
   }

   GuiScrollCtrl* view = nullptr;
   GuiTextListCtrl* list = nullptr;
};
} // namespace

TEST_F(TextList, ScriptInterface)
{
   // setSelectedRow takes a row number and setRowActive an id: setSelectedRow(1) selects id 2,
   // which setRowActive(2, false) then deselects. In sort(1) an underscore (95) precedes a (97);
   // folding to upper case would reverse them, as A is 65. In sortNumerical, word sorts before 9,
   // as a value of 0 would. Measured widths are the column's start plus 7 a character plus 8: 120
   // + 7 + 8 = 135 with the middle column hidden, 10 + 30 * 7 + 8 = 228 with it shown.
   const struct
   {
      const char* setup;
      const char* result; // script expression
      const char* expected;
   } cases[] = {
      // Row numbers: the count before the call, even when inserted at the top.
      {"List.addRow(1, a); List.addRow(2, b); List.addRow(3, c); $r = List.addRow(5, e);",
       "$r @ \" \" @ List.addRow(6, f, 0) @ \" \" @ List.getRowId(0) @ \" \" @ List.getRowId(4)", "3 4 6 5"},
      {"List.addRow(1, b); List.addRow(2, \"A\"); List.addRow(3, c); List.sort(0);", "rows()", "A|b|c"},
      {"List.addRow(1, b); List.addRow(2, \"A\"); List.addRow(3, c); List.sort(0, false);", "rows()", "c|b|A"},
      {"List.addRow(1, 10); List.addRow(2, 9); List.addRow(3, word); List.sortNumerical(0);", "rows()",
       "word|9|10"},
      {"List.addRow(1, \"x\\t_\"); List.addRow(2, \"y\\ta\"); List.sort(1);", "rows()", "x\t_|y\ta"},
      // A column beyond every row's tabs compares equal: the rows stay as they are.
      {"List.addRow(1, \"b\\tx\"); List.addRow(2, a); List.sort(3);", "rows()", "b\tx|a"},
      // Removing any row clears the selection.
      {"List.addRow(1, a); List.addRow(2, b); List.addRow(3, c); List.setSelectedRow(0); List.removeRow(2);",
       "List.getSelectedId()", "-1"},
      {"List.addRow(1, a); List.addRow(2, b); List.setSelectedRow(1); List.setRowActive(1, false);",
       "List.getSelectedId() @ \" \" @ List.isRowActive(1)", "2 0"},
      {"List.addRow(1, a); List.addRow(2, b); List.setSelectedRow(1); List.setRowActive(2, false);",
       "List.getSelectedId() @ \" \" @ List.isRowActive(2)", "-1 0"},
      // An inactive row is still selectable.
      {"List.addRow(1, a); List.setRowActive(1, false); List.setSelectedRow(0);", "List.getSelectedId()", "1"},
      {"List.addRow(1, x); List.addRow(2, \"A\\tb\");",
       "List.findTextIndex(\"a\\tB\") @ \" \" @ List.findTextIndex(\"A\")", "1 -1"},
      // Duplicate ids: the first row in display order.
      {"List.addRow(7, first); List.addRow(7, second); List.setRowById(7, changed);",
       "List.getRowTextById(7) @ \" \" @ List.getRowNumById(7)", "changed 0"},
      {"List.addRow(7, first); List.addRow(7, second); List.removeRowById(7);", "rows()", "second"},
      {"List.addRow(1, a);", "List.getRowId(-1) @ \" \" @ List.getRowText(1) @ \".\"", "-1 ."},
      {"List.addRow(1, a); List.setSelectedRow(5);", "List.getSelectedId()", "-1"},
      {"List.addRow(1, a); List.addRow(2, b); List.setValue(B);", "List.getSelectedId() @ List.getValue()", "2b"},
      // Rows sized to their text: the hidden column is neither drawn nor measured.
      {"List.fitParentWidth = false; List.columns = \"0 -1 120\";"
       "List.addRow(1, \"ab\\tcccccccccccccccccccccccccccccc\\td\");",
       "getWord(List.getExtent(), 0)", "135"},
      {"List.fitParentWidth = false; List.columns = \"0 10 120\";"
       "List.addRow(1, \"ab\\tcccccccccccccccccccccccccccccc\\td\");",
       "getWord(List.getExtent(), 0)", "228"},
      {"List.fitParentWidth = false; List.addRow(1, abc); List.clear();", "getWord(List.getExtent(), 0)", "9"},
      {"List.addRow(1, abc);", "List.getExtent()", "182 20"},
   };
   for (const auto& c : cases)
   {
      // The cases share one list, so the width mode and columns set by one case would leak into
      // the next without this reset.
      script("List.clear(); List.fitParentWidth = true; List.columns = 0;");
      script(c.setup);
      script(std::string("$result = ") + c.result + ";");
      EXPECT_EQ(Con::getVariable("$result"), std::string(c.expected)) << c.setup;
   }
}

TEST_F(TextList, SelectionAndKeys)
{
   // Recording starts before the first selection. The check after the key presses expects
   // onDeleteKey alone, so it relies on takeCalls emptying the record.
   recordMethod("List", "onSelect");
   recordMethod("List", "onDeleteKey");
   for (S32 i = 0; i < 20; ++i)
      list->addEntry(100 + i, ("row " + std::to_string(i)).c_str());
   // A cell is column, then row: this picks row 2, whose id is 100 + 2.
   list->setSelectedCell({0, 2});
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"List.onSelect(102,row 2)"});

   script("$alt = 0; List.altCommand = \"$alt++;\";");
   // The steps run in sequence from row 2, each starting where the last one stopped. The first
   // three leave the selected row's top 40 pixels down the view (60 - 20, 80 - 40, 60 - 20), so
   // the view scrolls even though these rows would fit at offset 0. At either end the selection
   // stays put and the key still counts as handled.
   const struct
   {
      U8 keyCode;
      S32 selectedRow;
      S32 scrollOffset;
   } keys[] = {
      {KEY_DOWN, 3, 20},   {KEY_RIGHT, 4, 40},  {KEY_UP, 3, 20}, {KEY_END, 19, 218}, // 20 rows of 20 - 182
      {KEY_DOWN, 19, 218}, {KEY_HOME, 0, 0},    {KEY_LEFT, 0, 0},
   };
   for (const auto& k : keys)
   {
      EXPECT_TRUE(list->onKeyDown(key(k.keyCode)));
      EXPECT_EQ(list->getSelectedCell().y, k.selectedRow) << int(k.keyCode);
      EXPECT_EQ(view->getScrollOffset().y, k.scrollOffset) << int(k.keyCode);
   }
   // The count started at 0 before the seven moves, so a total of 1 also shows that moving the
   // selection does not run altCommand.
   EXPECT_TRUE(list->onKeyDown(key(KEY_RETURN)));
   EXPECT_EQ(Con::getIntVariable("$alt"), 1);
   // The last two moves left row 0 selected, hence id 100 in the call.
   EXPECT_TRUE(list->onKeyDown(key(KEY_DELETE)));
   // The keys move the row without "onSelect".
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"List.onDeleteKey(100)"});

   // From no selection, down selects the first row.
   list->setSelectedCell({-1, -1});
   EXPECT_TRUE(list->onKeyDown(key(KEY_DOWN)));
   EXPECT_EQ(list->getSelectedCell(), Point2I(0, 0));
}

TEST_F(TextList, RowColoursFollowTheirState)
{
   list->addEntry(1, "plain");
   list->addEntry(2, "picked");
   list->addEntry(3, "off");
   list->setEntryActive(3, false);
   list->setSelectedCell({0, 1});
   GuiDrawRecorder recorder;
   // The rectangle is as large as the root control, so no row falls outside it; the offset is the
   // list's own place on the canvas.
   list->onRender(list->localToGlobalCoord({0, 0}), RectI(0, 0, 800, 600));
   const std::vector<std::string> drawn = recorder.drawing();
   // The selected row alone gets the highlight fill; each row's text in its colour.
   std::vector<std::string> fills, texts;
   // Searching backwards from position 0 can match only at the start, so this tests a prefix.
   // Whatever is not a fill counts as text, so an extra drawing operation of another kind would
   // break the count of 3.
   for (const std::string& op : drawn)
      (op.rfind("fill", 0) == 0 ? fills : texts).push_back(op);
   // The list's corner is at 1,1 on the canvas, so row 1 starts at 1 + 1 * 20 = 21.
   EXPECT_EQ(fills, std::vector<std::string>{"fill 1,21 182x20 1 2 3 255"});
   EXPECT_EQ(texts.size(), 3u) << testing::PrintToString(drawn);
}

TEST_F(TextList, ColumnEndsAfterCharactersAboveTheBasicPlane)
{
   // Such a character draws as one replacement character, so a column holding two of
   // them draws as many glyphs as the same text alone, none of the next column's.
   list->setStaticField("columns", "0 100");
   // The text before the tab is 9 bytes or 5 UTF-16 units but draws 3 glyphs, so a column end
   // counted in too large a unit would run on into "bc".
   list->addEntry(1, "a\xF0\x9F\x98\x80\xF0\x9F\x98\x80\tbc");
   list->addEntry(2, "a\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
   GuiDrawRecorder recorder;
   list->onRender(list->localToGlobalCoord({0, 0}), RectI(0, 0, 800, 600));
   std::vector<std::string> glyphs;
   // Cutting at "glyphs=" drops the position, which differs between rows. The first row gives two
   // texts and the second one, so index 2 is the text that has no second column.
   for (const std::string& op : recorder.drawing())
      if (op.rfind("text", 0) == 0)
         glyphs.push_back(op.substr(op.find("glyphs=")));
   ASSERT_EQ(glyphs.size(), 3u) << testing::PrintToString(recorder.drawing());
   EXPECT_EQ(glyphs[0], glyphs[2]);
   EXPECT_EQ(glyphs[1], "glyphs=2");
}

TEST_F(TextList, WidthsFollowRowsChangedWhileAsleep)
{
   script("List.fitParentWidth = false;");
   list->addEntry(1, "abc");
   EXPECT_EQ(list->getExtent().x, 3 * 7 + 8);
   view->removeObject(list);
   ASSERT_FALSE(list->isAwake());
   list->addEntry(2, "abcdefghij");
   // removeEntry takes a row number, not an id: this drops "abc", so the width on waking must be
   // 78 rather than the 29 measured before.
   list->removeEntry(0);
   view->addObject(list);
   ASSERT_TRUE(list->isAwake());
   EXPECT_EQ(list->getExtent().x, 10 * 7 + 8);
   list->removeEntry(0);
   // A list without rows is 9 wide, as after clear in ScriptInterface.
   EXPECT_EQ(list->getExtent().x, 9);
}
