/*
 * Finds what a key types under a given set of held keys, using xkbcommon. The keymap lives in one
 * shared record, filled from the display or a named layout, or by default at the first
 * translation. A scan code becomes an evdev number and then an xkb keycode; the held keys become
 * modifier masks on a temporary xkb state, which yields the character. Releasing drops the keymap,
 * and the next translation sets up another.
 */
#include "platformSDL/keyTranslator.h"

#include "platformPOSIX/lazyLibrary.h"
#include "platformSDL/keyCodes.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <initializer_list>

namespace
{
// The keymap libraries are loaded with the first keymap: a run that never looks a key up
// never loads them (nor the X connection library they bring along).
#define MORVEL_KEYMAP_FUNCTIONS(X)                                                                                 \
   X(xkb_, context_new) X(xkb_, context_set_log_level) X(xkb_, context_unref) X(xkb_, keymap_unref)               \
   X(xkb_, keymap_mod_get_index) X(xkb_, keymap_new_from_names) X(xkb_, keymap_key_get_syms_by_level)             \
   X(xkb_, state_new) X(xkb_, state_update_mask) X(xkb_, state_key_get_level) X(xkb_, state_key_get_layout)      \
   X(xkb_, state_key_get_one_sym) X(xkb_, state_key_get_utf32) X(xkb_, state_unref)                              \
   X(xkb_, x11_setup_xkb_extension) X(xkb_, x11_get_core_keyboard_device_id) X(xkb_, x11_keymap_new_from_device) \
   X(, xcb_connect) X(, xcb_connection_has_error) X(, xcb_disconnect)

/// The keymap functions, the xkb ones named without their xkb_ prefix.
struct KeymapFunctions
{
   // The same list declares the fields here and looks them up in loadKeymapLibraries, so a
   // function added to it gets both.
   MORVEL_KEYMAP_FUNCTIONS(MORVEL_LAZY_FIELD)
};

KeymapFunctions loadKeymapLibraries()
{
   // The X11 helper library comes last because it depends on the two before it. All three are
   // loaded before the lookups below ask for their functions.
   constexpr const char* LibraryFiles[] = {"libxcb.so.1", "libxkbcommon.so.0", "libxkbcommon-x11.so.0"};
   for (const char* file : LibraryFiles)
      LazyLibrary::load(file);
   KeymapFunctions functions;
#define MORVEL_KEYMAP_LOOKUP(prefix, name) MORVEL_LAZY_LOOKUP(functions, "libxkbcommon", prefix, name)
   MORVEL_KEYMAP_FUNCTIONS(MORVEL_KEYMAP_LOOKUP)
#undef MORVEL_KEYMAP_LOOKUP
   return functions;
}

const KeymapFunctions& xkb()
{
   // A local static, so the libraries are loaded once, at the first call made through xkb().
   static const KeymapFunctions functions = loadKeymapLibraries();
   return functions;
}

// Owns one reference to the context and one to the keymap. The modifier numbers belong to this
// keymap and mean nothing for another.
struct Keymap
{
   xkb_context* context = nullptr;
   xkb_keymap* keymap = nullptr;
   xkb_mod_index_t shift = XKB_MOD_INVALID;
   xkb_mod_index_t capsLock = XKB_MOD_INVALID;
   xkb_mod_index_t control = XKB_MOD_INVALID;
   xkb_mod_index_t levelThree = XKB_MOD_INVALID;
};

Keymap gKeymap;

xkb_context* context()
{
   // A context that could not be created stays null, so the next call tries again.
   if (!gKeymap.context)
   {
      gKeymap.context = xkb().context_new(XKB_CONTEXT_NO_FLAGS);
      // Unknown layouts are reported by our callers; the library stays quiet.
      if (gKeymap.context)
         xkb().context_set_log_level(gKeymap.context, XKB_LOG_LEVEL_CRITICAL);
   }
   return gKeymap.context;
}

// Takes over the caller's reference to a keymap that must not be null, and drops the one held
// before. The modifier numbers are read anew because each keymap assigns its own.
void setKeymap(xkb_keymap* keymap)
{
   if (gKeymap.keymap)
      xkb().keymap_unref(gKeymap.keymap);
   gKeymap.keymap = keymap;
   gKeymap.shift = xkb().keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
   gKeymap.capsLock = xkb().keymap_mod_get_index(keymap, XKB_MOD_NAME_CAPS);
   gKeymap.control = xkb().keymap_mod_get_index(keymap, XKB_MOD_NAME_CTRL);
   // The third level (AltGr) is on Mod5 in every standard keymap.
   gKeymap.levelThree = xkb().keymap_mod_get_index(keymap, "Mod5");
}

// A modifier the keymap lacks gives an empty mask, which changes nothing, instead of a shift by a
// huge count. Number 0 gives 0x01 and number 7 gives 0x80.
xkb_mod_mask_t maskOf(xkb_mod_index_t index)
{
   return index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t(1) << index;
}

/// The keyboard's own key number (evdev), which xkb keycodes are offset from by 8.
U32 evdevCode(U32 scanCode)
{
   // In this range the set 1 scan codes equal the evdev numbers: 0x1E is 30, which xkb knows as
   // keycode 38. Beyond it the numbering differs and needs the cases below.
   if (scanCode >= 0x01 && scanCode <= 0x58)
      return scanCode;
   switch (scanCode)
   {
   case 0x64: return 183; // f13
   case 0x65: return 184;
   case 0x66: return 185;
   case 0x9C: return 96; // numeric-pad enter
   case 0x9D: return 97; // right control
   case 0xB3: return 121; // numeric-pad separator
   case 0xB5: return 98; // numeric-pad divide
   case 0xB7: return 99; // print screen
   case 0xB8: return 100; // right alt
   case 0xC5: return 119; // pause
   case 0xC7: return 102;
   case 0xC8: return 103;
   case 0xC9: return 104;
   case 0xCB: return 105;
   case 0xCD: return 106;
   case 0xCF: return 107;
   case 0xD0: return 108;
   case 0xD1: return 109;
   case 0xD2: return 110;
   case 0xD3: return 111;
   case 0xDB: return 125;
   case 0xDC: return 126;
   case 0xDD: return 127;
   // Evdev number 0 is no key, and the callers return an empty answer for it.
   default: return 0;
   }
}

/// The spacing form of a dead key, as text fields show it before the next key.
U16 deadKeySpacingCharacter(xkb_keysym_t keysym)
{
   switch (keysym)
   {
   case XKB_KEY_dead_grave: return 0x60;
   case XKB_KEY_dead_acute: return 0xB4;
   case XKB_KEY_dead_circumflex: return 0x5E;
   case XKB_KEY_dead_tilde: return 0x7E;
   case XKB_KEY_dead_macron: return 0xAF;
   case XKB_KEY_dead_breve: return 0x2D8;
   case XKB_KEY_dead_abovedot: return 0x2D9;
   case XKB_KEY_dead_diaeresis: return 0xA8;
   case XKB_KEY_dead_abovering: return 0x2DA;
   case XKB_KEY_dead_doubleacute: return 0x2DD;
   case XKB_KEY_dead_caron: return 0x2C7;
   case XKB_KEY_dead_cedilla: return 0xB8;
   case XKB_KEY_dead_ogonek: return 0x2DB;
   default: return 0;
   }
}

// Relies on the dead keysyms being numbered in one run. A key in the run without a case in
// deadKeySpacingCharacter is still reported as dead, with character 0.
bool isDeadKey(xkb_keysym_t keysym)
{
   return keysym >= XKB_KEY_dead_grave && keysym <= XKB_KEY_dead_greek;
}

// True if at least one of the keys has its high bit set. Callers pass the general code with the
// left and right ones, as a key state may mark any of them.
bool isDown(const U8 keyState[256], std::initializer_list<U8> virtualKeys)
{
   for (U8 key : virtualKeys)
      if (keyState[key] & 0x80)
         return true;
   return false;
}

/// The level the key shows with these modifiers.
xkb_level_index_t levelOf(xkb_keycode_t keycode, xkb_mod_mask_t mods, xkb_mod_mask_t locked)
{
   xkb_state* state = xkb().state_new(gKeymap.keymap);
   // The held modifiers go in as depressed and Caps Lock as locked; the zeros leave nothing
   // latched and select the first layout.
   xkb().state_update_mask(state, mods, 0, locked, 0, 0, 0);
   // A key may have fewer layouts than the keymap, so the layout in effect for this key is asked
   // for before its level.
   const xkb_layout_index_t layout = xkb().state_key_get_layout(state, keycode);
   const xkb_level_index_t level = xkb().state_key_get_level(state, keycode, layout);
   xkb().state_unref(state);
   return level;
}

// Virtual keys of the keys by their place on the keyboard (extended keys 0x80 up).
struct Place
{
   U8 scanCode;
   U8 virtualKey;
};
constexpr Place VirtualKeyPlaces[] = {
   {0x01, VK_ESCAPE},    {0x0C, VK_MINUS},      {0x0D, VK_EQUALS},     {0x0E, VK_BACKSPACE},
   {0x0F, VK_TAB},       {0x1A, VK_LBRACKET},   {0x1B, VK_RBRACKET},   {0x1C, VK_RETURN},
   {0x1D, VK_CONTROL},   {0x27, VK_SEMICOLON},  {0x28, VK_APOSTROPHE}, {0x29, VK_TILDE},
   {0x2A, VK_SHIFT},     {0x2B, VK_BACKSLASH},  {0x33, VK_COMMA},      {0x34, VK_PERIOD},
   {0x35, VK_SLASH},     {0x36, VK_SHIFT},      {0x37, VK_MULTIPLY},   {0x38, VK_ALT},
   {0x39, VK_SPACE},     {0x3A, VK_CAPSLOCK},   {0x45, VK_NUMLOCK},    {0x46, VK_SCROLLLOCK},
   {0x47, VK_NUMPAD0 + 7}, {0x48, VK_NUMPAD0 + 8}, {0x49, VK_NUMPAD0 + 9}, {0x4A, VK_SUBTRACT},
   {0x4B, VK_NUMPAD0 + 4}, {0x4C, VK_NUMPAD0 + 5}, {0x4D, VK_NUMPAD0 + 6}, {0x4E, VK_ADD},
   {0x4F, VK_NUMPAD0 + 1}, {0x50, VK_NUMPAD0 + 2}, {0x51, VK_NUMPAD0 + 3}, {0x52, VK_NUMPAD0},
   {0x53, VK_DECIMAL},   {0x56, VK_OEM_102},    {0x57, VK_F1 + 10},    {0x58, VK_F1 + 11},
   {0x64, VK_F1 + 12},   {0x65, VK_F1 + 13},    {0x66, VK_F1 + 14},    {0x9C, VK_RETURN},
   {0x9D, VK_CONTROL},   {0xB5, VK_DIVIDE},     {0xB7, VK_PRINT_SCREEN}, {0xB8, VK_ALT},
   {0xC5, VK_PAUSE},     {0xC7, VK_HOME},       {0xC8, VK_UP},         {0xC9, VK_PAGE_UP},
   {0xCB, VK_LEFT},      {0xCD, VK_RIGHT},      {0xCF, VK_END},        {0xD0, VK_DOWN},
   {0xD1, VK_PAGE_DOWN}, {0xD2, VK_INSERT},     {0xD3, VK_DELETE},     {0xDB, VK_LWIN},
   {0xDC, VK_RWIN},      {0xDD, VK_APPS},
};

U8 placeVirtualKey(U32 scanCode)
{
   // The digit row runs 1 to 9 and then 0, so 0x02 gives 0x31 (the 1 key) and 0x0B is handled
   // apart.
   if (scanCode >= 0x02 && scanCode <= 0x0A)
      return U8(VK_0 + scanCode - 1);
   if (scanCode == 0x0B)
      return VK_0;
   // Covers the first ten function keys, 0x3B to 0x44. The codes of the later ones do not follow
   // on, so the table names them.
   if (scanCode >= 0x3B && scanCode <= 0x44)
      return U8(VK_F1 + scanCode - 0x3B);
   for (const Place& place : VirtualKeyPlaces)
      if (place.scanCode == scanCode)
         return place.virtualKey;
   // The letter keys: the letter of their place on a US keyboard.
   const U16 keyCode = Input::scanCodeToKeyCode(scanCode);
   // Both numberings keep letters in alphabetical order: scan code 0x10 is KEY_A + 16, which gives
   // VK_A + 16, the Q key. Other keys that reach this point have no virtual key.
   if (keyCode >= KEY_A && keyCode <= KEY_Z)
      return U8(VK_A + keyCode - KEY_A);
   return VK_NONE;
}
} // namespace

namespace KeyTranslator
{
// Takes the keymap the X server uses now. False leaves the current keymap in place.
bool useDisplayKeymap()
{
   // Tested before context(), which would load the keymap libraries: without a display this
   // function loads nothing.
   const char* display = std::getenv("DISPLAY");
   if (!display || !*display || !context())
      return false;
   // xcb_connect returns an object even when it fails, so the error is asked for separately and
   // the connection is closed on every path.
   xcb_connection_t* connection = xkb().xcb_connect(nullptr, nullptr);
   xkb_keymap* keymap = nullptr;
   // The XKB extension has to be set up on the connection before the keyboard device and its
   // keymap can be requested.
   if (!xkb().xcb_connection_has_error(connection) &&
       xkb().x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
   {
      const int32_t device = xkb().x11_get_core_keyboard_device_id(connection);
      if (device != -1)
         keymap = xkb().x11_keymap_new_from_device(gKeymap.context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
   }
   // The keymap is a full local copy and does not need the connection any longer.
   xkb().xcb_disconnect(connection);
   if (!keymap)
      return false;
   setKeymap(keymap);
   return true;
}

// Compiles a keymap from a layout name, without asking the display. Null names stand for
// xkbcommon's defaults. An unknown layout gives false and keeps the current keymap.
bool useLayout(const char* layout, const char* variant)
{
   if (!context())
      return false;
   xkb_rule_names names = {nullptr, nullptr, layout, variant, nullptr};
   xkb_keymap* keymap = xkb().keymap_new_from_names(gKeymap.context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
   if (!keymap)
      return false;
   setKeymap(keymap);
   return true;
}

// With no usable display, the library's default layout still lets keys be translated.
void useDefaultKeymap()
{
   if (!useDisplayKeymap())
      useLayout(nullptr);
}

// The tests keep a release without a keymap or context from loading the libraries. Resetting the
// record afterwards clears the dropped pointers and makes the next translation choose a keymap
// again.
void release()
{
   if (gKeymap.keymap)
      xkb().keymap_unref(gKeymap.keymap);
   if (gKeymap.context)
      xkb().context_unref(gKeymap.context);
   gKeymap = Keymap();
}

// Bit 0x80 of an entry means held. The key itself need not be marked as down, so the layout table
// can ask about keys nobody presses.
KeyCharacter translate(U32 scanCode, const U8 keyState[256])
{
   if (!gKeymap.keymap)
      useDefaultKeymap();
   const U32 evdev = evdevCode(scanCode);
   if (!gKeymap.keymap || evdev == 0)
      return {};
   const xkb_keycode_t keycode = evdev + 8;

   const bool shift = isDown(keyState, {VK_SHIFT, 0xA0, 0xA1});
   const bool control = isDown(keyState, {VK_CONTROL, 0xA2, 0xA3});
   const bool alt = isDown(keyState, {VK_ALT, 0xA4, 0xA5});
   // Caps Lock is read from the low bit, the toggle, since it works while the key is up; the other
   // modifiers count while held.
   const xkb_mod_mask_t locked = (keyState[VK_CAPSLOCK] & 0x01) ? maskOf(gKeymap.capsLock) : 0;
   xkb_mod_mask_t mods = shift ? maskOf(gKeymap.shift) : 0;
   // The key's level is compared with and without the third-level modifier. On a German layout q
   // moves to another level and gives @; on a plain US layout the level stays the same, so the
   // answer is empty. Shift stays in the mask, so AltGr with shift can reach a fourth level. Alt
   // without control adds no modifier.
   if (control && alt)
   {
      // Control with alt is AltGr: only a key with a third level has a character.
      if (levelOf(keycode, mods | maskOf(gKeymap.levelThree), locked) == levelOf(keycode, mods, locked))
         return {};
      mods |= maskOf(gKeymap.levelThree);
   }
   else if (control)
      mods |= maskOf(gKeymap.control);

   xkb_state* state = xkb().state_new(gKeymap.keymap);
   if (!state)
      return {};
   xkb().state_update_mask(state, mods, 0, locked, 0, 0, 0);
   const xkb_keysym_t keysym = xkb().state_key_get_one_sym(state, keycode);
   KeyCharacter result;
   if (isDeadKey(keysym))
   {
      result.character = deadKeySpacingCharacter(keysym);
      result.dead = true;
   }
   else
   {
      // Control alone has been put in the mask, so xkbcommon gives control characters, such as
      // 0x01 for control with a. A character above 0xFFFF does not fit the result and becomes 0;
      // cutting 0x1F600 down would give the unrelated 0xF600.
      const U32 character = xkb().state_key_get_utf32(state, keycode);
      result.character = character <= 0xFFFF ? U16(character) : 0;
   }
   xkb().state_unref(state);
   return result;
}

// Whether the layout makes this key the third-level shift: right alt (0xB8) is on many European
// layouts, but an ordinary alt on a plain US one.
bool isAltGr(U32 scanCode)
{
   if (!gKeymap.keymap)
      useDefaultKeymap();
   const U32 evdev = evdevCode(scanCode);
   if (!gKeymap.keymap || evdev == 0)
      return false;
   const xkb_keysym_t* keysyms = nullptr;
   // Looks at the first layout and level, so keys held at the moment do not matter. The symbols
   // belong to the keymap and are not freed here.
   const int count = xkb().keymap_key_get_syms_by_level(gKeymap.keymap, evdev + 8, 0, 0, &keysyms);
   return count > 0 && (keysyms[0] == XKB_KEY_ISO_Level3_Shift || keysyms[0] == XKB_KEY_Mode_switch);
}

// Names a key by its place, then renames letter keys after the layout. On a French layout the key
// at 0x10, Q by place, types a and so becomes VK_A.
U8 scanCodeToVirtualKey(U32 scanCode)
{
   U8 virtualKey = placeVirtualKey(scanCode);
   // Letter keys are named by the letter the layout puts on them.
   if (virtualKey >= VK_A && virtualKey <= VK_A + 25)
   {
      // With no key held the layout gives its lower-case letter. Where it gives something else,
      // such as a Cyrillic letter, the key keeps the letter of its place.
      const U8 noKeys[256] = {};
      const U16 lower = translate(scanCode, noKeys).character;
      if (lower >= 'a' && lower <= 'z')
         virtualKey = U8(VK_A + lower - 'a');
   }
   return virtualKey;
}
} // namespace KeyTranslator
