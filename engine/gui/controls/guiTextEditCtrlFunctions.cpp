// GuiTextEditCtrl's script methods.
#include "gui/controls/guiTextEditCtrl.h"

#include "console/console.h"

ConsoleMethod(GuiTextEditCtrl, getText, const char*, 2, 2, "textEditCtrl.getText()")
{
   // Sized for the longest text plus its terminator, the least copyText accepts.
   char* text = Con::getReturnBuffer(GuiTextCtrl::MaxTextBytes + 1);
   object->copyText(text);
   return text;
}

ConsoleMethod(GuiTextEditCtrl, getCursorPos, S32, 2, 2, "textEditCtrl.getCursorPos()")
{
   return object->getCursorPos();
}

ConsoleMethod(GuiTextEditCtrl, setCursorPos, void, 3, 3, "textEditCtrl.setCursorPos( newPos )")
{
   // An out-of-range number is clamped, and one inside a multi-byte character moves back to its
   // start.
   object->setCursorPos(Platform::atoi(argv[2]));
}
