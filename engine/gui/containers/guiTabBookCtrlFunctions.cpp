// GuiTabBookCtrl's script methods.
#include "gui/containers/guiTabBookCtrl.h"

#include "console/console.h"
#include "gui/containers/guiTabPageCtrl.h"

// The method is void, so the script gets no handle to the new page.
ConsoleMethod(GuiTabBookCtrl, addPage, void, 2, 2, "(no arguments expected)")
{
   object->addPage();
}
