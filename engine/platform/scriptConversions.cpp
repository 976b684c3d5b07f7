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
   // Two digits per step, written from the end once the length is known.
   static const char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";
   U32 magnitude = value < 0 ? 0u - U32(value) : U32(value);
   U32 digits = 1;
   for (U32 bound = 10; digits < 10 && magnitude >= bound; bound *= 10)
      digits++;
   const U32 len = digits + (value < 0 ? 1 : 0);
   out[0] = '-';
   out[len] = 0;
   char* at = out + len;
   while (magnitude >= 100)
   {
      const U32 pair = (magnitude % 100) * 2;
      magnitude /= 100;
      *--at = pairs[pair + 1];
      *--at = pairs[pair];
   }
   if (magnitude >= 10)
   {
      *--at = pairs[magnitude * 2 + 1];
      *--at = pairs[magnitude * 2];
   }
   else
      *--at = char('0' + magnitude);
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
