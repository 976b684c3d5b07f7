/*
 * Drives a drop-down by script, keys and mouse and checks where its list opens, which entry a row
 * stands for, and which callbacks and commands follow. An open list sits on a background that is a
 * second layer of the canvas, so canvas->size() is 2 while it is open and 1 after it closes. The
 * position decides the row order: at y 500 the list opens above and runs backwards, at y 100 it
 * opens below and runs forwards. Choosing goes through a row click, return, or forceClose with a
 * row highlighted, and each of these ends in onSelect or onCancel followed by the command.
 */
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiPopUpCtrl.h"
#include "gui/harness/guiTest.h"
#include "platformSDL/keyCodes.h"

#include <string>

using namespace morvel::test;

namespace
{
/// A drop-down named Menu, 100 x 20 at (50, 500) on the 800 x 600 canvas, in the
/// 14-pixel fixture font (7 pixels a character), with its callbacks recorded and a
/// command that counts its runs in $commands.
class PopUpMenu : public GuiTest
{
protected:
   // Profiles are made before the controls that name them, and root becomes the canvas content
   // before the menu is added, so the menu is awake when SetUp ends. The red parts 1, 2 and 3 of
   // the font colours show later which colour was picked.
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "modal = true; fontType = Fixture; fontSize = 12;");
      makeProfile("MenuProfile", "fontType = Fixture; fontSize = 14; canKeyFocus = true;"
                                 "fontColors[0] = \"1 0 0 255\"; fontColors[1] = \"2 0 0 255\";"
                                 "fontColors[3] = \"3 0 0 255\";");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      menu = makeControl<GuiPopUpMenuCtrl>(root, "Menu",
                                            "profile = MenuProfile; position = \"50 500\"; extent = \"100 20\";"
                                            "command = \"$commands++;\"; variable = \"$chosen\";");
      ASSERT_TRUE(menu && menu->isAwake());
      recordMethod("Menu", "onSelect");
      recordMethod("Menu", "onCancel");
      Con::setIntVariable("$commands", 0);
   }

   // Entry i gets the id 10 + i, so item9 has id 19 and an id is never mistaken for a row number.
   // Entries are added to those already there; callers clear first when they need a fresh list.
   void addEntries(S32 count, const char* prefix = "item")
   {
      for (S32 i = 0; i < count; ++i)
         script("Menu.add(\"" + std::string(prefix) + std::to_string(i) + "\", " + std::to_string(10 + i) + ");");
   }

   void placeMenu(S32 x, S32 y, S32 width = 100)
   {
      menu->resize(Point2I(x, y), Point2I(width, 20));
   }

   /// The open list's view in canvas coordinates.
   RectI listRect() const
   {
      GuiScrollCtrl* view = menu->getListScroll();
      // Without an open list there is no view, and the result is an empty rectangle.
      return view ? RectI(view->localToGlobalCoord(Point2I(0, 0)), view->getExtent()) : RectI();
   }

   /// Clicks the middle of a row of the open list.
   void clickRow(S32 row)
   {
      // The rectangle is read at each click, since the list may be above or below the control.
      const RectI view = listRect();
      const S32 rowHeight = menu->getList()->getCellSizeValue().y;
      // The 1 skips the pixel above the first row. For row 3 with rows 17 high the click lands 1 +
      // 51 + 8 = 60 pixels below the top of the view. This holds only while the list is not
      // scrolled.
      moveTo(view.point.x + 10, view.point.y + 1 + row * rowHeight + rowHeight / 2);
      click();
   }

   GuiControl* root = nullptr;
   GuiPopUpMenuCtrl* menu = nullptr;
};
} // namespace

TEST_F(PopUpMenu, OpensBelowOrAboveWhereThereIsRoom)
{
   // Five pixels stay free at the canvas edge: at y 500 the room below is 600 - 520 - 5 = 75 and
   // above it is 500 - 5 = 495. A list above ends one pixel short of the control, so its top is
   // 500 - 1 - 172 = 327. For 40 rows, y 250 leaves 325 below against 245 above, and y 300 leaves
   // 275 below against 295 above, which turns the list over.
   const struct
   {
      Point2I at;
      S32 entries;
      RectI view;           ///< canvas rectangle of the list's view
      const char* firstRow; ///< a list opened above shows the entries reversed
      S32 rowHeight;        ///< font height + 3, or + 2 for a list that scrolls
   } cases[] = {
      // needed = 10 x 17 + 2 = 172; room below 75, above 495.
      {{50, 500}, 10, {50, 327, 99, 172}, "item9", 17},
      {{50, 100}, 10, {50, 120, 99, 172}, "item0", 17},
      // 40 rows need 682: below scrolls when it has the more room, above otherwise.
      {{50, 250}, 40, {50, 270, 99, 325}, "item0", 16},
      {{50, 300}, 40, {50, 4, 99, 295}, "item39", 16},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.at.y);
      script("Menu.clear();");
      addEntries(c.entries);
      // The menu is placed before it opens, because opening is what picks the side and the size.
      placeMenu(c.at.x, c.at.y);
      script("Menu.forceOnAction();");
      ASSERT_TRUE(menu->isListOpen());
      EXPECT_EQ(listRect(), c.view);
      EXPECT_EQ(menu->getList()->getEntry(0).text, c.firstRow);
      EXPECT_EQ(menu->getList()->getCellSizeValue().y, c.rowHeight);
      EXPECT_EQ(menu->getList()->getExtent().y, c.entries * c.rowHeight) << "rows fill the list exactly";
      EXPECT_EQ(canvas->getFirstResponder(), menu->getList());
      script("Menu.forceClose();");
      EXPECT_FALSE(menu->isListOpen());
      EXPECT_EQ(menu->getBackground(), nullptr);
      EXPECT_EQ(canvas->size(), 1u) << "the background left the canvas";
   }
}

TEST_F(PopUpMenu, ARowMapsToItsEntryInEitherOrder)
{
   addEntries(10);
   // Above: the top row is the last entry.
   script("Menu.forceOnAction();");
   // The menu is still at y 500, so the list of ten opens above and row 0 is entry 9.
   clickRow(0);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Menu.onSelect(19,item9)"}));
   EXPECT_STREQ(menu->getText(), "item9");
   EXPECT_EQ(Con::getIntVariable("$chosen"), 19);
   EXPECT_EQ(Con::getIntVariable("$commands"), 1);
   // Reopened above, the choice is the highlighted row.
   script("Menu.forceOnAction();");
   // Entry 9 of 10 sits in row 10 - 1 - 9 = 0 of the reversed list.
   EXPECT_EQ(menu->getList()->getSelectedCell(), Point2I(0, 0));
   script("Menu.forceClose();");
   // Closing with a row highlighted chooses that row again, so onSelect and the command run a
   // second time although nothing was clicked.
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Menu.onSelect(19,item9)"}));
   // Below: rows map directly again.
   placeMenu(50, 100);
   script("Menu.forceOnAction();");
   clickRow(0);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Menu.onSelect(10,item0)"}));
   script("Menu.forceOnAction();");
   clickRow(3);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Menu.onSelect(13,item3)"}));
   script("$r = Menu.getSelected();");
   EXPECT_EQ(Con::getIntVariable("$r"), 13);
   // Four choices were made: item9 by click, item9 again by forceClose, then item0 and item3 by
   // click.
   EXPECT_EQ(Con::getIntVariable("$commands"), 4);
}

TEST_F(PopUpMenu, WideEntriesWidenTheListAndItStaysOnTheCanvas)
{
   const std::string wide(20, 'W'); // 140 pixels
   // The view is one pixel narrower than the computed width: 140 + 10 gives 149, and 140 + 10 + 20
   // gives 169. In the last row the control ends at 750 + 40 = 790, and a list 150 wide starting
   // at 750 would reach 900, so it moves left to 790 - 150 = 640.
   const struct
   {
      S32 x, y, width, entries;
      RectI view;
   } cases[] = {
      {50, 100, 100, 1, {50, 120, 149, 19}},    // widest + 10
      {50, 250, 100, 40, {50, 270, 169, 325}},  // + 20 for the bar of a list that scrolls
      {50, 100, 200, 1, {50, 120, 199, 19}},    // narrower entries: the control's width
      {750, 100, 40, 1, {640, 120, 149, 19}},   // beyond the right edge: right edges meet
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.x);
      script("Menu.clear();");
      script("Menu.add(\"" + wide + "\", 1);");
      // The wide entry is already one of the entries counted, so a row with one entry adds none
      // here.
      addEntries(c.entries - 1);
      placeMenu(c.x, c.y, c.width);
      script("Menu.forceOnAction();");
      EXPECT_EQ(listRect(), c.view);
      script("Menu.forceClose();");
   }
}

TEST_F(PopUpMenu, KeysAndClicksChooseOrCancel)
{
   // No row is highlighted when the list opens: the first KEY_DOWN goes to row 0 and the second to
   // row 1, which is id 11. Cancelling runs the command too, hence 1 in every row, and it leaves
   // the text empty.
   const struct
   {
      const char* name;
      std::vector<U16> keys; ///< after the list opened
      bool clickOutside;
      std::vector<std::string> calls;
      const char* text;
      S32 commands;
   } cases[] = {
      {"return chooses the highlighted row", {KEY_DOWN, KEY_DOWN, KEY_RETURN}, false, {"Menu.onSelect(11,item1)"},
       "item1", 1},
      {"return without a row cancels", {KEY_RETURN}, false, {"Menu.onCancel()"}, "", 1},
      {"escape cancels", {KEY_DOWN, KEY_ESCAPE}, false, {"Menu.onCancel()"}, "", 1},
      {"a click on the background cancels", {KEY_DOWN}, true, {"Menu.onCancel()"}, "", 1},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      script("Menu.clear(); $commands = 0;");
      addEntries(3);
      placeMenu(50, 100);
      // The menu needs the focus for return to reach it and open the list.
      menu->becomeFirstResponder();
      ASSERT_TRUE(press(KEY_RETURN)); // opens
      ASSERT_TRUE(menu->isListOpen());
      for (U16 key : c.keys)
         press(key);
      if (c.clickOutside)
      {
         // Three rows make a list 53 high below the control, so this point is well outside it and
         // hits the background.
         moveTo(700, 500);
         click();
      }
      EXPECT_FALSE(menu->isListOpen());
      EXPECT_EQ(takeCalls(), c.calls);
      EXPECT_STREQ(menu->getText(), c.text);
      EXPECT_EQ(Con::getIntVariable("$commands"), c.commands);
      EXPECT_EQ(canvas->getFirstResponder(), menu) << "focus comes back";
   }
}

TEST_F(PopUpMenu, ScriptInterface)
{
   // The setups also fix the edge cases: findText minds upper and lower case, and of two entries
   // with id 7 the first is found. Reading getSelected() as 0 is ambiguous, since it means either
   // the entry with id 0 or no choice at all. Class and field names for setEnumContent match in
   // any case, and the enum values become entries with ids from 0.
   const struct
   {
      const char* setup;
      const char* result; // script expression
      const char* expected;
   } cases[] = {
      {"Menu.add(b, 2); Menu.add(\"A\", 1); Menu.add(c, 3); Menu.sort();",
       "Menu.getTextById(1) @ Menu.getTextById(2) @ Menu.size()", "Ab3"},
      {"Menu.add(\"Apple\", 4);", "Menu.findText(\"apple\") @ \" \" @ Menu.findText(\"Apple\")", "-1 4"},
      {"Menu.add(a, 7); Menu.add(b, 7);", "Menu.getTextById(7) @ \".\" @ Menu.getTextById(8) @ \".\"", "a.."},
      // Selecting by id: known ids report without the command, unknown ones cancel and run it.
      {"Menu.add(a, 7); Menu.setSelected(7);", "Menu.getText() @ Menu.getSelected() @ $commands", "a70"},
      {"Menu.add(a, 7); Menu.setSelected(7); Menu.setSelected(99);",
       "Menu.getText() @ \".\" @ Menu.getSelected() @ $commands", ".01"},
      {"Menu.add(a, 0); Menu.setSelected(0);", "Menu.getSelected()", "0"},
      {"Menu.add(a, 7); Menu.setSelected(7); Menu.clear();", "Menu.getText() @ \".\" @ Menu.size()", ".0"},
      {"Menu.setEnumContent(guiscrollctrl, HSCROLLBAR);",
       "Menu.size() @ Menu.getTextById(0) @ Menu.getTextById(1) @ Menu.getTextById(2)",
       "3alwaysOnalwaysOffdynamic"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.setup);
      // The menu is shared by all rows, so everything a row can change is put back. replaceText(1)
      // turns text replacement on, without which a choice would leave the old text standing.
      script("Menu.forceClose(); Menu.clear(); $commands = 0; $chosen = \"\"; Menu.replaceText(1);");
      placeMenu(50, 100);
      script(c.setup);
      // The results are joined into one string. The dots mark where an empty part sits: ".01" is
      // no text, selection 0 and one command run.
      script(std::string("$r = ") + c.result + ";");
      EXPECT_STREQ(Con::getVariable("$r"), c.expected);
   }
}

TEST_F(PopUpMenu, ReplaceTextReadsANumber)
{
   const struct
   {
      const char* argument;
      const char* text;
   } cases[] = {
      {"\"true\"", "old"}, // not a number: replacement off
      {"1", "a"},
   };
   for (const auto& c : cases)
   {
      // The text is set after clear, because clear empties it.
      script("Menu.clear(); Menu.setText(old); Menu.add(a, 7); $chosen = \"\";");
      script(std::string("Menu.replaceText(") + c.argument + "); Menu.forceOnAction();");
      // Highlights the row without a click, so that forceClose takes it as the choice.
      menu->getList()->setSelectedCell(Point2I(0, 0));
      script("Menu.forceClose();");
      EXPECT_STREQ(menu->getText(), c.text) << c.argument;
      EXPECT_EQ(Con::getIntVariable("$chosen"), 7) << "the variable takes the id either way";
   }
}

TEST_F(PopUpMenu, EntryTextsAreCutAtACharacterBoundary)
{
   std::string longText;
   for (int i = 0; i < 150; ++i)
      longText += "\xC3\xA9"; // two bytes each
   menu->appendEntry(longText.c_str(), 1, 0);
   // 254 bytes are 127 whole characters. One byte more would be the first half of the next
   // character.
   EXPECT_EQ(std::string(menu->getEntry(0).text), longText.substr(0, 254));
}

TEST_F(PopUpMenu, EntryColoursComeFromTheFirstSchemeWithTheId)
{
   // The schemes list the normal, mouse-over and selected colours in that order. Id 0 stands for
   // no scheme even though one was added under it, so entry 4 keeps the profile colours, as entry
   // 3 does with its unknown id 6. A part left out reads as 0 and alpha as 255: "10 20" becomes 10
   // 20 0 255.
   script("Menu.addScheme(0, \"9 9 9\", \"9 9 9\", \"9 9 9\");"
          "Menu.addScheme(5, \"10 20\", \"11 0 0\", \"12 0 0\");"
          "Menu.addScheme(5, \"90 0 0\", \"91 0 0\", \"92 0 0\");"
          "Menu.add(plain, 1); Menu.add(schemed, 2, 5); Menu.add(unknownScheme, 3, 6); Menu.add(none, 4, 0);");
   const struct
   {
      // When an entry is both selected and under the mouse, the selected colour wins.
      S32 id;
      bool selected, mouseOver;
      ColorI expected;
   } cases[] = {
      {1, false, false, {1, 0, 0, 255}},  {1, false, true, {2, 0, 0, 255}},  {1, true, true, {3, 0, 0, 255}},
      {2, false, false, {10, 20, 0, 255}}, {2, false, true, {11, 0, 0, 255}}, {2, true, false, {12, 0, 0, 255}},
      {3, false, false, {1, 0, 0, 255}},  {4, true, false, {3, 0, 0, 255}},
   };
   for (const auto& c : cases)
   {
      ColorI colour;
      ASSERT_TRUE(menu->getEntryColor(colour, c.id, c.selected, c.mouseOver));
      EXPECT_EQ(colour, c.expected) << c.id << " " << c.selected << c.mouseOver;
   }
   ColorI colour;
   EXPECT_FALSE(menu->getEntryColor(colour, 99, false, false));
}

TEST_F(PopUpMenu, EnumContentWarnsAndLeavesTheEntries)
{
   const struct
   {
      const char* args;
      const char* warning;
   } cases[] = {
      {"NoSuchClass, x", "failed to locate class rep for 'NoSuchClass'"},
      {"GuiScrollCtrl, noSuchField", "failed to locate field 'noSuchField' for class 'GuiScrollCtrl'"},
      {"GuiScrollCtrl, willFirstRespond", "field 'willFirstRespond' is not an enumeration for class 'GuiScrollCtrl'"},
   };
   // Added once before the loop, so the count at the end shows that none of the three failing
   // calls touched the entries.
   script("Menu.add(kept, 1);");
   for (const auto& c : cases)
   {
      capture.clear();
      script(std::string("Menu.setEnumContent(") + c.args + ");");
      EXPECT_TRUE(capture.contains(c.warning)) << c.args;
   }
   EXPECT_EQ(menu->getEntryCount(), 1);
}

//------------------------------------------------------------------------------
// Deletion from callbacks and while open (these matter most under AddressSanitizer)

TEST_F(PopUpMenu, ADropDownDeletedByItsOwnCallbackIsLeftAlone)
{
   const struct
   {
      const char* name;
      const char* callbacks; ///< script that deletes the drop-down
      const char* action;
   } cases[] = {
      {"onSelect by click", "function Menu::onSelect(%this) { %this.delete(); }", "click"},
      {"onCancel by escape", "function Menu::onCancel(%this) { %this.delete(); }", "escape"},
      {"onCancel by the background", "function Menu::onCancel(%this) { %this.delete(); }", "background"},
      {"onSelect by setSelected", "function Menu::onSelect(%this) { %this.delete(); }", "setSelected 10"},
      {"onCancel by setSelected", "function Menu::onCancel(%this) { %this.delete(); }", "setSelected 99"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      // The row before has deleted its menu and set the pointer to null, so a new one is made. The
      // first row uses the one from SetUp.
      if (!menu)
         menu = makeControl<GuiPopUpMenuCtrl>(root, "Menu", "profile = MenuProfile; position = \"50 100\";"
                                                             "extent = \"100 20\"; command = \"$commands++;\";");
      // Defining the function replaces the recording one, so these rows watch the object rather
      // than the logged calls.
      script(c.callbacks);
      script("$commands = 0;");
      addEntries(3);
      // This pointer turns null when the object is deleted, while menu itself would go on pointing
      // at freed memory.
      SimObjectPtr<GuiPopUpMenuCtrl> watched = menu;
      const std::string action = c.action;
      // Skipping the 12 characters of "setSelected " leaves the id. 10 is item0 and leads to
      // onSelect; 99 is unknown and leads to onCancel.
      if (action.rfind("setSelected", 0) == 0)
         script("Menu.setSelected(" + action.substr(12) + ");");
      else
      {
         placeMenu(50, 100);
         script("Menu.forceOnAction();");
         if (action == "click")
            clickRow(0);
         else if (action == "escape")
            press(KEY_ESCAPE);
         else
         {
            moveTo(700, 500);
            click();
         }
      }
      EXPECT_TRUE(watched.isNull());
      EXPECT_EQ(Con::getIntVariable("$commands"), 0) << "no command after the control is gone";
      EXPECT_EQ(canvas->size(), 1u);
      // Empty bodies keep a deleting callback from one row out of the next.
      script("function Menu::onSelect() {} function Menu::onCancel() {}");
      menu = nullptr;
   }
}

TEST_F(PopUpMenu, DeletingAnOpenDropDownClosesItsListWithoutCallbacks)
{
   addEntries(3);
   placeMenu(50, 100);
   script("Menu.forceOnAction();");
   // Watched through SimObjectPtr, since both are expected to be deleted along with the menu.
   SimObjectPtr<GuiControl> background = menu->getBackground();
   SimObjectPtr<GuiControl> list = menu->getList();
   ASSERT_EQ(canvas->size(), 2u);
   script("Menu.delete();");
   EXPECT_TRUE(background.isNull());
   EXPECT_TRUE(list.isNull());
   EXPECT_EQ(canvas->size(), 1u);
   EXPECT_TRUE(takeCalls().empty());
   // The canvas goes on routing clicks where the list was.
   moveTo(60, 125);
   click();
}

TEST_F(PopUpMenu, OpeningAnOpenListKeepsTheOneThereIs)
{
   addEntries(3);
   placeMenu(50, 100);
   script("Menu.forceOnAction();");
   GuiControl* background = menu->getBackground();
   script("Menu.forceOnAction();");
   // The same pointer and still two layers show that the second call built nothing, so one
   // forceClose is enough to get back to one layer.
   EXPECT_EQ(menu->getBackground(), background);
   EXPECT_EQ(canvas->size(), 2u);
   script("Menu.forceClose();");
   EXPECT_EQ(canvas->size(), 1u);
}

TEST_F(PopUpMenu, EntriesClearedWhileOpenLeaveNothingToChoose)
{
   addEntries(3);
   placeMenu(50, 100);
   script("Menu.forceOnAction();");
   press(KEY_DOWN);
   press(KEY_DOWN);
   // Row 1 was highlighted when its entry went away. Return must then cancel rather than read an
   // entry that no longer exists.
   script("Menu.clear();");
   press(KEY_RETURN);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Menu.onCancel()"}));
   EXPECT_EQ(menu->getSelectedIndex(), -1);
}

TEST_F(PopUpMenu, EntriesAddedWhileOpenJoinTheList)
{
   addEntries(2);
   placeMenu(50, 100);
   script("Menu.forceOnAction(); Menu.add(late, 50);");
   ASSERT_EQ(menu->getList()->getRowCount(), 3);
   // Three steps down reach row 2. The list is below the control, so the late entry is the last
   // row.
   press(KEY_DOWN);
   press(KEY_DOWN);
   press(KEY_DOWN);
   press(KEY_RETURN);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Menu.onSelect(50,late)"}));
}
