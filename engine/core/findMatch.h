#pragma once
// Wildcard matching with '*' and '?', and a collector of names matching one pattern.
#include "core/tVector.h"
#include "platform/types.h"

/// Matches text against pattern. Without caseSensitive only ASCII letters fold.
/// The character after a '*' is searched for exactly, so callers that want
/// case-insensitive matching upper-case both sides first.
bool wildcardMatch(const char* pattern, const char* text, bool caseSensitive);
/// True when any of the blank- or tab-separated patterns matches.
bool wildcardMatchAny(const char* patternList, const char* text, bool caseSensitive);

class PatternMatchList
{
public:
   /// Longest name (in characters, terminator excluded) addIfMatch considers.
   static constexpr U32 MaxNameLength = 511;

   PatternMatchList(const char* pattern, U32 maximum);
   ~PatternMatchList();
   PatternMatchList(const PatternMatchList&) = delete;
   PatternMatchList& operator=(const PatternMatchList&) = delete;

   /// Appends the caller's pointer when the name matches (compared upper-cased);
   /// false when the list is full, the name is too long or it does not match.
   bool addIfMatch(const char* name, bool caseSensitive = false);

   const Vector<const char*>& getMatches() const { return mMatches; }
   U32 getMaximum() const { return mMaximum; }

private:
   char* mPattern;
   U32 mMaximum;
   Vector<const char*> mMatches;
};
