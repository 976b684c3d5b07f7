// Received bytes split into lines, in arbitrary pieces, under a small line cap. Input:
// a byte for the cap (1 to 256), then pieces each preceded by a length byte (the last
// piece takes what is left). Every byte must be taken exactly once, and the pending line
// must never pass the cap.
#include "game/net/lineSplitter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size == 0)
      return 0;
   LineSplitter lines;
   const U32 cap = U32(data[0]) + 1;
   lines.setMaxLineBytes(cap);
   size_t at = 1;
   while (at < size)
   {
      const size_t wanted = data[at++];
      const size_t length = wanted == 0 || at + wanted > size ? size - at : wanted;
      if (length == 0)
         break;
      std::vector<char> piece(data + at, data + at + length);
      at += length;
      U32 taken = 0;
      while (taken < length)
      {
         std::string completed;
         const LineSplitter::Taken line = lines.take(piece.data() + taken, U32(length - taken), completed);
         taken += line.count;
         if (line.cut && std::strlen(line.line) != cap)
            std::abort();
         if (lines.pendingSize() > cap)
            std::abort();
      }
      if (taken != length)
         std::abort();
   }
   return 0;
}
