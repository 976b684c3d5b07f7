// Unit operations on word, field and record lists.
#include "console/core/stringUnit.h"

#include "console/script/stringStack.h"

#include <cstring>

namespace
{
bool isDelim(char c, const char* delims)
{
   // strchr also finds the terminating zero when asked for it, so without the first test the end
   // of a text would pass as a delimiter.
   return c != 0 && std::strchr(delims, c) != nullptr;
}

/// Skips count units; null when the text ends before that many are closed.
const char* skipUnits(const char* text, U32 count, const char* delims)
{
   while (count > 0)
   {
      text += std::strcspn(text, delims);
      // A text ending in a delimiter still has an empty unit after it: skipping 1 in "a " yields a
      // pointer to the end, skipping 2 yields null.
      if (*text == 0)
         return nullptr;
      text++;
      count--;
   }
   return text;
}
}

namespace StringUnit
{
ConsoleText getUnit(const char* text, U32 index, const char* delims)
{
   const char* unit = skipUnits(text, index, delims);
   if (!unit)
      return ConsoleText{"", 0};
   return Con::copyToReturnText(unit, U32(std::strcspn(unit, delims)));
}

ConsoleText getUnits(const char* text, U32 first, U32 last, const char* delims)
{
   const char* begin = skipUnits(text, first, delims);
   // The range test must come before last - first below, which is unsigned and would wrap.
   if (!begin || last < first)
      return ConsoleText{"", 0};
   const char* end = begin;
   for (U32 taken = 0; taken <= last - first; taken++)
   {
      end += std::strcspn(end, delims);
      // Stops before stepping over the closing delimiter, so inner delimiters are kept and the
      // final one is not: units 0 to 1 of "a b c" give "a b".
      if (*end == 0 || taken == last - first)
         break;
      end++;
   }
   return Con::copyToReturnText(begin, U32(end - begin));
}

U32 getUnitCount(const char* text, const char* delims)
{
   if (*text == 0)
      return 0;
   U32 count = 0;
   const char* last = text;
   for (const char* p = text; *p; p++)
   {
      if (isDelim(*p, delims))
         count++;
      last = p;
   }
   // A trailing delimiter opens no further unit here: "a b" and "a b " both count 2.
   return isDelim(*last, delims) ? count : count + 1;
}

const char* setUnit(const char* text, U32 index, const char* replace, const char* delims)
{
   // Walk index units; count the delimiters the text lacks to reach unit index.
   const char* unit = text;
   U32 missing = 0;
   for (U32 i = 0; i < index; i++)
   {
      unit += std::strcspn(unit, delims);
      if (*unit == 0)
      {
         // Setting unit 3 of "a" stops at i = 0 with 3 missing, so three delimiters go between "a"
         // and the new text.
         missing = index - i;
         break;
      }
      unit++;
   }
   const char* after = unit + std::strcspn(unit, delims);
   U32 headLen = U32(unit - text);
   U32 replaceLen = U32(std::strlen(replace));
   U32 tailLen = U32(std::strlen(after));
   U32 total = headLen + missing + replaceLen + tailLen;
   char* out = Con::getReturnBuffer(total + 1);
   char* w = out;
   std::memmove(w, text, headLen);
   w += headLen;
   // Padding uses the first character of the set, a space for WordDelims.
   std::memset(w, delims[0], missing);
   w += missing;
   std::memmove(w, replace, replaceLen);
   w += replaceLen;
   std::memmove(w, after, tailLen);
   w[tailLen] = 0;
   return out;
}

const char* removeUnit(const char* text, U32 index, const char* delims)
{
   const char* unit = skipUnits(text, index, delims);
   if (!unit)
      return text;
   const char* end = unit + std::strcspn(unit, delims);
   U32 headLen = U32(unit - text);
   const char* tail;
   // Removing unit 1 of "a b c" drops the delimiter after it, giving "a c"; removing unit 2 gives
   // "a b". A sole unit has headLen 0, which must not be decremented.
   if (*end == 0)
   {
      // The last unit: the delimiter before it goes too.
      if (headLen > 0)
         headLen--;
      tail = end;
   }
   else
      tail = end + 1;
   U32 tailLen = U32(std::strlen(tail));
   char* out = Con::getReturnBuffer(headLen + tailLen + 1);
   std::memmove(out, text, headLen);
   // The extra byte carries the terminator over.
   std::memmove(out + headLen, tail, tailLen + 1);
   return out;
}
}
