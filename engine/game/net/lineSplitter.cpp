/*
 * Finds the first line end in the received bytes and either ends the line in place or joins it to
 * text kept from earlier calls. Each call handles at most one line, so the caller repeats with the
 * bytes after count.
 */
#include "game/net/lineSplitter.h"

#include <cstring>

namespace
{
/// The position of the first line feed or NUL in the bytes, or `length`.
U32 findLineEnd(const char* bytes, U32 length)
{
   const void* feed = std::memchr(bytes, '\n', length);
   const U32 searched = feed ? U32(static_cast<const char*>(feed) - bytes) : length;
   const void* nul = std::memchr(bytes, '\0', searched);
   return nul ? U32(static_cast<const char*>(nul) - bytes) : searched;
}
} // namespace

LineSplitter::Taken LineSplitter::take(char* bytes, U32 length, std::string& completed)
{
   Taken taken;
   const U32 end = findLineEnd(bytes, length);
   const bool ended = end < length;

   if (ended && mPending.empty())
   {
      bytes[end] = '\0';
      if (end > 0 && bytes[end - 1] == '\r')
         bytes[end - 1] = '\0';
      taken.count = end + 1;
      taken.line = bytes;
      return taken;
   }

   // The cap may have been lowered below a line already waiting.
   const U32 room = mPending.size() < mMaxLineBytes ? mMaxLineBytes - U32(mPending.size()) : 0;
   // With a cap of 10, 7 bytes pending and 8 more before the line end, 3 are taken to complete the
   // cut piece; the other 5 start a new line on the next call.
   if (end > room)
   {
      mPending.append(bytes, room);
      completed = release();
      taken.count = room;
      taken.line = completed.c_str();
      taken.cut = true;
      return taken;
   }

   mPending.append(bytes, end);
   if (!ended)
   {
      taken.count = length;
      return taken;
   }
   completed = release();
   // Never empty here, as an ended line with nothing pending returned above. A carriage return
   // from an earlier receive is dropped here too.
   if (completed.back() == '\r')
      completed.pop_back();
   taken.count = end + 1;
   taken.line = completed.c_str();
   return taken;
}

std::string LineSplitter::release()
{
   std::string text;
   text.swap(mPending);
   return text;
}
