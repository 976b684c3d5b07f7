// GuiPoolDialogCtrl's script methods.
#include "pool/gui/guiPoolDialogCtrl.h"

#include "gui/core/guiBlendColour.h"

// The current colour goes in along with the text, and the result replaces the whole blend colour.
ConsoleMethod(GuiPoolDialogCtrl, setBlendColour, void, 3, 3, "")
{
   object->setBlendColour(guiBlendColourFromText(object->getBlendColour(), argv[2]));
}

ConsoleMethod(GuiPoolDialogCtrl, getBlendColour, const char*, 2, 2, "")
{
   return guiBlendColourText(object->getBlendColour());
}
