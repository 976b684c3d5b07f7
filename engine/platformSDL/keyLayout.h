#pragma once
// The keyboard layout table: the characters every key code produces in three
// states (lower, upper with shift, and the AltGr state of control with alt), built
// from the current keyboard layout when the input devices start.
#include "platform/types.h"

namespace Input
{
enum KeyState : U32
{
   StateLower = 0,
   StateUpper = 1,
   StateCtrlAlt = 2,
};

/// Fills the table from the current layout (see KeyTranslator).
void buildLayoutTable();
/// The character of a key code in a state; 0 for key codes above 128, unknown
/// states and keys without one.
U16 getAscii(U32 keyCode, U32 state);
/// The key code that produces the character: searched in the lower state, then
/// the upper, then the ctrl-alt state, each from code 9 up; 0 when none does.
U16 getKeyCode(U16 character);
} // namespace Input
