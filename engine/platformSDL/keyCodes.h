#pragma once
// The three key numberings the input layer translates between: the engine's key
// codes (what input events carry and action maps name), the window system's
// virtual keys (what key messages carry) and keyboard scan codes (set 1, with
// 0x80 added for the keys sent with the extended prefix).
#include "platform/types.h"

/// Engine key codes, the objectCode of keyboard input events.
enum KeyCode : U16
{
   KEY_NULL = 0,
   KEY_BACKSPACE = 1,
   KEY_TAB = 2,
   KEY_RETURN = 3,
   KEY_CONTROL = 4,
   KEY_ALT = 5,
   KEY_SHIFT = 6,
   KEY_PAUSE = 7,
   KEY_CAPSLOCK = 8,
   KEY_ESCAPE = 9,
   KEY_SPACE = 10,
   KEY_PAGE_DOWN = 11,
   KEY_PAGE_UP = 12,
   KEY_END = 13,
   KEY_HOME = 14,
   KEY_LEFT = 15,
   KEY_UP = 16,
   KEY_RIGHT = 17,
   KEY_DOWN = 18,
   KEY_PRINT = 19,
   KEY_INSERT = 20,
   KEY_DELETE = 21,
   KEY_HELP = 22,
   KEY_0 = 23, ///< KEY_0 + n is digit n
   KEY_1 = 24,
   KEY_9 = 32,
   KEY_A = 33, ///< KEY_A + n is the n-th letter
   KEY_Y = 57,
   KEY_Z = 58,
   KEY_TILDE = 59,
   KEY_MINUS = 60,
   KEY_EQUALS = 61,
   KEY_LBRACKET = 62,
   KEY_RBRACKET = 63,
   KEY_BACKSLASH = 64,
   KEY_SEMICOLON = 65,
   KEY_APOSTROPHE = 66,
   KEY_COMMA = 67,
   KEY_PERIOD = 68,
   KEY_SLASH = 69,
   KEY_NUMPAD0 = 70, ///< KEY_NUMPAD0 + n is numeric-pad digit n
   KEY_MULTIPLY = 80,
   KEY_ADD = 81,
   KEY_SEPARATOR = 82,
   KEY_SUBTRACT = 83,
   KEY_DECIMAL = 84,
   KEY_DIVIDE = 85,
   KEY_NUMPADENTER = 86,
   KEY_F1 = 87, ///< KEY_F1 + n - 1 is function key n, up to 24
   KEY_F24 = 110,
   KEY_NUMLOCK = 111,
   KEY_SCROLLLOCK = 112,
   KEY_LCONTROL = 113,
   KEY_RCONTROL = 114,
   KEY_LALT = 115,
   KEY_RALT = 116,
   KEY_LSHIFT = 117,
   KEY_RSHIFT = 118,
   KEY_WIN_LWINDOW = 119,
   KEY_WIN_RWINDOW = 120,
   KEY_WIN_APPS = 121,
   KEY_OEM_102 = 128, ///< the key between left shift and z on 105-key keyboards ("lessthan")
   KEY_LAST_LAYOUT = 128, ///< the highest code with characters in the layout table
};

/// Virtual keys of key messages (the ones the input layer names).
enum VirtualKey : U8
{
   VK_NONE = 0x00,
   VK_BACKSPACE = 0x08,
   VK_TAB = 0x09,
   VK_RETURN = 0x0D,
   VK_SHIFT = 0x10,
   VK_CONTROL = 0x11,
   VK_ALT = 0x12,
   VK_PAUSE = 0x13,
   VK_CAPSLOCK = 0x14,
   VK_ESCAPE = 0x1B,
   VK_SPACE = 0x20,
   VK_PAGE_UP = 0x21,
   VK_PAGE_DOWN = 0x22,
   VK_END = 0x23,
   VK_HOME = 0x24,
   VK_LEFT = 0x25,
   VK_UP = 0x26,
   VK_RIGHT = 0x27,
   VK_DOWN = 0x28,
   VK_PRINT_SCREEN = 0x2C,
   VK_INSERT = 0x2D,
   VK_DELETE = 0x2E,
   VK_0 = 0x30, ///< VK_0 + n is digit n
   VK_A = 0x41, ///< VK_A + n is the n-th letter
   VK_LWIN = 0x5B,
   VK_RWIN = 0x5C,
   VK_APPS = 0x5D,
   VK_NUMPAD0 = 0x60, ///< VK_NUMPAD0 + n is numeric-pad digit n
   VK_MULTIPLY = 0x6A,
   VK_ADD = 0x6B,
   VK_SUBTRACT = 0x6D,
   VK_DECIMAL = 0x6E,
   VK_DIVIDE = 0x6F,
   VK_F1 = 0x70, ///< VK_F1 + n - 1 is function key n
   VK_NUMLOCK = 0x90,
   VK_SCROLLLOCK = 0x91,
   VK_SEMICOLON = 0xBA,
   VK_EQUALS = 0xBB,
   VK_COMMA = 0xBC,
   VK_MINUS = 0xBD,
   VK_PERIOD = 0xBE,
   VK_SLASH = 0xBF,
   VK_TILDE = 0xC0,
   VK_LBRACKET = 0xDB,
   VK_BACKSLASH = 0xDC,
   VK_RBRACKET = 0xDD,
   VK_APOSTROPHE = 0xDE,
   VK_OEM_102 = 0xE2,
   VK_PROCESSKEY = 0xE5, ///< a key the input method took
};

/// Scan codes the input layer names (extended keys have 0x80 added).
enum ScanCode : U8
{
   SCAN_LSHIFT = 0x2A,
   SCAN_RSHIFT = 0x36,
   SCAN_EXTENDED = 0x80,
};

namespace Input
{
/// The engine key code of a virtual key; 0 for keys without one.
U8 virtualKeyToKeyCode(U32 virtualKey);
/// The engine key code of a scan code (0x80 added for extended keys); 0 for
/// codes without one.
U16 scanCodeToKeyCode(U32 scanCode);
/// The scan code of an engine key code; 0 for codes without one. The inverse of
/// scanCodeToKeyCode over every pair the keyboard has.
U8 keyCodeToScanCode(U32 keyCode);
} // namespace Input
