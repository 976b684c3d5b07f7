// GuiQuestFrameCtrl's script methods.
#include "gui/game/guiQuestFrameCtrl.h"

#include "console/console.h"
#include "gui/core/guiBlendColour.h"
#include "platform/scriptConversions.h"

ConsoleMethod(GuiQuestFrameCtrl, setBlendColour, void, 3, 3, "")
{
   // The current colour goes in together with the text, and the result replaces the stored colour
   // whole. The frame and its children are both drawn under it, so they change together at the
   // next render.
   object->setBlendColour(guiBlendColourFromText(object->getBlendColour(), argv[2]));
}

ConsoleMethod(GuiQuestFrameCtrl, getBlendColour, const char*, 2, 2, "")
{
   return guiBlendColourText(object->getBlendColour());
}

ConsoleMethod(GuiQuestFrameCtrl, adjustTab, void, 3, 3, "(width)")
{
   object->adjustTab(scriptAtoi(argv[2]));
}

ConsoleMethod(GuiQuestFrameCtrl, getTabWidth, S32, 2, 2, "")
{
   return object->getTabWidth();
}
