/*
 * Translates between the key numberings by plain array lookup. Two lists of pairs and a few range
 * rules fill three 256-entry tables while compiling, and the functions at the end check the range
 * of their argument and read one entry. The scan code list fills both of its directions, which
 * keeps them inverse to each other. Nothing changes at run time, so the lookups need no set-up and
 * no order of calls.
 */
#include "platformSDL/keyCodes.h"

#include <array>

namespace
{
// One table entry, read as index and value. Both are bytes, so a pair cannot index outside a
// 256-entry table, and a constant above 255 in a list does not compile.
struct Pair
{
   U8 from;
   U8 to;
};

// Virtual keys whose engine key code is not found by a range rule below.
constexpr Pair VirtualKeyPairs[] = {
   {0x08, KEY_BACKSPACE}, {0x09, KEY_TAB},        {0x0D, KEY_RETURN},       {0x10, KEY_SHIFT},
   {0x11, KEY_CONTROL},   {0x12, KEY_ALT},        {0x13, KEY_PAUSE},        {0x14, KEY_CAPSLOCK},
   {0x1B, KEY_ESCAPE},    {0x20, KEY_SPACE},      {0x21, KEY_PAGE_UP},      {0x22, KEY_PAGE_DOWN},
   {0x23, KEY_END},       {0x24, KEY_HOME},       {0x25, KEY_LEFT},         {0x26, KEY_UP},
   {0x27, KEY_RIGHT},     {0x28, KEY_DOWN},       {0x2A, KEY_PRINT},        {0x2D, KEY_INSERT},
   {0x2E, KEY_DELETE},    {0x2F, KEY_HELP},       {0x5B, KEY_WIN_LWINDOW},  {0x5C, KEY_WIN_RWINDOW},
   {0x5D, KEY_WIN_APPS},  {0x6A, KEY_MULTIPLY},   {0x6B, KEY_ADD},          {0x6C, KEY_SEPARATOR},
   {0x6D, KEY_SUBTRACT},  {0x6E, KEY_DECIMAL},    {0x6F, KEY_DIVIDE},       {0x90, KEY_NUMLOCK},
   {0x91, KEY_SCROLLLOCK}, {0xA0, KEY_LSHIFT},    {0xA1, KEY_RSHIFT},       {0xA2, KEY_LCONTROL},
   {0xA3, KEY_RCONTROL},  {0xA4, KEY_LALT},       {0xA5, KEY_RALT},         {0xBA, KEY_SEMICOLON},
   {0xBB, KEY_EQUALS},    {0xBC, KEY_COMMA},      {0xBD, KEY_MINUS},        {0xBE, KEY_PERIOD},
   {0xBF, KEY_SLASH},     {0xC0, KEY_TILDE},      {0xDB, KEY_LBRACKET},     {0xDC, KEY_BACKSLASH},
   {0xDD, KEY_RBRACKET},  {0xDE, KEY_APOSTROPHE}, {0xE2, KEY_OEM_102},
};

// Every key of the keyboard: scan code and engine key code.
constexpr Pair ScanCodePairs[] = {
   {0x01, KEY_ESCAPE},    {0x02, KEY_1},          {0x03, KEY_1 + 1},        {0x04, KEY_1 + 2},
   {0x05, KEY_1 + 3},     {0x06, KEY_1 + 4},      {0x07, KEY_1 + 5},        {0x08, KEY_1 + 6},
   {0x09, KEY_1 + 7},     {0x0A, KEY_9},          {0x0B, KEY_0},            {0x0C, KEY_MINUS},
   {0x0D, KEY_EQUALS},    {0x0E, KEY_BACKSPACE},  {0x0F, KEY_TAB},          {0x10, KEY_A + 'q' - 'a'},
   {0x11, KEY_A + 'w' - 'a'}, {0x12, KEY_A + 'e' - 'a'}, {0x13, KEY_A + 'r' - 'a'}, {0x14, KEY_A + 't' - 'a'},
   {0x15, KEY_Y},         {0x16, KEY_A + 'u' - 'a'}, {0x17, KEY_A + 'i' - 'a'}, {0x18, KEY_A + 'o' - 'a'},
   {0x19, KEY_A + 'p' - 'a'}, {0x1A, KEY_LBRACKET}, {0x1B, KEY_RBRACKET},   {0x1C, KEY_RETURN},
   {0x1D, KEY_LCONTROL},  {0x1E, KEY_A},          {0x1F, KEY_A + 's' - 'a'}, {0x20, KEY_A + 'd' - 'a'},
   {0x21, KEY_A + 'f' - 'a'}, {0x22, KEY_A + 'g' - 'a'}, {0x23, KEY_A + 'h' - 'a'}, {0x24, KEY_A + 'j' - 'a'},
   {0x25, KEY_A + 'k' - 'a'}, {0x26, KEY_A + 'l' - 'a'}, {0x27, KEY_SEMICOLON}, {0x28, KEY_APOSTROPHE},
   {0x29, KEY_TILDE},     {0x2A, KEY_LSHIFT},     {0x2B, KEY_BACKSLASH},    {0x2C, KEY_Z},
   {0x2D, KEY_A + 'x' - 'a'}, {0x2E, KEY_A + 'c' - 'a'}, {0x2F, KEY_A + 'v' - 'a'}, {0x30, KEY_A + 'b' - 'a'},
   {0x31, KEY_A + 'n' - 'a'}, {0x32, KEY_A + 'm' - 'a'}, {0x33, KEY_COMMA}, {0x34, KEY_PERIOD},
   {0x35, KEY_SLASH},     {0x36, KEY_RSHIFT},     {0x37, KEY_MULTIPLY},     {0x38, KEY_LALT},
   {0x39, KEY_SPACE},     {0x3A, KEY_CAPSLOCK},   {0x3B, KEY_F1},           {0x3C, KEY_F1 + 1},
   {0x3D, KEY_F1 + 2},    {0x3E, KEY_F1 + 3},     {0x3F, KEY_F1 + 4},       {0x40, KEY_F1 + 5},
   {0x41, KEY_F1 + 6},    {0x42, KEY_F1 + 7},     {0x43, KEY_F1 + 8},       {0x44, KEY_F1 + 9},
   {0x45, KEY_NUMLOCK},   {0x46, KEY_SCROLLLOCK}, {0x47, KEY_NUMPAD0 + 7},  {0x48, KEY_NUMPAD0 + 8},
   {0x49, KEY_NUMPAD0 + 9}, {0x4A, KEY_SUBTRACT}, {0x4B, KEY_NUMPAD0 + 4},  {0x4C, KEY_NUMPAD0 + 5},
   {0x4D, KEY_NUMPAD0 + 6}, {0x4E, KEY_ADD},      {0x4F, KEY_NUMPAD0 + 1},  {0x50, KEY_NUMPAD0 + 2},
   {0x51, KEY_NUMPAD0 + 3}, {0x52, KEY_NUMPAD0},  {0x53, KEY_DECIMAL},      {0x56, KEY_OEM_102},
   {0x57, KEY_F1 + 10},   {0x58, KEY_F1 + 11},    {0x64, KEY_F1 + 12},      {0x65, KEY_F1 + 13},
   {0x66, KEY_F1 + 14},   {0x9C, KEY_NUMPADENTER}, {0x9D, KEY_RCONTROL},    {0xB3, KEY_SEPARATOR},
   {0xB5, KEY_DIVIDE},    {0xB7, KEY_PRINT},      {0xB8, KEY_RALT},         {0xC5, KEY_PAUSE},
   {0xC7, KEY_HOME},      {0xC8, KEY_UP},         {0xC9, KEY_PAGE_UP},      {0xCB, KEY_LEFT},
   {0xCD, KEY_RIGHT},     {0xCF, KEY_END},        {0xD0, KEY_DOWN},         {0xD1, KEY_PAGE_DOWN},
   {0xD2, KEY_INSERT},    {0xD3, KEY_DELETE},     {0xDB, KEY_WIN_LWINDOW},  {0xDC, KEY_WIN_RWINDOW},
   {0xDD, KEY_WIN_APPS},
};

// The arrays start zeroed, so a code that no pair or range rule names translates to 0, which is
// KEY_NULL.
struct Tables
{
   std::array<U8, 256> virtualKeyToKey{};
   std::array<U8, 256> scanToKey{};
   std::array<U8, 256> keyToScan{};

   constexpr Tables()
   {
      // The listed pairs and the ranges below share no virtual key, so the order in which they are
      // filled does not matter.
      for (const Pair& pair : VirtualKeyPairs)
         virtualKeyToKey[pair.from] = pair.to;
      // Digits are consecutive in both numberings: 0x35 (VK_0 + 5) becomes 28 (KEY_0 + 5), and
      // 0x65 on the numeric pad becomes 75.
      for (U32 i = 0; i < 10; ++i)
      {
         virtualKeyToKey[VK_0 + i] = U8(KEY_0 + i);
         virtualKeyToKey[VK_NUMPAD0 + i] = U8(KEY_NUMPAD0 + i);
      }
      // The last step maps 0x5A to 58, which is KEY_Z; the named KEY_Y and KEY_Z lie inside this
      // run.
      for (U32 i = 0; i < 26; ++i)
         virtualKeyToKey[VK_A + i] = U8(KEY_A + i);
      // The function keys run from 0x70 to 0x87 and end at 110, KEY_F24. The scan code list stops
      // at the fifteenth, so later ones have a key code but no scan code.
      for (U32 i = 0; i < 24; ++i)
         virtualKeyToKey[VK_F1 + i] = U8(KEY_F1 + i);
      // One pair sets both directions: 0x1E gives 33 (KEY_A), and 33 gives 0x1E. A key code must
      // therefore stay unique in the list, or its last scan code would replace the earlier one.
      // KEY_SHIFT, KEY_CONTROL and KEY_ALT are absent, as the keyboard has left and right keys
      // with codes of their own; looking up their scan code gives 0.
      for (const Pair& pair : ScanCodePairs)
      {
         scanToKey[pair.from] = pair.to;
         keyToScan[pair.to] = pair.from;
      }
   }
};

// Being constexpr, the tables exist before any static constructor runs, so lookups made during
// start-up find them filled.
constexpr Tables KeyTables;
} // namespace

namespace Input
{
U8 virtualKeyToKeyCode(U32 virtualKey)
{
   // The argument is wider than a byte, so it is checked rather than cut down: 0x141 gives 0, not
   // the code of 0x41.
   return virtualKey < 256 ? KeyTables.virtualKeyToKey[virtualKey] : 0;
}

U16 scanCodeToKeyCode(U32 scanCode)
{
   // The extended bit separates keys that share a base code: 0x1C is KEY_RETURN, 0x9C is
   // KEY_NUMPADENTER.
   return scanCode < 256 ? KeyTables.scanToKey[scanCode] : 0;
}

U8 keyCodeToScanCode(U32 keyCode)
{
   // A result of 0 can serve as "no key" because no pair uses scan code 0.
   return keyCode < 256 ? KeyTables.keyToScan[keyCode] : 0;
}
} // namespace Input
