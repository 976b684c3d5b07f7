/*
 * Builds a folder tree from the mod paths and fills it in as folders are opened. addModPaths scans
 * each mod folder and hands the paths to addPathToTree, which picks the top-level item and lets
 * recurseInsert create what is missing below it. Folders with more on disk are marked as virtual
 * parents, and onVirtualParentExpand scans such a folder when it is expanded. An item's value is
 * its whole path from the top-level folder down, and both lookups and directory checks use that
 * value.
 */
#include "gui/controls/guiDirectoryTreeCtrl.h"

#include "core/fileScan.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "core/tVector.h"

#include <cstring>
#include <string>

IMPLEMENT_CONOBJECT(GuiDirectoryTreeCtrl);

namespace
{
/// Icon 0 is unused, 1 an open folder, 2 a closed one.
constexpr const char* kFolderIcons = "common/ui/bs:common/ui/folder:common/ui/folder_closed";
constexpr S32 kClosedFolder = 2;
constexpr S32 kOpenFolder = 1;
/// Directories are read two levels at a time: the subdirectories and theirs.
constexpr S32 kScanDepth = 2;
} // namespace

GuiDirectoryTreeCtrl::GuiDirectoryTreeCtrl() : mSelectedPath(StringTable->insert(""))
{
   mBounds.set(0, 0, 200, 100);
   // The tree is filled in onAdd and not on waking, so it has to outlast sleep.
   mDestroyTreeOnSleep = false;
   mMouseDragging = false;
   mMultipleSelections = false;
}

bool GuiDirectoryTreeCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   destroyTree();
   buildIconTable(kFolderIcons);
   if (gResourceManager)
   {
      gResourceManager->initExcludedDirectories();
      addModPaths(gResourceManager->getModPaths());
   }
   return true;
}

void GuiDirectoryTreeCtrl::addModPaths(const char* modPaths)
{
   if (!modPaths)
      return;
   const std::string list = modPaths;
   for (size_t start = 0; start < list.size();)
   {
      // The list "a;;b" yields a, an empty piece and b. After the last piece find returns npos,
      // which min cuts to the list's length, so start moves past the end and the loop stops.
      const size_t end = std::min(list.find(';', start), list.size());
      const std::string mod = list.substr(start, end - start);
      start = end + 1;
      // An empty piece names no mod folder (it would list the working directory).
      if (mod.empty())
         continue;
      const std::string folder = std::string(Platform::getCurrentDirectory()) + "/" + mod + "/";
      // The limit covers the whole folder path, current directory included, and a mod that exceeds
      // it is skipped while the rest are still read.
      if (folder.size() > MaxPathLength)
      {
         Con::errorf("GuiDirectoryTreeCtrl::onAdd - mod path too long, skipped: %s", mod.c_str());
         continue;
      }
      Vector<const char*> directories;
      Platform::collectDirectories(folder.c_str(), directories, kScanDepth, true);
      // A mod folder without subdirectories is still shown, under its own name.
      if (directories.empty())
         addPathToTree(mod.c_str());
      for (const char* directory : directories)
         addPathToTree((mod + "/" + directory).c_str());
   }
}

// Makes one item with the closed and open folder icons, where parent id 0 means the top level. A
// parent that gains a real child stops being a virtual one.
GuiDirectoryTreeCtrl::Item* GuiDirectoryTreeCtrl::insertFolder(Item* parent, const std::string& text,
                                                               const std::string& value)
{
   if (parent)
      parent->set(Item::VirtualParent, false);
   return getItem(insertItem(parent ? parent->id : 0, text.c_str(), value.c_str(), "", kClosedFolder, kOpenFolder));
}

void GuiDirectoryTreeCtrl::addPathToTree(const char* path)
{
   if (!path)
   {
      Con::errorf("GuiDirectoryTreeCtrl::addPathToTree - Invalid Path!");
      return;
   }
   if (std::strlen(path) > MaxPathLength)
   {
      Con::errorf("GuiDirectoryTreeCtrl::addPathToTree - path too long, skipped: %s", path);
      return;
   }
   // For "base/data/maps" an existing top item "base" receives "data/maps". Without such an item
   // the whole path is inserted from the top level.
   const char* slash = std::strchr(path, '/');
   const std::string first(path, slash ? size_t(slash - path) : std::strlen(path));
   for (Item* top = getRootItem(); top; top = top->next)
      if (top->value == first)
      {
         recurseInsert(top, slash ? slash + 1 : "");
         return;
      }
   recurseInsert(nullptr, path);
}

// Handles one segment per call and recurses on the rest. For "data/maps" below an item with value
// "base", the first call finds or makes "base/data" and the second "base/data/maps". Children are
// matched by value without regard to case, so inserting a path again reuses its items.
void GuiDirectoryTreeCtrl::recurseInsert(Item* parent, const char* path)
{
   if (!path)
      return;
   if (std::strlen(path) > MaxInsertLength)
   {
      Con::errorf("GuiDirectoryTreeCtrl::recurseInsert - path too long, skipped: %s", path);
      return;
   }
   if (*path == '/')
      ++path;
   const char* slash = std::strchr(path, '/');
   const std::string segment(path, slash ? size_t(slash - path) : std::strlen(path));
   const char* rest = slash ? slash + 1 : "";

   Item* item = nullptr;
   if (!segment.empty())
   {
      if (parent)
      {
         const std::string value = parent->value + "/" + segment;
         for (Item* child = parent->child; child && !item; child = child->next)
            if (Platform::stricmp(child->value.c_str(), value.c_str()) == 0)
               item = child;
         if (!item)
            item = insertFolder(parent, segment, value);
      }
      else
         item = insertFolder(nullptr, segment, segment);
   }
   // An empty rest ends the path: a trailing "/" adds no further level.
   if (!*rest)
   {
      if (item)
      {
         // The item that ends the path is left collapsed. If the disk shows subdirectories below
         // it, it is marked virtual so that it can be expanded before its children have been read;
         // top-level items are not marked here.
         setExpanded(item, false);
         if (item->parent && Platform::hasSubDirectory(item->value.c_str()))
            item->set(Item::VirtualParent, true);
      }
      return;
   }
   recurseInsert(item, rest);
}

bool GuiDirectoryTreeCtrl::onVirtualParentExpand(Item* item)
{
   if (!isExpanded(item))
      return true;
   if (item->value.empty())
   {
      Con::errorf("GuiDirectoryTreeCtrl::onVirtualParentExpand - Unable to retrieve item value!");
      return false;
   }
   // The item may go while its children are inserted (scripts run on selection).
   const S32 id = item->id;
   const std::string value = item->value;
   Vector<const char*> directories;
   Platform::collectDirectories(value.c_str(), directories, kScanDepth, true);
   for (const char* directory : directories)
      if (Item* current = getItem(id))
         recurseInsert(current, directory);
   if (Item* current = getItem(id))
   {
      if (!directories.empty())
         setExpanded(current, true);
      // The scan is finished, so the mark goes whether or not anything was found. The new children
      // carry their own marks where more lies below them.
      current->set(Item::VirtualParent, false);
   }
   buildVisibleTree();
   return true;
}

void GuiDirectoryTreeCtrl::onItemSelected(Item* item)
{
   // Scripts hear the path instead of the tree's own selection callbacks.
   const std::string value = item->value;
   // Both value and id are copied because the callback may delete the item, which is then looked
   // up again by its id.
   const S32 id = item->id;
   Con::executef(this, 2, "onSelectPath", value.c_str());
   mSelectedPath = StringTable->insert(value.c_str(), true);
   if (Item* current = getItem(id); current && Platform::hasSubDirectory(value.c_str()))
      current->set(Item::VirtualParent, true);
}

bool GuiDirectoryTreeCtrl::setSelectedPath(const char* path)
{
   if (!path)
      return false;
   // A directory that exists is added first, so that a path deeper than the levels scanned so far
   // can still be found below.
   if (Platform::isDirectory(path))
      addPathToTree(path);
   // The walk goes by index and rereads the size each time, since selecting an item runs script
   // that may change mItems. Empty slots are skipped.
   for (size_t i = 0; i < mItems.size(); ++i)
   {
      Item* item = mItems[i];
      if (!item || Platform::stricmp(item->value.c_str(), path) != 0)
         continue;
      const S32 id = item->id;
      setExpanded(item, true);
      clearSelection();
      setItemSelected(id, true);
      // The selection callback may have changed the tree.
      if (!(item = getItem(id)))
         continue;
      // Every folder above has to be open before the visible tree is rebuilt, or the item would
      // have no row to scroll to.
      for (Item* ancestor = item->parent; ancestor; ancestor = ancestor->parent)
         setItemExpanded(ancestor->id, true);
      buildVisibleTree();
      scrollVisible(item);
   }
   return false;
}
