/*
 * Turns one message text into ranges of byte positions and never copies or alters the text for its
 * caller. findSpecials works on the whole text, wrapText breaks it into physical lines, and
 * splitBySpecials then cuts one such line using the specials found earlier. The three share no
 * state, but the ranges and specials must come from the same text for the cutting to make sense.
 */
#include "gui/utility/messageLayout.h"

#include "core/unicode.h"
#include "vgx/gFont.h"

#include <cstring>
#include <string>

namespace MessageLayout
{
std::vector<Special> findSpecials(const char* text, const char* const allowedMatches[MaxAllowedMatches])
{
   // Only single bytes are replaced, so positions found in this copy hold for the original text
   // too.
   std::string lower(text);
   for (char& c : lower)
      if (c >= 'A' && c <= 'Z')
         c = char(c - 'A' + 'a');
   std::string needles[MaxAllowedMatches];
   for (U32 i = 0; i < MaxAllowedMatches; ++i)
      if (allowedMatches[i] && allowedMatches[i][0])
         needles[i] = std::string(allowedMatches[i]).substr(0, MaxMatchLength) + "://";

   std::vector<Special> specials;
   size_t position = 0;
   while (position < lower.size())
   {
      size_t best = std::string::npos;
      S32 bestIndex = -1;
      for (U32 i = 0; i < MaxAllowedMatches; ++i)
      {
         if (needles[i].empty())
            continue;
         const size_t found = lower.find(needles[i], position);
         // The earliest match in the text wins. The comparison is strict, so at equal positions
         // the lower index is kept, and npos is never taken.
         if (found < best)
         {
            best = found;
            bestIndex = S32(i);
         }
      }
      if (bestIndex < 0)
         break;
      const size_t stop = lower.find_first_of("\t\n ", best);
      const size_t end = stop == std::string::npos ? lower.size() - 1 : stop - 1;
      specials.push_back({bestIndex, S32(best), S32(end)});
      position = end + 1;
   }
   return specials;
}

namespace
{
/// The text's lines between newlines; a text ending in a newline has no empty last line.
std::vector<Range> splitAtNewlines(const char* text)
{
   std::vector<Range> lines;
   const S32 length = S32(std::strlen(text));
   S32 start = 0;
   for (S32 i = 0; i < length; ++i)
   {
      if (text[i] == '\n')
      {
         lines.push_back({start, i - 1});
         start = i + 1;
      }
   }
   // An empty text still yields one empty range, 0 to -1, so each message takes up at least one
   // physical line. "a\n" yields just 0 to 0.
   if (start < length || lines.empty())
      lines.push_back({start, length - 1});
   return lines;
}

/// Measures a line character by character: the width of its first characters as the
/// font's precise measure gives it (advances, plus the overhang of the last glyph).
class PrefixMeasure
{
public:
   PrefixMeasure(GFont* font, const char* text) : mFont(font), mText(text) {}

   /// The last byte of the last character, from start on, whose prefix still fits in
   /// width; at least the whole first character.
   S32 lastByteThatFits(S32 start, S32 end, U32 width)
   {
      U32 advances = 0;
      // Starting with the whole first character guarantees that wrapping moves forward even when
      // nothing fits.
      S32 lastFit = start + S32(utf8CharsToBytes(mText + start, 1)) - 1;
      for (S32 at = start; at <= end;)
      {
         // Earlier characters count with their plain advance and only the candidate with its
         // precise width, as it would be the last glyph on the line.
         if (advances + mFont->getStrNWidthPrecise(mText + at, 1) > width)
            break;
         advances += mFont->getStrNWidth(mText + at, 1);
         at += S32(utf8CharsToBytes(mText + at, 1));
         lastFit = at - 1;
      }
      return lastFit;
   }

   U32 width(const Range& range) const
   {
      return mFont->getStrNWidthPrecise(mText + range.start, utf8CharCount(mText + range.start, U32(length(range))));
   }

   static S32 length(const Range& range) { return range.end - range.start + 1; }

private:
   GFont* mFont;
   const char* mText;
};
} // namespace

std::vector<Range> wrapText(const char* text, GFont* font, S32 width, S32 indent)
{
   std::vector<Range> lines = splitAtNewlines(text);
   PrefixMeasure measure(font, text);
   S32 available = width;
   for (size_t i = 0; i < lines.size(); ++i)
   {
      const Range line = lines[i];
      // Applies to each physical line after the first, including those that follow a newline.
      if (i == 1)
         available = width - indent;
      if (PrefixMeasure::length(line) < 2 || measure.width(line) <= U32(available))
         continue;
      const S32 fits = measure.lastByteThatFits(line.start, line.end, U32(available));
      if (fits >= line.end)
         continue; // one character wider than the line: nothing to break
      // The blank that ends the line is searched for inside the line only.
      S32 end = fits;
      for (S32 at = fits; at >= line.start; --at)
      {
         if (text[at] == ' ' || text[at] == '\t')
         {
            // The blank stays on the line it ends. If "hello big" fits up to byte 7, the blank at
            // 5 is taken and the next line starts at 6.
            end = at;
            break;
         }
      }
      lines[i].end = end;
      // The remainder becomes the next entry, so the loop measures it in turn and breaks it again
      // if needed.
      lines.insert(lines.begin() + i + 1, Range{end + 1, line.end});
   }
   return lines;
}

std::vector<Segment> splitBySpecials(const Range& line, const std::vector<Special>& specials)
{
   std::vector<Segment> segments{{-1, line.start, line.end}};
   for (size_t i = 0; i < segments.size(); ++i)
   {
      for (size_t s = 0; s < specials.size(); ++s)
      {
         const Special& special = specials[s];
         Segment& segment = segments[i];
         if (special.start > segment.end || special.end < segment.start)
            continue;
         const S32 index = S32(s);
         // A copy, because the inserts below can move the vector's storage and the shortened
         // segment loses its old end.
         const Segment original = segment;
         if (original.start < special.start && original.end > special.end)
         {
            segment.end = special.start - 1;
            segments.insert(segments.begin() + i + 1, {{index, special.start, special.end}, {-1, special.end + 1, original.end}});
         }
         else if (original.start < special.start)
         {
            segment.end = special.start - 1;
            // The special part stops at the line's own end, since a wrapped word can continue on
            // the next line.
            segments.insert(segments.begin() + i + 1, Segment{index, special.start, original.end});
         }
         else if (original.end > special.end)
         {
            segment.special = index;
            segment.end = special.end;
            segments.insert(segments.begin() + i + 1, Segment{-1, special.end + 1, original.end});
         }
         else
            segment.special = index;
         // The new pieces follow this one, so the outer loop visits them and finds any further
         // words in the rest.
         break;
      }
   }
   return segments;
}
} // namespace MessageLayout
