#include "gui/controls/guiTickCtrl.h"

#include "platform/platform.h"

IMPLEMENT_CONOBJECT(GuiTickCtrl);

void GuiTickCtrl::interpolateTick(F32) {}

void GuiTickCtrl::processTick() {}

void GuiTickCtrl::advanceTime(F32) {}

ConsoleMethod(GuiTickCtrl, setProcessTicks, void, 2, 3,
              "( [tick = true] ) - This will set this object to either be processing ticks or not")
{
   object->setProcessTicks(argc == 2 || Platform::strToBool(argv[2]));
}
