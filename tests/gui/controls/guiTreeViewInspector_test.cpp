/*
 * Tests a tree view that shows live sim objects: opening a set makes items that stand for the set
 * and its members, and the tree then follows what happens to those objects. The usual path is
 * open, expandItem, then frame(), after which rows() gives the listed rows with a dash for each
 * level of depth. Items and objects have separate ids, and itemOf leads from an object's name to
 * its item. Expansion and deletion act on the objects themselves, so a change made outside the
 * tree shows in it at a later frame.
 */
#include "gui/controls/treeViewTest.h"

#include "core/frameAllocator.h"

using namespace morvel::test;

namespace
{
class TreeInspector : public TreeViewTest
{
protected:
   void SetUp() override
   {
      TreeViewTest::SetUp();
      script("new SimGroup(Shown) { new ScriptObject(One); new ScriptObject(Two); new ScriptObject(Three); };");
   }

   static SimObject* object(const char* name) { return Sim::findObject(name); }
   // A name that finds no object gives "(none)", so a comparison fails instead of going through a
   // null pointer.
   static std::string idOf(const char* name) { return object(name) ? object(name)->getIdString() : "(none)"; }
};
} // namespace

TEST_F(TreeInspector, OpenMirrorsTheSetWhileShown)
{
   script("Tree.open(Shown);");
   EXPECT_EQ(rows(), "Shown");
   // The set is still collapsed, so the tree holds one item, without a child for any of the three
   // members.
   EXPECT_EQ(eval("Tree.getItemCount() SPC Tree.getChild(1)"), "1 0");
   // Members become children once the set is expanded and listed.
   script("Tree.expandItem(1);");
   frame();
   EXPECT_EQ(rows(), "Shown|-One|-Two|-Three");
   // A new member follows at the next frame; a deleted object's item goes.
   script("new ScriptObject(Four); Shown.add(Four); Two.delete();");
   frame();
   EXPECT_EQ(rows(), "Shown|-One|-Three|-Four");
   EXPECT_EQ(tree->getItemCount(), 4);
   // An object that leaves the set keeps its item; only deletion removes one.
   script("Shown.remove(Three);");
   frame();
   EXPECT_EQ(rows(), "Shown|-One|-Three|-Four");
   // Three is outside the group by now, so it has to be deleted on its own.
   script("Three.delete();");
}

TEST_F(TreeInspector, RemovingAnItemDeletesItsObjectClearingDoesNot)
{
   script("Tree.open(Shown); Tree.expandItem(1);");
   frame();
   EXPECT_EQ(eval("Tree.removeItem(" + std::to_string(itemOf("One")->id) + ")"), "1");
   // Objects are looked up by name again after the removal, since a pointer kept from before would
   // dangle.
   EXPECT_EQ(object("One"), nullptr);
   EXPECT_EQ(rows(), "Shown|-Two|-Three");
   script("Tree.clear();");
   EXPECT_EQ(tree->getItemCount(), 0);
   EXPECT_NE(object("Two"), nullptr);
   EXPECT_NE(object("Shown"), nullptr);
}

TEST_F(TreeInspector, ItemsSpeakForTheirObjects)
{
   script("Tree.open(Shown); Tree.expandItem(1);");
   frame();
   const std::string two = std::to_string(itemOf("Two")->id);
   EXPECT_EQ(eval("Tree.getItemValue(1)"), idOf("Shown"));
   capture.clear();
   const struct
   {
      std::string call;
      const char* result;
      std::string message;
   } cases[] = {
      {"Tree.getItemText(1)", "", "Tried to get the text for item 1, which is InspectorData!"},
      {"Tree.editItem(" + two + ", x, y)", "0",
       "GuiTreeViewCtrl::editItem: item " + two + " is inspector data and may not be modified!"},
      {"Tree.getTextToRoot(" + two + ", \"/\")", "",
       "GuiTreeViewCtrl::getTextToRoot: cannot get text to root of inspector data items"},
      {"Tree.findItemByName(Two)", "0", "Tried to get the text for item " + two + ", which is InspectorData!"},
   };
   for (const auto& c : cases)
   {
      // Two of the messages share their wording, so the log is emptied for each call to keep an
      // earlier report from satisfying a later check.
      capture.clear();
      EXPECT_EQ(eval(c.call), c.result) << c.call;
      EXPECT_TRUE(capture.contains(c.message)) << c.call;
   }
   // A script item below an inspector item: its path leaves the inspector part empty.
   script("$s = Tree.insertItem(" + two + ", sub);");
   // Shown and Two each add an empty text and a delimiter, then comes the script item: "" + "/" +
   // "" + "/" + "sub".
   EXPECT_EQ(eval("Tree.getTextToRoot($s, \"/\")"), "//sub");

   // Frame allocator memory taken after this marker is given back when it goes out of scope, so
   // the display text is compared as a std::string copy made while the marker lives.
   FrameAllocatorMarker scratch;
   EXPECT_EQ(std::string(tree->getDisplayText(tree->getItem(1))), idOf("Shown") + ": Shown - SimGroup");
}

TEST_F(TreeInspector, ClassIconsByClassName)
{
   // Icon 29 is the fallback for class names without an icon of their own, the empty name
   // included. That "marker" lands there while "Marker" gets 19 shows that case matters.
   const struct
   {
      const char* className;
      S32 icon;
   } cases[] = {
      {"SimGroup", 1}, {"Camera", 6}, {"InteriorInstance", 12}, {"Marker", 19}, {"PathMarker", 19},
      {"WaterBlock", 28}, {"marker", 29}, {"ScriptObject", 29}, {"", 29},
   };
   for (const auto& c : cases)
      EXPECT_EQ(GuiTreeViewBase::getClassIcon(c.className), c.icon) << c.className;
   script("Tree.open(Shown); Tree.expandItem(1);");
   frame();
   EXPECT_EQ(tree->getItem(1)->icon, 1);
   EXPECT_EQ(itemOf("One")->icon, 29);
}

TEST_F(TreeInspector, ExpansionIsSharedByTreesShowingTheObject)
{
   GuiTreeViewCtrl* second = makeControl<GuiTreeViewCtrl>(makeControl<GuiScrollCtrl>(view->getParent()), "Second",
                                                          "profile = TreeProfile;");
   ASSERT_TRUE(second && second->isAwake());
   script("Tree.open(Shown); Second.open(Shown); Tree.expandItem(1);");
   // Only Tree was told to expand, yet the second tree must list Shown and its three members, as
   // the expanded state belongs to the object. Collapsing through Second then has to show in Tree.
   second->onPreRender();
   EXPECT_EQ(second->getVisibleItems().size(), 4u);
   script("Second.expandItem(1, false);");
   frame();
   EXPECT_EQ(rows(), "Shown");
}

TEST_F(TreeInspector, RemovingFromASetKeepsTheOrder)
{
   script("new SimSet(Ordered) { }; Ordered.add(One); Ordered.add(Two); Ordered.add(Three); Ordered.add(Shown);");
   SimSet* ordered = dynamic_cast<SimSet*>(object("Ordered"));
   // Filling the gap with the last member would give "Shown Two Three", so the expected text
   // catches a removal that does not keep the order.
   GuiTreeViewBase::removeFromSet(ordered, object("One"));
   EXPECT_EQ(members("Ordered"), "Two Three Shown");
   GuiTreeViewBase::removeFromSet(ordered, object("Shown"));
   EXPECT_EQ(members("Ordered"), "Two Three");
   // One has already left the set: removing an object that is not a member changes nothing.
   GuiTreeViewBase::removeFromSet(ordered, object("One"));
   EXPECT_EQ(members("Ordered"), "Two Three");
}

TEST_F(TreeInspector, AltClickChoosesTheInstantGroup)
{
   script("new SimGroup(Inner) { }; Shown.add(Inner); Tree.open(Shown); Tree.expandItem(1);");
   frame();
   // The clicks below go by row number, so the test stops here if One is not row 1 or Inner not
   // row 4.
   ASSERT_EQ(rows(), "Shown|-One|-Two|-Three|-Inner");
   Con::setVariable("$instantGroup", "before");
   // One is not a group, so the click marks its item in the tree but leaves the script variable at
   // "before". The click on Inner, a group, changes the variable too.
   tree->onMouseDown(at(rowPoint(1), ModAlt));
   EXPECT_EQ(Con::getVariable("$instantGroup"), std::string("before"));
   EXPECT_EQ(tree->getInstantGroupItemId(), itemOf("One")->id);
   tree->onMouseDown(at(rowPoint(4), ModLAlt));
   EXPECT_EQ(Con::getVariable("$instantGroup"), idOf("Inner"));
   EXPECT_TRUE(tree->getSelectedItems().empty());
}

TEST_F(TreeInspector, LockingTouchesOnlyInspectorSelections)
{
   script("Tree.open(Shown); Tree.expandItem(1); $s = Tree.insertItem(1, scripted);");
   frame();
   // The selected item was inserted by script and stands for no object, so there is nothing for
   // this call to lock.
   script("Tree.addSelection($s); Tree.lockSelection(true);");
   EXPECT_FALSE(object("One")->isLocked());
   // addSelection gets object ids here, where it got an item id above. Called without an argument,
   // lockSelection locks: One is locked, unlocked and deselected before Two is locked, so One ends
   // up locked if its deselection fails.
   script("Tree.addSelection(One.getId()); Tree.lockSelection(); Tree.lockSelection(false);"
          "Tree.removeSelection(One.getId()); Tree.addSelection(Two.getId()); Tree.lockSelection();");
   EXPECT_FALSE(object("One")->isLocked());
   EXPECT_TRUE(object("Two")->isLocked());
}

TEST_F(TreeInspector, ADeletedSetLeavesItsMembersAlive)
{
   // Members shown under a set that is deleted lose their items, not their objects.
   script("new SimSet(Refs) { }; Refs.add(One); Shown.add(Refs); Tree.open(Shown); Tree.expandItem(1);");
   frame();
   script("Tree.expandItem(" + std::to_string(itemOf("Refs")->id) + ");");
   frame();
   ASSERT_EQ(rows(), "Shown|-One|-Two|-Three|-Refs|--One");
   script("Refs.delete();");
   frame();
   EXPECT_EQ(rows(), "Shown|-One|-Two|-Three");
   EXPECT_NE(object("One"), nullptr);
   // Six items fall to four: those of Refs and of One below it are gone, while One's item directly
   // under Shown stays.
   EXPECT_EQ(tree->getItemCount(), 4);
}

TEST_F(TreeInspector, ObjectsDeletedByScriptLeaveAtTheNextFrames)
{
   script("new SimGroup(Inner) { new ScriptObject(Deep); }; Shown.add(Inner); Tree.open(Shown);"
          "Tree.expandItem(1);");
   // Expanding the object itself works before Inner has an item, so a single frame lists Deep as
   // well.
   object("Inner")->setExpanded(true);
   frame();
   ASSERT_EQ(rows(), "Shown|-One|-Two|-Three|-Inner|--Deep");
   tree->addSelection(itemOf("Deep")->id);
   // Deep is selected when it is deleted, so its id must leave the selection along with its item.
   script("Deep.delete(); Two.delete();");
   frame();
   EXPECT_EQ(rows(), "Shown|-One|-Three|-Inner");
   EXPECT_TRUE(tree->getSelectedItems().empty());
   // Deleting the group deletes its members with it. Two frames pass before the tree is expected
   // to be empty.
   script("Shown.delete();");
   frame();
   frame();
   EXPECT_EQ(rows(), "");
   EXPECT_EQ(tree->getItemCount(), 0);
}
