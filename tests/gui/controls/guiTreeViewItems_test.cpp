#include "gui/controls/treeViewTest.h"

using namespace morvel::test;

namespace
{
using TreeItems = TreeViewTest;

/// Counts the hooks of on-demand trees.
class HookedTree : public GuiTreeViewCtrl
{
public:
   bool onVirtualParentExpand(Item* item) override
   {
      ++expands;
      return GuiTreeViewCtrl::onVirtualParentExpand(item);
   }
   int expands = 0;
};
} // namespace

TEST_F(TreeItems, ScriptInterface)
{
   const struct
   {
      const char* setup;
      const char* result; // script expression
      const char* expected;
   } cases[] = {
      // The first item is the root; the next top-level item follows it.
      {"$a = Tree.insertItem(0, a, 1, \"\"); $b = Tree.insertItem(0, b);",
       "$a SPC $b SPC Tree.getFirstRootItem() SPC Tree.getNextSibling($a) SPC Tree.getPrevSibling($b)",
       "1 2 1 2 1"},
      // A released id is reused first.
      {"Tree.insertItem(0, a); Tree.insertItem(0, b); Tree.removeItem(1);",
       "Tree.insertItem(0, c) SPC Tree.getItemCount()", "1 2"},
      // A subtree goes whole: a > b > c, then d.
      {"$a = Tree.insertItem(0, a); $b = Tree.insertItem($a, b); Tree.insertItem($b, c); Tree.insertItem(0, d);",
       "Tree.getItemCount() SPC Tree.removeItem($a) SPC Tree.getItemCount() SPC Tree.getFirstRootItem()",
       "4 1 1 4"},
      {"Tree.insertItem(0, a); Tree.insertItem(0, b);",
       "Tree.removeItem(99) SPC Tree.getItemCount() SPC Tree.removeItem(0) SPC Tree.getItemCount()", "0 2 1 0"},
      {"$a = Tree.insertItem(0, a); $b = Tree.insertItem($a, b); $c = Tree.insertItem($b, c);",
       "Tree.getTextToRoot($c, \"/\") @ \" \" @ Tree.getTextToRoot($c, \"\") @ \" \" @ Tree.getTextToRoot($a, \"/\")",
       "a/b/c abc a"},
      {"Tree.insertItem(0, a); Tree.insertItem(0, b); Tree.moveItemUp(2);",
       "Tree.getFirstRootItem() SPC Tree.getNextSibling(2) SPC Tree.getPrevSibling(1)", "2 1 2"},
      {"$a = Tree.insertItem(0, a, \"v\"); Tree.editItem($a, x, y);",
       "Tree.getItemText($a) @ Tree.getItemValue($a) @ Tree.findItemByName(x) @ Tree.findItemByName(a)", "xy10"},
      // Children of a collapsed parent are not listed until it expands.
      {"$a = Tree.insertItem(0, a); Tree.insertItem($a, b);", "getWord(Tree.getExtent(), 1)", "20"},
      {"$a = Tree.insertItem(0, a); Tree.insertItem($a, b); Tree.expandItem($a);",
       "Tree.expandItem($a) SPC getWord(Tree.getExtent(), 1)", "1 20"},
   };
   capture.clear();
   for (const auto& c : cases)
   {
      script("Tree.clear();");
      script(c.setup);
      EXPECT_EQ(eval(c.result), c.expected) << c.setup;
   }
   // The expanded child shows after the next frame.
   script("Tree.clear(); $a = Tree.insertItem(0, a); Tree.insertItem($a, b); Tree.expandItem($a);");
   frame();
   EXPECT_EQ(rows(), "a|-b");
   EXPECT_FALSE(capture.contains("invalid"));
}

TEST_F(TreeItems, RowsListedAtInsertMatchARebuild)
{
   // Items inserted into expanded parents are listed at once, as a rebuild lists them.
   script("Tree.addSelection(6); $a = Tree.insertItem(0, a); Tree.expandItem($a);");
   frame();
   const struct
   {
      const char* inserts;
      const char* rows;
   } steps[] = {
      {"$b = Tree.insertItem($a, b); Tree.insertItem($b, hidden); $d = Tree.insertItem(0, d);"
       "Tree.insertItem($a, \"a longer text\");",
       "a|-b|-a longer text|d"},
      {"Tree.insertItem($d, six);", "a|-b|-a longer text|d|-six"},
   };
   for (const auto& step : steps)
   {
      script(step.inserts);
      const std::string listed = rows();
      const Point2I extent = tree->getExtent();
      EXPECT_EQ(listed, step.rows);
      frame();
      EXPECT_EQ(rows(), listed);
      EXPECT_EQ(tree->getExtent(), extent);
      script("Tree.expandItem($d);");
      frame();
   }
   // A remembered id is selected as soon as its item is listed.
   EXPECT_TRUE(tree->getItem(6)->has(Item::Selected));
}

TEST_F(TreeItems, BadIdsReportAndReturnEmptyValues)
{
   script("Tree.insertItem(0, a);");
   const struct
   {
      const char* call;
      const char* result;
      const char* message;
   } cases[] = {
      {"Tree.getChild(5)", "0", "GuiTreeViewCtrl::getChild: invalid item id!"},
      {"Tree.getParent(0)", "0", "GuiTreeViewCtrl::getParent: invalid item id!"},
      {"Tree.getNextSibling(-3)", "0", "GuiTreeViewCtrl::getNextSibling: invalid item id!"},
      {"Tree.getPrevSibling(2)", "0", "GuiTreeViewCtrl::getPrevSibling: invalid item id!"},
      {"Tree.getItemText(2)", "", "GuiTreeViewCtrl::getItemText: invalid item id!"},
      {"Tree.getItemValue(2)", "", "GuiTreeViewCtrl::getItemValue: invalid item id!"},
      {"Tree.editItem(2, x, y)", "0", "GuiTreeViewCtrl::editItem: invalid item id!"},
      {"Tree.expandItem(7)", "0", "GuiTreeViewCtrl::setItemExpanded: invalid item id!"},
      {"Tree.getTextToRoot(7, \"/\")", "", "GuiTreeViewCtrl::getTextToRoot: invalid start item id!"},
      {"Tree.insertItem(2, x)", "0", "GuiTreeViewCtrl::insertItem: invalid parent id!"},
   };
   for (const auto& c : cases)
   {
      capture.clear();
      EXPECT_EQ(eval(c.call), c.result) << c.call;
      EXPECT_TRUE(capture.contains(c.message)) << c.call;
   }
   // A freed id in the table is a different error; moving the first item up another.
   script("Tree.insertItem(0, b); Tree.insertItem(0, c); Tree.removeItem(2);");
   capture.clear();
   EXPECT_EQ(eval("Tree.insertItem(2, x)"), "0");
   EXPECT_TRUE(capture.contains("GuiTreeViewCtrl::insertItem: parent item invalid!"));
   script("Tree.moveItemUp(1);");
   EXPECT_TRUE(capture.contains("GuiTreeViewCtrl::moveItemUp: no previous sibling - how'd this get called?"));
}

TEST_F(TreeItems, TextsAreCutAtCharacterBoundaries)
{
   // Item texts are taken up to 127 bytes, the whole path up to 1023; a cut never
   // splits a character.
   const std::string longText = std::string(126, 'a') + "\xC3\xA9" + "tail";
   script("$a = Tree.insertItem(0, \"" + longText + "\"); $b = Tree.insertItem($a, b);");
   EXPECT_EQ(eval("Tree.getTextToRoot($b, \"/\")"), std::string(126, 'a') + "/b");

   std::string chain = "$p = 0;";
   for (int i = 0; i < 10; ++i)
      chain += "$p = Tree.insertItem($p, \"" + std::string(126, 'x') + "\");";
   script("Tree.clear();" + chain);
   const std::string path = eval("Tree.getTextToRoot($p, \"\xC3\xA9\")");
   // Eight texts and seven two-byte delimiters make 1022 bytes: the eighth delimiter
   // would be split by the cut at 1023.
   EXPECT_EQ(path.size(), 1022u);
   EXPECT_EQ(path.back(), 'x');
}

TEST_F(TreeItems, IdsStopAtTheSixteenBitLimit)
{
   for (S32 i = 0; i < GuiTreeViewBase::MaxItemId; ++i)
      ASSERT_NE(tree->createItem(0), nullptr);
   capture.clear();
   EXPECT_EQ(eval("Tree.insertItem(0, over)"), "0");
   EXPECT_TRUE(capture.contains("no item id left"));
   EXPECT_EQ(tree->getItemCount(), GuiTreeViewBase::MaxItemId);
   // A released id is still handed out.
   EXPECT_EQ(eval("Tree.removeItem(40) SPC Tree.insertItem(0, back)"), "1 40");
}

TEST_F(TreeItems, ExpandingAnExpandedItemCallsNoHook)
{
   HookedTree* hooked = new HookedTree;
   ASSERT_TRUE(hooked->registerObject());
   hooked->setStaticField("profile", "TreeProfile");
   view->addObject(hooked);
   ASSERT_TRUE(hooked->isAwake());
   const S32 id = hooked->insertItem(0, "parent", "", "", 0, 1);
   hooked->getItem(id)->set(Item::VirtualParent, true);
   EXPECT_TRUE(hooked->setItemExpanded(id, true));
   EXPECT_EQ(hooked->expands, 1);
   EXPECT_TRUE(hooked->setItemExpanded(id, true));
   EXPECT_EQ(hooked->expands, 1);
   // A script virtual parent is a parent before it has children.
   EXPECT_TRUE(hooked->isParent(hooked->getItem(id)));
   hooked->deleteObject();
}

TEST_F(TreeItems, SleepAndWakeClearOnlyWhenAsked)
{
   script("function Tree::onDefineIcons(%this) { $iconCalls++; return true; }");
   for (const bool clears : {true, false})
   {
      script(std::string("$iconCalls = 0; Tree.destroyTreeOnSleep = ") + (clears ? "true" : "false") +
             "; Tree.clear(); Tree.insertItem(0, a);");
      view->removeObject(tree);
      view->addObject(tree);
      ASSERT_TRUE(tree->isAwake());
      EXPECT_EQ(tree->getItemCount(), clears ? 0 : 1);
      EXPECT_EQ(Con::getIntVariable("$iconCalls"), clears ? 1 : 0);
   }
}

TEST_F(TreeItems, ClearedTreesFillAgainAndATreeThatCannotWakeIsGone)
{
   // Filled, cleared and filled again, each new item listed as it comes.
   for (const int size : {1000, 3000})
   {
      script("Tree.clear(); for (%i = 0; %i < " + std::to_string(size) + "; %i++) Tree.insertItem(0, \"item\" @ %i);");
      EXPECT_EQ(tree->getVisibleItems().size(), size_t(size));
      EXPECT_EQ(eval("Tree.getItemCount()"), std::to_string(size));
   }
   frame();
   EXPECT_EQ(tree->getVisibleItems().size(), 3000u);
   EXPECT_EQ(eval("Tree.getItemText(Tree.getFirstRootItem())"), "item0");

   // A tree whose profile has no cells deletes itself as it wakes; what script asks of
   // it afterwards finds no object.
   makeProfile("NoCellsProfile", "fontType = Fixture; fontSize = 12;");
   script("Tree.getGroup().add(new GuiTreeViewCtrl(Broken) { profile = NoCellsProfile; });");
   EXPECT_EQ(eval("isObject(Broken)"), "0");
   capture.clear();
   script("Broken.clear(); Broken.insertItem(0, a);");
   EXPECT_TRUE(capture.contains("Unable to find object: 'Broken'"));
}

TEST_F(TreeItems, IconTableIsCutAndKeepsLaterEntries)
{
   useIcons();
   // A name is cut to 63 bytes without splitting a character: the second name loads
   // the image written under its first 62 bytes.
   const std::string stem = std::string(62, 'n');
   writePlainImage(scratch, stem, 40, 8);
   const std::string list = "icon3:" + stem + "\xC3\xA9" + "ignored\tnot:a:name";
   EXPECT_EQ(eval("Tree.buildIconTable(\"" + list + "\")"), "1");
   EXPECT_EQ(tree->getIcon(0).getBitmapWidth(), 13u);
   EXPECT_EQ(tree->getIcon(1).getBitmapWidth(), 40u);
   // Entries past the names given keep what they held.
   EXPECT_EQ(tree->getIcon(2).getBitmapWidth(), 12u);
   EXPECT_EQ(tree->getIcon(31).getBitmapWidth(), 41u);
   // A name that does not load leaves its entry empty.
   tree->buildIconTable("missing");
   EXPECT_FALSE(tree->getIcon(0).isValid());
}
