#pragma once
// Splits received text into lines: a line ends at a line feed or a NUL byte, and a
// carriage return just before that end is dropped. A line may arrive over any number of
// receives; its start waits as the pending line. The pending line is capped, so a peer
// that never ends a line cannot grow it without bound: at the cap it is given out as a
// line of its own and the text that follows starts the next one.
#include "platform/types.h"

#include <string>

class LineSplitter
{
public:
   static constexpr U32 DefaultMaxLineBytes = 16 * 1024 * 1024;

   /// What one take found.
   struct Taken
   {
      U32 count = 0;              ///< bytes taken
      const char* line = nullptr; ///< the line that ended, or null
      bool cut = false;           ///< the line is a piece cut at the cap
   };

   /// Takes the bytes of at most one line from `bytes` (`length` > 0). A line that ends
   /// there is NUL-terminated in place; one that began in earlier bytes is moved into
   /// `completed` (the caller's, so the line outlives this object while it is handed on).
   Taken take(char* bytes, U32 length, std::string& completed);

   bool hasPending() const { return !mPending.empty(); }
   size_t pendingSize() const { return mPending.size(); }
   /// Gives up the pending line (empty when there is none).
   std::string release();
   /// Makes `text` the pending line, in place of any.
   void restore(std::string text) { mPending = std::move(text); }
   /// At least one byte.
   void setMaxLineBytes(U32 maxBytes) { mMaxLineBytes = maxBytes > 0 ? maxBytes : 1; }

private:
   std::string mPending;
   U32 mMaxLineBytes = DefaultMaxLineBytes;
};
