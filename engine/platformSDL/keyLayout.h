#pragma once
// The keyboard layout table: the characters every key code produces in three
// states (lower, upper with shift, and the AltGr state of control with alt), built
// from the current keyboard layout the first time a key is looked up after the input
// devices start (reading the layout asks the display, which a run that never looks a
// key up has no need of).
#include "platform/types.h"

namespace Input
{
enum KeyState : U32
{
   StateLower = 0,
   StateUpper = 1,
   StateCtrlAlt = 2,
};

/// Forgets the table: it is filled from the current layout (see KeyTranslator) at its
/// next lookup.
void resetLayoutTable();
/// The character of a key code in a state; 0 for key codes above 128, unknown
/// states and keys without one.
U16 getAscii(U32 keyCode, U32 state);
/// The key code that produces the character: searched in the lower state, then
/// the upper, then the ctrl-alt state, each from code 9 up; 0 when none does.
U16 getKeyCode(U16 character);
} // namespace Input
