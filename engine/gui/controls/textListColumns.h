#pragma once
// Rows of a text list are texts whose tab characters separate columns. These helpers
// find a column, order rows by a column as text or as a number, and sort rows with a
// quicksort that stays inside the array whatever the comparison answers (the numeric
// order rounds only its left operand, so it is not a strict ordering).
#include "platform/types.h"

#include <utility>

/// Column `column` of text: its first byte and its length in bytes. A text with fewer
/// tabs has an empty column there.
const char* textListColumn(const char* text, S32 column, U32* length);

/// Column `column` of both texts byte by byte (unsigned), letters A to Z folded to a
/// to z; negative, 0 or positive.
S32 textListCompareText(const char* a, const char* b, S32 column);

/// Column `column` of both texts read as decimal numbers (not a number: 0), the left
/// one rounded to single precision; the sign of the difference.
S32 textListCompareNumber(const char* a, const char* b, S32 column);

/// Sorts items[0, count) by compare (negative: before). Equal items end in no defined
/// order. Every index stays in range, and the work stays bounded, even when compare
/// is not a consistent ordering.
template <class T, class Compare>
void textListSort(T* items, S32 count, Compare compare)
{
   S32 lo = 0, hi = count - 1;
   while (lo < hi)
   {
      // Three-way partition around the middle item: [lo, lt) before, [lt, gt] equal,
      // (gt, hi] after. The pivot starts the equal block and never leaves it, so both
      // other parts are smaller than the range; each step moves i up or gt down.
      std::swap(items[lo], items[lo + (hi - lo) / 2]);
      const T pivot = items[lo];
      S32 lt = lo, i = lo + 1, gt = hi;
      while (i <= gt)
      {
         const S32 c = compare(items[i], pivot);
         if (c < 0)
            std::swap(items[lt++], items[i++]);
         else if (c > 0)
            std::swap(items[i], items[gt--]);
         else
            ++i;
      }
      // Recurse into the smaller side, loop on the larger: the stack stays logarithmic.
      if (lt - lo < hi - gt)
      {
         textListSort(items + lo, lt - lo, compare);
         lo = gt + 1;
      }
      else
      {
         textListSort(items + gt + 1, hi - gt, compare);
         hi = lt - 1;
      }
   }
}
