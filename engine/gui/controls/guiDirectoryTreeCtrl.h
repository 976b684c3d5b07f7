#pragma once
// A tree of the directories in the mod folders the resource manager searches, filled
// lazily: two levels below each mod folder when the control is added, and a directory
// with subdirectories when its item is expanded. Selecting a directory tells the
// script its path (relative to the working directory).
#include "gui/controls/guiTreeViewCtrl.h"

class GuiDirectoryTreeCtrl : public GuiTreeViewCtrl
{
   typedef GuiTreeViewCtrl Parent;

public:
   /// Longest mod folder or added path, and longest path inserted, in characters.
   static constexpr U32 MaxPathLength = 511;
   static constexpr U32 MaxInsertLength = 1023;

   GuiDirectoryTreeCtrl();

   bool onAdd() override;
   bool onVirtualParentExpand(Item* item) override;
   void onItemSelected(Item* item) override;

   /// Adds the directories of every mod folder in a ";"-separated list.
   void addModPaths(const char* modPaths);
   /// Adds the directories of a "/"-separated path, reusing the items that exist.
   void addPathToTree(const char* path);
   /// Inserts the segments of path below parent (at the top level for null).
   void recurseInsert(Item* parent, const char* path);
   /// Shows, expands and selects the item of the path; always false.
   bool setSelectedPath(const char* path);
   const char* getSelectedPath() const { return mSelectedPath; }

   DECLARE_CONOBJECT(GuiDirectoryTreeCtrl);

private:
   /// A new folder item; null when no item could be made.
   Item* insertFolder(Item* parent, const std::string& text, const std::string& value);

   const char* mSelectedPath;
};
