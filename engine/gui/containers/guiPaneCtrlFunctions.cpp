// GuiPaneControl's script methods.
#include "gui/containers/guiPaneCtrl.h"

#include "console/console.h"

ConsoleMethod(GuiPaneControl, setCollapsed, void, 3, 3, "(bool)")
{
   // Two of the 3 arguments are the method name and the object.
   object->setCollapsed(Platform::strToBool(argv[2]));
}
