/*
 * Supplies do-nothing tick callbacks, so a subclass overrides only those it needs.
 */
#include "gui/controls/guiTickCtrl.h"

#include "platform/platform.h"

IMPLEMENT_CONOBJECT(GuiTickCtrl);

void GuiTickCtrl::interpolateTick(F32) {}

void GuiTickCtrl::processTick() {}

void GuiTickCtrl::advanceTime(F32) {}
