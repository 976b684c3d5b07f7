#include "gui/controls/treeViewTest.h"

#include "platformSDL/keyCodes.h"

#include <algorithm>

using namespace morvel::test;

namespace
{
class TreeSelection : public TreeViewTest
{
protected:
   void SetUp() override
   {
      TreeViewTest::SetUp();
      for (const char* callback : {"onSelect", "onInspect", "onUnSelect", "onAddSelection", "onRemoveSelection",
                                   "onDeleteSelection", "onRightMouseDown"})
         recordMethod("Tree", callback);
   }

   /// The texts (script items) or names (inspector items) of the selected items, newest first.
   std::string selected() const
   {
      std::string text;
      for (const Item* item : tree->getSelectedItems())
      {
         text += text.empty() ? "" : " ";
         text += item->isInspectorData() ? (item->object ? item->object->getName() : "?") : item->text;
      }
      return text;
   }

   /// Presses on a row (x pixels in), drags to a point dy below the top of another
   /// row, releases there.
   void dragAndDrop(S32 fromRow, S32 toRow, S32 dy, S32 x = 20)
   {
      tree->onMouseDown(at(rowPoint(fromRow, x)));
      tree->onMouseDragged(at(rowPoint(toRow, 20, dy)));
      tree->onMouseUp(at(rowPoint(toRow, 20, dy)));
   }

   static std::string idOf(const char* name) { return Sim::findObject(name)->getIdString(); }
};
} // namespace

TEST_F(TreeSelection, SingleSelectionReplacesTheSelected)
{
   script("Tree.MultipleSelections = false; Tree.insertItem(0, a); Tree.insertItem(0, b);"
          "Tree.addSelection(1); Tree.addSelection(2);");
   EXPECT_EQ(selected(), "b");
   EXPECT_FALSE(tree->getItem(1)->has(Item::Selected));
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"Tree.onUnSelect(1)"});
   EXPECT_TRUE(tree->getRememberedSelection().empty());
   // With multiple selections both stay, newest first.
   script("Tree.MultipleSelections = true; Tree.addSelection(1);");
   EXPECT_EQ(selected(), "a b");
   EXPECT_TRUE(takeCalls().empty());
}

TEST_F(TreeSelection, SelectingReportsToScript)
{
   script("new SimGroup(Shown) { new ScriptObject(Leaf); }; $p = Tree.insertItem(0, parent);"
          "$l = Tree.insertItem($p, leaf); Tree.open(Shown); Tree.expandItem(1);");
   frame();
   const std::string leaf = idOf("Leaf"), shown = idOf("Shown");
   const struct
   {
      std::string call;
      std::vector<std::string> calls;
      std::string selectedItem;
   } cases[] = {
      {"Tree.selectItem(1)", {"Tree.onSelect(" + shown + ")"}, "1"},
      // An object id selects its item; a leaf is inspected too.
      {"Tree.selectItem(" + leaf + ")", {"Tree.onSelect(" + leaf + ")", "Tree.onInspect(" + leaf + ")"}, "2"},
      {"Tree.selectItem(" + leaf + ", false)", {"Tree.onUnSelect(" + leaf + ")"}, "2"},
      {"Tree.selectItem(99)", {}, "2"},
   };
   for (const auto& c : cases)
   {
      takeCalls();
      script(c.call + ";");
      EXPECT_EQ(takeCalls(), c.calls) << c.call;
      EXPECT_EQ(eval("Tree.getSelectedItem()"), c.selectedItem) << c.call;
   }
   // Script items report their item ids; a parent is not inspected.
   script("Tree.clear(); $p = Tree.insertItem(0, parent); $l = Tree.insertItem($p, leaf);");
   takeCalls();
   script("Tree.selectItem($p); Tree.selectItem($l);");
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Tree.onSelect(1)", "Tree.onSelect(2)", "Tree.onInspect(2)"}));
   EXPECT_EQ(eval("Tree.getSelectedItem()"), "2");
   script("Tree.clear();");
   EXPECT_EQ(eval("Tree.getSelectedItem()"), "0");
}

TEST_F(TreeSelection, RememberedObjectIdsSelectOnceListed)
{
   script("new SimGroup(Shown) { new ScriptObject(Later); new ScriptObject(Gone); }; Tree.open(Shown);"
          "Tree.addSelection(Later.getId());");
   EXPECT_EQ(selected(), "");
   script("Tree.expandItem(1);");
   frame();
   EXPECT_EQ(selected(), "Later");
   EXPECT_TRUE(tree->getItem(2)->has(Item::Selected));
   // Reopening keeps the remembered ids.
   script("Tree.open(Shown); Tree.expandItem(1);");
   frame();
   EXPECT_EQ(selected(), "Later");

   // With nothing selected, deleting the selection deletes remembered objects.
   script("Tree.clearSelection(); Tree.open(RootGroup); Tree.addSelection(Gone.getId());");
   takeCalls();
   script("Tree.deleteSelection();");
   EXPECT_EQ(Sim::findObject("Gone"), nullptr);
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"Tree.onDeleteSelection()"});
   EXPECT_TRUE(tree->getRememberedSelection().empty());
}

TEST_F(TreeSelection, DeselectingAnItemWhoseObjectIsGoneDropsItsId)
{
   script("new SimGroup(Shown) { new ScriptObject(Short); }; Tree.open(Shown); Tree.expandItem(1);");
   frame();
   const S32 item = itemOf("Short")->id;
   script("Tree.selectItem(Short.getId()); Short.delete();");
   EXPECT_TRUE(tree->setItemSelected(item, false));
   EXPECT_TRUE(tree->getRememberedSelection().empty());
}

TEST_F(TreeSelection, ClicksWithModifiers)
{
   script("new SimGroup(Shown) { new ScriptObject(Obj); }; Tree.open(Shown); Tree.expandItem(1);"
          "for (%i = 0; %i < 5; %i++) Tree.insertItem(0, \"r\" @ %i);");
   frame();
   ASSERT_EQ(rows(), "Shown|-Obj|r0|r1|r2|r3|r4");
   takeCalls();
   // Ctrl+click on a script item toggles its selection silently.
   tree->onMouseDown(at(rowPoint(2), ModLControl));
   EXPECT_EQ(selected(), "r0");
   tree->onMouseDown(at(rowPoint(2), ModRControl));
   EXPECT_EQ(selected(), "");
   EXPECT_TRUE(takeCalls().empty());
   // On an inspector item it reports the object.
   tree->onMouseDown(at(rowPoint(1), ModControl));
   tree->onMouseDown(at(rowPoint(1), ModControl));
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Tree.onAddSelection(" + idOf("Obj") + ")",
                                                    "Tree.onRemoveSelection(" + idOf("Obj") + ")"}));

   // Shift takes the rows between the anchor and the click, the anchor left out.
   tree->onMouseDown(at(rowPoint(3)));
   tree->onMouseDown(at(rowPoint(5), ModShift));
   EXPECT_EQ(selected(), "r3 r2 r1");
   // A plain click on a selected item keeps the whole selection.
   tree->onMouseDown(at(rowPoint(4)));
   ASSERT_EQ(selected(), "r3 r2 r1");
   tree->onMouseDown(at(rowPoint(6)));
   tree->onMouseDown(at(rowPoint(1), ModShift));
   EXPECT_EQ(selected(), "r3 r2 r1 r0 Obj r4");

   // A plain click replaces the selection; right clicks report item, point and object.
   takeCalls();
   tree->onRightMouseDown(at(rowPoint(1)));
   const Point2I p = rowPoint(1);
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"Tree.onRightMouseDown(" + std::to_string(itemOf("Obj")->id) +
                                                   "," + std::to_string(p.x) + " " +
                                                   std::to_string(p.y) + "," + idOf("Obj") + ")"});
}

TEST_F(TreeSelection, PlainClicksSelectAndToggle)
{
   script("$p = Tree.insertItem(0, folder); Tree.insertItem($p, child); Tree.insertItem(0, other);");
   frame();
   tree->onMouseDown(at(rowPoint(1)));
   EXPECT_EQ(selected(), "other");
   // A click on the button toggles without selecting; the text selects without toggling.
   tree->onMouseDown(at(rowPoint(0, 5)));
   frame();
   EXPECT_EQ(rows(), "folder|-child|other");
   EXPECT_EQ(selected(), "other");
   tree->onMouseDown(at(rowPoint(0, 30)));
   frame();
   EXPECT_EQ(rows(), "folder|-child|other");
   EXPECT_EQ(selected(), "folder");
   script("Tree.fullRowSelect = true;");
   tree->onMouseDown(at(rowPoint(0, 30)));
   frame();
   EXPECT_EQ(rows(), "folder|other");
   // A double click on the text runs the alternate command.
   script("$alt = 0; Tree.altCommand = \"$alt++;\";");
   tree->onMouseDown(at(rowPoint(1, 30), 0, 2));
   tree->onMouseDown(at(rowPoint(1, 100), 0, 2));
   EXPECT_EQ(Con::getIntVariable("$alt"), 1);
}

TEST_F(TreeSelection, DragPositionFollowsTheDistanceFromTheRowCentre)
{
   script("Tree.insertItem(0, a); Tree.insertItem(0, b); Tree.insertItem(0, c);");
   frame();
   tree->onMouseDown(at(rowPoint(0, 20)));
   // Row 1's centre is 10 pixels down; a fifth of the row height (4) is the margin.
   const struct
   {
      S32 dy;
      S32 position;
   } cases[] = {
      {5, GuiTreeViewBase::DropAbove}, {6, GuiTreeViewBase::DropNone}, {10, GuiTreeViewBase::DropNone},
      {14, GuiTreeViewBase::DropNone}, {15, GuiTreeViewBase::DropBelow},
   };
   for (const auto& c : cases)
   {
      tree->onMouseDragged(at(rowPoint(1, 20, c.dy)));
      EXPECT_EQ(tree->getDropPosition(), c.position) << c.dy;
      EXPECT_EQ(tree->getCurrentDragCell(), 1);
   }
   EXPECT_TRUE(tree->isMouseLocked());
   tree->onMouseUp(at(rowPoint(1, 20)));
   EXPECT_FALSE(tree->isMouseLocked());
   EXPECT_EQ(tree->getDropPosition(), GuiTreeViewBase::DropNone);
}

TEST_F(TreeSelection, DropsPlaceScriptItems)
{
   // Rows: 0 a, 1 x, 2 b, 3 y, 4 c, 5 d.
   const struct
   {
      S32 fromRow, toRow, dy;
      bool editable;
      const char* rows;
   } cases[] = {
      // Onto a row's middle: first child of its item.
      {5, 2, 10, true, "a|-x|b|-d|-y|c"},
      // Above b: after its previous sibling a.
      {5, 2, 2, true, "a|-x|d|b|-y|c"},
      // Below the last child y of a top-level item: after y.
      {5, 3, 18, true, "a|-x|b|-y|-d|c"},
      // Onto the first row: never.
      {5, 0, 10, true, "a|-x|b|-y|c|d"},
      // Into the dragged item's own subtree: refused.
      {0, 1, 10, true, "a|-x|b|-y|c|d"},
      // A tree that is not editable drops nothing.
      {5, 2, 10, false, "a|-x|b|-y|c|d"},
   };
   for (const auto& c : cases)
   {
      tree->clearSelection();
      script("Tree.clear(); $a = Tree.insertItem(0, a); Tree.insertItem($a, x); $b = Tree.insertItem(0, b);"
             "Tree.insertItem($b, y); Tree.insertItem(0, c); Tree.insertItem(0, d); Tree.expandItem($a);"
             "Tree.expandItem($b);");
      tree->setFlag(GuiTreeViewBase::IsEditable, c.editable);
      frame();
      ASSERT_EQ(rows(), "a|-x|b|-y|c|d");
      dragAndDrop(c.fromRow, c.toRow, c.dy);
      frame();
      EXPECT_EQ(rows(), c.rows) << c.fromRow << " " << c.toRow << " " << c.dy;
   }
   // Below the last child of a nested item: after that item's parent.
   tree->clearSelection();
   script("Tree.clear(); $a = Tree.insertItem(0, a); $b = Tree.insertItem($a, b); Tree.insertItem($b, y);"
          "Tree.insertItem(0, d); Tree.expandItem($b);");
   tree->setFlag(GuiTreeViewBase::IsEditable, true);
   frame();
   ASSERT_EQ(rows(), "a|-b|--y|d");
   dragAndDrop(3, 2, 18);
   frame();
   EXPECT_EQ(rows(), "a|-b|--y|-d");
}

TEST_F(TreeSelection, DropsMoveObjectsBetweenSets)
{
   const struct
   {
      S32 toRow, dy;
      const char* rows;
      const char* top;
      const char* first;
      const char* second;
   } cases[] = {
      // Onto GroupB: its first child, the object in front of its members.
      {4, 10, "Holder|-GroupA|--Yo|-GroupB|--Xo|--Zo", "GroupA GroupB", "Yo", "Xo Zo"},
      // Above Zo: after nothing, so first child of GroupB.
      {5, 2, "Holder|-GroupA|--Yo|-GroupB|--Xo|--Zo", "GroupA GroupB", "Yo", "Xo Zo"},
      // Below the last child Zo: after GroupB, in Holder, in front of its members.
      {5, 18, "Holder|-GroupA|--Yo|-GroupB|--Zo|-Xo", "Xo GroupA GroupB", "Yo", "Zo"},
      // Onto an object that holds no set: refused, the object would belong to no set.
      {5, 10, "Holder|-GroupA|--Xo|--Yo|-GroupB|--Zo", "GroupA GroupB", "Xo Yo", "Zo"},
   };
   for (const auto& c : cases)
   {
      script("if (isObject(Holder)) Holder.delete(); new SimGroup(Holder) { new SimGroup(GroupA) { new ScriptObject(Xo);"
             "new ScriptObject(Yo); }; new SimGroup(GroupB) { new ScriptObject(Zo); }; };"
             "Tree.open(Holder);");
      for (const char* name : {"Holder", "GroupA", "GroupB", "Xo"})
         Sim::findObject(name)->setExpanded(true);
      frame();
      frame();
      ASSERT_EQ(rows(), "Holder|-GroupA|--Xo|--Yo|-GroupB|--Zo");
      tree->clearSelection();
      dragAndDrop(2, c.toRow, c.dy, 60);
      frame();
      EXPECT_EQ(rows(), c.rows) << c.toRow << " " << c.dy;
      EXPECT_EQ(members("Holder"), c.top) << c.toRow << " " << c.dy;
      EXPECT_EQ(members("GroupA"), c.first) << c.toRow << " " << c.dy;
      EXPECT_EQ(members("GroupB"), c.second) << c.toRow << " " << c.dy;
   }
}

TEST_F(TreeSelection, AltArrowsMoveObjectsBetweenSets)
{
   script("new SimGroup(Holder) { new SimGroup(GroupA) { new ScriptObject(Xo); }; new SimGroup(GroupB) { };"
          "new ScriptObject(Wo); new ScriptObject(Vo); }; Tree.open(Holder);");
   for (const char* name : {"Holder", "GroupA", "GroupB"})
      Sim::findObject(name)->setExpanded(true);
   frame();
   ASSERT_EQ(rows(), "Holder|-GroupA|--Xo|-GroupB|-Wo|-Vo");
   const struct
   {
      const char* name;
      U8 keyCode;
      const char* rows;
      const char* top;
      const char* first;
   } cases[] = {
      // Left: next sibling of its former parent, in front of the following sibling's object.
      {"Xo", KEY_LEFT, "Holder|-GroupA|-Xo|-GroupB|-Wo|-Vo", "GroupA Xo GroupB Wo Vo", ""},
      {"Xo", KEY_UP, "Holder|-Xo|-GroupA|-GroupB|-Wo|-Vo", "Xo GroupA GroupB Wo Vo", ""},
      {"Xo", KEY_DOWN, "Holder|-GroupA|-Xo|-GroupB|-Wo|-Vo", "GroupA Xo GroupB Wo Vo", ""},
      // Right: last child of the previous sibling, appended to its set.
      {"Xo", KEY_RIGHT, "Holder|-GroupA|--Xo|-GroupB|-Wo|-Vo", "GroupA GroupB Wo Vo", "Xo"},
      // The first child of a parent does not move right; the top item does not move left.
      {"Xo", KEY_RIGHT, "Holder|-GroupA|--Xo|-GroupB|-Wo|-Vo", "GroupA GroupB Wo Vo", "Xo"},
      {"Holder", KEY_LEFT, "Holder|-GroupA|--Xo|-GroupB|-Wo|-Vo", "GroupA GroupB Wo Vo", "Xo"},
      // Under an object that holds no set: refused, the object would belong to no set.
      {"Vo", KEY_RIGHT, "Holder|-GroupA|--Xo|-GroupB|-Wo|-Vo", "GroupA GroupB Wo Vo", "Xo"},
   };
   for (const auto& c : cases)
   {
      tree->clearSelection();
      tree->addSelection(itemOf(c.name)->id);
      EXPECT_TRUE(tree->onKeyDown(key(c.keyCode, ModLAlt))) << c.name << " " << int(c.keyCode);
      frame();
      EXPECT_EQ(rows(), c.rows) << c.name << " " << int(c.keyCode);
      EXPECT_EQ(members("Holder"), c.top) << c.name << " " << int(c.keyCode);
      EXPECT_EQ(members("GroupA"), c.first) << c.name << " " << int(c.keyCode);
   }
   // Without editing the Alt arrows only navigate.
   tree->setFlag(GuiTreeViewBase::IsEditable, false);
   tree->clearSelection();
   tree->addSelection(itemOf("Wo")->id);
   tree->onKeyDown(key(KEY_UP, ModAlt));
   frame();
   EXPECT_EQ(rows(), "Holder|-GroupA|--Xo|-GroupB|-Wo|-Vo");
   EXPECT_EQ(selected(), "GroupB");
}

TEST_F(TreeSelection, ArrowKeysNavigate)
{
   script("$a = Tree.insertItem(0, a); Tree.insertItem($a, b); $c = Tree.insertItem($a, c); Tree.insertItem($c, d);"
          "Tree.insertItem(0, e); Tree.expandItem($c); Tree.selectItem(2);");
   frame();
   ASSERT_EQ(rows(), "a|-b|-c|--d|e");
   const struct
   {
      U8 keyCode;
      bool handled;
      const char* selected;
      const char* rows;
   } cases[] = {
      {KEY_DOWN, true, "c", "a|-b|-c|--d|e"},
      {KEY_RIGHT, true, "d", "a|-b|-c|--d|e"},  // an expanded parent moves to its first child
      {KEY_RIGHT, false, "d", "a|-b|-c|--d|e"}, // a leaf
      {KEY_DOWN, true, "e", "a|-b|-c|--d|e"},   // the next sibling of the nearest ancestor that has one
      {KEY_DOWN, false, "e", "a|-b|-c|--d|e"},
      {KEY_UP, true, "d", "a|-b|-c|--d|e"},     // down through expanded last children
      {KEY_LEFT, true, "c", "a|-b|-c|--d|e"},   // to the parent
      {KEY_LEFT, true, "c", "a|-b|-c|e"},       // an expanded item collapses
      {KEY_RIGHT, true, "c", "a|-b|-c|--d|e"},  // a collapsed parent expands
      {KEY_UP, true, "b", "a|-b|-c|--d|e"},
      {KEY_UP, true, "a", "a|-b|-c|--d|e"},     // without previous sibling, to the parent
      {KEY_UP, false, "a", "a|-b|-c|--d|e"},
      {KEY_LEFT, true, "a", "a|e"},
      {KEY_LEFT, false, "a", "a|e"},
   };
   for (const auto& c : cases)
   {
      EXPECT_EQ(tree->onKeyDown(key(c.keyCode)), c.handled) << int(c.keyCode) << " " << c.selected;
      frame();
      EXPECT_EQ(selected(), c.selected) << int(c.keyCode);
      EXPECT_EQ(rows(), c.rows) << int(c.keyCode) << " " << c.selected;
   }
   // Other keys go to the grid; with two selected, nothing moves.
   script("Tree.addSelection(5);");
   EXPECT_TRUE(tree->onKeyDown(key(KEY_UP)));
   EXPECT_EQ(selected(), "e a");
}

TEST_F(TreeSelection, DeleteKeyDeletesTheSelection)
{
   script("new SimGroup(Shown) { new ScriptObject(Apple); new ScriptObject(Berry); }; Tree.open(Shown, false);"
          "Tree.expandItem(1);");
   frame();
   const std::string a = idOf("Apple");
   tree->addSelection(itemOf("Apple")->id);
   tree->addSelection(1);
   tree->setFlag(GuiTreeViewBase::IsDeletable, false);
   EXPECT_TRUE(tree->onKeyDown(key(KEY_DELETE)));
   EXPECT_NE(Sim::findObject("Apple"), nullptr);
   tree->setFlag(GuiTreeViewBase::IsDeletable, true);
   takeCalls();
   EXPECT_TRUE(tree->onKeyDown(key(KEY_DELETE)));
   // The child's object goes; the top item is only deselected.
   EXPECT_EQ(Sim::findObject("Apple"), nullptr);
   EXPECT_NE(Sim::findObject("Shown"), nullptr);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Tree.onDeleteSelection()", "Tree.onUnSelect(" +
                                                    idOf("Shown") + ")", "Tree.onUnSelect(" + a + ")"}));
   EXPECT_EQ(rows(), "Shown|-Berry");
}
