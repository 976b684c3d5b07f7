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
   // Two pointers and the last star met. A star ends where the pattern character after
   // it occurs in the text (searched exactly; the end of the text when the star ends the
   // pattern). When the rest fails, only the last star is moved on to its next end:
   // reaching that star earlier can only widen what it matches, so earlier stars never
   // need another try, and the work stays within pattern length x text length.
   const char* star = nullptr;
   const char* nextEndFrom = nullptr;
   for (;;)
   {
      if (*pattern && *text)
      {
         if (*pattern != '*')
         {
            if (*pattern == '?' || foldUpper(*pattern, caseSensitive) == foldUpper(*text, caseSensitive))
            {
               ++pattern;
               ++text;
               continue;
            }
         }
         else
         {
            star = pattern;
            nextEndFrom = text;
         }
      }
      else if (!*pattern && !*text)
         return true;
      // A mismatch, or a star just met: the last star takes its next end.
      if (!star)
         return false;
      const char wanted = star[1];
      const char* end = wanted ? Platform::strchr(nextEndFrom, wanted) : nextEndFrom + Platform::strlen(nextEndFrom);
      if (!end)
         return false;
      pattern = star + 1;
      text = end;
      nextEndFrom = wanted ? end + 1 : end;
   }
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
