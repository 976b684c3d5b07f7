/*
 * Caches what the keyboard layout types and searches it in both directions. The first lookup after
 * a reset runs each key code with a scan code through KeyTranslator under three sets of held
 * modifiers; later lookups read the stored characters. A change of layout shows only after the
 * table is reset.
 */
#include "platformSDL/keyLayout.h"

#include "platformSDL/keyCodes.h"
#include "platformSDL/keyTranslator.h"

#include <initializer_list>

namespace
{
constexpr U32 StateCount = 3;
// Codes below 9, among them backspace, tab and return, keep empty entries and are never found by
// character.
constexpr U32 FirstLayoutKey = KEY_ESCAPE;

struct LayoutEntry
{
   KeyCharacter states[StateCount];
};

LayoutEntry gLayout[KEY_LAST_LAYOUT + 1];
bool gLayoutBuilt = false;

void buildLayoutTable()
{
   gLayoutBuilt = true;
   for (LayoutEntry& entry : gLayout)
      entry = LayoutEntry();
   // A made-up keyboard with nothing held; 0x80 marks a key as down. Modifiers are cleared again
   // after use, so every key starts from the same state.
   U8 keyState[256] = {};
   for (U32 keyCode = FirstLayoutKey; keyCode <= KEY_LAST_LAYOUT; ++keyCode)
   {
      const U8 scanCode = Input::keyCodeToScanCode(keyCode);
      if (scanCode == 0)
         continue;
      LayoutEntry& entry = gLayout[keyCode];
      entry.states[Input::StateLower] = KeyTranslator::translate(scanCode, keyState);
      keyState[VK_SHIFT] = 0x80;
      entry.states[Input::StateUpper] = KeyTranslator::translate(scanCode, keyState);
      keyState[VK_SHIFT] = 0;
      keyState[VK_CONTROL] = keyState[VK_ALT] = 0x80;
      entry.states[Input::StateCtrlAlt] = KeyTranslator::translate(scanCode, keyState);
      keyState[VK_CONTROL] = keyState[VK_ALT] = 0;
   }
}

const LayoutEntry* layout()
{
   if (!gLayoutBuilt)
      buildLayoutTable();
   return gLayout;
}
} // namespace

namespace Input
{
void resetLayoutTable()
{
   gLayoutBuilt = false;
}

U16 getAscii(U32 keyCode, U32 state)
{
   // Both indexes are checked before layout(), so a bad argument does not cause the table to be
   // built.
   if (keyCode > KEY_LAST_LAYOUT || state >= StateCount)
      return 0;
   return layout()[keyCode].states[state].character;
}

U16 getKeyCode(U16 character)
{
   // Keys without a character would all match 0.
   if (character == 0)
      return 0;
   const LayoutEntry* table = layout();
   for (U32 state : {StateLower, StateUpper, StateCtrlAlt})
      for (U32 keyCode = FirstLayoutKey; keyCode <= KEY_LAST_LAYOUT; ++keyCode)
         if (table[keyCode].states[state].character == character)
            return U16(keyCode);
   return 0;
}
} // namespace Input
