#pragma once
// The behaviour that distinguishes one tree view class from another. Every tree view
// shares its item model, inspector mode, input handling and drawing (GuiTreeViewBase);
// a class is a policy plus its class record.
#include "platform/types.h"

struct GuiTreeViewPolicy
{
   /// The class name that starts the messages ("%s::getChild: invalid item id!").
   const char* className;
   /// The script fields destroyTreeOnSleep, MouseDragging and MultipleSelections exist
   /// and decide. Without them the tree clears at every wake and sleep, always takes
   /// multiple selections and always draws the drop mark (what the fields start as).
   bool switchableFields;
   /// A script item marked as a virtual parent is a parent before it has children.
   bool scriptVirtualParentIsParent;
   /// selectItem reports through the onItemSelected hook after addSelection. Otherwise it
   /// puts the item in front of the selection itself, clears nothing and makes the script
   /// callbacks directly. Either way the item becomes the selected item id.
   bool selectsThroughHook;
   /// clearSelection prints a note and deselects the newest entry first (else the oldest).
   bool clearSelectionNewestFirst;
   /// The name the invalid-id error of expanding carries after "Class::".
   const char* expandErrorName;
   /// removeItem of an id naming nothing prints an error (else it is silent).
   bool removeItemReportsInvalidId;
   /// getTextToRoot joins the topmost ancestor's text without the delimiter.
   bool topTextJoinsWithoutDelimiter;
   /// Showing an item (scrollVisible, a click on a button) runs onVirtualParentExpand.
   bool revealRunsExpandHook;
   /// Script items draw the icon of their icon field (1 or 2 for parents, as groups)
   /// instead of their normal and expanded images.
   bool scriptItemsDrawIconField;
   /// The usage text of the script method open.
   const char* openUsage;
};
