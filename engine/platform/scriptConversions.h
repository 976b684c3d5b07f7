#pragma once
// Text and number conversions with the behaviour that game scripts were written against.
// Everything in the engine that turns script text into numbers, or numbers into script
// text, goes through these, so scripts see one behaviour everywhere. The conversion rules
// themselves (saturating integers, decimal-only floats) are Platform::atoi / Platform::atof.
#include "platform/platform.h"
#include "platform/types.h"

#include <bit>
#include <cstddef>

/// Text to integer as scripts expect: saturating, 0 when no number starts the text.
inline S32 scriptAtoi(const char* text)
{
   return text ? Platform::atoi(text) : 0;
}

/// Text to float as scripts expect: decimal forms only, 0 when no number starts the text.
inline F64 scriptAtof(const char* text)
{
   return text ? Platform::atof(text) : 0.0;
}

/// Reads the integer that starts the text (after white space), as scriptAtoi does, for
/// scanning lists of numbers. False (and *out untouched) when no digit follows; *end, when
/// given, receives the position just after the number.
bool scriptParseS32(const char* text, S32* out, const char** end = nullptr);

/// The same for a decimal float (digits, optional fraction and exponent), as scriptAtof.
bool scriptParseF64(const char* text, F64* out, const char** end = nullptr);

/// Float to integer by truncation; out-of-range values clamp to the S32 range and NaN gives 0.
inline S32 scriptFloatToS32(F64 value)
{
   // In range first: one pair of comparisons on the interpreter's store path.
   if (value > -2147483648.0 && value < 2147483647.0)
      return S32(value);
   if (value != value)
      return 0;
   if (value >= 2147483647.0)
      return S32_MAX;
   if (value <= -2147483648.0)
      return S32_MIN;
   return S32(value);
}

/// Formats an integer as "%d" without the formatted-output machinery; out holds at least
/// 12 bytes. Returns the number of characters written.
U32 scriptFormatS32(char* out, S32 value);

/// True, with the number, when value's "%g" text is the "%d" text of a whole number: whole
/// values below a million in magnitude, except negative zero (which prints "-0").
inline bool scriptFloatIsSmallWhole(F64 value, S32* whole)
{
   if (!(value > -1000000.0 && value < 1000000.0))
      return false;
   *whole = S32(value);
   return F64(*whole) == value && (*whole != 0 || !__builtin_signbit(value));
}

/// Formats a number as "%g" with a two-digit minimum exponent ("1e+20"), into buffer.
/// Returns the number of characters written (never more than size - 1).
S32 scriptFormatFloat(char* buffer, size_t size, F64 value);

/// True when value's exact decimal expansion has at most six significant digits, found
/// from its bits alone: then its "%g" text is that expansion and reads back as value
/// itself. A magnitude odd * 2^-k expands to odd * 5^k / 10^k, whose digits are those of
/// odd * 5^k (odd, so no trailing zero); a whole one is its own digits. False for zero,
/// subnormals, infinities and NaN.
[[gnu::always_inline]] inline bool scriptFloatIsExactInSixDigits(F64 value)
{
   const U64 bits = std::bit_cast<U64>(value);
   const S32 biased = S32((bits >> 52) & 0x7FF);
   if (biased == 0 || biased == 0x7FF)
      return false;
   U64 significand = (bits & ((U64(1) << 52) - 1)) | (U64(1) << 52);
   const S32 zeros = __builtin_ctzll(significand);
   significand >>= zeros;
   const S32 exponent = biased - 1075 + zeros;
   if (significand >= 1000000)
      return false;
   if (exponent >= 0)
      return exponent < 20 && (significand << exponent) < 1000000;
   static constexpr U32 PowersOfFive[] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625};
   return exponent > -9 && significand * PowersOfFive[-exponent] < 1000000;
}

/// scriptFloatTextValue for a value that is not exact in six digits: rounds it to six.
bool scriptFloatTextValueRounded(F64 value, F64* readBack);

/// True, with the number scriptFormatFloat's text of value reads back as (six significant
/// digits), when that is found without making the text: false for values very large or
/// small, and where rounding to six digits is too close to a tie to decide cheaply.
/// Inline: sums and halves of small fractions are common, and read back as themselves;
/// only the rounding is out of line.
inline bool scriptFloatTextValue(F64 value, F64* readBack)
{
   if (scriptFloatIsExactInSixDigits(value))
   {
      *readBack = value;
      return true;
   }
   return scriptFloatTextValueRounded(value, readBack);
}

// Case-insensitive comparison folds to lower case: Platform::stricmp / strnicmp.
// A null string argument prints as "(null)": Platform::textOrNull.
