/*
 * Owns the input devices and decides when they are held. The manager creates a backend through a
 * factory, builds one device per attached instance and reads the acquired ones on each pass. The
 * Input functions keep a single manager in module state and switch it on and off with the
 * application's activation, remembering which kinds of device were in use. Init comes first, then
 * activate, and only then does process read anything. Enabled means that the devices exist; active
 * means that they may be acquired.
 */
#include "platformSDL/inputManager.h"
#include "platformSDL/videoManager.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "platformSDL/keyLayout.h"
#include "platformSDL/sdlInputBackend.h"
#include "platformSDL/windowMessage.h"
#include "platformSDL/windowProc.h"
#include "platformSDL/windowSystem.h"
#include "sim/keyLayoutSource.h"

namespace
{
// Wildcard for both the type and the number in activateDevices and deactivateDevices.
constexpr U8 AnyDevice = 0xFF;

// The preferences, bound as script variables while a manager is enabled.
bool gKeyboardEnabled = true;
bool gMouseEnabled = false;
bool gJoystickEnabled = false;

// Module state of Input.
InputManager* gManager = nullptr;
bool gActive = false;
// All three start as true, so the first activation takes every kind of device the preferences
// allow.
bool gKeyboardWasActive = true;
bool gMouseWasActive = true;
bool gJoystickWasActive = true;
/// The mice were left alone at the last activation only because the display was
/// windowed: a deactivation must not remember that as the script's choice.
bool gMouseHeldForWindow = false;
DInputManager::BackendFactory gFactory = makeSDLInputBackend;

bool (*gIsFullScreen)() = Video::isFullScreen;

DInputManager* directManager()
{
   return dynamic_cast<DInputManager*>(gManager);
}
} // namespace

// ---- The manager ---------------------------------------------------------------------

DInputManager::DInputManager(BackendFactory factory) : mFactory(factory) {}

DInputManager::~DInputManager()
{
   disable();
}

bool DInputManager::onAdd()
{
   if (!SimObject::onAdd())
      return false;
   for (DInputDevice* device : devices())
      device->acquire();
   return true;
}

void DInputManager::onRemove()
{
   for (DInputDevice* device : devices())
      device->unacquire();
   Parent::onRemove();
}

void DInputManager::onDeleteNotify(SimObject* object)
{
   SimGroup::removeObject(object);
}

std::vector<DInputDevice*> DInputManager::devices() const
{
   // The list is a copy of the pointers, so callers such as deleteDevices can remove members from
   // the group while walking it.
   std::vector<DInputDevice*> list;
   for (SimObject* member : objectList)
      if (DInputDevice* device = dynamic_cast<DInputDevice*>(member))
         list.push_back(device);
   return list;
}

bool DInputManager::enable()
{
   // The devices of the pass under way are still being read: no new set meanwhile.
   if (mProcessing)
      return false;
   // Drops the devices and backend of an earlier enable, so calling this twice does not leave two
   // sets.
   disable();
   mBackend = mFactory ? mFactory() : nullptr;
   if (!mBackend || !mBackend->start())
   {
      // Also throws away a backend whose start() failed; its stop() is called all the same.
      disable();
      return false;
   }
   enumerateDevices();
   mEnabled = true;
   return true;
}

void DInputManager::disable()
{
   for (DInputDevice* device : devices())
      device->unacquire();
   mKeyboardActive = mMouseActive = mJoystickActive = false;
   // The pass may be inside one of these devices right now, so they are only released here, and
   // process() deletes them when it ends. The manager counts as disabled at once.
   if (mProcessing)
      mDeleteAfterPass = true;
   else
      deleteDevices();
   mEnabled = false;
}

void DInputManager::deleteDevices()
{
   // Devices go before the backend, so each is destroyed while the backend it came from is still
   // running.
   for (DInputDevice* device : devices())
   {
      removeObject(device);
      delete device;
   }
   if (mBackend)
      mBackend->stop();
   mBackend.reset();
}

void DInputManager::enumerateDevices()
{
   // Has to precede the constructors below, which take their numbers from the counters it sets to
   // 0.
   DInputDevice::resetModuleState();
   static const InputDeviceKind Kinds[] = {InputDeviceKind::Keyboard, InputDeviceKind::Mouse,
                                           InputDeviceKind::Joystick, InputDeviceKind::Gamepad};
   mJoystickDetected = false;
   for (InputDeviceKind kind : Kinds)
   {
      const std::vector<InputDeviceInstance> found = mBackend->enumerateDevices(kind);
      // Records that a joystick is attached, even if creating its device fails below. Gamepads are
      // listed last and continue the joystick numbers: after two joysticks, the first gamepad is
      // joystick2.
      if (!found.empty() && (kind == InputDeviceKind::Joystick || kind == InputDeviceKind::Gamepad))
         mJoystickDetected = true;
      for (const InputDeviceInstance& instance : found)
      {
         DInputDevice* device = new DInputDevice(instance);
         addObject(device);
         if (!device->create(*mBackend))
         {
            removeObject(device);
            delete device;
         }
      }
   }
}

void DInputManager::process()
{
   // Events run script, and script may switch input off: the devices stay until the
   // pass is over, and a device released meanwhile is not read any further.
   mProcessing = true;
   // Goes by index and reads the size anew each time, because the events posted on the way run
   // script that could change the group.
   for (U32 i = 0; i < objectList.size(); ++i)
   {
      DInputDevice* device = dynamic_cast<DInputDevice*>(objectList[i]);
      if (device && device->isAcquired())
         device->process();
   }
   mProcessing = false;
   if (mDeleteAfterPass)
   {
      mDeleteAfterPass = false;
      deleteDevices();
   }
}

bool DInputManager::activateDevices(U8 type, U8 id)
{
   bool any = false;
   // acquire() stands before the || so that it runs for each matching device, even after one has
   // succeeded. The result is true if at least one is held.
   for (DInputDevice* device : devices())
      if ((type == AnyDevice || device->getDeviceType() == type) && (id == AnyDevice || device->getDeviceID() == id))
         any = device->acquire() || any;
   return any;
}

void DInputManager::deactivateDevices(U8 type, U8 id)
{
   for (DInputDevice* device : devices())
      if ((type == AnyDevice || device->getDeviceType() == type) && (id == AnyDevice || device->getDeviceID() == id))
         device->unacquire();
}

bool DInputManager::activateKeyboard()
{
   // Takes keyboard 0 only, unlike the mouse and joystick versions. If a condition fails, nothing
   // changes and the current flag is returned.
   if (mEnabled && Input::isActive() && gKeyboardEnabled)
      mKeyboardActive = activateDevices(DInputDevice::KeyboardDeviceType, 0);
   return mKeyboardActive;
}

void DInputManager::deactivateKeyboard()
{
   if (mEnabled && mKeyboardActive)
   {
      // Releases every keyboard, though only number 0 was activated; unacquire() does nothing on a
      // device that is not held.
      deactivateDevices(DInputDevice::KeyboardDeviceType, AnyDevice);
      mKeyboardActive = false;
   }
}

bool DInputManager::activateMouse()
{
   if (mEnabled && Input::isActive() && gMouseEnabled)
      mMouseActive = activateDevices(DInputDevice::MouseDeviceType, AnyDevice);
   return mMouseActive;
}

void DInputManager::deactivateMouse()
{
   if (mEnabled && mMouseActive)
   {
      deactivateDevices(DInputDevice::MouseDeviceType, AnyDevice);
      mMouseActive = false;
   }
}

bool DInputManager::activateJoystick()
{
   if (mEnabled && Input::isActive() && gJoystickEnabled)
      mJoystickActive = activateDevices(DInputDevice::JoystickDeviceType, AnyDevice);
   return mJoystickActive;
}

void DInputManager::deactivateJoystick()
{
   if (mEnabled && mJoystickActive)
   {
      deactivateDevices(DInputDevice::JoystickDeviceType, AnyDevice);
      mJoystickActive = false;
   }
}

std::string DInputManager::getJoystickAxesString(U32 id)
{
   for (DInputDevice* device : devices())
      if (device->getDeviceType() == DInputDevice::JoystickDeviceType && device->getDeviceID() == id)
         return device->getJoystickAxesString();
   return "";
}

void DInputManager::addVariables()
{
   // Script writes straight into these variables. A change has no effect on devices already held;
   // it counts the next time a kind is activated.
   Con::addVariable("pref::Input::KeyboardEnabled", TypeBool, &gKeyboardEnabled);
   Con::addVariable("pref::Input::MouseEnabled", TypeBool, &gMouseEnabled);
   Con::addVariable("pref::Input::JoystickEnabled", TypeBool, &gJoystickEnabled);
}

bool DInputManager::isKeyboardEnabled() { return gKeyboardEnabled; }
bool DInputManager::isMouseEnabled() { return gMouseEnabled; }
bool DInputManager::isJoystickEnabled() { return gJoystickEnabled; }
void DInputManager::setMouseEnabled(bool enabled) { gMouseEnabled = enabled; }
void DInputManager::setJoystickEnabled(bool enabled) { gJoystickEnabled = enabled; }

// ---- Input ---------------------------------------------------------------------------

void Input::setBackendFactory(DInputManager::BackendFactory factory)
{
   // Used by the next init(); a manager that already exists keeps the factory it was built with.
   gFactory = factory;
}

void Input::setFullScreenQuery(bool (*isFullScreen)())
{
   gIsFullScreen = isFullScreen ? isFullScreen : Video::isFullScreen;
}

void Input::init()
{
   Con::printf("Input Init:");
   destroy();
   gActive = false;
   gKeyboardWasActive = gMouseWasActive = gJoystickWasActive = true;
   gMouseHeldForWindow = false;

   DInputManager* manager = new DInputManager(gFactory);
   if (manager->enable())
   {
      gManager = manager;
      DInputManager::addVariables();
      Con::printf("   DirectInput enabled.");
   }
   else
   {
      Con::printf("   DirectInput not enabled.");
      delete manager;
   }
   // These two steps run even when no manager could be enabled. The installed functions are what
   // KeyLayoutSource uses to find the characters of key events.
   Input::resetLayoutTable();
   KeyLayoutSource::install({Input::getAscii, Input::getKeyCode});
   Con::printf("%s", "");
}

void Input::destroy()
{
   if (gManager && gManager->isEnabled())
      gManager->disable();
   delete gManager;
   gManager = nullptr;
   gActive = false;
}

void Input::activate()
{
   // Comes before the checks, so modifier bits left from before the switch are dropped even if
   // direct input stays off.
   DInputDevice::clearModifierKeys();
   if (!Con::getBoolVariable("$enableDirectInput", false) || !gManager || !gManager->isEnabled() || gActive)
      return;
   Con::printf("Activating DirectInput...");
   // Must be set before the calls below, since activateKeyboard and its siblings test
   // Input::isActive().
   gActive = true;
   DInputManager* manager = directManager();
   if (!manager)
      return;
   if (gKeyboardEnabled && gKeyboardWasActive)
      manager->activateKeyboard();
   gMouseHeldForWindow = false;
   if (gIsFullScreen())
   {
      if (gMouseEnabled && gMouseWasActive)
         manager->activateMouse();
   }
   else
   {
      manager->deactivateMouse();
      // If the mouse was in use before, this windowed activation sets the flag. The next
      // deactivation then keeps gMouseWasActive true although no mouse is held, and a later
      // full-screen activation takes it again.
      gMouseHeldForWindow = gMouseWasActive;
   }
   if (gJoystickEnabled && gJoystickWasActive)
      manager->activateJoystick();
}

void Input::deactivate()
{
   if (!gManager || !gManager->isEnabled() || !gActive)
      return;
   if (DInputManager* manager = directManager())
   {
      // The flags are read before the deactivate calls, which clear them.
      gKeyboardWasActive = manager->isKeyboardActive();
      gMouseWasActive = manager->isMouseActive() || gMouseHeldForWindow;
      gJoystickWasActive = manager->isJoystickActive();
      manager->deactivateKeyboard();
      manager->deactivateMouse();
      manager->deactivateJoystick();
   }
   gActive = false;
   Con::printf("DirectInput deactivated.");
}

bool Input::enable()
{
   // Only brings back the devices of an existing manager; it does not acquire them.
   return gManager && !gManager->isEnabled() && gManager->enable();
}

void Input::disable()
{
   if (gManager && gManager->isEnabled())
      gManager->disable();
}

bool Input::isEnabled()
{
   return gManager && gManager->isEnabled();
}

void Input::reactivate()
{
   if (WindowSystem* window = Platform::getWindowSystem())
      window->raiseWindow();
   // Goes through the window's message queue and does not call activate() directly.
   Platform::postWindowMessage({MsgActivate, 1, 0});
}

bool Input::isActive()
{
   return gActive;
}

InputManager* Input::getManager()
{
   return gManager;
}

void Input::process()
{
   if (gManager && gManager->isEnabled() && gActive)
      gManager->process();
}
