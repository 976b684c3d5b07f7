// GuiButtonBaseCtrl's script methods.
#include "gui/controls/guiButtonBaseCtrl.h"

#include "console/console.h"

ConsoleMethod(GuiButtonBaseCtrl, performClick, void, 2, 2, "() - simulates a button click from script.")
{
   // No press or release takes place, so no sound plays and mDepressed is untouched. An inactive
   // button does nothing.
   object->onAction();
}

ConsoleMethod(GuiButtonBaseCtrl, setText, void, 3, 3, "(string text) - sets the text of the button to the string.")
{
   object->setText(argv[2]);
}

ConsoleMethod(GuiButtonBaseCtrl, getText, const char*, 2, 2, "() - returns the text of the button.")
{
   // The caption as last set, "Button" by default.
   return object->getText();
}
