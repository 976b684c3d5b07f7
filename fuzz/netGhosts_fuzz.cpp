// Arbitrary ghost sections and ghost-always bits read by the receiving end of an
// established connection. Input: chunks of [operation byte][length byte][payload]:
//   operation % 4 == 0: a data packet whose ghost section is the payload's bits;
//   1: a packet with one ordered GhostAlwaysObjectEvent whose body is the payload's bits
//      after its first byte, the event's sequence number;
//   2: the same with a ConnectionMessageEvent (ghost-always start, end, all sent, ...);
//   3: one packet each way between the two ends.
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "fuzzRecords.h"
#include "harness/consoleStartup.h"
#include "harness/testNetConnection.h"
#include "sim/netObject.h"

#include <cstdint>

namespace
{
void writeOrderedEvent(BitStream& stream, const char* className, const uint8_t* payload, size_t length)
{
   stream.writeFlag(false);
   stream.writeFlag(true);
   stream.writeFlag(false);
   stream.writeInt(length ? payload[0] & 127 : 0, 7);
   stream.writeClassId(U32(AbstractClassRep::findClassRep(className)->getClassId(0)),
                       AbstractClassRep::NetClassTypeEvent, 0);
   if (length > 1)
      stream.writeBits(S32((length - 1) * 8), payload + 1);
   stream.writeFlag(false);
   stream.writeFlag(false);   // no ghost section after it
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   morvel::test::startObjectModel();
   {
      morvel::test::LocalConnectionPair pair;
      FuzzRecordReader records(data, size);
      for (FuzzRecord record; pair.client && pair.server && records.next(record);)
      {
         const uint8_t operation = record.selector % 4;
         const uint8_t* payload = record.payload;
         const size_t length = record.length;
         if (operation == 3)
         {
            NetObject::collapseDirtyList();
            pair.exchange();
            continue;
         }
         U8 buffer[1500];
         BitStream stream(buffer, sizeof(buffer));
         pair.server->buildSendPacketHeader(&stream, ConnectionProtocol::DataPacket);
         stream.writeFlag(false);
         stream.writeFlag(false);
         if (operation == 0)
         {
            stream.writeFlag(false);
            stream.writeFlag(false);
            stream.writeBits(S32(length * 8), payload);
         }
         else
            writeOrderedEvent(stream, operation == 1 ? "GhostAlwaysObjectEvent" : "ConnectionMessageEvent", payload,
                              length);
         BitStream packet(buffer, S32(stream.getPosition()));
         pair.client->processRawPacket(&packet);
      }
   }
   // Whatever arrived, every event was released with the connections.
   if (NetEventNote::getLiveCount() != 0)
      __builtin_trap();
   return 0;
}
