// GuiWindowCtrl's script methods.
#include "gui/containers/guiWindowCtrl.h"

#include "console/console.h"

// The bounds 2, 2 count the method name and the object, so scripts pass no arguments.
ConsoleMethod(GuiWindowCtrl, cursorInControl, bool, 2, 2, "() - returns whether the cursor is in the control")
{
   return object->cursorInControl();
}
