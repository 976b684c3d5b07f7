/*
 * Splits a text into elements at blanks, tabs and newlines, in place and without building a list.
 * Each lookup walks from the start of the text.
 */
#include "M2d/scene/m2dStringElements.h"

#include "core/unicode.h"
#include "platform/scriptConversions.h"

#include <cstring>

namespace
{
constexpr const char* Separators = " \t\n";
constexpr U32 ElementBufferSize = 1024;

bool isSeparator(char c)
{
   // strchr also finds the closing zero, so without the test on c skipSeparators would run past
   // the end of the text.
   return c && std::strchr(Separators, c);
}

const char* skipSeparators(const char* text)
{
   while (isSeparator(*text))
      ++text;
   return text;
}
} // namespace

U32 m2dGetStringElementCount(const char* text)
{
   text = skipSeparators(text);
   if (!*text)
      return 0;
   U32 count = 0;
   for (const char* walk = text; *walk; ++walk)
      count += isSeparator(*walk) ? 1 : 0;
   // "1 2" has one separator and gives 2; "1 2 " has two, ends with one, and also gives 2.
   return isSeparator(text[std::strlen(text) - 1]) ? count : count + 1;
}

const char* m2dGetStringElement(const char* text, U32 index)
{
   static char element[ElementBufferSize];
   const char* walk = skipSeparators(text);
   for (U32 skipped = 0; skipped < index && *walk; ++skipped)
   {
      walk += std::strcspn(walk, Separators);
      if (!*walk)
         return "";
      // Steps over exactly one separator, so in "1  2" element 1 is empty and element 2 is "2".
      ++walk;
   }
   U32 length = U32(std::strcspn(walk, Separators));
   if (length >= ElementBufferSize)
      length = utf8CutLength(walk, ElementBufferSize - 1);
   std::memcpy(element, walk, length);
   element[length] = 0;
   return element;
}

F32 m2dGetStringElementF32(const char* text, U32 index)
{
   return F32(scriptAtof(m2dGetStringElement(text, index)));
}
