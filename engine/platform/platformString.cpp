// String helpers, bounded formatting, the scan wrapper and character-set names.
#include "platform/platform.h"
#include "platform/platformAssert.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
char gFormatTemp[Platform::FormatTempSize];

// Reduces a comparison result to -1, 0 or 1, since the C library promises only its sign: 37
// becomes 1.
S32 sign(S32 v)
{
   return (v > 0) - (v < 0);
}

bool isDecimalDigit(char c)
{
   return c >= '0' && c <= '9';
}

const char* skipBlanks(const char* s)
{
   // The C locale's white space, tested inline: numbers are read on every script step.
   while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
      ++s;
   return s;
}
} // namespace

namespace Platform
{
char* strcpy(char* dst, const char* src)
{
   return std::strcpy(dst, src);
}

// Copies at most size - 1 bytes and terminates: size 4 turns "hello" into "hel". With size 0
// nothing is written, not even a terminator.
char* strcpyBounded(char* dst, dsize_t size, const char* src)
{
   if (size == 0)
      return dst;
   const dsize_t n = std::strlen(src);
   const dsize_t copied = n < size ? n : size - 1;
   // memmove rather than memcpy, so src may overlap dst.
   std::memmove(dst, src, copied);
   dst[copied] = 0;
   return dst;
}

char* strcat(char* dst, const char* src)
{
   return std::strcat(dst, src);
}

// Joins the pieces into dst from its start, replacing what it held. The arguments must end with a
// null const char*, the loop's only stop; text beyond size - 1 bytes is dropped.
char* strcatList(char* dst, dsize_t size, ...)
{
   if (size == 0)
      return dst;
   dsize_t used = 0;
   va_list args;
   va_start(args, size);
   for (const char* piece = va_arg(args, const char*); piece; piece = va_arg(args, const char*))
   {
      while (*piece && used < size - 1)
         dst[used++] = *piece++;
   }
   va_end(args);
   dst[used] = 0;
   return dst;
}

dsize_t strlen(const char* s)
{
   return std::strlen(s);
}

S32 strcmp(const char* a, const char* b)
{
   return sign(std::strcmp(a, b));
}

S32 strncmp(const char* a, const char* b, dsize_t n)
{
   return sign(std::strncmp(a, b, n));
}

S32 strnicmp(const char* a, const char* b, dsize_t n)
{
   // An inline ASCII fold: the C locale's tolower, without a library call per byte
   // (interned-name lookups compare through here constantly).
   auto fold = [](char c) -> S32 {
      // Through unsigned char, so bytes above 127 sort after ASCII even where char is signed.
      const S32 u = static_cast<unsigned char>(c);
      return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
   };
   for (dsize_t i = 0; i < n; ++i)
   {
      const S32 ca = fold(a[i]);
      const S32 cb = fold(b[i]);
      if (ca != cb)
         return ca < cb ? -1 : 1;
      // Both strings ended together; stopping here is what lets stricmp pass the largest dsize_t
      // as its limit.
      if (ca == 0)
         return 0;
   }
   return 0;
}

S32 stricmp(const char* a, const char* b)
{
   return strnicmp(a, b, dsize_t(-1));
}

// The copy comes from Platform::malloc, which is handed the file and line given here, and is
// released with Platform::free. A failed allocation returns null.
char* strdup(const char* s, const char* file, U32 line)
{
   const dsize_t n = std::strlen(s) + 1;
   char* copy = static_cast<char*>(Platform::malloc(n, file, line));
   if (copy)
      std::memcpy(copy, s, n);
   return copy;
}

// Null, "yes" and "0" are false; "TRUE", "1" and "0.5" are true, because a text other than the
// word is judged by the number atof reads from its start.
bool strToBool(const char* s)
{
   if (!s)
      return false;
   return stricmp(s, "true") == 0 || atof(s) != 0.0;
}

// The cast keeps the argument in the range the C function accepts: a negative char such as -23
// becomes 233. The functions down to tolower do the same.
bool isalpha(S32 c)
{
   return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool isspace(S32 c)
{
   return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isdigit(S32 c)
{
   return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool isalnum(S32 c)
{
   return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

S32 toupper(S32 c)
{
   return std::toupper(static_cast<unsigned char>(c));
}

S32 tolower(S32 c)
{
   return std::tolower(static_cast<unsigned char>(c));
}

char* strupr(char* s)
{
   for (char* p = s; *p; ++p)
      *p = char(toupper(static_cast<unsigned char>(*p)));
   return s;
}

char* strlwr(char* s)
{
   for (char* p = s; *p; ++p)
      *p = char(tolower(static_cast<unsigned char>(*p)));
   return s;
}

S32 atoi(const char* s)
{
   // Saturates at the S32 range instead of wrapping, as the scripts expect.
   s = skipBlanks(s);
   bool negative = false;
   if (*s == '+' || *s == '-')
      negative = *s++ == '-';
   S64 value = 0;
   for (; isDecimalDigit(*s); ++s)
   {
      value = value * 10 + (*s - '0');
      // Capped one above S32_MAX, so negation can still reach S32_MIN and S64 cannot overflow
      // however many digits follow: "-9999999999" ends as -2147483648, "9999999999" as 2147483647.
      if (value > S64(S32_MAX) + 1)
         value = S64(S32_MAX) + 1;
   }
   if (negative)
      value = -value;
   if (value > S32_MAX)
      return S32_MAX;
   return S32(value);
}

F64 atof(const char* s)
{
   // Decimal forms only: "nan", "inf" and hexadecimal texts are not numbers.
   s = skipBlanks(s);
   const char* p = s;
   const bool negative = *p == '-';
   if (*p == '+' || *p == '-')
      ++p;
   // Up to 15 significant digits are exact in a double, as are the powers of ten up to
   // 1e22: their product or quotient is then rounded once, as strtod rounds the text.
   bool digits = false;
   U64 significand = 0;
   S32 significantDigits = 0;
   S32 scale = 0;
   // Adds one digit, keeping the number equal to significand * 10^scale: "0.00025" gives 25 and
   // -5. Leading zeros do not count as significant.
   const auto take = [&](char c, bool fraction) {
      digits = true;
      // Sixteen digits already rule out the exact path below, and stopping here keeps the U64 from
      // overflowing.
      if (significantDigits >= 16)
      {
         scale += fraction ? 0 : 1;
         return;
      }
      significand = significand * 10 + U64(c - '0');
      significantDigits += significand != 0;
      scale -= fraction ? 1 : 0;
   };
   for (; isDecimalDigit(*p); ++p)
      take(*p, false);
   if (*p == '.')
      for (++p; isDecimalDigit(*p); ++p)
         take(*p, true);
   if (!digits)
      return 0.0;
   if (*p == 'e' || *p == 'E')
   {
      const char* e = p + 1;
      const bool negativeExponent = *e == '-';
      if (*e == '+' || *e == '-')
         ++e;
      // An 'e' without digits after it is not part of the number: "2e" and "2e+" read as 2.
      if (isDecimalDigit(*e))
      {
         S32 exponent = 0;
         // Stops growing once it reaches 100000, so a long exponent cannot overflow S32.
         for (; isDecimalDigit(*e); ++e)
            exponent = exponent < 100000 ? exponent * 10 + (*e - '0') : exponent;
         scale += negativeExponent ? -exponent : exponent;
         p = e;
      }
   }
   static const F64 exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
   // "1.5e3" arrives as 15 with scale 2 and gives 15 * 100 = 1500; numbers outside these limits go
   // to strtod.
   if (significantDigits <= 15 && scale >= -22 && scale <= 22)
   {
      const F64 magnitude = scale < 0 ? F64(significand) / exactPowersOfTen[-scale]
                                      : F64(significand) * exactPowersOfTen[scale];
      return negative ? -magnitude : magnitude;
   }
   char local[128];
   // strtod receives just the number's own characters, sign and exponent included. Only texts of
   // 128 characters or more need an allocation.
   const dsize_t n = dsize_t(p - s);
   if (n < sizeof(local))
   {
      std::memcpy(local, s, n);
      local[n] = 0;
      return std::strtod(local, nullptr);
   }
   char* copy = Platform::strdup(s);
   copy[n] = 0;
   const F64 value = std::strtod(copy, nullptr);
   Platform::free(copy);
   return value;
}

const char* strchr(const char* s, S32 c)
{
   return std::strchr(s, c);
}

char* strchr(char* s, S32 c)
{
   return std::strchr(s, c);
}

const char* strrchr(const char* s, S32 c)
{
   return std::strrchr(s, c);
}

char* strrchr(char* s, S32 c)
{
   return std::strrchr(s, c);
}

const char* strstr(const char* text, const char* find)
{
   return std::strstr(text, find);
}

char* strstr(char* text, const char* find)
{
   return std::strstr(text, find);
}

dsize_t strcspn(const char* s, const char* reject)
{
   return std::strcspn(s, reject);
}

dsize_t strspn(const char* s, const char* accept)
{
   return std::strspn(s, accept);
}

// std::strtok remembers its place between calls: pass s once, then null for the following tokens.
// It writes terminators into s.
char* strtok(char* s, const char* delimiters)
{
   return std::strtok(s, delimiters);
}

void printf(const char* format, ...)
{
   va_list args;
   va_start(args, format);
   std::vprintf(format, args);
   va_end(args);
}

// Returns the characters stored, not the length wanted: 12 characters into size 8 give 7. A null
// buffer, zero size or formatting error gives 0.
S32 vsprintf(char* buffer, dsize_t size, const char* format, va_list args)
{
   if (!buffer || size == 0)
      return 0;
   const int wanted = std::vsnprintf(buffer, size, format, args);
   if (wanted < 0)
   {
      buffer[0] = 0;
      return 0;
   }
   return dsize_t(wanted) < size ? S32(wanted) : S32(size - 1);
}

S32 sprintf(char* buffer, dsize_t size, const char* format, ...)
{
   va_list args;
   va_start(args, format);
   const S32 stored = vsprintf(buffer, size, format, args);
   va_end(args);
   return stored;
}

// The result lives in one shared buffer, so it holds only until the next call; longer text is cut
// to FormatTempSize - 1 characters.
char* formatTemp(const char* format, ...)
{
   va_list args;
   va_start(args, format);
   vsprintf(gFormatTemp, sizeof(gFormatTemp), format, args);
   va_end(args);
   return gFormatTemp;
}

U32 countScanConversions(const char* format)
{
   U32 count = 0;
   for (const char* p = format; *p; ++p)
      if (p[0] == '%' && p[1] != '%')
         ++count;
   return count;
}

S32 sscanf(const char* text, const char* format, ...)
{
   if (countScanConversions(format) > MaxScanConversions)
      return 0;
   va_list args;
   va_start(args, format);
   const int scanned = std::vsscanf(text, format, args);
   va_end(args);
   // Negative (EOF) when the text ends before the first conversion, so callers should compare with
   // the count they expect.
   return S32(scanned);
}
} // namespace Platform

const char* getCharSetName(S32 charSet)
{
   // Indexed directly by charSet, so the order matters: 0 is "ansi", 18 is "baltic", and "hangeul"
   // and "hangul" hold separate slots.
   static const char* const names[] = {
      "ansi",   "symbol", "shiftjis", "hangeul",    "hangul", "gb2312", "chinesebig5",
      "oem",    "johab",  "hebrew",   "arabic",     "greek",  "turkish", "vietnamese",
      "thai",   "easteurope", "russian", "mac",     "baltic",
   };
   if (charSet < 0 || charSet >= S32(sizeof(names) / sizeof(names[0])))
   {
      AssertISV(false, "getCharSetName - unknown charset! Update table in platformString!");
      return "";
   }
   return names[charSet];
}
