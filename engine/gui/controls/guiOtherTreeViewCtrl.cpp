/*
 * Supplies only what sets this tree class apart: one constant policy, read by the base
 * constructor, the field registration and the script method table. The behaviour itself lives in
 * the base class.
 */
#include "gui/controls/guiOtherTreeViewCtrl.h"

#include "gui/controls/guiTreeViewMethods.h"

IMPLEMENT_CONOBJECT(GuiOtherTreeViewCtrl);

// Defined above gMethods, whose constructor takes openUsage from it at program start; keep that
// order.
const GuiTreeViewPolicy GuiOtherTreeViewCtrl::Policy = {
   .className = "GuiOtherTreeViewCtrl",
   .switchableFields = false,
   .scriptVirtualParentIsParent = false,
   .selectsThroughHook = false,
   .clearSelectionNewestFirst = true,
   .expandErrorName = "expandItem",
   .removeItemReportsInvalidId = true,
   .topTextJoinsWithoutDelimiter = true,
   .revealRunsExpandHook = false,
   .scriptItemsDrawIconField = true,
   .openUsage = "(SimSet obj) Set the root of the tree view to the specified object, or to the root set.",
};

namespace
{
const GuiTreeViewScriptMethods gMethods("GuiOtherTreeViewCtrl", GuiOtherTreeViewCtrl::Policy.openUsage);
} // namespace

GuiOtherTreeViewCtrl::GuiOtherTreeViewCtrl() : GuiTreeViewBase(Policy) {}

void GuiOtherTreeViewCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addTreeViewFields<GuiOtherTreeViewCtrl>(Policy);
}
