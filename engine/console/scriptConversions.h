#pragma once
// Text and number conversions with the behaviour that game scripts were written against.
// Everything in the console that turns script text into numbers, or numbers into script
// text, goes through these, so scripts see one consistent behaviour everywhere.
#include "platform/types.h"

#include <cstddef>

/// Reads an optionally signed decimal integer after leading white space.
/// Values outside the S32 range saturate at S32_MIN / S32_MAX instead of wrapping.
/// Returns false (and leaves *out untouched) when no digit follows; *end, when given,
/// receives the position just after the number.
bool scriptParseS32(const char* text, S32* out, const char** end = nullptr);

/// Reads a decimal floating-point number after leading white space: digits with an
/// optional fraction and exponent. "inf", "nan" and hexadecimal forms are not numbers
/// (a leading "0x" reads as 0). Returns false when no digit can be read.
bool scriptParseF64(const char* text, F64* out, const char** end = nullptr);

/// Text to integer as scripts expect: saturating, 0 when no number starts the text.
S32 scriptAtoi(const char* text);

/// Text to float as scripts expect: decimal forms only, 0 when no number starts the text.
F64 scriptAtof(const char* text);

/// Float to integer by truncation; out-of-range values clamp to the S32 range and NaN gives 0.
S32 scriptFloatToS32(F64 value);

/// Formats a number as "%g" with a two-digit minimum exponent ("1e+20"), into buffer.
/// Returns the number of characters written (never more than size - 1).
S32 scriptFormatFloat(char* buffer, size_t size, F64 value);

// Case-insensitive comparison folds to lower case: Platform::stricmp / strnicmp.

/// The text printed for a null string argument.
inline const char* scriptText(const char* text) { return text ? text : "(null)"; }
