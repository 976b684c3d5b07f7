#pragma once
// The input manager: the keyboards, mice and joysticks the input backend lists, read
// once per main-loop pass while the game window has the focus ("active"), and turned
// into the platform's input events. Without a backend that starts, the game runs on
// the window's own key and mouse messages alone.
//
// Each kind of device can be switched off by script (the $pref::Input::...Enabled
// preferences); a kind switched off stays off across focus changes, and the mice are
// taken only in full-screen mode.
#include "console/objects/simSet.h"
#include "platformSDL/inputBackend.h"
#include "platformSDL/inputDevice.h"

#include <memory>
#include <string>
#include <vector>

class InputManager : public SimGroup
{
   typedef SimGroup Parent;

public:
   bool isEnabled() const { return mEnabled; }

   virtual bool enable() = 0;
   virtual void disable() = 0;
   virtual void process() = 0;

protected:
   bool mEnabled = false;
};

class DInputManager : public InputManager
{
   typedef InputManager Parent;

public:
   typedef std::unique_ptr<InputBackend> (*BackendFactory)();

   explicit DInputManager(BackendFactory factory);
   ~DInputManager() override;

   bool onAdd() override;
   void onRemove() override;
   void onDeleteNotify(SimObject* object) override;

   /// Starts the backend and creates every attached device (none acquired).
   bool enable() override;
   /// Releases and deletes every device and stops the backend.
   void disable() override;
   /// Reads every device, in the order they were created.
   void process() override;

   /// Acquire or release the devices of a type and number (0xFF: any).
   bool activateDevices(U8 type, U8 id);
   void deactivateDevices(U8 type, U8 id);

   /// Keyboard 0 only, when input is active and the preference allows it.
   bool activateKeyboard();
   void deactivateKeyboard();
   bool activateMouse();
   void deactivateMouse();
   bool activateJoystick();
   void deactivateJoystick();

   bool isKeyboardActive() const { return mKeyboardActive; }
   bool isMouseActive() const { return mMouseActive; }
   bool isJoystickActive() const { return mJoystickActive; }
   /// The last enumeration found a joystick or gamepad.
   bool isJoystickDetected() const { return mJoystickDetected; }

   /// "" when joystick `id` does not exist.
   std::string getJoystickAxesString(U32 id);

   /// Binds the preferences to their script variables.
   static void addVariables();
   static bool isKeyboardEnabled();
   static bool isMouseEnabled();
   static bool isJoystickEnabled();
   static void setMouseEnabled(bool enabled);
   static void setJoystickEnabled(bool enabled);

private:
   void enumerateDevices();
   /// The devices of the group, in group order.
   std::vector<DInputDevice*> devices() const;
   void deleteDevices();

   BackendFactory mFactory;
   std::unique_ptr<InputBackend> mBackend;
   bool mKeyboardActive = false;
   bool mMouseActive = false;
   bool mJoystickActive = false;
   bool mJoystickDetected = false;
   bool mProcessing = false;     ///< inside process(): devices must outlive the pass
   bool mDeleteAfterPass = false; ///< disabled during a pass: devices go when it ends
};

namespace Input
{
/// Start-up: creates and enables the manager when the backend starts.
void init();
void destroy();
/// Focus gained or lost.
void activate();
void deactivate();
/// Enables an existing manager that is not enabled.
bool enable();
void disable();
bool isEnabled();
/// Brings the game window to the front and posts it an activation message, whose
/// handling activates input again.
void reactivate();
bool isActive();
/// Null when there is no manager.
InputManager* getManager();
/// Once per main-loop pass.
void process();

/// Installs init, process and destroy in the platform's steps, activation in the
/// console's services, and which devices are read here in the window's services.
void installServices();

/// The backend that managers created by init use (the SDL one unless replaced).
void setBackendFactory(DInputManager::BackendFactory factory);
/// Whether the display is in full-screen mode (the mice are taken only then). The
/// video layer installs its answer; until it does the display counts as windowed.
void setFullScreenQuery(bool (*isFullScreen)());
} // namespace Input
