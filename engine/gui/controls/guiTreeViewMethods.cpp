/*
 * Exposes the tree view to scripts: each function in TreeViewScript unpacks console arguments,
 * forwards to one GuiTreeViewBase call and hands back a plain result. The constructor at the end
 * ties these functions to a class name with their usage texts and argument limits. In argv the
 * script's own arguments start at index 2, and optional ones are tested through argc before they
 * are read. Every function goes through asTree first, so a call on some other kind of object
 * prints an error and yields 0, false, an empty string or nothing.
 */
#include "gui/controls/guiTreeViewMethods.h"

#include "gui/controls/guiTreeViewBase.h"
#include "platform/scriptConversions.h"

#include <cstring>

namespace
{
// Narrows the console's object to a tree view. A null object fails the cast too, so callers test
// just the result; the method name only serves the message, as in "clear - the object is not a
// tree view."
GuiTreeViewBase* asTree(SimObject* object, const char* method)
{
   GuiTreeViewBase* tree = dynamic_cast<GuiTreeViewBase*>(object);
   if (!tree)
      Con::errorf("%s - the object is not a tree view.", method);
   return tree;
}

// Copies into a console return buffer, so the script's result does not depend on the item's own
// text staying alive. The extra byte holds the terminator strcpy writes; text must not be null.
const char* returnText(const char* text)
{
   char* buffer = Con::getReturnBuffer(U32(std::strlen(text) + 1));
   std::strcpy(buffer, text);
   return buffer;
}
} // namespace

// The methods, named as scripts call them.
namespace TreeViewScript
{
namespace
{
S32 findItemByName(SimObject* object, S32, const char** argv)
{
   GuiTreeViewBase* tree = asTree(object, "findItemByName");
   return tree ? tree->findItemByName(argv[2]) : 0;
}

// Only parent and name are required. Omitted arguments become empty strings for value and icon, 0
// for the normal image and 1 for the expanded one.
S32 insertItem(SimObject* object, S32 argc, const char** argv)
{
   GuiTreeViewBase* tree = asTree(object, "insertItem");
   if (!tree)
      return 0;
   // An argc of 6 means four script arguments, so argv[5] is the last one present and both images
   // take their defaults.
   return tree->insertItem(scriptAtoi(argv[2]), argv[3], argc > 4 ? argv[4] : "", argc > 5 ? argv[5] : "",
                           argc > 6 ? scriptAtoi(argv[6]) : 0, argc > 7 ? scriptAtoi(argv[7]) : 1);
}

// Without an argument it locks; passing false unlocks. Only selected inspector items with a live
// object are affected.
void lockSelection(SimObject* object, S32 argc, const char** argv)
{
   if (GuiTreeViewBase* tree = asTree(object, "lockSelection"))
      tree->lockSelection(argc > 2 ? Platform::strToBool(argv[2]) : true);
}

void clearSelection(SimObject* object, S32, const char**)
{
   if (GuiTreeViewBase* tree = asTree(object, "clearSelection"))
      tree->clearSelection();
}

// The tree calls the script's onDeleteSelection before it removes anything. Top-level items are
// only deselected, and when no item is selected the objects with remembered ids are deleted
// instead.
void deleteSelection(SimObject* object, S32, const char**)
{
   if (GuiTreeViewBase* tree = asTree(object, "deleteSelection"))
      tree->deleteSelection();
}

// Selects without an onSelect callback, unlike selectItem. An id that has no item yet is
// remembered and picked up once its row is listed.
void addSelection(SimObject* object, S32, const char** argv)
{
   if (GuiTreeViewBase* tree = asTree(object, "addSelection"))
      tree->addSelection(scriptAtoi(argv[2]));
}

// Deselects quietly: onUnSelect is called by selectItem with false, not from here.
void removeSelection(SimObject* object, S32, const char** argv)
{
   if (GuiTreeViewBase* tree = asTree(object, "removeSelection"))
      tree->removeSelection(scriptAtoi(argv[2]));
}

// Selects by default and deselects when the second argument is false. It returns false if no item
// has the id, though the id has by then been remembered or forgotten.
bool selectItem(SimObject* object, S32 argc, const char** argv)
{
   GuiTreeViewBase* tree = asTree(object, "selectItem");
   return tree && tree->setItemSelected(scriptAtoi(argv[2]), argc > 3 ? Platform::strToBool(argv[3]) : true);
}

bool expandItem(SimObject* object, S32 argc, const char** argv)
{
   GuiTreeViewBase* tree = asTree(object, "expandItem");
   return tree && tree->setItemExpanded(scriptAtoi(argv[2]), argc > 3 ? Platform::strToBool(argv[3]) : true);
}

bool buildIconTable(SimObject* object, S32, const char** argv)
{
   GuiTreeViewBase* tree = asTree(object, "buildIconTable");
   return tree && tree->buildIconTable(argv[2]);
}

void open(SimObject* object, S32 argc, const char** argv)
{
   GuiTreeViewBase* tree = asTree(object, "open");
   if (!tree)
      return;
   SimSet* set = dynamic_cast<SimSet*>(Sim::findObject(argv[2]));
   // A name that finds nothing, or finds an object that is not a set, opens the root group
   // instead. The tree is editable unless the second argument says otherwise.
   tree->inspectObject(set ? set : Sim::getRootGroup(), argc > 3 ? Platform::strToBool(argv[3]) : true);
}

const char* getItemText(SimObject* object, S32, const char** argv)
{
   GuiTreeViewBase* tree = asTree(object, "getItemText");
   // Only the tree's text goes through returnText; the empty literal lives for the whole program
   // and needs no copy.
   return tree ? returnText(tree->getItemText(scriptAtoi(argv[2]))) : "";
}

const char* getItemValue(SimObject* object, S32, const char** argv)
{
   GuiTreeViewBase* tree = asTree(object, "getItemValue");
   return tree ? returnText(tree->getItemValue(scriptAtoi(argv[2]))) : "";
}

bool editItem(SimObject* object, S32, const char** argv)
{
   GuiTreeViewBase* tree = asTree(object, "editItem");
   // New text and new value are both read without an argc test, which the record's limits of 5, 5
   // allow.
   return tree && tree->editItem(scriptAtoi(argv[2]), argv[3], argv[4]);
}

bool removeItem(SimObject* object, S32, const char** argv)
{
   GuiTreeViewBase* tree = asTree(object, "removeItem");
   return tree && tree->removeItem(scriptAtoi(argv[2]));
}

// Empties the tree through destroyTree; the control itself stays and can be filled again.
void clear(SimObject* object, S32, const char**)
{
   if (GuiTreeViewBase* tree = asTree(object, "clear"))
      tree->destroyTree();
}

S32 getFirstRootItem(SimObject* object, S32, const char**)
{
   GuiTreeViewBase* tree = asTree(object, "getFirstRootItem");
   // An empty tree has no root item, so it gives 0, the same result as a failed cast.
   return tree && tree->getRootItem() ? tree->getRootItem()->id : 0;
}

S32 getChild(SimObject* object, S32, const char** argv)
{
   GuiTreeViewBase* tree = asTree(object, "getChild");
   return tree ? tree->getChildId(scriptAtoi(argv[2])) : 0;
}

S32 getParent(SimObject* object, S32, const char** argv)
{
   GuiTreeViewBase* tree = asTree(object, "getParent");
   return tree ? tree->getParentId(scriptAtoi(argv[2])) : 0;
}

S32 getNextSibling(SimObject* object, S32, const char** argv)
{
   GuiTreeViewBase* tree = asTree(object, "getNextSibling");
   return tree ? tree->getNextSiblingId(scriptAtoi(argv[2])) : 0;
}

S32 getPrevSibling(SimObject* object, S32, const char** argv)
{
   GuiTreeViewBase* tree = asTree(object, "getPrevSibling");
   return tree ? tree->getPrevSiblingId(scriptAtoi(argv[2])) : 0;
}

S32 getItemCount(SimObject* object, S32, const char**)
{
   GuiTreeViewBase* tree = asTree(object, "getItemCount");
   return tree ? tree->getItemCount() : 0;
}

S32 getSelectedItem(SimObject* object, S32, const char**)
{
   GuiTreeViewBase* tree = asTree(object, "getSelectedItem");
   return tree ? tree->getSelectedItemId() : 0;
}

void moveItemUp(SimObject* object, S32, const char** argv)
{
   if (GuiTreeViewBase* tree = asTree(object, "moveItemUp"))
      tree->moveItemUp(scriptAtoi(argv[2]));
}

const char* getTextToRoot(SimObject* object, S32, const char** argv)
{
   GuiTreeViewBase* tree = asTree(object, "getTextToRoot");
   return tree ? tree->getTextToRoot(scriptAtoi(argv[2]), argv[3]) : "";
}
} // namespace
} // namespace TreeViewScript

// The limits count the two leading argv entries: 3, 3 means exactly one script argument, and
// insertItem's 4, 8 means two to six. They are what lets the functions read required arguments
// unchecked, so change both together. One more record needs a larger MethodCount, or the list does
// not compile.
GuiTreeViewScriptMethods::GuiTreeViewScriptMethods(const char* className, const char* openUsage)
   : mRecords{
        {className, "findItemByName", TreeViewScript::findItemByName, "(find item by name and returns the mId)", 3, 3},
        {className, "insertItem", TreeViewScript::insertItem,
         "(TreeItemId parent, name, value, icon, normalImage=0, expandedImage=1)", 4, 8},
        {className, "lockSelection", TreeViewScript::lockSelection, "(locks selections)", 2, 3},
        {className, "clearSelection", TreeViewScript::clearSelection, "(clears selection)", 2, 2},
        {className, "deleteSelection", TreeViewScript::deleteSelection, "(deletes the selected items)", 2, 2},
        {className, "addSelection", TreeViewScript::addSelection, "(selects an item)", 3, 3},
        {className, "removeSelection", TreeViewScript::removeSelection, "(deselects an item)", 3, 3},
        {className, "selectItem", TreeViewScript::selectItem, "(TreeItemId item, bool select=true)", 3, 4},
        {className, "expandItem", TreeViewScript::expandItem, "(TreeItemId item, bool expand=true)", 3, 4},
        {className, "buildIconTable", TreeViewScript::buildIconTable, "(builds an icon table)", 3, 3},
        {className, "open", TreeViewScript::open, openUsage, 3, 4},
        {className, "getItemText", TreeViewScript::getItemText, "(TreeItemId item)", 3, 3},
        {className, "getItemValue", TreeViewScript::getItemValue, "(TreeItemId item)", 3, 3},
        {className, "editItem", TreeViewScript::editItem, "(TreeItemId item, string newText, string newValue)", 5, 5},
        {className, "removeItem", TreeViewScript::removeItem, "(TreeItemId item)", 3, 3},
        {className, "clear", TreeViewScript::clear, "() - empty tree", 2, 2},
        {className, "getFirstRootItem", TreeViewScript::getFirstRootItem, "Get id for root item.", 2, 2},
        {className, "getChild", TreeViewScript::getChild, "(TreeItemId item)", 3, 3},
        {className, "getParent", TreeViewScript::getParent, "(TreeItemId item)", 3, 3},
        {className, "getNextSibling", TreeViewScript::getNextSibling, "(TreeItemId item)", 3, 3},
        {className, "getPrevSibling", TreeViewScript::getPrevSibling, "(TreeItemId item)", 3, 3},
        {className, "getItemCount", TreeViewScript::getItemCount, "", 2, 2},
        {className, "getSelectedItem", TreeViewScript::getSelectedItem, "", 2, 2},
        {className, "moveItemUp", TreeViewScript::moveItemUp, "(TreeItemId item)", 3, 3},
        {className, "getTextToRoot", TreeViewScript::getTextToRoot,
         "(TreeItemId item,Delimiter=none) gets the text from the current node to the root, concatenating at each "
         "branch upward, with a specified delimiter optionally",
         4, 4},
     }
{
}
