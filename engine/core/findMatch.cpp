#include "core/findMatch.h"

#include "platform/platform.h"

namespace
{
char foldUpper(char c, bool caseSensitive)
{
   return (!caseSensitive && c >= 'a' && c <= 'z') ? char(c - ('a' - 'A')) : c;
}
}

bool wildcardMatch(const char* pattern, const char* text, bool caseSensitive)
{
   while (*pattern && *text)
   {
      if (*pattern == '*')
      {
         ++pattern;
         const char wanted = *pattern;
         // Each place the character after the star occurs (the end of the text
         // when the star ends the pattern) is tried for the rest of the pattern.
         for (const char* from = text;;)
         {
            const char* at = wanted ? Platform::strchr(from, wanted) : from + Platform::strlen(from);
            if (!at)
               return false;
            if (wildcardMatch(pattern, at, caseSensitive))
               return true;
            if (!wanted)
               return false;
            from = at + 1;
         }
      }
      if (*pattern != '?' && foldUpper(*pattern, caseSensitive) != foldUpper(*text, caseSensitive))
         return false;
      ++pattern;
      ++text;
   }
   return *pattern == 0 && *text == 0;
}

bool wildcardMatchAny(const char* patternList, const char* text, bool caseSensitive)
{
   char* list = Platform::strdup(patternList);
   for (char* p = list; *p; ++p)
      if (*p == '\t')
         *p = ' ';
   bool matched = false;
   for (char* piece = list; *piece && !matched;)
   {
      char* end = piece;
      while (*end && *end != ' ')
         ++end;
      const bool last = *end == 0;
      *end = 0;
      if (*piece)
         matched = wildcardMatch(piece, text, caseSensitive);
      piece = last ? end : end + 1;
   }
   Platform::free(list);
   return matched;
}

PatternMatchList::PatternMatchList(const char* pattern, U32 maximum)
   : mPattern(Platform::strupr(Platform::strdup(pattern))), mMaximum(maximum)
{
   mMatches.reserve(maximum);
}

PatternMatchList::~PatternMatchList()
{
   Platform::free(mPattern);
}

bool PatternMatchList::addIfMatch(const char* name, bool caseSensitive)
{
   if (mMatches.size() >= mMaximum)
      return false;
   if (Platform::strlen(name) > MaxNameLength)
      return false;
   char upper[MaxNameLength + 1];
   Platform::strcpy(upper, name);
   Platform::strupr(upper);
   if (!wildcardMatch(mPattern, upper, caseSensitive))
      return false;
   mMatches.push_back(name);
   return true;
}
