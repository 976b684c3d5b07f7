#include "platform/scriptConversions.h"

#include <cmath>
#include <cstdio>
#include <cstring>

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

/// The powers of ten a double holds exactly.
constexpr F64 ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

/// magnitude * 10^power (or divided for a negative power): one rounding, for |power| <= 22.
F64 scaleByTen(F64 magnitude, S32 power)
{
   return power >= 0 ? magnitude * ExactPowersOfTen[power] : magnitude / ExactPowersOfTen[-power];
}

/// The six significant digits "%g" keeps of a magnitude, as a whole number of six digits,
/// and the decimal exponent of the first: magnitude rounds to digits * 10^(exponent-5).
/// False for magnitudes very large or small, and where the rounding is too close to a tie
/// to decide without the exact expansion.
bool sixDigitDecimal(F64 magnitude, U32* digits, S32* exponent)
{
   if (!(magnitude >= 1e-16 && magnitude < 1e22))
      return false;
   int binaryExponent;
   std::frexp(magnitude, &binaryExponent);
   S32 decimal = S32(std::floor((binaryExponent - 1) * 0.30102999566398120));
   F64 scaled = scaleByTen(magnitude, 5 - decimal);
   // The estimate is at most one off; scaled comes within a rounding of [1e5, 1e6).
   if (scaled < 100000.0)
      scaled = scaleByTen(magnitude, 5 - --decimal);
   else if (scaled >= 1000000.0)
      scaled = scaleByTen(magnitude, 5 - ++decimal);
   // scaled is within 2^-32 of the exact value: away from a tie the rounding is certain.
   const F64 fraction = scaled - std::floor(scaled);
   if (std::fabs(fraction - 0.5) < 1e-6)
      return false;
   U32 rounded = U32(scaled) + (fraction > 0.5 ? 1u : 0u);
   if (rounded >= 1000000) // rounded up into the next decade
   {
      rounded /= 10;
      decimal++;
   }
   if (rounded < 100000)
      return false;
   *digits = rounded;
   *exponent = decimal;
   return true;
}

/// "%g" of a magnitude from its six digits and exponent: fixed notation for exponents
/// from -4 to 5, else "d.ddddde+XX"; trailing zeros of the fraction dropped. Returns the
/// length written into out (at least 16 bytes).
U32 writeGeneralForm(char* out, U32 digits, S32 exponent)
{
   char six[6];
   for (S32 i = 5; i >= 0; i--, digits /= 10)
      six[i] = char('0' + digits % 10);
   S32 significant = 6;
   while (significant > 1 && six[significant - 1] == '0')
      significant--;
   U32 length = 0;
   if (exponent >= -4 && exponent < 6)
   {
      if (exponent < 0)
      {
         out[length++] = '0';
         out[length++] = '.';
         for (S32 i = -1; i > exponent; i--)
            out[length++] = '0';
         for (S32 i = 0; i < significant; i++)
            out[length++] = six[i];
         return length;
      }
      for (S32 i = 0; i <= exponent; i++)
         out[length++] = six[i];
      if (significant > exponent + 1)
      {
         out[length++] = '.';
         for (S32 i = exponent + 1; i < significant; i++)
            out[length++] = six[i];
      }
      return length;
   }
   out[length++] = six[0];
   if (significant > 1)
   {
      out[length++] = '.';
      for (S32 i = 1; i < significant; i++)
         out[length++] = six[i];
   }
   out[length++] = 'e';
   out[length++] = exponent < 0 ? '-' : '+';
   const S32 magnitude = exponent < 0 ? -exponent : exponent;
   out[length++] = char('0' + magnitude / 10);
   out[length++] = char('0' + magnitude % 10);
   return length;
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
   U32 digits;
   S32 exponent;
   if (sixDigitDecimal(std::fabs(value), &digits, &exponent))
   {
      char text[24];
      U32 length = 0;
      if (value < 0)
         text[length++] = '-';
      length += writeGeneralForm(text + length, digits, exponent);
      if (length > size - 1)
         length = U32(size - 1);
      std::memcpy(buffer, text, length);
      buffer[length] = 0;
      return S32(length);
   }
   // The C library here already prints at least two exponent digits, as C99 asks.
   int written = std::snprintf(buffer, size, "%g", value);
   if (written < 0)
   {
      buffer[0] = 0;
      return 0;
   }
   return size_t(written) < size ? written : S32(size - 1);
}

bool scriptFloatTextValueRounded(F64 value, F64* readBack)
{
   // The text is the decimal digits * 10^(exponent-5); reading it back gives the double
   // nearest to that. With the digits and the power of ten both exact, one multiplication
   // or division gives that double.
   U32 digits;
   S32 exponent;
   if (!sixDigitDecimal(std::fabs(value), &digits, &exponent))
      return false;
   const F64 number = scaleByTen(F64(digits), exponent - 5);
   *readBack = value < 0 ? -number : number;
   return true;
}
