/*
 * Runs the same scripted steps against two tree view classes and pins down where their results
 * agree and where they differ, from path text and messages to icons, clearing and the drop mark.
 * Scripts are written once with TREE as the object name, and forTree puts in the real name before
 * they run. The loops go through classes(), and comparing each.tree with other picks the
 * expectation for the second class. Both trees live through a whole test, so a case that reuses
 * them either clears them first or counts on what the step before left.
 */
#include "gui/controls/guiOtherTreeViewCtrl.h"
#include "gui/controls/treeViewTest.h"

#include <cstdio>

using namespace morvel::test;

namespace
{
/// Both tree view classes side by side: Tree (the first class) and OtherTree (the second),
/// each in its own scroll view, with the same profile. Cases name the tree as TREE.
class BothTrees : public TreeViewTest
{
protected:
   // The base SetUp comes first because it provides the canvas and the first tree used here. A
   // failed assertion in SetUp makes googletest skip the test body, so the tests can use other
   // without checking it for null.
   void SetUp() override
   {
      TreeViewTest::SetUp();
      GuiControl* root = canvas->getContentControl();
      GuiScrollCtrl* otherView = makeControl<GuiScrollCtrl>(root, nullptr, "position = \"400 0\"; extent = \"300 300\";");
      other = makeControl<GuiOtherTreeViewCtrl>(otherView, "OtherTree", "profile = TreeProfile;");
      ASSERT_TRUE(other && other->isAwake());
      // Recording is set up for both objects, so each logged call starts with the name of the tree
      // it came from.
      for (const char* name : {"Tree", "OtherTree"})
         for (const char* callback : {"onSelect", "onInspect", "onUnSelect"})
            recordMethod(name, callback);
   }

   // One object seen from both sides: the name scripts use and the pointer C++ uses.
   struct Class
   {
      const char* name;
      GuiTreeViewBase* tree;
   };
   std::vector<Class> classes() const { return {{"Tree", tree}, {"OtherTree", other}}; }

   // Replaces every TREE in a copy of the text. The search starts over after each replacement, so
   // it ends only because the names put in, Tree and OtherTree, do not contain the upper-case word
   // themselves.
   static std::string forTree(std::string text, const char* name)
   {
      for (size_t at; (at = text.find("TREE")) != std::string::npos;)
         text.replace(at, 4, name);
      return text;
   }

   /// Sizes of the icon-table images one frame draws (icons are 8 high; profile cells 16).
   static std::vector<S32> iconWidths(GuiDrawRecorder& draw, GuiTreeViewBase* tree)
   {
      // Operations from earlier frames are dropped first, so the widths belong to this one frame.
      draw.clear();
      tree->onPreRender();
      tree->onRender(tree->localToGlobalCoord(Point2I(0, 0)), RectI(0, 0, 800, 600));
      std::vector<S32> widths;
      for (const std::string& op : draw.drawing())
      {
         int x, y, w, h;
         // An operation of another kind makes sscanf return less than 4, and the && then keeps the
         // unset h from being read.
         if (std::sscanf(op.c_str(), "bitmap %d,%d %dx%d", &x, &y, &w, &h) == 4 && h == 8)
            widths.push_back(w);
      }
      return widths;
   }

   GuiOtherTreeViewCtrl* other = nullptr;
};
} // namespace

TEST_F(BothTrees, ScriptInterfaceDifferences)
{
   // With c under b under a, the first class puts the delimiter between all levels (a/b/c), while
   // the second puts it only before the last one (ab/c) and gives ab for b. The other rows expect
   // the same answer from both classes, with 0 for no selection and for unknown ids.
   const struct
   {
      const char* setup;
      const char* expression;
      const char* first;  // GuiTreeViewCtrl
      const char* second; // GuiOtherTreeViewCtrl
   } cases[] = {
      {"$a = TREE.insertItem(0, a); $b = TREE.insertItem($a, b); $c = TREE.insertItem($b, c);",
       "TREE.getTextToRoot($c, \"/\") SPC TREE.getTextToRoot($b, \"/\") SPC TREE.getTextToRoot($a, \"/\")",
       "a/b/c a/b a", "ab/c ab a"},
      {"", "TREE.getSelectedItem()", "0", "0"},
      {"TREE.insertItem(0, a); TREE.insertItem(0, b); TREE.selectItem(2);", "TREE.getSelectedItem()", "2", "2"},
      {"TREE.insertItem(0, a); TREE.selectItem(1); TREE.clear();", "TREE.getSelectedItem()", "0", "0"},
      {"TREE.insertItem(0, a);", "TREE.removeItem(99) SPC TREE.expandItem(99) SPC TREE.getChild(99)", "0 0 0",
       "0 0 0"},
   };
   for (const auto& c : cases)
      for (const Class& each : classes())
      {
         // Each row starts from an empty tree. The fixed ids in the setups, such as selectItem(2)
         // for the second item, count on numbering that starts again at 1.
         script(forTree("TREE.clear();", each.name));
         script(forTree(c.setup, each.name));
         EXPECT_EQ(eval(forTree(c.expression, each.name)), each.tree == other ? c.second : c.first)
            << each.name << ": " << c.expression;
      }
}

TEST_F(BothTrees, MessagesNameTheClass)
{
   // An empty text means that the class must stay silent, as the first one does when removing an
   // unknown item. The first class also reports a failed expandItem under the name
   // setItemExpanded.
   const struct
   {
      const char* call;
      const char* first;
      const char* second;
   } cases[] = {
      {"TREE.getChild(99);", "GuiTreeViewCtrl::getChild: invalid item id!",
       "GuiOtherTreeViewCtrl::getChild: invalid item id!"},
      {"TREE.expandItem(99);", "GuiTreeViewCtrl::setItemExpanded: invalid item id!",
       "GuiOtherTreeViewCtrl::expandItem: invalid item id!"},
      {"TREE.removeItem(99);", "", "GuiOtherTreeViewCtrl::removeItem: invalid item id!"},
      {"TREE.getTextToRoot(99, \"/\");", "GuiTreeViewCtrl::getTextToRoot: invalid start item id!",
       "GuiOtherTreeViewCtrl::getTextToRoot: invalid start item id!"},
   };
   for (const auto& c : cases)
      for (const Class& each : classes())
      {
         // Cleared right before the call, because the whole list of messages is compared: one
         // extra message fails the row.
         capture.clear();
         script(forTree(c.call, each.name));
         const std::string expected = each.tree == other ? c.second : c.first;
         if (expected.empty())
            EXPECT_TRUE(capture.messages().empty()) << each.name << ": " << c.call;
         else
            EXPECT_EQ(capture.texts(), std::vector<std::string>{expected}) << each.name << ": " << c.call;
      }
}

TEST_F(BothTrees, SelectingTwiceListsTheItemTwice)
{
   // Both list entries are item 1, so the recorded calls look alike in either order. What tells
   // the classes apart here is the note.
   const struct
   {
      const char* name;
      size_t listed;
      std::vector<std::string> unselects;
      bool note;
   } cases[] = {
      // The first class deselects the oldest entry first, the second the newest, with a note.
      {"Tree", 2, {"Tree.onUnSelect(1)", "Tree.onUnSelect(1)"}, false},
      {"OtherTree", 2, {"OtherTree.onUnSelect(1)", "OtherTree.onUnSelect(1)"}, true},
   };
   for (const auto& c : cases)
   {
      // The cast makes the base pointer the type of both arms of the conditional.
      GuiTreeViewBase* view = std::string(c.name) == "Tree" ? static_cast<GuiTreeViewBase*>(tree) : other;
      script(forTree("TREE.insertItem(0, a); TREE.selectItem(1); TREE.selectItem(1);", c.name));
      EXPECT_EQ(view->getSelectedItems().size(), c.listed) << c.name;
      // Throws away the onSelect calls made so far, leaving only what clearSelection causes.
      takeCalls();
      capture.clear();
      script(forTree("TREE.clearSelection();", c.name));
      EXPECT_EQ(takeCalls(), c.unselects) << c.name;
      EXPECT_EQ(capture.contains("called clear selection"), c.note) << c.name;
      EXPECT_TRUE(view->getSelectedItems().empty()) << c.name;
   }
}

TEST_F(BothTrees, ScriptItemIconsAndVirtualParents)
{
   for (const Class& each : classes())
   {
      std::string list;
      // Every icon gets its own width, 10 plus its index, so the width of a drawn bitmap tells
      // which icon was used: 13 is icon 3 and 16 is icon 6.
      for (S32 i = 0; i < GuiTreeViewBase::IconCount; ++i)
      {
         const std::string name = "icon" + std::to_string(i);
         writePlainImage(scratch, name, 10 + i, 8);
         list += (i ? ":" : "") + name;
      }
      each.tree->buildIconTable(list.c_str());
      // Normal image 3; the class icon of "Camera" is 6.
      script(forTree("TREE.insertItem(0, cam, \"\", \"Camera\", 3, 4);", each.name));
      // The item has both a normal image and a class name. The first class draws the image, the
      // second the icon of the class.
      EXPECT_EQ(iconWidths(draw, each.tree), std::vector<S32>{each.tree == other ? 10 + 6 : 10 + 3}) << each.name;

      // A childless script item marked as a virtual parent.
      GuiTreeViewBase::Item* item = each.tree->getItem(1);
      item->set(GuiTreeViewBase::Item::VirtualParent, true);
      EXPECT_EQ(each.tree->isParent(item), each.tree != other) << each.name;
   }
}

TEST_F(BothTrees, TheSecondClassClearsAtEveryWakeAndSleep)
{
   // With the flag off, the first class keeps its items through sleep. The second clears them all
   // the same.
   script("Tree.destroyTreeOnSleep = false; OtherTree.destroyTreeOnSleep = false;"
          "Tree.insertItem(0, a); OtherTree.insertItem(0, a);");
   // Recording starts after SetUp has already woken the tree, so only the wake caused by addObject
   // below is logged.
   recordMethod("OtherTree", "onDefineIcons");
   for (const Class& each : classes())
   {
      GuiControl* parent = each.tree->getParent();
      parent->removeObject(each.tree);
      EXPECT_EQ(each.tree->getItemCount(), each.tree == other ? 0 : 1) << each.name;
      // Inserted while the tree is out of its parent. The first class then wakes with a and b,
      // while the second loses b on waking.
      script(forTree("TREE.insertItem(0, b);", each.name));
      parent->addObject(each.tree);
      EXPECT_EQ(each.tree->getItemCount(), each.tree == other ? 0 : 2) << each.name;
   }
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"OtherTree.onDefineIcons()"});
}

TEST_F(BothTrees, TheSecondClassAlwaysDrawsTheDropMark)
{
   script("Tree.MouseDragging = false; OtherTree.MouseDragging = false;");
   for (const Class& each : classes())
   {
      script(forTree("TREE.insertItem(0, a); TREE.insertItem(0, b); TREE.insertItem(0, c);", each.name));
      each.tree->onPreRender();
      const Point2I origin = each.tree->localToGlobalCoord(Point2I(0, 0));
      // The press at y 10 lands in row 0, so item a is the one being dragged.
      each.tree->onMouseDown(at(origin + Point2I(20, 10)));
      // 8 pixels below the middle of row 1: the mark goes below it.
      each.tree->onMouseDragged(at(origin + Point2I(20, 20 + 18)));
      // Both classes work out the same drop position, so the difference checked below lies in the
      // drawing alone.
      ASSERT_EQ(each.tree->getDropPosition(), GuiTreeViewBase::DropBelow) << each.name;
      draw.clear();
      each.tree->onRender(origin, RectI(0, 0, 800, 600));
      bool mark = false;
      for (const std::string& op : draw.drawing())
         mark = mark || (op.rfind("line ", 0) == 0 && op.find(" 128 128 128 255") != std::string::npos);
      EXPECT_EQ(mark, each.tree == other) << each.name;
   }
}
