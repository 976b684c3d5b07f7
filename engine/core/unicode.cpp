#include "core/unicode.h"

#include "platform/platform.h"

namespace
{
/// Sequence length announced by a lead byte; 0 for continuation bytes and the
/// never-valid 0xFE and 0xFF.
U32 leadLength(U8 b)
{
   if (b < 0x80)
      return 1;
   if (b < 0xC0)
      return 0;
   if (b < 0xE0)
      return 2;
   if (b < 0xF0)
      return 3;
   if (b < 0xF8)
      return 4;
   if (b < 0xFC)
      return 5;
   if (b < 0xFE)
      return 6;
   return 0;
}

bool isContinuation(U8 b)
{
   return b >= 0x80 && b < 0xC0;
}

const U8 gLeadMask[7] = {0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};

U32 restrictToBMP(U32 codePoint)
{
   if (codePoint > 0xFFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
      return ReplacementCodePoint;
   return codePoint;
}

void report(U32* length, U32 consumed)
{
   if (length)
      *length = consumed;
}
} // namespace

U32 oneUTF8toUTF32(const U8* bytes, U32* length)
{
   const U32 count = leadLength(bytes[0]);
   if (count == 0)
   {
      report(length, 1);
      return ReplacementCodePoint;
   }
   U32 value = bytes[0] & gLeadMask[count];
   // Any byte that leads nothing (0x80-0xBF, 0xFE, 0xFF) carries six more bits;
   // the first byte that could lead a sequence (the terminating NUL among them)
   // ends it as invalid, so the text is never read past its end.
   for (U32 i = 1; i < count; ++i)
   {
      if (leadLength(bytes[i]) != 0)
      {
         report(length, 1);
         return ReplacementCodePoint;
      }
      value = (value << 6) | (bytes[i] & 0x3F);
   }
   report(length, count);
   return restrictToBMP(value);
}

U32 oneUTF16toUTF32(const U16* units, U32* length)
{
   const U16 first = units[0];
   if (first < 0xD800 || first > 0xDFFF)
   {
      report(length, 1);
      return first;
   }
   if (first <= 0xDBFF && units[1] >= 0xDC00 && units[1] <= 0xDFFF)
   {
      // A valid pair, but its code point lies above the BMP.
      report(length, 2);
      return ReplacementCodePoint;
   }
   report(length, 1);
   return ReplacementCodePoint;
}

U32 oneUTF32toUTF8(U32 codePoint, U8* out)
{
   codePoint = restrictToBMP(codePoint);
   if (codePoint < 0x80)
   {
      out[0] = U8(codePoint);
      return 1;
   }
   if (codePoint < 0x800)
   {
      out[0] = U8(0xC0 | (codePoint >> 6));
      out[1] = U8(0x80 | (codePoint & 0x3F));
      return 2;
   }
   out[0] = U8(0xE0 | (codePoint >> 12));
   out[1] = U8(0x80 | ((codePoint >> 6) & 0x3F));
   out[2] = U8(0x80 | (codePoint & 0x3F));
   return 3;
}

U32 convertUTF8toUTF16(const U8* source, U16* destination, U32 length)
{
   if (length == 0)
      return 0;
   U32 stored = 0;
   while (*source && stored < length - 1)
   {
      U32 consumed = 0;
      destination[stored++] = U16(oneUTF8toUTF32(source, &consumed));
      source += consumed;
   }
   destination[stored] = 0;
   return stored;
}

U32 convertUTF16toUTF8(const U16* source, U8* destination, U32 length)
{
   if (length == 0)
      return 0;
   // Room for one more code point of up to 3 bytes and the terminator.
   const U32 limit = length > 3 ? length - 3 : 0;
   U32 written = 0;
   while (*source && written < limit)
   {
      U32 consumed = 0;
      written += oneUTF32toUTF8(oneUTF16toUTF32(source, &consumed), destination + written);
      source += consumed;
   }
   destination[written] = 0;
   return written;
}

U32 utf8CutLength(const char* text, U32 maxBytes)
{
   const U8* bytes = reinterpret_cast<const U8*>(text);
   U32 length = 0;
   while (length < maxBytes && bytes[length])
      ++length;
   if (!isContinuation(bytes[length]))
      return length;
   // The cut falls inside a sequence when a lead byte within reach announces more
   // bytes than lie before the cut; the whole sequence then goes.
   for (U32 back = 1; back <= length && back < 6; ++back)
   {
      const U8 b = bytes[length - back];
      if (!isContinuation(b))
         return leadLength(b) > back ? length - back : length;
   }
   return length;
}

U32 utf8CopyBounded(char* destination, U32 size, const char* source)
{
   if (size == 0)
      return 0;
   const U32 length = utf8CutLength(source, size - 1);
   Platform::memmove(destination, source, length);
   destination[length] = 0;
   return length;
}

U32 utf8NextCharStart(const char* text, U32 index)
{
   const U8* bytes = reinterpret_cast<const U8*>(text);
   if (!bytes[index])
      return index;
   U32 length = 1;
   oneUTF8toUTF32(bytes + index, &length);
   return index + length;
}

U32 utf8CharStart(const char* text, U32 index)
{
   U32 start = 0;
   for (U32 next; (next = utf8NextCharStart(text, start)) <= index && next != start;)
      start = next;
   return start;
}

U32 utf8PrevCharStart(const char* text, U32 index)
{
   return index == 0 ? 0 : utf8CharStart(text, index - 1);
}

U32 utf8CharCount(const char* text, U32 bytes)
{
   U32 count = 0;
   for (U32 at = 0; at < bytes;)
   {
      const U32 next = utf8NextCharStart(text, at);
      if (next == at)
         break;
      at = next;
      ++count;
   }
   return count;
}
