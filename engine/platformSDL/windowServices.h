#pragma once
// What the window procedure needs of the display devices and the input devices,
// which sit beside it in this folder. Each installs its functions here; until one
// does, the stand-ins say that no input device is active and do nothing.
#include "platform/types.h"

namespace WindowServices
{
struct Hooks
{
   /// The input devices read the mouse or the keyboard themselves: the window
   /// messages of that device are not translated.
   bool (*isInputMouseActive)();
   bool (*isInputKeyboardActive)();
   /// The application was activated or deactivated: the display device follows.
   void (*reactivateVideo)();
   void (*deactivateVideo)();
};

Hooks& hooks();
/// Back to the stand-ins (tests).
void resetHooks();
} // namespace WindowServices
