#pragma once
// The window system as the window procedure uses it: the game window's cursor,
// capture and confinement, its size and focus, and the source of its messages.
// One implementation sits on SDL; tests install a fake.
#include "platform/types.h"

class WindowSystem
{
public:
   virtual ~WindowSystem() = default;

   /// Moves the system's messages for the game window into the thread's queue
   /// (Platform::postWindowMessage), without waiting.
   virtual void fetchMessages() = 0;
   /// Waits at most ms milliseconds for input to arrive.
   virtual void waitForInput(U32 ms) = 0;

   /// True once the game window exists.
   virtual bool hasWindow() = 0;
   /// True while the game window is the foreground window.
   virtual bool hasFocus() = 0;
   virtual void raiseWindow() = 0;
   /// The window's size; positions are relative to its top left corner.
   virtual void getWindowSize(S32* width, S32* height) = 0;

   virtual void getCursorPosition(S32* x, S32* y) = 0;
   virtual void setCursorPosition(S32 x, S32 y) = 0;
   virtual void setCursorVisible(bool visible) = 0;
   /// The window keeps receiving the mouse while a button is held outside it.
   virtual void captureMouse(bool capture) = 0;
   /// The cursor cannot leave the window.
   virtual void confineCursor(bool confine) = 0;
   /// Whether caps lock is on.
   virtual bool isCapsLockOn() = 0;
   /// Text from the input method arrives as input-method characters while enabled.
   virtual void enableTextInput(bool enable) = 0;
};

namespace Platform
{
/// The installed window system (null: none, so nothing about the window is done).
WindowSystem* getWindowSystem();
void setWindowSystem(WindowSystem* system);
} // namespace Platform
