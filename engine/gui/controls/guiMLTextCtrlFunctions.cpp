// GuiMLTextCtrl's script methods.
#include "gui/controls/guiMLTextCtrl.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

#include <cstring>

ConsoleMethod(GuiMLTextCtrl, setText, void, 3, 3, "(string text)Set the text contained in the control.")
{
   // Script arguments begin at argv[2], after the method name and the object, which is why one
   // parameter is registered as 3 arguments. The length passed on counts bytes and leaves out the
   // terminator.
   object->setText(argv[2], U32(Platform::strlen(argv[2])));
}

ConsoleMethod(GuiMLTextCtrl, getText, const char*, 2, 2, "Returns the text from the control, including ML.")
{
   // The copy goes into a console return buffer, with one byte more than the text length so that
   // the terminator is copied too; a text of 10 bytes takes 11.
   char* copy = Con::getReturnBuffer(object->getTextLength() + 1);
   Platform::memcpy(copy, object->getText(), object->getTextLength() + 1);
   return copy;
}

ConsoleMethod(GuiMLTextCtrl, addText, void, 4, 4, "(string text, bool reformat)")
{
   // The second script argument decides whether the text is reformatted at once; forceReflow can
   // do it later, after several additions.
   object->addText(argv[2], U32(Platform::strlen(argv[2])), Platform::strToBool(argv[3]));
}

ConsoleMethod(GuiMLTextCtrl, setCursorPosition, bool, 3, 3,
              "(int newPos)Offset in characters to set cursor's position to.")
{
   // The control's own bool result goes back to script unchanged.
   return object->setCursorPosition(scriptAtoi(argv[2]));
}

ConsoleMethod(GuiMLTextCtrl, scrollToTag, void, 3, 3, "(int tagID)Scroll down to a specified tag.")
{
   object->scrollToTag(scriptAtoi(argv[2]));
}

ConsoleMethod(GuiMLTextCtrl, scrollToTop, void, 2, 2, "Scroll to the top of the text.")
{
   object->scrollToTop();
}

ConsoleMethod(GuiMLTextCtrl, scrollToBottom, void, 2, 2, "")
{
   object->scrollToBottom();
}

ConsoleMethod(GuiMLTextCtrl, forceReflow, void, 2, 2,
              "forces the text control to reflow the text after new text is added, possibly resizing the control.")
{
   object->forceReflow();
}

ConsoleMethod(GuiMLTextCtrl, setAlpha, void, 3, 3, "")
{
   object->setAlpha(F32(scriptAtof(argv[2])));
}
