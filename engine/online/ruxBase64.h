#pragma once
// Base64 (the standard alphabet with "=" padding), in which game packet bodies travel
// inside the lobby protocol's text messages.
#include "platform/types.h"

#include <string>
#include <string_view>

/// The text of `length` bytes: (length + 2) / 3 * 4 characters, no line breaks.
std::string base64Encode(const U8* bytes, U32 length);

/// Decodes `text` into `buffer` and returns the byte count, at most `maximum`. Tab, line
/// feed, carriage return and space are skipped; decoding stops at the first other
/// character outside the alphabet and "=". When the characters kept ("=" included) are
/// not a whole number of groups of four, nothing is decoded and 0 is returned.
U32 base64Decode(std::string_view text, U8* buffer, U32 maximum);
