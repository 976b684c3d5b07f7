#pragma once
// Which characters the keys type under the installed keyboard layout, for the action
// maps' key names. The layout is built by the platform layer, a floor above: it
// installs its answers here. Until it does, no key types anything, so names resolve
// through the key-name table and the letter and digit rules alone.
#include "platform/types.h"

namespace KeyLayoutSource
{
/// Shift states of a key's character.
enum State : U32
{
   LowerState = 0,
   UpperState = 1,
   CtrlAltState = 2,
};

struct Functions
{
   /// The character the key code types in the state; 0 for none.
   U16 (*getAscii)(U32 keyCode, U32 state);
   /// The key code that types the character (lower state first, then upper, then
   /// ctrl-alt); 0 when no key does.
   U16 (*getKeyCode)(U16 character);
};

void install(const Functions& functions);
/// Back to no layout.
void reset();

U16 getAscii(U32 keyCode, U32 state);
U16 getKeyCode(U16 character);
} // namespace KeyLayoutSource
