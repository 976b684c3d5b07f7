#pragma once
// Decimal numbers read from the command line, the settings file and the wire: the whole
// text must be the number (an optional "-" for signed types, then digits, in range).
#include <charconv>
#include <string_view>
#include <system_error>

template<class Integer>
bool readWholeNumber(std::string_view text, Integer& value)
{
   const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
   return problem == std::errc() && end == text.data() + text.size() && !text.empty();
}
