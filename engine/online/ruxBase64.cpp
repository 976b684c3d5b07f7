/*
 * Converts bytes to Base64 text by indexing the alphabet, and back through a 256-entry reverse
 * table built from that alphabet at compile time. Decoding goes over the text twice, first to find
 * its usable end and the output size, then to convert, so an incomplete text is refused before the
 * buffer is touched.
 */
#include "online/ruxBase64.h"

#include <array>

namespace
{
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char Pad = '=';
// Both marks are negative, so neither can be mistaken for a six-bit value from 0 to 63.
constexpr S8 Skipped = -1;
constexpr S8 Foreign = -2;

/// Each character's six bits; "=" counts as zero bits.
constexpr std::array<S8, 256> makeValues()
{
   std::array<S8, 256> values{};
   values.fill(Foreign);
   for (S8 i = 0; i < 64; ++i)
      values[U8(Alphabet[i])] = i;
   values[U8(Pad)] = 0;
   for (char c : {'\t', '\n', '\r', ' '})
      values[U8(c)] = Skipped;
   return values;
}
constexpr std::array<S8, 256> Values = makeValues();
} // namespace

std::string base64Encode(const U8* bytes, U32 length)
{
   std::string text;
   text.reserve((size_t(length) + 2) / 3 * 4);
   for (U32 i = 0; i < length; i += 3)
   {
      const U32 left = length - i;
      // Missing bytes enter as zeros: the single byte 0x4D makes the group 0x4D0000, whose text is
      // "TQ==".
      const U32 group = U32(bytes[i]) << 16 | (left > 1 ? U32(bytes[i + 1]) << 8 : 0) | (left > 2 ? bytes[i + 2] : 0);
      text += Alphabet[group >> 18 & 63];
      text += Alphabet[group >> 12 & 63];
      text += left > 1 ? Alphabet[group >> 6 & 63] : Pad;
      text += left > 2 ? Alphabet[group & 63] : Pad;
   }
   return text;
}

U32 base64Decode(std::string_view text, U8* buffer, U32 maximum)
{
   // The kept characters are the alphabet's and "=", up to the first foreign one.
   size_t end = 0, kept = 0;
   char last = 0, beforeLast = 0;
   for (; end < text.size(); ++end)
   {
      const S8 value = Values[U8(text[end])];
      if (value == Foreign)
         break;
      if (value == Skipped)
         continue;
      ++kept;
      beforeLast = last;
      last = text[end];
   }
   if (kept % 4 != 0)
      return 0;

   // Each closing "=" takes one byte off: "TQ==" keeps 4 characters, so 3 - 1 - 1 = 1. With
   // nothing kept, both remembered characters are still 0 and the count is 0.
   size_t count = kept / 4 * 3 - (last == Pad ? 1 : 0) - (beforeLast == Pad ? 1 : 0);
   if (count > maximum)
      count = maximum;

   size_t out = 0;
   U32 group = 0, inGroup = 0;
   for (size_t i = 0; i < end && out < count; ++i)
   {
      const S8 value = Values[U8(text[i])];
      if (value == Skipped)
         continue;
      group = group << 6 | U32(value);
      if (++inGroup < 4)
         continue;
      const U8 bytes[3] = {U8(group >> 16), U8(group >> 8), U8(group)};
      // The count is tested per byte because padding or `maximum` can end the output inside a
      // group.
      for (U32 b = 0; b < 3 && out < count; ++b)
         buffer[out++] = bytes[b];
      group = 0;
      inGroup = 0;
   }
   return U32(count);
}
