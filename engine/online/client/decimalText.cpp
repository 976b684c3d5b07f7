/*
 * Reads the leading number of a text and ignores what follows. Both readers strip white space and
 * sign through one helper, parse the magnitude alone and apply the sign last.
 */
#include "online/client/decimalText.h"

#include <charconv>
#include <limits>

namespace
{
bool isDigit(char c)
{
   return c >= '0' && c <= '9';
}

/// The text after leading white space and an optional sign; `negative` tells the sign.
std::string_view afterSign(std::string_view text, bool& negative)
{
   size_t at = 0;
   while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
      ++at;
   negative = at < text.size() && text[at] == '-';
   if (at < text.size() && (text[at] == '-' || text[at] == '+'))
      ++at;
   return text.substr(at);
}
}

int32_t ReadDecimal(std::string_view text)
{
   bool negative = false;
   const std::string_view digits = afterSign(text, negative);
   int64_t value = 0;
   for (size_t at = 0; at < digits.size() && isDigit(digits[at]); ++at)
   {
      value = value * 10 + (digits[at] - '0');
      // One above the maximum is let through because -2147483648 needs that magnitude. Stopping
      // beyond it keeps the 64-bit value from overflowing on long digit runs; "99999999999" stops
      // at ten digits and is clamped below.
      if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
         break;
   }
   value = negative ? -value : value;
   if (value > std::numeric_limits<int32_t>::max())
      return std::numeric_limits<int32_t>::max();
   if (value < std::numeric_limits<int32_t>::min())
      return std::numeric_limits<int32_t>::min();
   return int32_t(value);
}

float ReadDecimalFraction(std::string_view text)
{
   bool negative = false;
   const std::string_view number = afterSign(text, negative);
   // Asks for a digit up front because from_chars would accept "inf", "nan" and a second minus, as
   // in "--5".
   if (number.empty() || !(isDigit(number[0]) || (number[0] == '.' && number.size() > 1 && isDigit(number[1]))))
      return 0;
   double value = 0;
   const auto [end, problem] = std::from_chars(number.data(), number.data() + number.size(), value,
                                               std::chars_format::general);
   if (problem != std::errc() || value > std::numeric_limits<float>::max())
      return 0;
   return float(negative ? -value : value);
}
