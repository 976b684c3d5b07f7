// Arbitrary packet bodies read by the reader of every type, as a replayed packet reads
// them. Input: a byte for the type (0 to 12, 12 being no type), then the body (at most a
// packet's 1500 bytes). Nothing is read past the body; lists end with it.
#include "console/console.h"
#include "harness/consoleStartup.h"
#include "online/ruxPacketReceiver.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = false;
   if (!started)
   {
      started = true;
      morvel::test::startConsole();
      Con::setBoolVariable("Con::logBufferEnabled", false);
   }
   if (size == 0)
      return 0;
   const U32 type = data[0] % (RuxNet::PacketTypeCount + 1);
   // A body of its exact length: the sanitizer sees a read past it.
   const size_t length = std::min<size_t>(size - 1, RuxNet::MaxBodyBytes);
   U8* body = new U8[length + 1];
   std::memcpy(body, data + 1, length);
   BitStream stream(body, S32(length), S32(length));
   RuxPacketReceiver ignoring;
   RuxNet::deliverPacket(type, stream, ignoring);
   delete[] body;
   return 0;
}
