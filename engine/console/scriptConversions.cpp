#include "console/scriptConversions.h"

#include <cstdio>
#include <cstdlib>

namespace
{
bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipSpace(const char* text)
{
   while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
      text++;
   return text;
}
}

bool scriptParseS32(const char* text, S32* out, const char** end)
{
   if (!text)
      return false;
   const char* p = skipSpace(text);
   bool negative = false;
   if (*p == '+' || *p == '-')
      negative = *p++ == '-';
   if (!isDigit(*p))
      return false;

   // Accumulate in 64 bits and stop growing once past the S32 range.
   S64 value = 0;
   for (; isDigit(*p); p++)
      if (value <= S64(S32_MAX) + 1)
         value = value * 10 + (*p - '0');
   if (negative)
      value = -value;
   if (value > S32_MAX)
      value = S32_MAX;
   if (value < S32_MIN)
      value = S32_MIN;
   *out = S32(value);
   if (end)
      *end = p;
   return true;
}

bool scriptParseF64(const char* text, F64* out, const char** end)
{
   if (!text)
      return false;
   const char* start = skipSpace(text);
   const char* p = start;
   if (*p == '+' || *p == '-')
      p++;
   const char* mantissa = p;
   while (isDigit(*p))
      p++;
   bool digits = p != mantissa;
   if (*p == '.')
   {
      p++;
      const char* fraction = p;
      while (isDigit(*p))
         p++;
      digits = digits || p != fraction;
   }
   if (!digits)
      return false;

   // "0x..." is the number 0 followed by text; strtod would read it as hexadecimal.
   if (mantissa[0] == '0' && (mantissa[1] == 'x' || mantissa[1] == 'X'))
   {
      *out = *start == '-' ? -0.0 : 0.0;
      if (end)
         *end = mantissa + 1;
      return true;
   }
   // Only decimal text reaches strtod here, so its result is the decimal reading.
   char* stop = nullptr;
   *out = std::strtod(start, &stop);
   if (end)
      *end = stop;
   return true;
}

S32 scriptAtoi(const char* text)
{
   S32 value = 0;
   return scriptParseS32(text, &value) ? value : 0;
}

F64 scriptAtof(const char* text)
{
   F64 value = 0;
   return scriptParseF64(text, &value) ? value : 0;
}

S32 scriptFloatToS32(F64 value)
{
   if (value != value)
      return 0;
   if (value >= 2147483647.0)
      return S32_MAX;
   if (value <= -2147483648.0)
      return S32_MIN;
   return S32(value);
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
