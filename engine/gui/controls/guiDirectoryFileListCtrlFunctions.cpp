// GuiDirectoryFileListCtrl's script methods.
#include "gui/controls/guiDirectoryFileListCtrl.h"

#include "console/console.h"

// The argument counts include the method name and the object, so 3 means a path alone and 4 a path
// with a filter.
ConsoleMethod(GuiDirectoryFileListCtrl, setPath, bool, 3, 4,
              "setPath(path,filter) - directory to enumerate files from (without trailing slash)")
{
   return object->setCurrentPath(argv[2], argc > 3 ? argv[3] : "*.*");
}

ConsoleMethod(GuiDirectoryFileListCtrl, getSelectedFile, const char*, 2, 2,
              "getSelectedFile () - returns the currently selected file name")
{
   return object->getSelectedFile();
}
