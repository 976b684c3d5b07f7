// Script functions that switch the kinds of input device on and off and report the
// input state.
#include "console/console.h"
#include "console/consoleObject.h"
#include "platformSDL/inputManager.h"

namespace
{
/// The manager when it is enabled, else null.
DInputManager* enabledManager()
{
   // A null manager passes through the cast as null, so callers have one test for no manager,
   // another kind of manager and a disabled one.
   DInputManager* manager = dynamic_cast<DInputManager*>(Input::getManager());
   return manager && manager->isEnabled() ? manager : nullptr;
}

/// enableMouse and enableJoystick: the preference on, and the devices taken when
/// input is active.
bool enableKind(bool enabled, bool active, void (*setEnabled)(bool), bool (DInputManager::*activate)(),
                const char* kind)
{
   // Without an enabled manager the preference is left as it was and the script gets false.
   DInputManager* manager = enabledManager();
   if (!manager)
      return false;
   // Nothing is printed when the kind is already on and its devices are taken. A preference that
   // is on with devices not taken goes on, so calling again retries the activation.
   if (enabled && active)
      return true;
   // Set before the activation, so that an activation that consults the preference finds it on.
   setEnabled(true);
   bool result = true;
   // While input is inactive only the preference changes: the call reports success though no
   // device has been tried yet.
   if (Input::isActive())
   {
      result = (manager->*activate)();
      // A failed activation puts the preference back to off, so it does not claim a kind that
      // could not be taken.
      setEnabled(result);
   }
   if (result)
      Con::printf("DirectInput %s enabled.", kind);
   else
      Con::warnf("DirectInput %s failed to enable!", kind);
   return result;
}

// The reverse of enableKind, silent when the preference is already off. Devices are released
// before the preference changes, and while they are not active only the preference is cleared.
void disableKind(bool enabled, bool active, void (*setEnabled)(bool), void (DInputManager::*deactivate)(),
                 const char* kind)
{
   DInputManager* manager = enabledManager();
   if (!manager || !enabled)
      return;
   if (active)
      (manager->*deactivate)();
   setEnabled(false);
   Con::printf("DirectInput %s disabled.", kind);
}
} // namespace

ConsoleFunction(activateKeyboard, bool, 1, 1, "activateKeyboard()")
{
   // Unlike the mouse and joystick functions, this leaves the preference alone and does not ask
   // whether the manager is enabled; the manager's own method decides.
   DInputManager* manager = dynamic_cast<DInputManager*>(Input::getManager());
   return manager && manager->activateKeyboard();
}

ConsoleFunction(deactivateKeyboard, void, 1, 1, "deactivateKeyboard()")
{
   if (DInputManager* manager = dynamic_cast<DInputManager*>(Input::getManager()))
      manager->deactivateKeyboard();
}

ConsoleFunction(enableMouse, bool, 1, 1, "enableMouse()")
{
   // A null manager counts as not active here; enableKind looks the manager up again and returns
   // false for it.
   DInputManager* manager = enabledManager();
   return enableKind(DInputManager::isMouseEnabled(), manager && manager->isMouseActive(),
                     DInputManager::setMouseEnabled, &DInputManager::activateMouse, "mouse");
}

ConsoleFunction(disableMouse, void, 1, 1, "disableMouse()")
{
   DInputManager* manager = enabledManager();
   disableKind(DInputManager::isMouseEnabled(), manager && manager->isMouseActive(), DInputManager::setMouseEnabled,
               &DInputManager::deactivateMouse, "mouse");
}

ConsoleFunction(enableJoystick, bool, 1, 1, "enableJoystick()")
{
   DInputManager* manager = enabledManager();
   return enableKind(DInputManager::isJoystickEnabled(), manager && manager->isJoystickActive(),
                     DInputManager::setJoystickEnabled, &DInputManager::activateJoystick, "joystick");
}

ConsoleFunction(disableJoystick, void, 1, 1, "disableJoystick()")
{
   DInputManager* manager = enabledManager();
   disableKind(DInputManager::isJoystickEnabled(), manager && manager->isJoystickActive(),
               DInputManager::setJoystickEnabled, &DInputManager::deactivateJoystick, "joystick");
}

ConsoleFunction(echoInputState, void, 1, 1, "echoInputState()")
{
   DInputManager* manager = enabledManager();
   if (!manager)
   {
      Con::printf("DirectInput is not enabled.");
      return;
   }
   Con::printf("DirectInput is enabled %s.", Input::isActive() ? "and active" : "but inactive");
   const struct
   {
      const char* kind;
      bool enabled;
      bool active;
   } kinds[] = {
      {"Keyboard", DInputManager::isKeyboardEnabled(), manager->isKeyboardActive()},
      {"Mouse", DInputManager::isMouseEnabled(), manager->isMouseActive()},
      {"Joystick", DInputManager::isJoystickEnabled(), manager->isJoystickActive()},
   };
   // A kind allowed by preference but not taken, such as the mouse in a window, prints "- Mouse is
   // enabled and inactive."
   for (const auto& kind : kinds)
      Con::printf("- %s is %sabled and %sactive.", kind.kind, kind.enabled ? "en" : "dis", kind.active ? "" : "in");
}

ConsoleFunction(isJoystickDetected, bool, 1, 1, "isJoystickDetected()")
{
   DInputManager* manager = dynamic_cast<DInputManager*>(Input::getManager());
   return manager && manager->isJoystickDetected();
}

ConsoleFunction(getJoystickAxes, const char*, 2, 2, "getJoystickAxes( instance )")
{
   DInputManager* manager = dynamic_cast<DInputManager*>(Input::getManager());
   if (!manager)
      return "";
   // A negative number is caught before the conversion to U32, where -1 would become 4294967295;
   // it gives the same empty string as a joystick that does not exist.
   const S32 instance = Platform::atoi(argv[1]);
   const std::string axes = instance < 0 ? std::string() : manager->getJoystickAxesString(U32(instance));
   // The text is copied to the console's return buffer because the local string is gone once the
   // function returns. The extra byte holds the terminator.
   char* buffer = Con::getReturnBuffer(U32(axes.size() + 1));
   Platform::strcpyBounded(buffer, axes.size() + 1, axes.c_str());
   return buffer;
}
