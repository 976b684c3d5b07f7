#pragma once
// The characters keys produce under a keyboard layout, through xkbcommon: the X
// server's keymap when a display exists, otherwise a layout named the way the X
// keyboard configuration names them ("us", "de", ...). Keys are named by scan
// code (0x80 added for extended keys); the held modifiers come from a key-state
// array indexed by virtual key (bit 7 down, bit 0 toggled), as key messages keep it.
#include "platform/types.h"

struct KeyCharacter
{
   U16 character = 0; ///< 0 for none
   bool dead = false; ///< a dead key: the character is its spacing form
};

namespace KeyTranslator
{
/// Uses the keymap of the X server named by $DISPLAY; false (nothing changed)
/// when there is no display or it has no keymap.
bool useDisplayKeymap();
/// Uses a named layout (and variant; null or "" for the standard one). False
/// (nothing changed) when the layout is unknown.
bool useLayout(const char* layout, const char* variant = nullptr);
/// The display's keymap when there is one, else the layout of $XKB_DEFAULT_LAYOUT
/// or "us". Called by the first translation when nothing was chosen.
void useDefaultKeymap();
/// Drops the keymap (the next translation chooses the default again).
void release();

/// The character of the key with the modifiers of keyState: shift gives the upper
/// character, caps lock the upper letters, control and alt together the third
/// level (the AltGr characters), control alone the control characters.
KeyCharacter translate(U32 scanCode, const U8 keyState[256]);
/// True when the key at the scan code is the layout's AltGr (it shifts to the
/// third level).
bool isAltGr(U32 scanCode);
/// The virtual key of the key at a scan code under the layout: letter keys are
/// named by the letter they produce, every other key by its place.
U8 scanCodeToVirtualKey(U32 scanCode);
} // namespace KeyTranslator
