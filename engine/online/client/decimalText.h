#pragma once
// Numbers in lobby texts, read the way the standard text-to-number conversions read them:
// leading white space, an optional sign, then digits; what follows is ignored, and a text
// without digits reads as 0.
#include <cstdint>
#include <string_view>

/// A decimal integer, saturated to the signed 32-bit range.
int32_t ReadDecimal(std::string_view text);
/// A decimal fraction ("30", "5.5", "-.25", "1e3"); "inf", "nan" and hexadecimal forms
/// are not numbers, and a value beyond a float's range reads as 0.
float ReadDecimalFraction(std::string_view text);
