// The menu bar through the canvas: title layout, lookups, items and their states,
// the drop-down's rows and choices, accelerators, and scripts that remove menus while
// a drop-down is open or from inside the bar's own callbacks.
#include "gui/editor/guiMenuBar.h"
#include "gui/harness/guiTest.h"
#include "platformSDL/keyCodes.h"

using namespace morvel::test;

namespace
{
/// A 400 x 20 bar named Bar at the canvas origin (fixture font: 7 pixels a character,
/// 12 high, so drop-down rows are 15 high). Menus File (1) and Edit (2).
class MenuBarTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "modal = true; canKeyFocus = true; fontType = Fixture; fontSize = 12;");
      root = makeControl(nullptr, "Root", "extent = \"800 600\";");
      bar = makeControl<GuiMenuBar>(root, "Bar", "extent = \"400 20\";");
      script("Bar.addMenu(\"File\", 1); Bar.addMenu(\"Edit\", 2);");
      // Both callbacks log their arguments.
      script("function Bar::onMenuSelect(%this, %id, %text) { $GuiTestCalls = $GuiTestCalls @ \"menu \" @ %id @ \" \""
             " @ %text @ \"\\n\"; }"
             "function Bar::onMenuItemSelect(%this, %id, %text, %itemId, %itemText) { $GuiTestCalls = $GuiTestCalls"
             " @ \"item \" @ %id @ \" \" @ %text @ \" \" @ %itemId @ \" \" @ %itemText @ \"\\n\"; }");
   }
   /// Shows the bar (accelerators are collected then) and lays the titles out.
   void show()
   {
      canvas->setContentControl(root);
      canvas->renderFrame(false, false);
   }
   void button(bool down)
   {
      InputEvent event = GuiInput::button(0, down ? InputEvent::Make : InputEvent::Break);
      canvas->processInputEvent(&event);
   }
   void clickAt(S32 x, S32 y)
   {
      moveTo(x, y);
      button(true);
      button(false);
   }
   /// The canvas point of a drop-down row of the File menu (frame 2 below the title,
   /// the list 3 inside the frame).
   static Point2I rowPoint(S32 row) { return Point2I(10, 1 + 18 + 2 + 3 + row * 15 + 5); }
   void chooseRow(S32 row)
   {
      const Point2I at = rowPoint(row);
      clickAt(at.x, at.y);
   }
   std::string titles()
   {
      std::string text;
      for (const auto& menu : bar->getMenus())
      {
         const RectI& r = menu->bounds;
         text += menu->text + "(" + std::to_string(r.point.x) + "," + std::to_string(r.point.y) + "," +
                 std::to_string(r.extent.x) + "," + std::to_string(r.extent.y) + ") ";
      }
      return text;
   }

   GuiControl* root = nullptr;
   GuiMenuBar* bar = nullptr;
};
} // namespace

TEST_F(MenuBarTest, TitlesAreLaidOutFromTheTextWidths)
{
   // "File" and "Edit" are 28 pixels wide: each title is 12 wider, 2 lower than the bar.
   show();
   EXPECT_EQ(titles(), "File(0,1,40,18) Edit(40,1,40,18) ");
   // A hidden menu takes no room; a renamed one is measured anew.
   script("Bar.addMenu(\"View\", 3); Bar.setMenuVisible(Edit, false); Bar.setMenuText(View, \"Abc\");");
   canvas->renderFrame(false, false);
   EXPECT_EQ(titles(), "File(0,1,40,18) Edit(40,1,40,18) Abc(40,1,33,18) ");
}

TEST_F(MenuBarTest, LookupsByIdOrText)
{
   const struct
   {
      const char* key;
      const char* found; // "" for none
   } cases[] = {{"2", "Edit"}, {"edit", "Edit"}, {"1", "File"}, {"FILE", "File"}, {"3", ""}, {"View", ""}};
   for (const auto& c : cases)
   {
      GuiMenuBar::Menu* menu = bar->lookupMenu(c.key);
      EXPECT_EQ(menu ? menu->text : std::string(), c.found) << c.key;
   }
}

TEST_F(MenuBarTest, TextsStartingWithADigitAreRefused)
{
   script("Bar.addMenu(\"1st\", 7); Bar.addMenuItem(File, \"2nd\", 3); Bar.setMenuText(File, \"3rd\");"
          "Bar.addMenuItem(File, \"Open\", 1); Bar.setMenuItemText(File, \"Open\", \"4th\");"
          "Bar.addMenuItem(Nothing, \"Open\", 1);");
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{
                "Cannot add menu 1st (id = 7).  First character of a menu's text cannot be a digit.",
                "Cannot add menu item 2nd (id = 3).  First character of a menu item's text cannot be a digit.",
                "Cannot name menu File to 3rd.  First character of a menu's text cannot be a digit.",
                "Cannot name menu item Open to 4th.  First character of a menu item's text cannot be a digit.",
                "Cannot find menu Nothing for addMenuItem."}));
   EXPECT_EQ(bar->getMenus().size(), 2u);
   ASSERT_EQ(bar->lookupMenu("File")->items.size(), 1u);
   EXPECT_EQ(bar->lookupMenu("File")->items[0]->text, "Open");
}

TEST_F(MenuBarTest, CheckGroupsUncheckOnlyCheckMarks)
{
   script("Bar.addMenuItem(File, \"A\", 1, \"\", 5); Bar.addMenuItem(File, \"B\", 2, \"\", 5);"
          "Bar.addMenuItem(File, \"C\", 3, \"\", 5); Bar.addMenuItem(File, \"D\", 4, \"\", 6);"
          "Bar.setMenuItemBitmap(File, C, 2); Bar.setMenuItemChecked(File, D, true);"
          "Bar.setMenuItemChecked(File, A, true); Bar.setMenuItemChecked(File, B, true);");
   std::string bitmaps;
   for (const auto& item : bar->lookupMenu("File")->items)
      bitmaps += std::to_string(item->bitmapIndex) + " ";
   EXPECT_EQ(bitmaps, "-1 0 2 0 ");
   script("Bar.setMenuItemChecked(File, B, false);");
   EXPECT_EQ(bar->lookupMenu("File")->items[1]->bitmapIndex, -1);
}

TEST(MenuBarBitmapCode, IndexPlusTwoOnlyWhenItFitsAndTheCellsExist)
{
   const struct
   {
      S32 index, cells;
      U8 code;
   } cases[] = {{-1, 9, 1}, {0, 3, 2}, {0, 2, 1}, {2, 9, 4}, {3, 9, 1}, {253, 762, 255}, {254, 765, 1}, {300, 999, 1}};
   for (const auto& c : cases)
      EXPECT_EQ(GuiMenuBar::bitmapCode(c.index, c.cells), c.code) << c.index << " " << c.cells;
}

TEST_F(MenuBarTest, HiddenItemsAreSkippedWhenRowsAreChosen)
{
   script("Bar.addMenuItem(File, \"One\", 1); Bar.addMenuItem(File, \"Two\", 2); Bar.addMenuItem(File, \"Three\", 3);"
          "Bar.setMenuItemVisible(File, One, false);");
   show();
   clickAt(10, 10);
   ASSERT_TRUE(bar->isDropDownOpen());
   EXPECT_EQ(bar->getDropDownList()->getRowCount(), 2);
   chooseRow(1);
   EXPECT_FALSE(bar->isDropDownOpen());
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"menu 1 File", "item 1 File 3 Three"}));
   // A click outside the list cancels.
   clickAt(10, 10);
   clickAt(300, 300);
   EXPECT_FALSE(bar->isDropDownOpen());
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"menu 1 File"}));
}

TEST_F(MenuBarTest, SeparatorsAndDisabledItems)
{
   script("Bar.addMenuItem(File, \"Open\", 1); Bar.addMenuItem(File, \"-\", 2); Bar.addMenuItem(File, \"-more\", 3);");
   show();
   const auto& items = bar->lookupMenu("File")->items;
   EXPECT_FALSE(items[1]->enabled);
   EXPECT_FALSE(items[2]->enabled);
   clickAt(10, 10);
   draw.clear();
   canvas->renderFrame(false, false);
   // Row 1 (list at (3, 24), rows 15 high): two lines across the cell at its middle.
   std::vector<std::string> lines;
   for (const std::string& op : draw.drawing())
   {
      if (op.rfind("line 3,", 0) == 0)
         lines.push_back(op);
   }
   const S32 width = bar->getDropDownList()->getCellSize().x;
   const std::string y = std::to_string(24 + 15 + 7);
   const std::string y1 = std::to_string(24 + 15 + 8);
   EXPECT_EQ(lines, (std::vector<std::string>{"line 3," + y + "-" + std::to_string(3 + width) + "," + y +
                                                 " 128 128 128 255",
                                              "line 3," + y1 + "-" + std::to_string(3 + width) + "," + y1 +
                                                 " 255 255 255 255"}));
   // Choosing a disabled row reports nothing.
   takeCalls();
   chooseRow(2);
   EXPECT_TRUE(takeCalls().empty());
}

TEST_F(MenuBarTest, AnOpenMenuFillsOnlyItsFrameOverTheScreen)
{
   script("GuiDefaultProfile.opaque = true; GuiDefaultProfile.fillColor = \"1 2 3 255\";"
          "Bar.addMenuItem(File, \"Open\", 1);");
   show();
   clickAt(10, 10);
   ASSERT_TRUE(bar->isDropDownOpen());
   draw.clear();
   canvas->renderFrame(false, false);
   // The root, the bar and its pressed title under the drop-down, then the drop-down's
   // frame only: nothing over the whole canvas in between.
   std::vector<std::string> fills;
   for (const std::string& op : draw.drawing())
      if (op.rfind("fill ", 0) == 0 && op.find(" 1 2 3 255") != std::string::npos)
         fills.push_back(op.substr(0, op.find(' ', op.find(' ') + 1)));
   EXPECT_EQ(fills, (std::vector<std::string>{"fill 0,0", "fill 0,0", "fill 0,1", "fill 0,21"}));
}

TEST_F(MenuBarTest, AMenuWithNoVisibleItemDoesNotOpen)
{
   script("Bar.addMenuItem(File, \"One\", 1); Bar.setMenuItemVisible(File, One, false);");
   show();
   clickAt(10, 10);
   EXPECT_FALSE(bar->isDropDownOpen());
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"menu 1 File"}));
}

TEST_F(MenuBarTest, AcceleratorsOfDisabledItemsOnlySelectTheMenu)
{
   script("Bar.addMenuItem(File, \"Open\", 1, \"ctrl o\"); Bar.addMenuItem(Edit, \"Cut\", 5, \"ctrl x\");"
          "Bar.setMenuItemEnable(File, Open, false);");
   show();
   press(KEY_A + ('o' - 'a'), ModLControl);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"menu 1 File"}));
   press(KEY_A + ('x' - 'a'), ModLControl);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"menu 2 Edit", "item 2 Edit 5 Cut"}));
   // A callback that removes the item: the bar goes no further.
   script("function Bar::onMenuSelect(%this) { %this.removeMenuItem(Edit, Cut); }");
   press(KEY_A + ('x' - 'a'), ModLControl);
   EXPECT_TRUE(takeCalls().empty());
}

TEST_F(MenuBarTest, MovingOverAnotherTitleSwitchesMenus)
{
   script("Bar.addMenuItem(File, \"Open\", 1); Bar.addMenuItem(Edit, \"Cut\", 5);");
   show();
   clickAt(10, 10);
   moveTo(50, 10);
   ASSERT_TRUE(bar->isDropDownOpen());
   EXPECT_EQ(bar->getPressedMenu(), bar->lookupMenu("Edit"));
   EXPECT_EQ(bar->getDropDownList()->getEntry(0).text, std::string("\x01\tCut\t"));
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"menu 1 File", "menu 2 Edit"}));
   // Return chooses the selected row, Escape closes with nothing.
   press(KEY_DOWN);
   press(KEY_RETURN);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"item 2 Edit 5 Cut"}));
   clickAt(10, 10);
   press(KEY_DOWN);
   press(KEY_ESCAPE);
   EXPECT_FALSE(bar->isDropDownOpen());
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"menu 1 File"}));
}

//------------------------------------------------------------------------------
// Scripts that remove menus under an open drop-down or the bar's own callbacks.

TEST_F(MenuBarTest, ClearMenusFromOnMenuSelectOpensNothing)
{
   script("Bar.addMenuItem(File, \"Open\", 1);"
          "function Bar::onMenuSelect(%this) { %this.clearMenus(); }");
   show();
   clickAt(10, 10);
   EXPECT_FALSE(bar->isDropDownOpen());
   EXPECT_EQ(bar->getPressedMenu(), nullptr);
   EXPECT_EQ(bar->getHoveredMenu(), nullptr);
   canvas->renderFrame(false, false);
   EXPECT_TRUE(bar->getMenus().empty());
}

TEST_F(MenuBarTest, ClearMenusWhileOpenClosesWithNothingChosen)
{
   script("Bar.addMenuItem(File, \"Open\", 1);");
   show();
   clickAt(10, 10);
   press(KEY_DOWN);
   ASSERT_TRUE(bar->isDropDownOpen());
   takeCalls();
   script("Bar.clearMenus();");
   EXPECT_FALSE(bar->isDropDownOpen());
   EXPECT_TRUE(takeCalls().empty());
   // Events and frames afterwards touch nothing that is gone.
   moveTo(20, 40);
   clickAt(20, 40);
   canvas->renderFrame(false, false);
   script("Bar.addMenu(\"File\", 1); Bar.addMenuItem(File, \"Open\", 1); Bar.removeMenu(File);");
   EXPECT_TRUE(bar->lookupMenu("File")->items.empty());
}

TEST_F(MenuBarTest, ChoosingDeletesTheListAndBackgroundThatCalled)
{
   // The item's callback deletes the whole bar: the list's handler still returns safely.
   script("Bar.addMenuItem(File, \"Open\", 1);"
          "function Bar::onMenuItemSelect(%this) { %this.delete(); }");
   show();
   clickAt(10, 10);
   chooseRow(0);
   EXPECT_EQ(Sim::findObject("Bar"), nullptr);
   canvas->renderFrame(false, false);
   // A bar deleted while its drop-down is open takes the drop-down with it.
   makeControl<GuiMenuBar>(root, "Bar", "extent = \"400 20\";");
   script("Bar.addMenu(\"File\", 1); Bar.addMenuItem(File, \"Open\", 1);");
   canvas->renderFrame(false, false);
   clickAt(10, 10);
   const U32 layers = canvas->size();
   script("Bar.delete();");
   EXPECT_EQ(canvas->size(), layers - 1);
   clickAt(20, 30);
   canvas->renderFrame(false, false);
}
