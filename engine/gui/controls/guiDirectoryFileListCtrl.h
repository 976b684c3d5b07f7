#pragma once
// A list of the plain files of one directory below the working directory whose names
// match a filter of wildcard patterns, one name per row; file dialogs pair it with
// the directory tree.
#include "gui/controls/guiTextListCtrl.h"

class GuiDirectoryFileListCtrl : public GuiTextListCtrl
{
   typedef GuiTextListCtrl Parent;

public:
   GuiDirectoryFileListCtrl();

   bool onWake() override;

   /// Lists path (below the working directory; script prefixes expanded, a trailing
   /// "/" ignored) with filter (null: "*.*"). False, changing nothing, when it names
   /// no directory.
   bool setCurrentPath(const char* path, const char* filter);
   /// Lists the current path again.
   void updateFileList();
   /// The selected row's name, "" with none.
   const char* getSelectedFile() const;

   const char* getCurrentPath() const { return mFilePath; }
   const char* getFilter() const { return mFilter; }

   DECLARE_CONOBJECT(GuiDirectoryFileListCtrl);

private:
   const char* mFilePath;
   const char* mFilter;
};
