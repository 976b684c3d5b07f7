// Scripts that change the tree or the object model while the tree walks its items:
// these run under AddressSanitizer, which reports any item or object used after it went.
#include "gui/controls/treeViewTest.h"

#include "platformSDL/keyCodes.h"

using namespace morvel::test;

namespace
{
/// A second tree, Churn, whose script callbacks change it (the callbacks of the shared
/// Tree stay untouched for the other tests).
class TreeScriptChanges : public TreeViewTest
{
protected:
   // The callbacks evaluate global strings, so a test changes what they do by setting a variable
   // and need not redefine any function. They are bound to the name Churn and the class
   // ChurnVictim, which lets a control created later under the same name pick them up.
   void SetUp() override
   {
      TreeViewTest::SetUp();
      churn = makeControl<GuiTreeViewCtrl>(makeControl<GuiScrollCtrl>(view->getParent()), "Churn",
                                           "profile = TreeProfile;");
      ASSERT_TRUE(churn && churn->isAwake());
      script("function Churn::onSelect(%this, %id) { eval($onSelect); }"
             "function Churn::onUnSelect(%this, %id) { eval($onUnSelect); }"
             "function ChurnVictim::onRemove(%this, %id) { eval($onRemove); }"
             "$onSelect = \"\"; $onUnSelect = \"\"; $onRemove = \"\";");
   }

   /// A shown group of five objects whose removal runs $onRemove, all selected.
   void showVictims()
   {
      // Survivors of an earlier pass go first, and deleting them runs $onRemove; callers must
      // therefore have emptied that variable before they get here.
      script("if (isObject(Victims)) Victims.delete(); new SimGroup(Victims) {"
             "new ScriptObject(V0) { class = ChurnVictim; }; new ScriptObject(V1) { class = ChurnVictim; };"
             "new ScriptObject(V2) { class = ChurnVictim; }; new ScriptObject(V3) { class = ChurnVictim; };"
             "new ScriptObject(V4) { class = ChurnVictim; }; }; Churn.open(Victims); Churn.expandItem(1);");
      churn->onPreRender();
      // The loop walks a copy of the visible list, so nothing that selecting does to the tree's
      // own list can upset it. The group's row is selected along with the five objects, and V4,
      // the last row, becomes the newest selection.
      for (GuiTreeViewBase::Item* item : std::vector<GuiTreeViewBase::Item*>(churn->getVisibleItems()))
         churn->addSelection(item->id);
   }

   // Not owned here: a script may delete the control, and the test that lets this happen resets
   // the pointer itself.
   GuiTreeViewCtrl* churn = nullptr;
};
} // namespace

// Each script runs from inside a victim's removal, while deleteSelection is still at work. Between
// them they delete other selected objects, drop all items or one, re-enter the deletion and
// rebuild the tree, each once by call and once by the Delete key.
TEST_F(TreeScriptChanges, DeletingTheSelectionWhileRemovalScriptsChangeTheTree)
{
   const char* scripts[] = {
      "if (isObject(V3)) V3.delete(); if (isObject(V4)) V4.delete();",
      "Churn.clear();",
      "Churn.removeItem(Churn.getChild(1));",
      "Churn.deleteSelection();",
      "Churn.open(Victims); Churn.expandItem(1);",
   };
   for (const char* onRemove : scripts)
      for (const bool byKey : {false, true})
      {
         showVictims();
         // Set only once the victims are shown, otherwise clearing away the previous group would
         // already run the script.
         Con::setVariable("$onRemove", onRemove);
         if (byKey)
            EXPECT_TRUE(churn->onKeyDown(key(KEY_DELETE)));
         else
            churn->deleteSelection();
         Con::setVariable("$onRemove", "");
         // The newest selection goes first: its object is always deleted.
         EXPECT_EQ(Sim::findObject("V4"), nullptr) << onRemove;
         // The group's own row was selected too, but the group has to outlive the deletion.
         EXPECT_NE(Sim::findObject("Victims"), nullptr) << onRemove;
         churn->onPreRender();
         churn->onPreRender();
         // Whatever rows remain or were rebuilt, an inspector item among them must still have its
         // object.
         for (const GuiTreeViewBase::Item* item : churn->getVisibleItems())
            EXPECT_TRUE(!item->isInspectorData() || item->object) << onRemove;
      }
}

TEST_F(TreeScriptChanges, ATreeDeletedByItsOwnRemovalScripts)
{
   for (const char* call : {"Churn.deleteSelection();", "Churn.removeItem(2);", "Churn.clearSelection();"})
   {
      // The first pass uses the control from SetUp; later passes find the pointer null and need a
      // new one.
      if (!churn)
      {
         churn = makeControl<GuiTreeViewCtrl>(makeControl<GuiScrollCtrl>(view->getParent()), "Churn",
                                              "profile = TreeProfile;");
         ASSERT_TRUE(churn && churn->isAwake());
      }
      showVictims();
      // Both hooks are armed because the calls reach script differently: the first two by removing
      // objects, clearSelection by deselecting. The isObject guard covers hooks that run again
      // once Churn is gone.
      Con::setVariable("$onRemove", "if (isObject(Churn)) Churn.delete();");
      Con::setVariable("$onUnSelect", "if (isObject(Churn)) Churn.delete();");
      script(call);
      Con::setVariable("$onRemove", "");
      Con::setVariable("$onUnSelect", "");
      EXPECT_EQ(Sim::findObject("Churn"), nullptr) << call;
      // The pointer dangles by now, and the null is what makes the next pass create a new control.
      churn = nullptr;
   }
}

// Items are numbered 1 Victims, 2 Nest, 3 V0 and 4 V1, hence the four rows. Removing item 2
// deletes Nest, whose members then run a script that may remove the same item again; the outer
// call must still return true.
TEST_F(TreeScriptChanges, RemovingAnItemDeletesObjectsOnlyAfterUnlinkingThem)
{
   // A group whose members' removal scripts clear the tree or remove the group's item.
   for (const char* onRemove : {"Churn.clear();", "Churn.removeItem(2);", "Churn.removeItem(0);"})
   {
      script("if (isObject(Victims)) Victims.delete(); new SimGroup(Victims) { new SimGroup(Nest) {"
             "new ScriptObject(V0) { class = ChurnVictim; }; new ScriptObject(V1) { class = ChurnVictim; }; }; };"
             "Churn.open(Victims); Churn.expandItem(1);");
      Sim::findObject("Nest")->setExpanded(true);
      churn->onPreRender();
      churn->onPreRender();
      ASSERT_EQ(churn->getVisibleItems().size(), 4u);
      Con::setVariable("$onRemove", onRemove);
      EXPECT_TRUE(churn->removeItem(2));
      Con::setVariable("$onRemove", "");
      EXPECT_EQ(Sim::findObject("Nest"), nullptr) << onRemove;
      churn->onPreRender();
   }
}

// Item 1 is p and items 2 to 5 are c0 to c3. In the case that removes neighbours, deselecting item
// 2 removes item 3 and then item 1, its own parent.
TEST_F(TreeScriptChanges, SelectionCallbacksRemovingItems)
{
   const struct
   {
      const char* onSelect;
      const char* onUnSelect;
      bool single;
   } cases[] = {
      {"Churn.removeItem(%id);", "", false},
      {"Churn.clear();", "", false},
      {"", "Churn.removeItem(%id);", true},
      {"", "Churn.clear();", true},
      {"", "Churn.removeItem(%id + 1); Churn.removeItem(%id - 1);", false},
      {"Churn.clearSelection();", "Churn.removeItem(%id);", true},
   };
   for (const auto& c : cases)
   {
      // Emptied before the rebuild, so that clearing the old selection and items does not run the
      // previous case's scripts.
      Con::setVariable("$onSelect", "");
      Con::setVariable("$onUnSelect", "");
      script(std::string("Churn.MultipleSelections = ") + (c.single ? "false" : "true") +
             "; Churn.clearSelection(); Churn.clear(); $p = Churn.insertItem(0, p);"
             "for (%i = 0; %i < 4; %i++) Churn.insertItem($p, \"c\" @ %i); Churn.expandItem($p);");
      churn->onPreRender();
      Con::setVariable("$onSelect", c.onSelect);
      Con::setVariable("$onUnSelect", c.onUnSelect);
      // Clicks, keys and script selection through the callbacks.
      const Point2I origin = churn->localToGlobalCoord(Point2I(0, 0));
      // Rows are 20 pixels high, so row 2 is clicked at y 50, its middle. Earlier callbacks may
      // have emptied the tree, in which case the click meets no row.
      for (S32 row : {1, 2, 3})
      {
         churn->onPreRender();
         churn->onMouseDown(at(origin + Point2I(40, row * 20 + 10)));
      }
      churn->onPreRender();
      churn->onKeyDown(key(KEY_DOWN));
      churn->onKeyDown(key(KEY_UP));
      // The ids are fixed, so some of these calls name items that a callback has already removed.
      script("Churn.selectItem(2); Churn.selectItem(3); Churn.addSelection(4); Churn.selectItem(3, false);"
             "Churn.clearSelection(); Churn.addSelection(5); Churn.deleteSelection();");
      churn->onPreRender();
      // No callback inserts anything, so the five items built above are the upper limit.
      EXPECT_LE(churn->getItemCount(), 5) << c.onSelect << " / " << c.onUnSelect;
   }
   Con::setVariable("$onSelect", "");
   Con::setVariable("$onUnSelect", "");
}

// Expanded, the rows are 0 Holder, 1 From, 2 M0, 3 M1, 4 M2, 5 Into and 6 M3.
TEST_F(TreeScriptChanges, DroppingSeveralObjectsBetweenSets)
{
   script("new SimGroup(Holder) { new SimGroup(From) { new ScriptObject(M0); new ScriptObject(M1);"
          "new ScriptObject(M2); }; new SimGroup(Into) { new ScriptObject(M3); }; }; Churn.open(Holder);");
   for (const char* name : {"Holder", "From", "Into"})
      Sim::findObject(name)->setExpanded(true);
   churn->onPreRender();
   ASSERT_EQ(churn->getVisibleItems().size(), 7u);
   // M0 and M2 selected, then dragged onto Into.
   const Point2I origin = churn->localToGlobalCoord(Point2I(0, 0));
   churn->onMouseDown(at(origin + Point2I(60, 2 * 20 + 10)));
   // Control adds M2 to the selection without dropping M0, and the drag starts from this press.
   churn->onMouseDown(at(origin + Point2I(60, 4 * 20 + 10), ModControl));
   // Ten pixels down is the centre of Into's row, so the drop goes into the group and not above or
   // below it.
   churn->onMouseDragged(at(origin + Point2I(20, 5 * 20 + 10)));
   churn->onMouseUp(at(origin + Point2I(20, 5 * 20 + 10)));
   churn->onPreRender();
   EXPECT_EQ(members("From"), "M1");
   // The dropped objects stand in front of the existing member and keep their order among
   // themselves.
   EXPECT_EQ(members("Into"), "M0 M2 M3");
}
