/*
 * Locks the mouse and becomes first responder while awake, and turns input events into
 * onInputEvent script calls. A press is reported with "1"; pressing a modifier key is passed over,
 * and only its release is reported, with "0". Events that are not reported return false.
 */
#include "gui/controls/guiInputCtrl.h"

#include "platform/event.h"
#include "platformSDL/inputDevice.h"
#include "platformSDL/keyCodes.h"
#include "sim/actionMap.h"

#include <string>

IMPLEMENT_CONOBJECT(GuiInputCtrl);

bool GuiInputCtrl::onWake()
{
   if (!mProfile)
   {
      GuiControlProfile* profile = nullptr;
      if (Sim::findObject("GuiInputCtrlProfile", profile))
      {
         // The fallback profile has to be in place before the parent class wakes. It is used only
         // when the control has none, and a failed lookup leaves the profile null.
         mProfile = profile;
         syncProfileHold();
      }
   }
   if (!Parent::onWake())
      return false;
   mouseLock();
   becomeFirstResponder();
   return true;
}

void GuiInputCtrl::onSleep()
{
   Parent::onSleep();
   mouseUnlock();
   clearFirstResponder();
}

namespace
{
// Relies on the modifier key codes forming one unbroken range from KEY_LCONTROL to KEY_RSHIFT.
bool isModifierKey(const InputEvent& event)
{
   return event.objectType == InputEvent::KeyObject && event.objectCode >= KEY_LCONTROL &&
          event.objectCode <= KEY_RSHIFT;
}
} // namespace

bool GuiInputCtrl::onInputEvent(const InputEvent& event)
{
   const bool pressable = event.objectType == InputEvent::ButtonObject ||
                          event.objectType == DInputDevice::HatObject || event.objectType == InputEvent::KeyObject;
   if (event.action == InputEvent::Make && pressable && !isModifierKey(event))
   {
      std::string device;
      if (!ActionMap::getDeviceName(event.deviceType, event.deviceInstance, device))
         return false;
      // The action text lives in a return buffer that the call may reuse: keep a copy.
      const std::string action = ActionMap::getInputEventString(event);
      Con::executef(this, 4, "onInputEvent", device.c_str(), action.c_str(), "1");
      return true;
   }
   if (event.action == InputEvent::Break && isModifierKey(event))
   {
      std::string key;
      if (!ActionMap::getKeyString(event.objectCode, key))
         return false;
      Con::executef(this, 4, "onInputEvent", "keyboard", key.c_str(), "0");
      return true;
   }
   return false;
}
