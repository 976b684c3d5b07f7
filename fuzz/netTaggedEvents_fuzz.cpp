// Arbitrary RemoteCommandEvent and NetStringEvent bodies read by an established
// connection with string maps on both ends. Input: records of a selector byte (bit 0: a
// string event, else a remote command; bit 1: sent by the accepting end, so that the
// started end calls clientCmd functions), a length byte and that many bytes of event body.
// Each record travels as the one event of a data packet, and the ends exchange packets
// in between.
#include "console/console.h"
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "fuzzRecords.h"
#include "game/net/remoteCommandEvent.h"
#include "harness/consoleStartup.h"
#include "harness/testNetConnection.h"
#include "sim/netStringEvent.h"
#include "sim/netStringTable.h"

#include <cstdint>

namespace
{
/// Ids the table holds now; the few an input can add stay far below the bound.
U32 liveIds()
{
   U32 count = 0;
   for (U32 id = 1; id < 4096; id++)
      count += gNetStringTable->lookupString(id) != nullptr;
   return count;
}

void sendEvent(NetConnection* from, NetConnection* to, AbstractClassRep* rep, const uint8_t* body, size_t length)
{
   U8 buffer[1500];
   BitStream stream(buffer, sizeof(buffer));
   from->buildSendPacketHeader(&stream, ConnectionProtocol::DataPacket);
   stream.writeFlag(false);
   stream.writeFlag(false);
   stream.writeFlag(true);
   stream.writeInt(rep->getClassId(0), S32(AbstractClassRep::getClassBitSize(0, AbstractClassRep::NetClassTypeEvent)));
   stream.writeBits(S32(length * 8), body);
   BitStream packet(buffer, S32(stream.getPosition()));
   to->processRawPacket(&packet);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = false;
   if (!started)
   {
      morvel::test::startObjectModel();
      Con::evaluate("function serverCmdHello(%client, %a, %b) {} function clientCmdHello(%a, %b) {}");
      started = true;
   }
   const U32 idsBefore = liveIds();
   {
      morvel::test::LocalConnectionPair pair;
      FuzzRecordReader records(data, size);
      for (FuzzRecord record; pair.client && pair.server && records.next(record);)
      {
         AbstractClassRep* rep =
            record.selector & 1 ? NetStringEvent::getStaticClassRep() : RemoteCommandEvent::getStaticClassRep();
         if (record.selector & 2)
            sendEvent(pair.server, pair.client, rep, record.payload, record.length);
         else
            sendEvent(pair.client, pair.server, rep, record.payload, record.length);
         pair.exchange();
      }
   }
   // Whatever arrived, every event and every reference went with the connections.
   if (TestNetEvent::liveCount != 0 || NetEventNote::getLiveCount() != 0 || liveIds() != idsBefore)
      __builtin_trap();
   return 0;
}
