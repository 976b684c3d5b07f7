// The conversions between virtual keys, scan codes and engine key codes.
#include "platformSDL/keyCodes.h"

#include <gtest/gtest.h>

namespace
{
// Both directions have to be walked. The first loop would catch two scan codes sharing one key,
// the second two keys sharing one scan code. 0 means no partner in either table.
TEST(KeyCodes, ScanCodeTableIsItsOwnInverseOverItsPairs)
{
   U32 pairs = 0;
   for (U32 scan = 0; scan < 256; ++scan)
   {
      const U16 key = Input::scanCodeToKeyCode(scan);
      if (key == 0)
         continue;
      ++pairs;
      EXPECT_EQ(Input::keyCodeToScanCode(key), scan) << "scan code " << scan;
   }
   for (U32 key = 0; key < 256; ++key)
      if (const U8 scan = Input::keyCodeToScanCode(key))
         EXPECT_EQ(Input::scanCodeToKeyCode(scan), key) << "key code " << key;
   EXPECT_EQ(pairs, 109u);
   EXPECT_EQ(Input::scanCodeToKeyCode(0x54), 0);
   // 1000 lies beyond the 256 scan codes and must give 0 too.
   EXPECT_EQ(Input::scanCodeToKeyCode(1000), 0);
   // A key code may exist without any scan code.
   EXPECT_EQ(Input::keyCodeToScanCode(KEY_HELP), 0);
}

// The runs of digits, letters and function keys are checked at both ends, where an off-by-one
// would show; 300 is past the last virtual key.
TEST(KeyCodes, VirtualKeysByTableAndByRange)
{
   struct Case
   {
      U32 virtualKey;
      U8 keyCode;
   } cases[] = {
      {0x08, KEY_BACKSPACE}, {0x10, KEY_SHIFT},     {0x21, KEY_PAGE_UP},      {0x22, KEY_PAGE_DOWN},
      {0x30, KEY_0},         {0x39, KEY_9},         {0x41, KEY_A},            {0x5A, KEY_Z},
      {0x69, KEY_NUMPAD0 + 9}, {0x70, KEY_F1},      {0x87, KEY_F24},          {0xA1, KEY_RSHIFT},
      {0xC0, KEY_TILDE},     {0xE2, KEY_OEM_102},   {0x29, 0},                {0x2B, 0},
      {0x2C, 0},             {0xFF, 0},             {300, 0},
   };
   for (const Case& c : cases)
      EXPECT_EQ(Input::virtualKeyToKeyCode(c.virtualKey), c.keyCode) << "virtual key " << c.virtualKey;
}
} // namespace
