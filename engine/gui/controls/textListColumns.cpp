/*
 * Finds a tab-separated column inside a row without copying it and compares two rows by that
 * column, as folded text or as numbers. Both comparisons get their column from textListColumn, so
 * a missing column counts as empty text or as 0.
 */
#include "gui/controls/textListColumns.h"

#include "platform/scriptConversions.h"

#include <cctype>
#include <cstring>

namespace
{
U8 foldAZ(char c)
{
   const U8 u = U8(c);
   return (u >= 'A' && u <= 'Z') ? U8(u - 'A' + 'a') : u;
}

/// The column read as a number; only its own bytes count (a blank column must not
/// reach into the next one).
F64 columnNumber(const char* text, S32 column)
{
   U32 length;
   const char* start = textListColumn(text, column, &length);
   const char* end = start + length;
   while (start < end && std::isspace(U8(*start)))
      ++start;
   return start < end ? scriptAtof(start) : 0.0;
}
} // namespace

const char* textListColumn(const char* text, S32 column, U32* length)
{
   for (S32 c = 0; c < column; ++c)
   {
      const char* tab = std::strchr(text, '\t');
      if (!tab)
      {
         text += std::strlen(text);
         break;
      }
      text = tab + 1;
   }
   const char* tab = std::strchr(text, '\t');
   *length = U32(tab ? tab - text : std::strlen(text));
   return text;
}

S32 textListCompareText(const char* a, const char* b, S32 column)
{
   U32 aLength, bLength;
   a = textListColumn(a, column, &aLength);
   b = textListColumn(b, column, &bLength);
   for (U32 i = 0;; ++i)
   {
      // Past its end a column reads as 0, so a prefix sorts first: "ab" against "abc" gives 0 -
      // 99.
      const S32 ca = i < aLength ? foldAZ(a[i]) : 0;
      const S32 cb = i < bLength ? foldAZ(b[i]) : 0;
      if (ca != cb || ca == 0)
         return ca - cb;
   }
}

S32 textListCompareNumber(const char* a, const char* b, S32 column)
{
   // 0.1 against 0.1 gives 1, because the rounded left side is slightly larger.
   const F64 difference = F64(F32(columnNumber(a, column))) - columnNumber(b, column);
   return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}
