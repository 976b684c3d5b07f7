// The names of devices, modifier keys, keys, buttons, axes and hat switches, and the
// parse of action texts such as "shift-ctrl a" into the codes events carry.
#include "console/console.h"
#include "core/unicode.h"
#include "platform/platform.h"
#include "sim/actionMap.h"
#include "sim/keyLayoutSource.h"

namespace
{
// One fixed name for an object code. Names are matched without regard to letter case, and a code
// may have several names. The type only travels out with a parsed name: getKeyString compares
// codes alone, so a key, a button and an axis must not share a code.
struct KeyName
{
   const char* name;
   U8 type;
   U16 code;
};

constexpr U8 KeyType = 10;
constexpr U8 ButtonType = 2;
constexpr U8 AxisType = 3;

// Searched in this order; turning a code back into a name takes the first entry with
// that code, so 3 is "return" and 5 is "alt".
constexpr KeyName KeyNames[] = {
   {"backspace", KeyType, 1},   {"tab", KeyType, 2},         {"return", KeyType, 3},
   {"enter", KeyType, 3},       {"shift", KeyType, 6},       {"ctrl", KeyType, 4},
   {"alt", KeyType, 5},         {"pause", KeyType, 7},       {"capslock", KeyType, 8},
   {"escape", KeyType, 9},      {"space", KeyType, 10},      {"pagedown", KeyType, 11},
   {"pageup", KeyType, 12},     {"end", KeyType, 13},        {"home", KeyType, 14},
   {"left", KeyType, 15},       {"up", KeyType, 16},         {"right", KeyType, 17},
   {"down", KeyType, 18},       {"print", KeyType, 19},      {"insert", KeyType, 20},
   {"delete", KeyType, 21},     {"help", KeyType, 22},       {"win_lwindow", KeyType, 119},
   {"win_rwindow", KeyType, 120}, {"win_apps", KeyType, 121}, {"cmd", KeyType, 5},
   {"opt", KeyType, 144},       {"lopt", KeyType, 145},      {"ropt", KeyType, 146},
   {"numpad0", KeyType, 70},    {"numpad1", KeyType, 71},    {"numpad2", KeyType, 72},
   {"numpad3", KeyType, 73},    {"numpad4", KeyType, 74},    {"numpad5", KeyType, 75},
   {"numpad6", KeyType, 76},    {"numpad7", KeyType, 77},    {"numpad8", KeyType, 78},
   {"numpad9", KeyType, 79},    {"numpadmult", KeyType, 80}, {"numpadadd", KeyType, 81},
   {"numpadsep", KeyType, 82},  {"numpadminus", KeyType, 83}, {"numpaddecimal", KeyType, 84},
   {"numpaddivide", KeyType, 85}, {"numpadenter", KeyType, 86}, {"f1", KeyType, 87},
   {"f2", KeyType, 88},         {"f3", KeyType, 89},         {"f4", KeyType, 90},
   {"f5", KeyType, 91},         {"f6", KeyType, 92},         {"f7", KeyType, 93},
   {"f8", KeyType, 94},         {"f9", KeyType, 95},         {"f10", KeyType, 96},
   {"f11", KeyType, 97},        {"f12", KeyType, 98},        {"f13", KeyType, 99},
   {"f14", KeyType, 100},       {"f15", KeyType, 101},       {"f16", KeyType, 102},
   {"f17", KeyType, 103},       {"f18", KeyType, 104},       {"f19", KeyType, 105},
   {"f20", KeyType, 106},       {"f21", KeyType, 107},       {"f22", KeyType, 108},
   {"f23", KeyType, 109},       {"f24", KeyType, 110},       {"numlock", KeyType, 111},
   {"scrolllock", KeyType, 112}, {"lshift", KeyType, 117},   {"rshift", KeyType, 118},
   {"lcontrol", KeyType, 113},  {"rcontrol", KeyType, 114},  {"lalt", KeyType, 115},
   {"ralt", KeyType, 116},      {"tilde", KeyType, 59},      {"minus", KeyType, 60},
   {"equals", KeyType, 61},     {"lbracket", KeyType, 62},   {"rbracket", KeyType, 63},
   {"backslash", KeyType, 64},  {"semicolon", KeyType, 65},  {"apostrophe", KeyType, 66},
   {"comma", KeyType, 67},      {"period", KeyType, 68},     {"slash", KeyType, 69},
   {"lessthan", KeyType, 128},
   {"button0", ButtonType, 256},  {"button1", ButtonType, 257},  {"button2", ButtonType, 258},
   {"button3", ButtonType, 259},  {"button4", ButtonType, 260},  {"button5", ButtonType, 261},
   {"button6", ButtonType, 262},  {"button7", ButtonType, 263},  {"button8", ButtonType, 264},
   {"button9", ButtonType, 265},  {"button10", ButtonType, 266}, {"button11", ButtonType, 267},
   {"button12", ButtonType, 268}, {"button13", ButtonType, 269}, {"button14", ButtonType, 270},
   {"button15", ButtonType, 271}, {"button16", ButtonType, 272}, {"button17", ButtonType, 273},
   {"button18", ButtonType, 274}, {"button19", ButtonType, 275}, {"button20", ButtonType, 276},
   {"button21", ButtonType, 277}, {"button22", ButtonType, 278}, {"button23", ButtonType, 279},
   {"button24", ButtonType, 280}, {"button25", ButtonType, 281}, {"button26", ButtonType, 282},
   {"button27", ButtonType, 283}, {"button28", ButtonType, 284}, {"button29", ButtonType, 285},
   {"button30", ButtonType, 286}, {"button31", ButtonType, 287},
   {"xaxis", AxisType, 523},  {"yaxis", AxisType, 524},  {"zaxis", AxisType, 525},
   {"rxaxis", AxisType, 526}, {"ryaxis", AxisType, 527}, {"rzaxis", AxisType, 528},
   {"slider", AxisType, 529}, {"xpov", AxisType, 516},   {"ypov", AxisType, 517},
   {"upov", AxisType, 518},   {"dpov", AxisType, 519},   {"lpov", AxisType, 520},
   {"rpov", AxisType, 521},   {"xpov2", AxisType, 530},  {"ypov2", AxisType, 531},
   {"upov2", AxisType, 532},  {"dpov2", AxisType, 533},  {"lpov2", AxisType, 534},
   {"rpov2", AxisType, 535},
   {"anykey", KeyType, ActionMap::AnyKeyCode},
};
// Adding or removing a name means changing this count too, so an entry can't slip in or get lost
// unnoticed.
static_assert(sizeof(KeyNames) / sizeof(KeyNames[0]) == 143);

// A word standing for a character, used both ways: parseObjectName looks for the key that types
// the character, and getKeyString writes the word in place of the character.
struct CharacterName
{
   const char* name;
   U16 character;
};

// Characters whose own text would not read back well inside an action text.
constexpr CharacterName CharacterNames[] = {
   {"space", 0x20},     {"doublequote", 0x22}, {"apostrophe", 0x27}, {"comma", 0x2C},
   {"minus", 0x2D},     {"period", 0x2E},      {"backslash", 0x5C},  {"grave", 0x60},
   {"super2", 0xB2},    {"super3", 0xB3},      {"acute", 0xB4},
};

// A word accepted before the blank of an action text. Its mask covers both the left and the right
// key, so parsed modifiers come out already widened, and "alt" and "cmd" give the same result.
struct ModifierWord
{
   const char* word;
   U8 mask;
};

constexpr ModifierWord ModifierWords[] = {
   {"shift", ModShift}, {"ctrl", ModControl}, {"alt", ModAlt}, {"cmd", ModAlt}, {"opt", ModOpt},
};

bool isPrintableCharacter(U16 character)
{
   // The blank, 0x20, is left out on purpose of the range: it separates modifiers from the object
   // name, so that key can only be named by the word "space".
   const U8 low = U8(character & 0xFF);
   return (low >= 0x21 && low <= 0x7E) || low == 0x91 || low == 0x92 || low >= 0xA0;
}

/// The key that types the character when it is one of the named keys past the
/// control keys (codes from the digits up); 0 otherwise.
U16 typingKey(U16 character)
{
   // The answer depends on the keyboard layout. Codes below 23 become 0, which sends callers on to
   // their fixed names; a layout answering 10 for the blank, for example, leaves "space" to
   // KeyNames.
   const U16 code = KeyLayoutSource::getKeyCode(character);
   return code >= ActionMap::FirstDigitCode ? code : 0;
}

/// The single character of a one-character UTF-8 name, or 0xFFFF when the text holds
/// more (or less) than one character.
U32 singleCharacter(const char* text)
{
   if (!text[0])
      return 0xFFFF;
   U32 length = 0;
   // The decoder reports how many bytes it used, and the name is a single character only if the
   // text ends right there. "a" uses one byte and ends, giving 'a'; "f1" still has '1' left and
   // gives 0xFFFF.
   const U32 character = oneUTF8toUTF32(reinterpret_cast<const U8*>(text), &length);
   return text[length] == 0 ? character : 0xFFFF;
}

bool findKeyName(const char* name, U8& type, U16& code)
{
   // The first match wins, and type and code stay untouched when no name matches.
   for (const KeyName& entry : KeyNames)
      if (Platform::stricmp(entry.name, name) == 0)
      {
         type = entry.type;
         code = entry.code;
         return true;
      }
   return false;
}

/// Sets the modifier masks of the dash-separated words; unknown words are ignored.
U8 parseModifierWords(const std::string& words)
{
   U8 modifiers = 0;
   size_t start = 0;
   // Using <= lets an empty last word through, which substr accepts and no entry matches. For
   // "shift-ctrl", of size 10, the first pass takes "shift" and sets start to 6; the second finds
   // no dash, takes "ctrl" and sets start to 11, which ends the loop.
   while (start <= words.size())
   {
      size_t end = words.find('-', start);
      if (end == std::string::npos)
         end = words.size();
      const std::string word = words.substr(start, end - start);
      for (const ModifierWord& entry : ModifierWords)
         if (Platform::stricmp(entry.word, word.c_str()) == 0)
            modifiers |= entry.mask;
      start = end + 1;
   }
   return modifiers;
}

bool parseObjectName(const char* name, U8& type, U16& code)
{
   // One-character names are settled entirely in the branch below and never reach the name tables;
   // longer names try CharacterNames first and KeyNames after that.
   const U32 single = singleCharacter(name);
   if (single != 0xFFFF)
   {
      const U16 character = U16(single);
      if (!isPrintableCharacter(character))
         return false;
      type = KeyType;
      // The layout has the first say, so an action names the key that really types the character.
      // Only when it knows no such key do the fixed codes for letters and digits apply.
      if ((code = typingKey(character)) != 0)
         return true;
      const S32 lower = Platform::tolower(S32(character));
      // Both cases of a letter give the same code: 'c' and 'C' become 33 + 2 = 35. Likewise '7'
      // becomes 23 + 7 = 30. The 0x80 limit keeps characters outside ASCII from being taken for
      // letters after lowering.
      if (character < 0x80 && lower >= 'a' && lower <= 'z')
         code = U16(ActionMap::FirstLetterCode + (lower - 'a'));
      else if (character >= '0' && character <= '9')
         code = U16(ActionMap::FirstDigitCode + (character - '0'));
      else
         return false;
      return true;
   }
   for (const CharacterName& entry : CharacterNames)
      if (Platform::stricmp(entry.name, name) == 0)
      {
         if ((code = typingKey(entry.character)) != 0)
         {
            type = KeyType;
            return true;
         }
         // The word is known but no key types its character, so the fixed names get their turn:
         // "minus" still becomes 60 there, while "grave" has no entry and fails.
         break;
      }
   return findKeyName(name, type, code);
}
} // namespace

U32 ActionMap::widenModifiers(U32 modifiers)
{
   // Each entry holds the bits of both sides, so a press of either key compares equal to the same
   // binding. Bits outside these four pairs are dropped, and widening a widened value changes
   // nothing.
   static constexpr U8 Pairs[] = {ModShift, ModControl, ModAlt, ModOpt};
   U32 widened = 0;
   for (U8 pair : Pairs)
      if (modifiers & pair)
         widened |= pair;
   return widened;
}

bool ActionMap::getDeviceTypeAndInstance(const char* device, U32& deviceType, U32& deviceInstance)
{
   static const struct
   {
      const char* word;
      U32 type;
   } Devices[] = {
      {"keyboard", InputEvent::KeyboardDevice},
      {"mouse", InputEvent::MouseDevice},
      {"joystick", InputEvent::JoystickDevice},
   };
   for (const auto& entry : Devices)
   {
      // Only the leading word is compared; what follows it is read as the number. "joystick1"
      // gives instance 1 and "mouse" gives 0. Both outputs stay untouched when no word matches.
      const dsize_t length = Platform::strlen(entry.word);
      if (Platform::strnicmp(device, entry.word, length) == 0)
      {
         const S32 instance = Platform::atoi(device + length);
         deviceType = entry.type;
         deviceInstance = instance < 0 ? 0 : U32(instance);
         return true;
      }
   }
   return false;
}

bool ActionMap::getDeviceName(U32 deviceType, U32 deviceInstance, std::string& name)
{
   switch (deviceType)
   {
   case InputEvent::KeyboardDevice:
      name = "keyboard";
      return true;
   case InputEvent::MouseDevice:
      // The formatted text is copied into name at once, so nothing here depends on how long the
      // temporary lasts. Instance 0 gives "mouse0", which getDeviceTypeAndInstance reads back as
      // 0.
      name = Platform::formatTemp("mouse%u", deviceInstance);
      return true;
   case InputEvent::JoystickDevice:
      name = Platform::formatTemp("joystick%u", deviceInstance);
      return true;
   default:
      Con::errorf("ActionMap::getDeviceName: unknown device type specified, %d (inst: %d)", S32(deviceType),
                  S32(deviceInstance));
      return false;
   }
}

bool ActionMap::createEventDescriptor(const char* action, EventDescriptor& descriptor)
{
   // A null action is treated as empty text, which matches no name and fails.
   const std::string text = action ? action : "";
   const size_t blank = text.find(' ');
   U8 modifiers = 0;
   std::string name = text;
   // Only the first blank splits the text: "shift-ctrl a" gives the words "shift-ctrl" and the
   // name "a". Without a blank the whole text is the name, so "shift" alone means the shift key
   // itself, code 6, with no modifiers.
   if (blank != std::string::npos)
   {
      modifiers = parseModifierWords(text.substr(0, blank));
      name = text.substr(blank + 1);
   }
   U8 type = 0;
   U16 code = 0;
   if (!parseObjectName(name.c_str(), type, code))
      return false;
   // The descriptor is filled only after the whole parse has succeeded, so a failed call leaves
   // the caller's values as they were.
   descriptor.modifiers = modifiers;
   descriptor.eventType = type;
   descriptor.eventCode = code;
   return true;
}

const char* ActionMap::getModifierString(U32 modifiers)
{
   // The case labels are full left-and-right masks, so the value must be widened first; a single
   // left or right bit would match none of them. The trailing blank in each string is the
   // separator createEventDescriptor splits on.
   switch (widenModifiers(modifiers))
   {
   case ModShift: return "shift ";
   case ModControl: return "ctrl ";
   case ModShift | ModControl: return "shift-ctrl ";
   case ModAlt: return "alt ";
   case ModShift | ModAlt: return "shift-alt ";
   case ModControl | ModAlt: return "ctrl-alt ";
   case ModShift | ModControl | ModAlt: return "shift-ctrl-alt ";
   case ModOpt: return "opt ";
   case ModShift | ModOpt: return "shift-opt ";
   case ModControl | ModOpt: return "ctrl-opt ";
   case ModShift | ModControl | ModOpt: return "shift-ctrl-opt ";
   default: return "";
   }
}

bool ActionMap::getKeyString(U32 code, std::string& name)
{
   // A key is named by its character only when that name leads back to it: the
   // numeric-pad minus types '-' too, but "minus" would read back as the minus key.
   const U16 character = KeyLayoutSource::getAscii(code, KeyLayoutSource::LowerState);
   if (character && isPrintableCharacter(character) && typingKey(character) == code)
   {
      // The words must be tried before the character's own text, or the comma key would be written
      // as "," instead of "comma".
      for (const CharacterName& entry : CharacterNames)
         if (entry.character == character)
         {
            name = entry.name;
            return true;
         }
      // A 16-bit character takes at most three bytes in UTF-8, so the fourth, zeroed here, always
      // ends the string.
      U8 utf8[4] = {};
      oneUTF32toUTF8(character, utf8);
      name = reinterpret_cast<const char*>(utf8);
      return true;
   }
   // Reached when the layout offers no usable character. This and the digit case below undo the
   // fixed codes of parseObjectName: 35 gives 'a' + 2 = "c", and 30 gives '0' + 7 = "7".
   if (code >= FirstLetterCode && code < FirstLetterCode + 26u)
   {
      name = std::string(1, char('a' + (code - FirstLetterCode)));
      return true;
   }
   if (code >= FirstDigitCode && code < FirstDigitCode + 10u)
   {
      name = std::string(1, char('0' + (code - FirstDigitCode)));
      return true;
   }
   // Control keys end up here even if the layout has a character for them, because typingKey never
   // returns a code below 23 other than 0. Buttons and axes get their names here too.
   for (const KeyName& entry : KeyNames)
      if (entry.code == code)
      {
         name = entry.name;
         return true;
      }
   Con::errorf("ActionMap::getKeyString: no string for action %d", S32(code));
   return false;
}

const char* ActionMap::getInputEventString(const InputEvent& event)
{
   std::string key;
   if (!getKeyString(event.objectCode, key))
      return "";
   // The key name is local, so the joined text has to move to a return buffer before it goes out.
   // It has the form createEventDescriptor reads: shift with code 87 gives "shift f1" if the
   // layout has no character for that key.
   return returnText(getModifierString(event.modifier) + key);
}
