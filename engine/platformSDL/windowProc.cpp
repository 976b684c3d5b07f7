/*
 * Turns window messages into platform events and keeps the key, button, focus and cursor state
 * they depend on. pumpWindowMessages has the window system fill gThreadQueue, then hands each
 * message to windowProc, which answers the window's own messages and passes the others to
 * processInputMessage while input is open. The resulting events are built from gWindow and posted
 * to Game. Start-up must install the window system before initWindowState, which reads caps lock
 * from it, and call openWindowMessages afterwards, because initWindowState closes input again.
 */
#include "platformSDL/windowProc.h"

#include "console/console.h"
#include "console/core/consoleServices.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformShell.h"
#include "platformSDL/keyCodes.h"
#include "platformSDL/keyTranslator.h"
#include "platformSDL/windowServices.h"
#include "platformSDL/windowSystem.h"

#include <deque>

namespace
{
constexpr U32 ButtonCount = 3;
constexpr U8 KeyDownBit = 0x80;
constexpr U8 KeyToggledBit = 0x01;

/// Everything the procedure keeps between messages (main thread only).
struct WindowState
{
   /// Input messages are handled from the end of start-up to the start of shutdown.
   bool inputOpen = false;
   // The Mod bits of the modifier keys now held. Events carry only the low eight bits, as the
   // value is cast to U8.
   U32 modifiers = 0;
   // Indexed by virtual key: KeyDownBit while the key is held, KeyToggledBit for caps lock only.
   // KeyTranslator receives the whole table.
   U8 keyState[256] = {};
   bool capsLockToggled = false;
   // Index 0 is left, 1 right and 2 middle, as processInputMessage numbers them.
   bool buttonDown[ButtonCount] = {};
   bool focus = false;
   bool deactivated = false;
   bool mouseLocked = false;
   bool cursorVisible = true;
};

WindowState gWindow;
/// The thread's queue: messages waiting for the pump, oldest first.
std::deque<WindowMessage> gThreadQueue;
// Borrowed, not owned: nothing here deletes it. It is null until setWindowSystem installs one.
WindowSystem* gSystem = nullptr;

// Callers pass the address of a local event, so the pointer is good only during this call. Without
// a game the event is dropped.
void postEvent(Event* event)
{
   if (Game)
      Game->postEvent(event);
}

void refreshWindow()
{
   if (Game)
      Game->refreshWindow();
}

void captureMouse(bool capture)
{
   if (gSystem)
      gSystem->captureMouse(capture);
}

// Dereferences gSystem untested, so callers must have checked it. Halves are whole numbers: a
// width of 801 gives 400.
void getWindowCentre(S32* x, S32* y)
{
   S32 width = 0, height = 0;
   gSystem->getWindowSize(&width, &height);
   *x = width / 2;
   *y = height / 2;
}

InputEvent makeInputEvent(U16 deviceType, U16 objectType, U16 objectCode, U8 action, F32 value, U8 modifier)
{
   InputEvent event;
   event.deviceType = deviceType;
   event.objectType = objectType;
   event.objectCode = objectCode;
   event.action = action;
   event.value = value;
   event.modifier = modifier;
   return event;
}

void postAxisMove(U16 axis, S32 distance)
{
   InputEvent event = makeInputEvent(InputEvent::MouseDevice, axis, 0, InputEvent::Move, F32(distance),
                                     U8(gWindow.modifiers));
   postEvent(&event);
}

void postButton(U32 button, bool down)
{
   InputEvent event = makeInputEvent(InputEvent::MouseDevice, InputEvent::ButtonObject,
                                     U16(InputEvent::FirstButtonCode + button),
                                     down ? InputEvent::Make : InputEvent::Break, down ? 1.0f : 0.0f,
                                     U8(gWindow.modifiers));
   postEvent(&event);
}

void processButton(U32 button, bool down)
{
   // Locked motion up to this moment is posted first, so the button event follows the moves that
   // led to it.
   Platform::processLockedMouse();
   if (!gWindow.mouseLocked)
      captureMouse(down);
   gWindow.buttonDown[button] = down;
   postButton(button, down);
}

void activate(bool active)
{
   // Stored before updateCursorClip below, which decides by it whether the cursor is freed and
   // shown or hidden.
   gWindow.focus = active;
   if (Game && Game->isRunning() && Con::isFunction("windowFocusChanged"))
      Con::executef(2, "windowFocusChanged", active ? "1" : "0");
   Platform::updateCursorClip();
   if (active)
   {
      gWindow.deactivated = false;
      refreshWindow();
      ConsoleServices::hooks().activateInput();
      return;
   }
   gWindow.deactivated = true;
   // A button released while the window is in the background never reaches it:
   // release it here, so no button stays down.
   if (!WindowServices::hooks().isInputMouseActive())
   {
      for (U32 button = 0; button < ButtonCount; ++button)
      {
         if (!gWindow.buttonDown[button])
            continue;
         Platform::processLockedMouse();
         if (!gWindow.mouseLocked)
            captureMouse(false);
         gWindow.buttonDown[button] = false;
         postButton(button, false);
      }
   }
   ConsoleServices::hooks().deactivateInput();
}

// Concerns the video device and the window's place in front; the focus state belongs to
// MsgActivate and is left alone here.
void activateApp(bool active)
{
   if (!active)
   {
      WindowServices::hooks().deactivateVideo();
      return;
   }
   WindowServices::hooks().reactivateVideo();
   Platform::setCursorVisible(false);
   if (gSystem)
      gSystem->raiseWindow();
}

/// True for the virtual keys whose engine code comes from the virtual-key table;
/// every other key is named by its scan code.
bool translatesByVirtualKey(U32 virtualKey)
{
   // Both ends of each range count: 123 is looked up as a virtual key, 124 by its scan code.
   return (virtualKey >= 8 && virtualKey <= 18) || virtualKey == 27 || (virtualKey >= 32 && virtualKey <= 46) ||
          (virtualKey >= 48 && virtualKey <= 57) || (virtualKey >= 65 && virtualKey <= 90) ||
          (virtualKey >= 112 && virtualKey <= 123);
}

/// The left or right variant of a key that comes without one.
U16 sidedKeyCode(U16 keyCode, U32 scanCode, bool extended)
{
   switch (keyCode)
   {
   case KEY_RETURN:
      return extended ? KEY_NUMPADENTER : KEY_RETURN;
   case KEY_CONTROL:
      return extended ? KEY_RCONTROL : KEY_LCONTROL;
   case KEY_ALT:
      return extended ? KEY_RALT : KEY_LALT;
   case KEY_SHIFT:
      // Shift is told apart by scan code, where control and alt use the extended bit. Anything but
      // SCAN_RSHIFT counts as the left one.
      return scanCode == SCAN_RSHIFT ? KEY_RSHIFT : KEY_LSHIFT;
   default:
      return keyCode;
   }
}

// Knows the sided codes only, so processKey must run sidedKeyCode first: a plain KEY_SHIFT would
// give 0 and change no modifier.
U32 modifierBitOf(U16 keyCode)
{
   switch (keyCode)
   {
   case KEY_LSHIFT:
      return ModLShift;
   case KEY_RSHIFT:
      return ModRShift;
   case KEY_LCONTROL:
      return ModLControl;
   case KEY_RCONTROL:
      return ModRControl;
   case KEY_LALT:
      return ModLAlt;
   case KEY_RALT:
      return ModRAlt;
   default:
      return 0;
   }
}

// The mouse and the keyboard are tested separately, so one can be read by the input devices while
// the other still comes from messages. Input-method characters go with the mouse's test.
void processInputMessage(const WindowMessage& message)
{
   if (!WindowServices::hooks().isInputMouseActive())
   {
      switch (message.message)
      {
      case MsgNonClientMouseMove:
         Platform::setCursorVisible(true);
         return;
      case MsgMouseMove:
         Platform::setCursorVisible(false);
         // While locked, motion is reported by processLockedMouse as distances, so no position is
         // posted here.
         if (!gWindow.mouseLocked)
         {
            MouseMoveEvent event;
            event.x = message.x;
            event.y = message.y;
            event.modifier = U8(gWindow.modifiers);
            postEvent(&event);
         }
         return;
      case MsgLButtonDown:
      case MsgLButtonUp:
         processButton(0, message.message == MsgLButtonDown);
         return;
      case MsgRButtonDown:
      case MsgRButtonUp:
         processButton(1, message.message == MsgRButtonDown);
         return;
      case MsgMButtonDown:
      case MsgMButtonUp:
         processButton(2, message.message == MsgMButtonDown);
         return;
      case MsgMouseWheel:
      {
         // The cast restores the sign: wParam 0xFF880000 gives 0xFF88, which is -120. The event
         // carries this raw delta, not a count of notches.
         const S16 delta = S16(message.wParam >> 16);
         if (delta >= 120 || delta <= -120)
            postAxisMove(InputEvent::ZAxisObject, delta);
         return;
      }
      case MsgImeChar:
         Platform::processImeChar(U16(message.wParam));
         return;
      default:
         break;
      }
   }
   if (!WindowServices::hooks().isInputKeyboardActive())
   {
      switch (message.message)
      {
      case MsgKeyDown:
      case MsgKeyUp:
      case MsgSysKeyDown:
      case MsgSysKeyUp:
         Platform::processKey(message.wParam, message.message, message.lParam);
         return;
      default:
         break;
      }
   }
}
} // namespace

namespace Platform
{
WindowSystem* getWindowSystem()
{
   return gSystem;
}

void setWindowSystem(WindowSystem* system)
{
   gSystem = system;
}

bool isWindowCreated()
{
   return gSystem && gSystem->hasWindow();
}

bool paceInBackground()
{
   // Asks the window system for the focus rather than reading gWindow.focus, which changes only
   // when MsgActivate is dispatched.
   if (!isWindowCreated() || gSystem->hasFocus())
      return false;
   gSystem->waitForInput(getBackgroundSleepTime());
   return true;
}

// The cursor is the canvas's to draw while it is over the window: the system's
// own cursor shows only outside it, without focus and in message boxes.
void setCursorVisible(bool visible)
{
   if (gWindow.cursorVisible == visible)
      return;
   gWindow.cursorVisible = visible;
   if (gSystem)
      gSystem->setCursorVisible(visible);
}

void windowProc(const WindowMessage& message)
{
   switch (message.message)
   {
   case MsgMove:
   case MsgExposed:
      refreshWindow();
      return;
   case MsgActivate:
      // Only the low word counts, so a wParam of 0x10000 still means inactive.
      activate((message.wParam & 0xFFFF) != 0);
      return;
   case MsgActivateApp:
      activateApp(message.wParam != 0);
      return;
   case MsgClose:
      postQuitMessage(0);
      return;
   case MsgSysCommand:
      // The close button asks the game's scripts, which decide whether to quit; a
      // script that does not ask ends the session.
      if (message.wParam != SystemCommandClose)
         return;
      if (Con::isActive() && Con::isFunction("escapeFromApplication"))
         Con::executef(1, "escapeFromApplication");
      else
         postQuitMessage(0);
      return;
   default:
      if (gWindow.inputOpen)
         processInputMessage(message);
      return;
   }
}

void postWindowMessage(const WindowMessage& message)
{
   gThreadQueue.push_back(message);
}

bool pumpWindowMessages()
{
   if (gSystem)
      gSystem->fetchMessages();
   // Messages a handler posts join the queue and are handled in this same pump. Each is copied and
   // removed before dispatch, so a handler may change the queue freely.
   while (!gThreadQueue.empty())
   {
      const WindowMessage message = gThreadQueue.front();
      gThreadQueue.pop_front();
      windowProc(message);
      // Tested after each message, so a quit leaves the messages behind it in the queue.
      if (takeQuitMessage(nullptr))
         return false;
   }
   return true;
}

void processKey(U32 virtualKey, U32 message, U32 keyData)
{
   // For example, key data 0x011D0001 gives scan code 0x1D, extended, not a repeat; a key code of
   // KEY_CONTROL then becomes KEY_RCONTROL.
   const U32 scanCode = (keyData >> 16) & 0xFF;
   const bool extended = (keyData & KeyData::ExtendedBit) != 0;
   const bool repeat = (keyData & KeyData::PreviouslyDownBit) != 0;
   const bool make = message == MsgKeyDown || message == MsgSysKeyDown;
   // Keeps the index within the 256 entries of keyState.
   virtualKey &= 0xFF;

   // Keys named by scan code are looked up with their extended bit: without it
   // the numeric-pad divide would read as slash and the system keys as nothing.
   const U32 fullScanCode = scanCode | (extended ? SCAN_EXTENDED : 0);
   U16 keyCode = translatesByVirtualKey(virtualKey) ? Input::virtualKeyToKeyCode(virtualKey)
                                                    : Input::scanCodeToKeyCode(fullScanCode);
   keyCode = sidedKeyCode(keyCode, scanCode, extended);

   // A modifier key's own event carries no modifiers; every other key carries the
   // ones held before it.
   U32 modifier = gWindow.modifiers;
   // With left shift held, a letter carries ModLShift; pressing right shift then carries 0 and
   // leaves both bits set. A release clears its own bit only.
   if (const U32 bit = modifierBitOf(keyCode))
   {
      modifier = 0;
      if (make)
         gWindow.modifiers |= bit;
      else
         gWindow.modifiers &= ~bit;
   }

   if (make)
   {
      gWindow.keyState[virtualKey] |= KeyDownBit;
      // Only the press toggles caps lock, not the repeats while it is held.
      if (keyCode == KEY_CAPSLOCK && !repeat)
      {
         gWindow.capsLockToggled = !gWindow.capsLockToggled;
         if (gWindow.capsLockToggled)
            gWindow.keyState[virtualKey] |= KeyToggledBit;
         else
            gWindow.keyState[virtualKey] &= U8(~KeyToggledBit);
      }
   }
   else
      gWindow.keyState[virtualKey] &= U8(~KeyDownBit);

   // Comes after the state change, so the character takes account of this very key, such as a caps
   // lock just toggled.
   const KeyCharacter character = KeyTranslator::translate(fullScanCode, gWindow.keyState);

   // make is tested before repeat, because a release can have the previously-down bit set too and
   // must still be a break.
   InputEvent event = makeInputEvent(InputEvent::KeyboardDevice, InputEvent::KeyObject, keyCode,
                                     make ? (repeat ? InputEvent::Repeat : InputEvent::Make) : InputEvent::Break,
                                     make ? 1.0f : 0.0f, U8(modifier));
   event.ascii = character.character;
   postEvent(&event);
}

void processImeChar(U16 character)
{
   // Character 8 is the backspace control code and the only one given a key code; the others are
   // known by their character alone. Neither keyState nor the modifiers are touched.
   const U16 keyCode = character == 8 ? KEY_BACKSPACE : 0;
   for (U8 action : {InputEvent::Make, InputEvent::Break})
   {
      InputEvent event = makeInputEvent(InputEvent::KeyboardDevice, InputEvent::KeyObject, keyCode, action, 0, 0);
      event.ascii = character;
      postEvent(&event);
   }
}

void processLockedMouse()
{
   if (!gWindow.mouseLocked || !gWindow.focus || !gSystem)
      return;
   // In an 800 by 600 window the centre is 400, 300; a cursor at 410, 295 posts 10 on the x axis
   // and -5 on the y axis. Without the return to the centre, the next call would count the same
   // distance again.
   S32 centreX = 0, centreY = 0, x = 0, y = 0;
   getWindowCentre(&centreX, &centreY);
   gSystem->getCursorPosition(&x, &y);
   if (x != centreX)
      postAxisMove(InputEvent::XAxisObject, x - centreX);
   if (y != centreY)
      postAxisMove(InputEvent::YAxisObject, y - centreY);
   gSystem->setCursorPosition(centreX, centreY);
}

void updateCursorClip()
{
   // Freed first, so that both early returns below leave the cursor unconfined.
   if (gSystem)
      gSystem->confineCursor(false);
   if (!gWindow.focus)
   {
      Platform::setCursorVisible(true);
      return;
   }
   Platform::setCursorVisible(false);
   if (!gWindow.mouseLocked || !gSystem)
      return;
   gSystem->confineCursor(true);
   // activate clears this flag only after calling here, so a window that comes back to the front
   // does not have its cursor centred.
   if (!gWindow.deactivated)
   {
      S32 centreX = 0, centreY = 0;
      getWindowCentre(&centreX, &centreY);
      gSystem->setCursorPosition(centreX, centreY);
   }
}

void initWindowState()
{
   gWindow = WindowState();
   gThreadQueue.clear();
   gWindow.capsLockToggled = gSystem && gSystem->isCapsLockOn();
   // The key state must agree with the flag: processKey flips the flag, but translation is given
   // the key state.
   if (gWindow.capsLockToggled)
      gWindow.keyState[VK_CAPSLOCK] |= KeyToggledBit;
}

void openWindowMessages()
{
   gWindow.inputOpen = true;
}

void closeWindowMessages()
{
   gWindow.inputOpen = false;
   // Cleared before updateCursorClip, which would otherwise confine the cursor again.
   gWindow.mouseLocked = false;
   updateCursorClip();
}

U32 getModifierKeys()
{
   return gWindow.modifiers;
}

bool isMouseLocked()
{
   return gWindow.mouseLocked;
}

// Replaces all the bits at once; keyState is not changed with them.
void setModifierKeys(U32 bits)
{
   gWindow.modifiers = bits;
}

// With the focus, locking centres the cursor at once, unless the window is still marked
// deactivated. Without it, the lock takes hold at the next activation.
void lockMouse(bool locked)
{
   gWindow.mouseLocked = locked;
   updateCursorClip();
}

void enableIme()
{
   if (gSystem)
      gSystem->enableTextInput(true);
}

void disableIme()
{
   if (gSystem)
      gSystem->enableTextInput(false);
}
} // namespace Platform
