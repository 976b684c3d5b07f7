// GuiDirectoryTreeCtrl's script methods.
#include "gui/controls/guiDirectoryTreeCtrl.h"

#include "console/console.h"

ConsoleMethod(GuiDirectoryTreeCtrl, getSelectedPath, const char*, 2, 2,
              "getSelectedPath() - returns the currently selected path in the tree")
{
   return object->getSelectedPath();
}

// The path is compared with whole item values such as "base/data", so the name of a nested folder
// alone does not find it.
ConsoleMethod(GuiDirectoryTreeCtrl, setSelectedPath, bool, 3, 3,
              "setSelectedPath(path) - expands the tree to the specified path")
{
   return object->setSelectedPath(argv[2]);
}
