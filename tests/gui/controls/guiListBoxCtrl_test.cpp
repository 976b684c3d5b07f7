#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiListBoxCtrl.h"
#include "gui/harness/guiTest.h"

#include <string>
#include <vector>

using namespace morvel::test;

namespace
{
/// A list box named List at the canvas's corner with the fixture font (rows 14 high,
/// 7 pixels a character); its selection callbacks are recorded.
class ListBox : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "fontType = Fixture; fontSize = 12; modal = true;");
      makeProfile("ListBoxProfile", "fontType = Fixture; fontSize = 12; modal = true; fillColor = \"1 2 3 255\";"
                                    "fontColors[0] = \"10 0 0 255\"; fontColors[1] = \"20 0 0 255\";");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      list = makeControl<GuiListBoxCtrl>(root, "List", "profile = ListBoxProfile;");
      ASSERT_TRUE(list && list->isAwake());
      recordMethod("List", "onSelect");
      recordMethod("List", "onUnSelect");
   }

   void fill(int count)
   {
      for (int i = 0; i < count; ++i)
         list->insertItem(std::string(1, char('a' + i)).c_str(), i);
   }

   static std::string eval(const std::string& expression)
   {
      script("$result = " + expression + ";");
      return Con::getVariable("$result");
   }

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
   const struct
   {
      bool multiple;
      const char* calls; // script statements
      std::vector<std::string> callbacks;
      const char* expression;
      const char* expected;
      const char* warning; // printed by the calls, or null
   } cases[] = {
      {false, "List.setCurSel(1); List.setCurSel(2);", {"List.onSelect(1,b)", "List.onSelect(2,c)"},
       "List.getSelectedItems()", "2", nullptr},
      {false, "List.setCurSel(1); List.setCurSel(-1);", {"List.onSelect(1,b)"},
       "List.getSelCount() @ List.getSelectedItem() @ List.getSelectedItems()", "0-1-1", nullptr},
      {false, "List.setCurSel(6);", {}, "List.getSelCount()", "0", "GuiListBoxCtrl::setCurSel - index out of range!"},
      {false, "List.setCurSel(-2);", {}, "List.getSelCount()", "0", "GuiListBoxCtrl::setCurSel - index out of range!"},
      {true, "List.setSelected(4); List.setSelected(4, true);", {"List.onSelect(4,e)"}, "List.getSelectedItems()",
       "4", nullptr},
      {true, "List.setSelected(4); List.setSelected(4, false); List.setSelected(4, false);",
       {"List.onSelect(4,e)", "List.onUnSelect(4,e)"}, "List.getSelCount()", "0", nullptr},
      {true, "List.setSelected(6);", {}, "List.getSelCount()", "0", "GuiListBoxCtrl::addSelection- index out of range!"},
      {true, "List.setSelected(-1, false);", {}, "List.getSelCount()", "0",
       "GuiListBoxCtrl::removeSelection - index out of range!"},
      {true, "List.setCurSelRange(3);", {"List.onSelect(3,d)", "List.onSelect(4,e)", "List.onSelect(5,f)"},
       "List.getSelectedItems() @ List.getSelectedItem()", "3 4 5 3", nullptr},
      {true, "List.setCurSelRange(2, -4);", {"List.onSelect(0,a)", "List.onSelect(1,b)", "List.onSelect(2,c)"},
       "List.getSelCount()", "3", nullptr},
      // Selecting in single mode replaces the selection without telling of the item it drops.
      {false, "List.setCurSelRange(4, 5);", {"List.onSelect(4,e)", "List.onSelect(5,f)"}, "List.getSelectedItems()",
       "5", nullptr},
      {true, "List.setCurSelRange(1, 2); List.deleteItem(1);", {"List.onSelect(1,b)", "List.onSelect(2,c)"},
       "List.getSelectedItems() @ List.getItemText(1)", "1c", nullptr},
      {true, "List.setCurSelRange(1, 2); List.clearSelection();", {"List.onSelect(1,b)", "List.onSelect(2,c)"},
       "List.getSelCount() @ List.getSelectedItems()", "0-1", nullptr},
      {true, "List.deleteItem(0); List.deleteItem(0); List.deleteItem(0);", {}, "List.insertItem(x, 100)", "3",
       nullptr},
      {true, "", {}, "List.insertItem(x, -5) @ List.getItemText(0) @ List.addItem(y)", "0x7", nullptr},
      {true, "List.setItemText(2, z);", {}, "List.getItemText(2)", "z", nullptr},
      {true, "List.setItemText(6, z);", {}, "List.getItemText(6) @ \".\"", ".",
       "GuiListBoxCtrl::setItemText - index out of range!"},
      {true, "", {}, "List.getItemText(-1) @ \".\"", ".", "GuiListBoxCtrl::getItemText - index out of range!"},
      {true, "List.deleteItem(6);", {}, "List.getItemText(5)", "f", "GuiListBoxCtrl::deleteItem - index out of range!"},
      {true, "List.setSelected(2); List.clearItems();", {"List.onSelect(2,c)"},
       "List.getSelCount() @ List.getItemText(0)", "0", "GuiListBoxCtrl::getItemText - index out of range!"},
   };
   for (const auto& c : cases)
   {
      list->clearItems();
      fill(6);
      list->setStaticField("AllowMultipleSelections", c.multiple ? "1" : "0");
      capture.clear();
      script(c.calls);
      EXPECT_EQ(takeCalls(), c.callbacks) << c.calls;
      EXPECT_EQ(eval(c.expression), c.expected) << c.calls;
      if (c.warning)
      {
         EXPECT_TRUE(capture.contains(c.warning)) << c.calls;
      }
   }
}

TEST_F(ListBox, ClicksSelectWithShiftRangesAndCtrlToggles)
{
   fill(6);
   takeCalls();
   clickItem(2);
   clickItem(5, ModLShift);
   EXPECT_EQ(eval("List.getSelectedItems()"), "2 3 4 5 ");
   clickItem(3, ModRControl);
   EXPECT_EQ(eval("List.getSelectedItems()"), "2 4 5 ");
   // Clicking the first selected item keeps the others; another item replaces them.
   clickItem(2);
   EXPECT_EQ(eval("List.getSelectedItems()"), "2 4 5 ");
   clickItem(4);
   EXPECT_EQ(eval("List.getSelectedItems()"), "4");
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"List.onSelect(2,c)", "List.onSelect(3,d)", "List.onSelect(4,e)",
                                                    "List.onSelect(5,f)", "List.onUnSelect(3,d)",
                                                    "List.onSelect(4,e)"}));
   // Below the last row: nothing.
   clickItem(9);
   EXPECT_EQ(eval("List.getSelectedItems()"), "4");
}

TEST_F(ListBox, DoubleClickOnTheSelectedItemRunsTheAltCommandOnce)
{
   fill(3);
   script("List.AllowMultipleSelections = false; $alt = 0; List.altCommand = \"$alt++; $who = $ThisControl;\";");
   clickItem(1); // selects
   clickItem(1); // the double click
   EXPECT_EQ(Con::getIntVariable("$alt"), 1);
   EXPECT_EQ(Con::getIntVariable("$who"), S32(list->getId()));
   advanceTime(1000);
   clickItem(2);
   clickItem(2);
   EXPECT_EQ(Con::getIntVariable("$alt"), 2);
   EXPECT_EQ(eval("List.getSelectedItems()"), "2");
}

TEST_F(ListBox, SizesToItsItemsOrToTheScrollViewsContent)
{
   fill(3);
   list->insertItem("abcdefghij", 3);
   EXPECT_EQ(list->getExtent(), Point2I(10 * 7 + 6, 4 * 14));
   list->deleteItem(3); // the extent stays until the next sizing
   EXPECT_EQ(list->getExtent(), Point2I(76, 56));
   list->updateSize();
   EXPECT_EQ(list->getExtent(), Point2I(7 + 6, 3 * 14));

   GuiScrollCtrl* scroll = makeControl<GuiScrollCtrl>(root);
   scroll->addObject(list);
   list->insertItem("abcdefghij", 3);
   EXPECT_EQ(list->getExtent(), Point2I(scroll->getContentExtent().x, 4 * 14));
   list->deleteItem(3);
   script("List.FitParentWidth = false;");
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
   for (const GLCall& call : draw.gl.calls)
      if (call.name == "glDrawArrays" && call.data.size() >= 8)
         textColours.push_back(std::to_string(int(call.data[4])));
   for (const std::string& op : draw.drawing())
      if (op.rfind("fill", 0) == 0)
         fills.push_back(op);
   EXPECT_EQ(fills, std::vector<std::string>{"fill 0,14 13x14 1 2 3 255"});
   EXPECT_EQ(textColours, (std::vector<std::string>{"10", "20", "10"}));

   // Rows outside the update rectangle are not drawn.
   draw.clear();
   list->onRender(Point2I(0, 0), RectI(0, 15, 800, 10));
   EXPECT_EQ(draw.gl.count("glDrawArrays"), 1u);
}

// Under AddressSanitizer: the Shift-click anchor and callbacks that change the list.
TEST_F(ListBox, DeletedItemsAreNeverReached)
{
   fill(6);
   clickItem(2);
   list->deleteItem(2);
   clickItem(4, ModLShift); // no anchor any more: selects the item alone
   EXPECT_EQ(eval("List.getSelectedItems()"), "4");
   clickItem(1);
   list->clearItems();
   fill(6);
   clickItem(3, ModLShift);
   EXPECT_EQ(eval("List.getSelectedItems()"), "3");

   // A selection callback that empties the list in the middle of a range.
   script("function List::onSelect(%this, %i, %t) { if (%i == 1) %this.clearItems(); }");
   script("List.clearSelection(); List.setCurSelRange(0, 5);");
   EXPECT_EQ(list->getItemCount(), 0);
   fill(6);
   script("function List::onSelect(%this, %i, %t) { %this.deleteItem(%i); }");
   clickItem(4);
   clickItem(1, ModLShift);
   EXPECT_EQ(eval("List.getSelCount()"), "0");
}
