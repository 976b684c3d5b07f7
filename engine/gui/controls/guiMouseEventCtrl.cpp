#include "gui/controls/guiMouseEventCtrl.h"

#include "console/consoleTypes.h"
#include "platform/event.h"

#include <cstdio>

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

void GuiMouseEventCtrl::sendMouseEvent(const char* callback, const GuiEvent& event)
{
   char modifier[16], point[32], clicks[16];
   std::snprintf(modifier, sizeof(modifier), "%d", event.modifier);
   std::snprintf(point, sizeof(point), "%d %d", event.mousePoint.x, event.mousePoint.y);
   std::snprintf(clicks, sizeof(clicks), "%d", event.mouseClickCount);
   Con::executef(this, 4, callback, modifier, point, clicks);
}

void GuiMouseEventCtrl::onMouseDown(const GuiEvent& event)
{
   if (mLockMouse)
      mouseLock();
   sendMouseEvent("onMouseDown", event);
}

void GuiMouseEventCtrl::onMouseUp(const GuiEvent& event)
{
   if (mLockMouse)
      mouseUnlock();
   sendMouseEvent("onMouseUp", event);
}

void GuiMouseEventCtrl::onMouseMove(const GuiEvent& event)
{
   sendMouseEvent("onMouseMove", event);
}

void GuiMouseEventCtrl::onMouseDragged(const GuiEvent& event)
{
   sendMouseEvent("onMouseDragged", event);
}

void GuiMouseEventCtrl::onMouseEnter(const GuiEvent& event)
{
   sendMouseEvent("onMouseEnter", event);
}

void GuiMouseEventCtrl::onMouseLeave(const GuiEvent& event)
{
   sendMouseEvent("onMouseLeave", event);
}

void GuiMouseEventCtrl::onRightMouseDown(const GuiEvent& event)
{
   if (mLockMouse)
      mouseLock();
   sendMouseEvent("onRightMouseDown", event);
}

void GuiMouseEventCtrl::onRightMouseUp(const GuiEvent& event)
{
   if (mLockMouse)
      mouseUnlock();
   sendMouseEvent("onRightMouseUp", event);
}

void GuiMouseEventCtrl::onRightMouseDragged(const GuiEvent& event)
{
   sendMouseEvent("onRightMouseDragged", event);
}
