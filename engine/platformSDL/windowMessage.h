#pragma once
// Window messages: what the window system tells the game window, as records of
// our own. The event translation turns system events into them and the window
// procedure turns them into platform events; tests inject them directly.
#include "platform/types.h"

enum WindowMessageType : U32
{
   MsgNone = 0,
   MsgMove,        ///< the window moved
   MsgExposed,     ///< part of the window must be drawn again
   MsgActivate,    ///< wParam low word: 1 the window became active, 0 inactive
   MsgActivateApp, ///< wParam: 1 the application became active, 0 inactive
   MsgClose,       ///< the system asks the program to end
   MsgSysCommand,  ///< wParam: a SystemCommand
   MsgKeyDown,     ///< wParam: virtual key; lParam: key data
   MsgKeyUp,
   MsgSysKeyDown, ///< a key pressed with alt held, or alt itself
   MsgSysKeyUp,
   MsgMouseMove,          ///< x, y: the cursor position
   MsgNonClientMouseMove, ///< the cursor is over the frame or outside the window
   MsgLButtonDown, ///< buttons: x, y the cursor position
   MsgLButtonUp,
   MsgRButtonDown,
   MsgRButtonUp,
   MsgMButtonDown,
   MsgMButtonUp,
   MsgMouseWheel, ///< wParam high word: the signed delta, 120 per notch
   MsgImeChar,    ///< wParam: a character the input method produced
};

enum SystemCommand : U32
{
   SystemCommandClose = 1, ///< the window's close button
};

struct WindowMessage
{
   U32 message = MsgNone;
   U32 wParam = 0;
   U32 lParam = 0;
   /// Mouse messages: the cursor position in the window, whole (never cut to 16 bits).
   S32 x = 0;
   S32 y = 0;
};

/// Key data of key messages: bits 16-23 the scan code, bit 24 extended, bit 30 the
/// key was down before, bit 31 the key is being released.
namespace KeyData
{
constexpr U32 ExtendedBit = 1u << 24;
constexpr U32 PreviouslyDownBit = 1u << 30;
constexpr U32 ReleasedBit = 1u << 31;

/// scanCode has 0x80 added for extended keys.
constexpr U32 make(U32 scanCode, bool previouslyDown, bool released)
{
   return 1u | ((scanCode & 0x7F) << 16) | ((scanCode & 0x80) ? ExtendedBit : 0) |
          (previouslyDown ? PreviouslyDownBit : 0) | (released ? ReleasedBit : 0);
}
} // namespace KeyData

/// The wheel message's wParam for a delta.
constexpr U32 makeWheelData(S32 delta)
{
   return U32(U16(S16(delta))) << 16;
}
