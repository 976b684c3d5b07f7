/*
 * Exercises a list box from script, through canvas mouse events and by direct calls, comparing
 * selection, callbacks, console warnings, extent and draw calls. The fixture puts the list at the
 * canvas's corner, so a row's index gives its click position directly. Callbacks and console text
 * accumulate in shared recorders, which the tests empty before the steps they want to judge. The
 * last test lets items disappear, both between clicks and from inside selection callbacks, while a
 * range is still being selected.
 */
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiListBoxCtrl.h"
#include "gui/harness/guiTest.h"

#include <string>
#include <vector>

using namespace morvel::test;

namespace
{
/// A list box named Box at the canvas's corner with the fixture font (rows 14 high,
/// 7 pixels a character); its selection callbacks are recorded.
class ListBox : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "fontType = Fixture; fontSize = 12; modal = true;");
      // The two font colours differ in red alone, 10 for plain rows and 20 for selected ones, so
      // the drawing test can tell them apart by one number.
      makeProfile("ListBoxProfile", "fontType = Fixture; fontSize = 12; modal = true; fillColor = \"1 2 3 255\";"
                                    "fontColors[0] = \"10 0 0 255\"; fontColors[1] = \"20 0 0 255\";");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      list = makeControl<GuiListBoxCtrl>(root, "Box", "profile = ListBoxProfile;");
      ASSERT_TRUE(list && list->isAwake());
      recordMethod("Box", "onSelect");
      recordMethod("Box", "onUnSelect");
   }

   // Inserts each one-letter item at its own index, so on an empty list fill(6) gives a to f at 0
   // to 5. On a list that already has items the new ones would go in front of them.
   void fill(int count)
   {
      for (int i = 0; i < count; ++i)
         list->insertItem(std::string(1, char('a' + i)).c_str(), i);
   }

   // Evaluates a script expression by way of the global $result. The result is text, so several
   // values can be joined with @ and compared at once.
   static std::string eval(const std::string& expression)
   {
      script("$result = " + expression + ";");
      return Con::getVariable("$result");
   }

   // Presses and releases inside a row: rows are 14 high, so index 2 is clicked at y 31, within 28
   // to 41. This holds while the list stays at the canvas's corner. The modifier goes on both
   // button events.
   void clickItem(S32 index, U8 modifier = 0)
   {
      moveTo(5, index * 14 + 3);
      InputEvent down = GuiInput::button(0, InputEvent::Make, modifier);
      canvas->processInputEvent(&down);
      InputEvent up = GuiInput::button(0, InputEvent::Break, modifier);
      canvas->processInputEvent(&up);
   }

   GuiControl* root = nullptr;
   GuiListBoxCtrl* list = nullptr;
};
} // namespace

TEST_F(ListBox, ScriptInterface)
{
   // Each row starts from a to f with nothing selected. Expected strings are joined results:
   // "0-1-1" is a count of 0, then -1 for the selected item, then -1 for the empty list of items.
   // "3 4 5 3" is the list "3 4 5 " with its trailing space, followed by the first selected index.
   // "0x7" shows that inserting at -5 lands at 0, and that the next item added becomes index 7 of
   // eight.
   const struct
   {
      bool multiple;
      const char* calls; // script statements
      std::vector<std::string> callbacks;
      const char* expression;
      const char* expected;
      const char* warning; // printed by the calls, or null
   } cases[] = {
      {false, "Box.setCurSel(1); Box.setCurSel(2);", {"Box.onSelect(1,b)", "Box.onSelect(2,c)"},
       "Box.getSelectedItems()", "2", nullptr},
      {false, "Box.setCurSel(1); Box.setCurSel(-1);", {"Box.onSelect(1,b)"},
       "Box.getSelCount() @ Box.getSelectedItem() @ Box.getSelectedItems()", "0-1-1", nullptr},
      {false, "Box.setCurSel(6);", {}, "Box.getSelCount()", "0", "GuiListBoxCtrl::setCurSel - index out of range!"},
      {false, "Box.setCurSel(-2);", {}, "Box.getSelCount()", "0", "GuiListBoxCtrl::setCurSel - index out of range!"},
      {true, "Box.setSelected(4); Box.setSelected(4, true);", {"Box.onSelect(4,e)"}, "Box.getSelectedItems()",
       "4", nullptr},
      {true, "Box.setSelected(4); Box.setSelected(4, false); Box.setSelected(4, false);",
       {"Box.onSelect(4,e)", "Box.onUnSelect(4,e)"}, "Box.getSelCount()", "0", nullptr},
      {true, "Box.setSelected(6);", {}, "Box.getSelCount()", "0", "GuiListBoxCtrl::addSelection- index out of range!"},
      {true, "Box.setSelected(-1, false);", {}, "Box.getSelCount()", "0",
       "GuiListBoxCtrl::removeSelection - index out of range!"},
      {true, "Box.setCurSelRange(3);", {"Box.onSelect(3,d)", "Box.onSelect(4,e)", "Box.onSelect(5,f)"},
       "Box.getSelectedItems() @ Box.getSelectedItem()", "3 4 5 3", nullptr},
      {true, "Box.setCurSelRange(2, -4);", {"Box.onSelect(0,a)", "Box.onSelect(1,b)", "Box.onSelect(2,c)"},
       "Box.getSelCount()", "3", nullptr},
      // Selecting in single mode replaces the selection without telling of the item it drops.
      {false, "Box.setCurSelRange(4, 5);", {"Box.onSelect(4,e)", "Box.onSelect(5,f)"}, "Box.getSelectedItems()",
       "5", nullptr},
      {true, "Box.setCurSelRange(1, 2); Box.deleteItem(1);", {"Box.onSelect(1,b)", "Box.onSelect(2,c)"},
       "Box.getSelectedItems() @ Box.getItemText(1)", "1c", nullptr},
      {true, "Box.setCurSelRange(1, 2); Box.clearSelection();", {"Box.onSelect(1,b)", "Box.onSelect(2,c)"},
       "Box.getSelCount() @ Box.getSelectedItems()", "0-1", nullptr},
      {true, "Box.deleteItem(0); Box.deleteItem(0); Box.deleteItem(0);", {}, "Box.insertItem(x, 100)", "3",
       nullptr},
      {true, "", {}, "Box.insertItem(x, -5) @ Box.getItemText(0) @ Box.addItem(y)", "0x7", nullptr},
      {true, "Box.setItemText(2, z);", {}, "Box.getItemText(2)", "z", nullptr},
      {true, "Box.setItemText(6, z);", {}, "Box.getItemText(6) @ \".\"", ".",
       "GuiListBoxCtrl::setItemText - index out of range!"},
      {true, "", {}, "Box.getItemText(-1) @ \".\"", ".", "GuiListBoxCtrl::getItemText - index out of range!"},
      {true, "Box.deleteItem(6);", {}, "Box.getItemText(5)", "f", "GuiListBoxCtrl::deleteItem - index out of range!"},
      {true, "Box.setSelected(2); Box.clearItems();", {"Box.onSelect(2,c)"},
       "Box.getSelCount() @ Box.getItemText(0)", "0", "GuiListBoxCtrl::getItemText - index out of range!"},
   };
   for (const auto& c : cases)
   {
      list->clearItems();
      fill(6);
      list->setStaticField("AllowMultipleSelections", c.multiple ? "1" : "0");
      // Drops console text from earlier rows, so that a warning found below was printed during
      // this one.
      capture.clear();
      script(c.calls);
      EXPECT_EQ(takeCalls(), c.callbacks) << c.calls;
      // Runs before the warning check because in some rows the expression itself warns, as
      // getItemText(-1) does.
      EXPECT_EQ(eval(c.expression), c.expected) << c.calls;
      if (c.warning)
      {
         EXPECT_TRUE(capture.contains(c.warning)) << c.calls;
      }
   }
   // Null texts come only from the engine side.
   capture.clear();
   // A refused insert returns -1. The exact comparison below also shows that each call prints a
   // single message.
   EXPECT_EQ(list->insertItem(nullptr, 0), -1);
   list->setItemText(0, nullptr);
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"GuiListBoxCtrl::insertItem - cannot add NULL string",
                                                        "GuiListBoxCtrl::setItemText - Invalid Text Specified!"}));
}

TEST_F(ListBox, ClicksSelectWithShiftRangesAndCtrlToggles)
{
   // AllowMultipleSelections is not set here, so the test relies on its default allowing several
   // items.
   fill(6);
   takeCalls();
   clickItem(2);
   // The earlier click left the anchor at 2, so the range is 2 to 5. Item 2 is already selected
   // and gets no second onSelect; just 3, 4 and 5 are reported.
   clickItem(5, ModLShift);
   EXPECT_EQ(eval("Box.getSelectedItems()"), "2 3 4 5 ");
   clickItem(3, ModRControl);
   EXPECT_EQ(eval("Box.getSelectedItems()"), "2 4 5 ");
   // Clicking the first selected item keeps the others; another item replaces them.
   clickItem(2);
   EXPECT_EQ(eval("Box.getSelectedItems()"), "2 4 5 ");
   clickItem(4);
   // Item 4 was already part of the selection, yet it is reported again when it becomes the only
   // one. Items 2 and 5 are dropped without onUnSelect, as the recorded calls below show.
   EXPECT_EQ(eval("Box.getSelectedItems()"), "4");
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Box.onSelect(2,c)", "Box.onSelect(3,d)", "Box.onSelect(4,e)",
                                                    "Box.onSelect(5,f)", "Box.onUnSelect(3,d)",
                                                    "Box.onSelect(4,e)"}));
   // Below the last row: nothing.
   clickItem(9);
   EXPECT_EQ(eval("Box.getSelectedItems()"), "4");
}

TEST_F(ListBox, DoubleClickOnTheSelectedItemRunsTheAltCommandOnce)
{
   fill(3);
   // The command counts its runs in $alt and keeps $ThisControl, which must hold the list's id
   // while the command runs.
   script("Box.AllowMultipleSelections = false; $alt = 0; Box.altCommand = \"$alt++; $who = $ThisControl;\";");
   clickItem(1); // selects
   clickItem(1); // the double click
   EXPECT_EQ(Con::getIntVariable("$alt"), 1);
   EXPECT_EQ(Con::getIntVariable("$who"), S32(list->getId()));
   // Lets a second pass so that the next click on row 2 begins a new pair and does not continue
   // the old one.
   advanceTime(1000);
   clickItem(2);
   clickItem(2);
   EXPECT_EQ(Con::getIntVariable("$alt"), 2);
   EXPECT_EQ(eval("Box.getSelectedItems()"), "2");
}

TEST_F(ListBox, SizesToItsItemsOrToTheScrollViewsContent)
{
   fill(3);
   list->insertItem("abcdefghij", 3);
   // Width is the longest text at 7 pixels a character plus 6, so 10 letters give 76; height is 4
   // rows of 14, so 56.
   EXPECT_EQ(list->getExtent(), Point2I(10 * 7 + 6, 4 * 14));
   list->deleteItem(3); // the extent stays until the next sizing
   EXPECT_EQ(list->getExtent(), Point2I(76, 56));
   list->updateSize();
   EXPECT_EQ(list->getExtent(), Point2I(7 + 6, 3 * 14));

   GuiScrollCtrl* scroll = makeControl<GuiScrollCtrl>(root);
   scroll->addObject(list);
   list->insertItem("abcdefghij", 3);
   // Inside a scroll view the width follows the view's content, not the longest text, while the
   // height still follows the rows.
   EXPECT_EQ(list->getExtent(), Point2I(scroll->getContentExtent().x, 4 * 14));
   list->deleteItem(3);
   // With the fitting turned off, the width goes back to the text: one letter gives 7 + 6 = 13.
   script("Box.FitParentWidth = false;");
   list->updateSize();
   EXPECT_EQ(list->getExtent(), Point2I(13, 3 * 14));
}

TEST_F(ListBox, RowsDrawInTheFontColourAndSelectedRowsHighlighted)
{
   fill(3);
   list->setCurSel(1);
   draw.clear();
   list->onRender(Point2I(0, 0), RectI(0, 0, 800, 600));
   std::vector<std::string> fills, textColours;
   // The value at index 4 is the red part of the first glyph's colour. The size test keeps that
   // index within the data.
   for (const GLCall& call : draw.gl.calls)
      if (call.name == "glDrawArrays" && call.data.size() >= 8)
         textColours.push_back(std::to_string(int(call.data[4])));
   for (const std::string& op : draw.drawing())
      if (op.rfind("fill", 0) == 0)
         fills.push_back(op);
   // Row 1 starts at y 14 and is highlighted over the list's own size of 13 by one row.
   EXPECT_EQ(fills, std::vector<std::string>{"fill 0,14 13x14 1 2 3 255"});
   EXPECT_EQ(textColours, (std::vector<std::string>{"10", "20", "10"}));

   // Rows outside the update rectangle are not drawn.
   draw.clear();
   // The rectangle covers y 15 to 24, which lies wholly in row 1 (14 to 27), so one text call is
   // expected.
   list->onRender(Point2I(0, 0), RectI(0, 15, 800, 10));
   EXPECT_EQ(draw.gl.count("glDrawArrays"), 1u);
}

// Under AddressSanitizer: the Shift-click anchor and callbacks that change the list.
TEST_F(ListBox, DeletedItemsAreNeverReached)
{
   fill(6);
   clickItem(2);
   // Removes the item that the click just made the anchor, so the Shift-click that follows has no
   // range to extend.
   list->deleteItem(2);
   clickItem(4, ModLShift); // no anchor any more: selects the item alone
   EXPECT_EQ(eval("Box.getSelectedItems()"), "4");
   clickItem(1);
   // The same for clearItems: the anchor on item 1 goes with the list, and refilling it with equal
   // texts must not bring the anchor back.
   list->clearItems();
   fill(6);
   clickItem(3, ModLShift);
   EXPECT_EQ(eval("Box.getSelectedItems()"), "3");

   // A selection callback that empties the list in the middle of a range.
   script("function Box::onSelect(%this, %i, %t) { if (%i == 1) %this.clearItems(); }");
   // The range starts with six items, but the callback for index 1 empties the list, so selecting
   // has to stop without touching indices 2 to 5.
   script("Box.clearSelection(); Box.setCurSelRange(0, 5);");
   EXPECT_EQ(list->getItemCount(), 0);
   fill(6);
   script("function Box::onSelect(%this, %i, %t) { %this.deleteItem(%i); }");
   // The callback deletes item 4 as soon as it is selected, which also takes away the anchor. The
   // Shift-click on 1 then selects one item, which deletes itself too, so nothing stays selected.
   clickItem(4);
   clickItem(1, ModLShift);
   EXPECT_EQ(eval("Box.getSelCount()"), "0");
}
