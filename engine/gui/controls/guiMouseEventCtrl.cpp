/*
 * Forwards each mouse handler's event to executeMouseCallback under the handler's own name, which
 * is the name script sees. The press and release handlers of both buttons also take and give back
 * the mouse lock when mLockMouse is set.
 */
#include "gui/controls/guiMouseEventCtrl.h"

#include "console/consoleTypes.h"
#include "gui/core/guiEventModifiers.h"

IMPLEMENT_CONOBJECT(GuiMouseEventCtrl);

GuiMouseEventCtrl::GuiMouseEventCtrl() : mLockMouse(false) {}

void GuiMouseEventCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("lockMouse", TypeBool, Offset(mLockMouse, GuiMouseEventCtrl));

   // Done here because this static function runs for the class, not for each control.
   publishEventModifierVariables();
}

void GuiMouseEventCtrl::onMouseDown(const GuiEvent& event)
{
   // The lock is taken before the callback, so script runs with the mouse already held.
   if (mLockMouse)
      mouseLock();
   executeMouseCallback("onMouseDown", event);
}

void GuiMouseEventCtrl::onMouseUp(const GuiEvent& event)
{
   // The lock is given up before script hears of the release, so the callback can open or lock
   // something else.
   if (mLockMouse)
      mouseUnlock();
   executeMouseCallback("onMouseUp", event);
}

void GuiMouseEventCtrl::onMouseMove(const GuiEvent& event)
{
   executeMouseCallback("onMouseMove", event);
}

void GuiMouseEventCtrl::onMouseDragged(const GuiEvent& event)
{
   executeMouseCallback("onMouseDragged", event);
}

void GuiMouseEventCtrl::onMouseEnter(const GuiEvent& event)
{
   executeMouseCallback("onMouseEnter", event);
}

void GuiMouseEventCtrl::onMouseLeave(const GuiEvent& event)
{
   executeMouseCallback("onMouseLeave", event);
}

void GuiMouseEventCtrl::onRightMouseDown(const GuiEvent& event)
{
   if (mLockMouse)
      mouseLock();
   executeMouseCallback("onRightMouseDown", event);
}

void GuiMouseEventCtrl::onRightMouseUp(const GuiEvent& event)
{
   if (mLockMouse)
      mouseUnlock();
   executeMouseCallback("onRightMouseUp", event);
}

void GuiMouseEventCtrl::onRightMouseDragged(const GuiEvent& event)
{
   executeMouseCallback("onRightMouseDragged", event);
}
