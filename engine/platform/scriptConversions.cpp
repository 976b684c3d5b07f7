#include "platform/scriptConversions.h"

#include <cstdio>

namespace
{
bool isDigit(char c)
{
   return c >= '0' && c <= '9';
}

const char* skipSpace(const char* text)
{
   while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
      text++;
   return text;
}

const char* skipDigits(const char* text)
{
   while (isDigit(*text))
      text++;
   return text;
}

/// End of the optionally signed digits that start `text`, or null when there are none.
const char* integerEnd(const char* text)
{
   if (*text == '+' || *text == '-')
      text++;
   return isDigit(*text) ? skipDigits(text) : nullptr;
}

/// End of the decimal float that starts `text`, or null when it has no digit.
const char* floatEnd(const char* text)
{
   if (*text == '+' || *text == '-')
      text++;
   const char* p = skipDigits(text);
   bool digits = p != text;
   if (*p == '.')
   {
      const char* fraction = p + 1;
      p = skipDigits(fraction);
      digits = digits || p != fraction;
   }
   if (!digits)
      return nullptr;
   if (*p == 'e' || *p == 'E')
   {
      const char* exponent = p + 1;
      if (*exponent == '+' || *exponent == '-')
         exponent++;
      if (isDigit(*exponent))
         p = skipDigits(exponent);
   }
   return p;
}
} // namespace

bool scriptParseS32(const char* text, S32* out, const char** end)
{
   if (!text)
      return false;
   const char* start = skipSpace(text);
   const char* stop = integerEnd(start);
   if (!stop)
      return false;
   *out = Platform::atoi(start);
   if (end)
      *end = stop;
   return true;
}

bool scriptParseF64(const char* text, F64* out, const char** end)
{
   if (!text)
      return false;
   const char* start = skipSpace(text);
   const char* stop = floatEnd(start);
   if (!stop)
      return false;
   *out = Platform::atof(start);
   if (end)
      *end = stop;
   return true;
}

U32 scriptFormatS32(char* out, S32 value)
{
   char digits[10];
   U32 count = 0;
   U32 magnitude = value < 0 ? 0u - U32(value) : U32(value);
   do
   {
      digits[count++] = char('0' + magnitude % 10);
      magnitude /= 10;
   } while (magnitude);
   U32 len = 0;
   if (value < 0)
      out[len++] = '-';
   while (count)
      out[len++] = digits[--count];
   out[len] = 0;
   return len;
}

S32 scriptFormatFloat(char* buffer, size_t size, F64 value)
{
   if (size == 0)
      return 0;
   // The C library here already prints at least two exponent digits, as C99 asks.
   int written = std::snprintf(buffer, size, "%g", value);
   if (written < 0)
   {
      buffer[0] = 0;
      return 0;
   }
   return size_t(written) < size ? written : S32(size - 1);
}
