/*
 * Turns lobby messages into wire text and back. Build percent-encodes each argument and joins them
 * behind the name; Parse splits at the raw separators first and decodes the pieces afterwards.
 * That order works because the encoder escapes ":" and ",", so a raw comma among the arguments is
 * a boundary and not data. The last two functions map the first argument of a parsed message to an
 * enum value.
 */
#include "online/client/asyncPacket.h"

#include <array>

namespace
{
/// The bytes sent as "%xx"; a space is sent as "+" and every other byte as it is.
constexpr std::string_view ReservedCharacters = "\"<>%\\^[]`+$,@:;/!#?=&";

constexpr std::array<bool, 256> reservedTable()
{
   std::array<bool, 256> table{};
   // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
   for (char c : ReservedCharacters)
      table[(unsigned char)c] = true;
   return table;
}
constexpr std::array<bool, 256> Reserved = reservedTable();

/// The byte of an escape starting at `text[at]` ("%" and two hexadecimal digits), or -1.
int escapeAt(std::string_view text, size_t at)
{
   // All three characters must be there before the digits are read: "%4" at the end of a text is
   // no escape. "%2c" gives 2 * 16 + 12 = 44, a comma.
   if (text[at] != '%' || text.size() - at < 3)
      return -1;
   const int high = HexDigitValue(text[at + 1]);
   const int low = HexDigitValue(text[at + 2]);
   return high < 0 || low < 0 ? -1 : high * 16 + low;
}

int indexOf(const std::string& name, const std::string_view* names, int count, int unknown)
{
   // The position found is the enum value, so each name table must stay in the order of its enum.
   // The comparison is exact, including case.
   for (int i = 0; i < count; ++i)
      if (name == names[i])
         return i;
   return unknown;
}
}

int HexDigitValue(char c)
{
   if (c >= '0' && c <= '9')
      return c - '0';
   if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
   if (c >= 'A' && c <= 'F')
      return c - 'A' + 10;
   return -1;
}

std::string PercentEncode(std::string_view text)
{
   static constexpr char Hex[] = "0123456789abcdef";
   // Sizes the result first so that the second pass can write by index; both passes must agree on
   // which bytes take three. "a,b c" needs 7 bytes and becomes "a%2cb+c".
   size_t length = 0;
   for (char c : text)
      length += Reserved[(unsigned char)c] ? 3 : 1;

   std::string out(length, '\0');
   size_t at = 0;
   for (char c : text)
   {
      const unsigned char byte = (unsigned char)c;
      if (Reserved[byte])
      {
         out[at++] = '%';
         out[at++] = Hex[byte >> 4];
         out[at++] = Hex[byte & 15];
      }
      else
         out[at++] = c == ' ' ? '+' : c;
   }
   return out;
}

std::string PercentDecode(std::string_view text)
{
   std::string out;
   out.reserve(text.size());
   for (size_t at = 0; at < text.size(); ++at)
   {
      const int escaped = escapeAt(text, at);
      if (escaped >= 0)
      {
         out += char(escaped);
         // The loop adds the third step past the escape. Decoded bytes are not scanned again, so
         // "%252c" yields "%2c" and not a comma.
         at += 2;
      }
      else
         out += text[at] == '+' ? ' ' : text[at];
   }
   return out;
}

AsyncPacket AsyncPacket::Parse(uint32_t connection, std::string_view text)
{
   AsyncPacket packet;
   packet.connection = connection;
   packet.text = std::string(text);

   std::string_view rest = text;
   if (!rest.empty() && rest.front() == '$')
   {
      packet.isSystem = true;
      rest.remove_prefix(1);
   }
   const size_t colon = rest.find(':');
   packet.name = PercentDecode(rest.substr(0, colon));
   if (colon == std::string_view::npos)
      return packet;

   // Split at raw commas only: a later ":" stays inside its argument.
   rest.remove_prefix(colon + 1);
   // A text ending right after the colon still gives one empty argument, unlike a text without a
   // colon; "a:x,,y" gives "x", "" and "y".
   for (;;)
   {
      const size_t comma = rest.find(',');
      packet.args.push_back(PercentDecode(rest.substr(0, comma)));
      if (comma == std::string_view::npos)
         break;
      rest.remove_prefix(comma + 1);
   }
   return packet;
}

AsyncPacket AsyncPacket::Build(uint32_t connection, bool isSystem, std::string_view name,
                               const std::vector<std::string>& args)
{
   AsyncPacket packet;
   packet.connection = connection;
   packet.isSystem = isSystem;
   packet.name = std::string(name);
   packet.args = args;

   std::vector<std::string> encoded;
   encoded.reserve(args.size());
   size_t length = (isSystem ? 1 : 0) + name.size();
   for (const std::string& arg : args)
   {
      encoded.push_back(PercentEncode(arg));
      length += encoded.back().size() + 1;
   }

   packet.text.reserve(length);
   if (isSystem)
      packet.text += '$';
   packet.text += name;
   for (size_t i = 0; i < encoded.size(); ++i)
   {
      packet.text += i == 0 ? ':' : ',';
      packet.text += encoded[i];
   }
   return packet;
}

const std::string& AsyncPacket::arg(size_t index) const
{
   // Static, so the returned reference outlives the call; a reference into `args` lasts only while
   // that vector is unchanged.
   static const std::string None;
   return index < args.size() ? args[index] : None;
}

int ParseGameState(const AsyncPacket& packet)
{
   static constexpr std::string_view Names[] = {"Initial",     "WaitForPlayers", "WaitForGameStart",
                                                "GamePlaying", "GameEnded",      "WaitForRankings"};
   return indexOf(packet.arg(0), Names, 6, GameStateInitial);
}

int ParseEndReason(const AsyncPacket& packet)
{
   static constexpr std::string_view Names[] = {"Forfeit", "OutOfTime", "OutOfRounds", "UserRequest", "Unexpected"};
   return indexOf(packet.arg(0), Names, 5, EndReasonUnexpected);
}
