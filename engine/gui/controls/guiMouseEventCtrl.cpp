#include "gui/controls/guiMouseEventCtrl.h"

#include "console/consoleTypes.h"
#include "platform/event.h"

IMPLEMENT_CONOBJECT(GuiMouseEventCtrl);

GuiMouseEventCtrl::GuiMouseEventCtrl() : mLockMouse(false) {}

void GuiMouseEventCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("lockMouse", TypeBool, Offset(mLockMouse, GuiMouseEventCtrl));

   const struct
   {
      const char* name;
      S32 value;
   } modifiers[] = {
      {"$EventModifier::LSHIFT", ModLShift}, {"$EventModifier::RSHIFT", ModRShift},
      {"$EventModifier::SHIFT", ModShift},   {"$EventModifier::LCTRL", ModLControl},
      {"$EventModifier::RCTRL", ModRControl}, {"$EventModifier::CTRL", ModControl},
      {"$EventModifier::LALT", ModLAlt},     {"$EventModifier::RALT", ModRAlt},
      {"$EventModifier::ALT", ModAlt},
   };
   for (const auto& modifier : modifiers)
      Con::setIntVariable(modifier.name, modifier.value);
}

void GuiMouseEventCtrl::onMouseDown(const GuiEvent& event)
{
   if (mLockMouse)
      mouseLock();
   executeMouseCallback("onMouseDown", event);
}

void GuiMouseEventCtrl::onMouseUp(const GuiEvent& event)
{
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
