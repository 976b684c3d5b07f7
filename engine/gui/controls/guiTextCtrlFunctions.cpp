// GuiTextCtrl's script methods.
#include "gui/controls/guiTextCtrl.h"

#include "console/console.h"

// Calls the virtual setText, so an edit field also moves its cursor.
ConsoleMethod(GuiTextCtrl, setText, void, 3, 3, "obj.setText( newText )")
{
   object->setText(argv[2]);
}
