// Arbitrary data packet bodies (the rate fields and the event section) read by an
// established connection. Input: bodies, each preceded by a length byte; each travels
// behind a proper header from the peer, and the two ends exchange packets in between.
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "harness/consoleStartup.h"
#include "harness/testNetConnection.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   morvel::test::startObjectModel();
   {
      morvel::test::LocalConnectionPair pair;
      size_t offset = 0;
      while (offset < size && pair.server)
      {
         size_t length = data[offset++];
         if (length > size - offset)
            length = size - offset;
         U8 buffer[1500];
         BitStream stream(buffer, sizeof(buffer));
         pair.client->buildSendPacketHeader(&stream, ConnectionProtocol::DataPacket);
         stream.writeBits(S32(length * 8), data + offset);
         BitStream packet(buffer, S32(stream.getPosition()));
         pair.server->processRawPacket(&packet);
         offset += length;
         pair.exchange();
      }
   }
   // Whatever arrived, every event was released with the connections.
   if (TestNetEvent::liveCount != 0 || NetEventNote::getLiveCount() != 0)
      __builtin_trap();
   return 0;
}
