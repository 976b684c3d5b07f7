#pragma once
// Byte-for-byte equality of two runs of a known length, inline for the short texts of names
// (no library call).
#include "platform/types.h"

#include <cstring>

/// Two words of the same type, read at a and at the end of a run of `length` bytes
/// (overlapping when shorter than two words), equal in a and b.
template <class Word> inline bool sameEnds(const char* a, const char* b, U32 length)
{
   Word x0, y0, x1, y1;
   std::memcpy(&x0, a, sizeof(Word));
   std::memcpy(&y0, b, sizeof(Word));
   std::memcpy(&x1, a + length - sizeof(Word), sizeof(Word));
   std::memcpy(&y1, b + length - sizeof(Word), sizeof(Word));
   return ((x0 ^ y0) | (x1 ^ y1)) == 0;
}

/// Inline comparison for the short texts of object names (no library call).
inline bool sameBytes(const char* a, const char* b, U32 length)
{
   if (length > 16)
      return std::memcmp(a, b, length) == 0;
   if (length >= 8)
      return sameEnds<U64>(a, b, length);
   if (length >= 4)
      return sameEnds<U32>(a, b, length);
   for (; length; a++, b++, length--)
      if (*a != *b)
         return false;
   return true;
}
