// Bytes from a debugger client: framed into lines in receive-sized pieces and read as
// commands. Lines must stay within the line size and every field within its buffer.
#include "console/telnet/debuggerProtocol.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   using namespace DebuggerProtocol;
   static LineBuffer buffer;
   static Command command;
   static char line[LineSize];
   buffer.clear();

   // The first byte sets the size of the receive pieces, as a socket may split them.
   const size_t piece = size ? data[0] % 64 + 1 : 1;
   size_t at = size ? 1 : 0;
   while (true)
   {
      while (buffer.nextLine(line))
      {
         const size_t length = std::strlen(line);
         if (length == 0 || length >= LineSize || line[length - 1] != '\n')
            std::abort();
         parseCommand(line, &command);
         if (std::strlen(command.word) >= LineSize || std::strlen(command.text) >= LineSize)
            std::abort();
      }
      if (at >= size || buffer.isFull())
         break;
      size_t count = size - at < piece ? size - at : piece;
      if (count > buffer.freeSize())
         count = buffer.freeSize();
      std::memcpy(buffer.freeSpace(), data + at, count);
      buffer.added(U32(count));
      at += count;
   }
   return 0;
}
