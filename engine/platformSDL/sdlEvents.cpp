/*
 * Turns SDL events into window messages and posts them through Platform::postWindowMessage.
 * translate picks the handler by event type, after dropping most events that belong to another
 * window. Keys go through scanCodeOf, which maps SDL's key places to keyboard scan codes by rule
 * or by table, and from there to virtual keys. Text input gives messages only when it ends a
 * composition, which gComposing remembers from one event to the next.
 */
#include "platformSDL/sdlEvents.h"

#include "core/unicode.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/keyCodes.h"
#include "platformSDL/keyTranslator.h"
#include "platformSDL/sdlLibrary.h"
#include "platformSDL/windowProc.h"

#include <algorithm>

namespace
{
// One key that no rule in scanCodeOf covers. Bit 0x80 marks an extended key: keypad 6 is 0x4D and
// the right arrow, its extended twin, is 0xCD.
struct ScanPair
{
   U16 sdl;
   U8 scanCode;
};

// SDL names keys by their place (USB usage); letters and digits by rule below.
constexpr ScanPair ScanPairs[] = {
   {SDL_SCANCODE_RETURN, 0x1C},       {SDL_SCANCODE_ESCAPE, 0x01},      {SDL_SCANCODE_BACKSPACE, 0x0E},
   {SDL_SCANCODE_TAB, 0x0F},          {SDL_SCANCODE_SPACE, 0x39},       {SDL_SCANCODE_MINUS, 0x0C},
   {SDL_SCANCODE_EQUALS, 0x0D},       {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
   {SDL_SCANCODE_BACKSLASH, 0x2B},    {SDL_SCANCODE_NONUSHASH, 0x2B},   {SDL_SCANCODE_SEMICOLON, 0x27},
   {SDL_SCANCODE_APOSTROPHE, 0x28},   {SDL_SCANCODE_GRAVE, 0x29},       {SDL_SCANCODE_COMMA, 0x33},
   {SDL_SCANCODE_PERIOD, 0x34},       {SDL_SCANCODE_SLASH, 0x35},       {SDL_SCANCODE_CAPSLOCK, 0x3A},
   {SDL_SCANCODE_F11, 0x57},          {SDL_SCANCODE_F12, 0x58},         {SDL_SCANCODE_PRINTSCREEN, 0xB7},
   {SDL_SCANCODE_SCROLLLOCK, 0x46},   {SDL_SCANCODE_PAUSE, 0xC5},       {SDL_SCANCODE_INSERT, 0xD2},
   {SDL_SCANCODE_HOME, 0xC7},         {SDL_SCANCODE_PAGEUP, 0xC9},      {SDL_SCANCODE_DELETE, 0xD3},
   {SDL_SCANCODE_END, 0xCF},          {SDL_SCANCODE_PAGEDOWN, 0xD1},    {SDL_SCANCODE_RIGHT, 0xCD},
   {SDL_SCANCODE_LEFT, 0xCB},         {SDL_SCANCODE_DOWN, 0xD0},        {SDL_SCANCODE_UP, 0xC8},
   {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},   {SDL_SCANCODE_KP_MULTIPLY, 0x37},
   {SDL_SCANCODE_KP_MINUS, 0x4A},     {SDL_SCANCODE_KP_PLUS, 0x4E},     {SDL_SCANCODE_KP_ENTER, 0x9C},
   {SDL_SCANCODE_KP_1, 0x4F},         {SDL_SCANCODE_KP_2, 0x50},        {SDL_SCANCODE_KP_3, 0x51},
   {SDL_SCANCODE_KP_4, 0x4B},         {SDL_SCANCODE_KP_5, 0x4C},        {SDL_SCANCODE_KP_6, 0x4D},
   {SDL_SCANCODE_KP_7, 0x47},         {SDL_SCANCODE_KP_8, 0x48},        {SDL_SCANCODE_KP_9, 0x49},
   {SDL_SCANCODE_KP_0, 0x52},         {SDL_SCANCODE_KP_PERIOD, 0x53},   {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
   {SDL_SCANCODE_APPLICATION, 0xDD},  {SDL_SCANCODE_F13, 0x64},         {SDL_SCANCODE_F14, 0x65},
   {SDL_SCANCODE_F15, 0x66},          {SDL_SCANCODE_KP_COMMA, 0xB3},    {SDL_SCANCODE_LCTRL, 0x1D},
   {SDL_SCANCODE_LSHIFT, 0x2A},       {SDL_SCANCODE_LALT, 0x38},        {SDL_SCANCODE_LGUI, 0xDB},
   {SDL_SCANCODE_RCTRL, 0x9D},        {SDL_SCANCODE_RSHIFT, 0x36},      {SDL_SCANCODE_RALT, 0xB8},
   {SDL_SCANCODE_RGUI, 0xDC},
};

constexpr U8 LeftControlScanCode = 0x1D;
constexpr S32 WheelDeltaPerNotch = 120;
// 32767 / 120 is 273, and 273 * 120 = 32760 still fits a signed 16-bit number, while 274 notches
// would give 32880.
constexpr S32 MaxWheelNotches = 0x7FFF / WheelDeltaPerNotch;

/// True while the input method is composing text: the text it then commits
/// arrives as input-method characters (plain typing arrives as keys only).
bool gComposing = false;

void post(U32 message, U32 wParam = 0, U32 lParam = 0)
{
   Platform::postWindowMessage({message, wParam, lParam});
}

void postMouse(U32 message, S32 x, S32 y)
{
   Platform::postWindowMessage({message, 0, 0, x, y});
}

bool isGameWindow(U32 windowID)
{
   SDL_Window* window = GameWindow::get();
   // SDL uses ID 0 for events tied to no window, and these are let through even when there is no
   // game window. Other IDs need a live window to match.
   return windowID == 0 || (window && sdl().GetWindowID(window) == windowID);
}

void postKey(U8 scanCode, bool down, bool repeat, bool altHeld)
{
   const U8 virtualKey = KeyTranslator::scanCodeToVirtualKey(scanCode);
   // The Alt key is itself a system key, whether or not the event's modifier bits show it as held.
   const bool system = altHeld || virtualKey == VK_ALT;
   const U32 message = down ? (system ? MsgSysKeyDown : MsgKeyDown) : (system ? MsgSysKeyUp : MsgKeyUp);
   // A press passes its repeat flag; a release passes true, since a key must have been down to be
   // released.
   post(message, virtualKey, KeyData::make(scanCode, down ? repeat : true, !down));
}

void translateKey(const SDL_KeyboardEvent& key)
{
   const U8 scanCode = SDLEvents::scanCodeOf(key.keysym.scancode);
   // A key without a scan code has no virtual key to report, so it posts nothing.
   if (scanCode == 0)
      return;
   const bool down = key.state == SDL_PRESSED;
   const bool altHeld = (key.keysym.mod & KMOD_ALT) != 0;
   // AltGr comes with a left control, as layouts with a third level send it, so
   // the keys pressed with it give their AltGr characters.
   const bool altGr = KeyTranslator::isAltGr(scanCode);
   // The control goes down before AltGr and, below, comes up after it, so it is held for the whole
   // time AltGr is. It is posted with altHeld false and so arrives as a plain key message, not a
   // system one.
   if (altGr && down)
      postKey(LeftControlScanCode, true, key.repeat != 0, false);
   postKey(scanCode, down, key.repeat != 0, altHeld);
   if (altGr && !down)
      postKey(LeftControlScanCode, false, false, false);
}

void translateWindowEvent(const SDL_WindowEvent& window)
{
   switch (window.event)
   {
   case SDL_WINDOWEVENT_MOVED:
      post(MsgMove);
      break;
   case SDL_WINDOWEVENT_EXPOSED:
      post(MsgExposed);
      break;
   // Gaining focus announces the application before the window; losing it runs in the opposite
   // order, so the two nest.
   case SDL_WINDOWEVENT_FOCUS_GAINED:
      post(MsgActivateApp, 1);
      post(MsgActivate, 1);
      break;
   case SDL_WINDOWEVENT_FOCUS_LOST:
      post(MsgActivate, 0);
      post(MsgActivateApp, 0);
      break;
   // The close button goes out as a system command, while SDL_QUIT in translate posts MsgClose
   // directly.
   case SDL_WINDOWEVENT_CLOSE:
      post(MsgSysCommand, SystemCommandClose);
      break;
   case SDL_WINDOWEVENT_LEAVE:
      post(MsgNonClientMouseMove);
      break;
   default:
      break;
   }
}

void translateButton(const SDL_MouseButtonEvent& button)
{
   const bool down = button.state == SDL_PRESSED;
   switch (button.button)
   {
   case SDL_BUTTON_LEFT:
      postMouse(down ? MsgLButtonDown : MsgLButtonUp, button.x, button.y);
      break;
   case SDL_BUTTON_RIGHT:
      postMouse(down ? MsgRButtonDown : MsgRButtonUp, button.x, button.y);
      break;
   case SDL_BUTTON_MIDDLE:
      postMouse(down ? MsgMButtonDown : MsgMButtonUp, button.x, button.y);
      break;
   // Further buttons post no window message.
   default:
      break;
   }
}

void translateText(const char* text)
{
   // Plain typing has already arrived as key messages, so posting its text as well would enter
   // each character twice.
   if (!gComposing)
      return;
   // One commit ends the composition; text after it counts as plain typing until the next editing
   // event.
   gComposing = false;
   const U8* bytes = reinterpret_cast<const U8*>(text);
   while (*bytes)
   {
      U32 length = 0;
      const U32 character = oneUTF8toUTF32(bytes, &length);
      post(MsgImeChar, character);
      // Each message carries one whole character, so a two-byte character advances by 2. A length
      // of 0 still advances by one byte, or the loop would never end.
      bytes += length ? length : 1;
   }
}
} // namespace

namespace SDLEvents
{
U8 scanCodeOf(U32 sdlScanCode)
{
   // Letters lie in alphabetical order in SDL but by keyboard row in the scan codes (A is 0x1E, B
   // is 0x30), so they go by way of the key code.
   if (sdlScanCode >= SDL_SCANCODE_A && sdlScanCode <= SDL_SCANCODE_Z)
      return Input::keyCodeToScanCode(KEY_A + sdlScanCode - SDL_SCANCODE_A);
   // Both sides run 1 to 9 and then 0, so 1 gives 0x02 and 0 gives 0x0B.
   if (sdlScanCode >= SDL_SCANCODE_1 && sdlScanCode <= SDL_SCANCODE_0)
      return U8(0x02 + sdlScanCode - SDL_SCANCODE_1);
   // The run covers F1 (0x3B) to F10 (0x44). F11 and F12 do not follow on from it and stand in the
   // table.
   if (sdlScanCode >= SDL_SCANCODE_F1 && sdlScanCode <= SDL_SCANCODE_F10)
      return U8(0x3B + sdlScanCode - SDL_SCANCODE_F1);
   for (const ScanPair& pair : ScanPairs)
      if (pair.sdl == sdlScanCode)
         return pair.scanCode;
   return 0;
}

void translate(const SDL_Event& event)
{
   switch (event.type)
   {
   case SDL_QUIT:
      post(MsgClose);
      break;
   case SDL_WINDOWEVENT:
      if (isGameWindow(event.window.windowID))
         translateWindowEvent(event.window);
      break;
   case SDL_KEYDOWN:
   case SDL_KEYUP:
      if (isGameWindow(event.key.windowID))
         translateKey(event.key);
      break;
   case SDL_MOUSEMOTION:
      if (isGameWindow(event.motion.windowID))
         postMouse(MsgMouseMove, event.motion.x, event.motion.y);
      break;
   case SDL_MOUSEBUTTONDOWN:
   case SDL_MOUSEBUTTONUP:
      if (isGameWindow(event.button.windowID))
         translateButton(event.button);
      break;
   case SDL_MOUSEWHEEL:
      if (isGameWindow(event.wheel.windowID))
      {
         // A flipped wheel reports the opposite sign, so negating it gives the same direction as
         // an ordinary one.
         S32 notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
         // The delta travels as a signed 16-bit number.
         notches = std::clamp(notches, -MaxWheelNotches, MaxWheelNotches);
         // A purely sideways scroll has y at 0 and posts nothing.
         if (notches != 0)
            post(MsgMouseWheel, makeWheelData(notches * WheelDeltaPerNotch));
      }
      break;
   case SDL_TEXTEDITING:
      // An empty editing text means that the composition was ended or cancelled, so text that
      // follows it is treated as plain typing.
      gComposing = event.edit.text[0] != 0;
      break;
   case SDL_TEXTINPUT:
      if (isGameWindow(event.text.windowID))
         translateText(event.text.text);
      break;
   default:
      break;
   }
}
} // namespace SDLEvents
