/*
 * Registers the console class and hands its constant policy to GuiTreeViewBase, which keeps a
 * reference to it and does all the tree's work.
 */
#include "gui/controls/guiTreeViewCtrl.h"

#include "gui/controls/guiTreeViewMethods.h"

IMPLEMENT_CONOBJECT(GuiTreeViewCtrl);

const GuiTreeViewPolicy GuiTreeViewCtrl::Policy = {
   .className = "GuiTreeViewCtrl",
   .switchableFields = true,
   .scriptVirtualParentIsParent = true,
   .selectsThroughHook = true,
   .clearSelectionNewestFirst = false,
   .expandErrorName = "setItemExpanded",
   .removeItemReportsInvalidId = false,
   .topTextJoinsWithoutDelimiter = false,
   .revealRunsExpandHook = true,
   .scriptItemsDrawIconField = false,
   .openUsage = "(SimSet obj, bool okToEdit=true) Set the root of the tree view to the specified object, or to the "
                "root set.",
};

namespace
{
// Policy is defined above, so openUsage is set before this constructor reads it.
const GuiTreeViewScriptMethods gMethods("GuiTreeViewCtrl", GuiTreeViewCtrl::Policy.openUsage);
} // namespace

GuiTreeViewCtrl::GuiTreeViewCtrl() : GuiTreeViewBase(Policy) {}

void GuiTreeViewCtrl::initPersistFields()
{
   Parent::initPersistFields();
   // With switchableFields true this also registers destroyTreeOnSleep, MouseDragging and
   // MultipleSelections.
   addTreeViewFields<GuiTreeViewCtrl>(Policy);
}
