#pragma once
// How the message view lays out one message: the special words (a scheme prefix
// followed by "://", up to the next blank), the physical lines the text wraps into,
// and each physical line cut into plain and special segments. Byte positions are
// inclusive ranges into the message text.
#include "platform/types.h"

#include <vector>

class GFont;

namespace MessageLayout
{
constexpr U32 MaxAllowedMatches = 16;
/// Longest part of an allowed match that is searched for.
constexpr U32 MaxMatchLength = 499;

struct Range
{
   S32 start;
   S32 end; ///< inclusive; end < start for an empty line
   bool operator==(const Range&) const = default;
};

struct Special
{
   S32 matchIndex;
   S32 start;
   S32 end;
   bool operator==(const Special&) const = default;
};

struct Segment
{
   S32 special; ///< index into the message's specials, -1 for plain text
   S32 start;
   S32 end;
   bool operator==(const Segment&) const = default;
};

/// The special words of the text. Matches are compared with the text lower-cased
/// (A to Z only), so only lower-case allowed matches ever match; empty ones are skipped.
std::vector<Special> findSpecials(const char* text, const char* const allowedMatches[MaxAllowedMatches]);

/// The text split at newlines, then every line wider than the width broken after its
/// last blank or tab that fits (or after the last character that fits). Lines after
/// the first get width - indent.
std::vector<Range> wrapText(const char* text, GFont* font, S32 width, S32 indent);

/// The line cut where it overlaps special words.
std::vector<Segment> splitBySpecials(const Range& line, const std::vector<Special>& specials);
} // namespace MessageLayout
