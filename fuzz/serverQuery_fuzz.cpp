// Arbitrary bytes as each information packet type, on the tests' virtual network where
// this process searches (a master search under way) and serves at once. Input: packets,
// each a selector byte (its type is one of the eleven information types; its high bit
// asks for short texts), a length byte and the body after the header. The header's key
// is the one the search expects for that type, so that answers are read, not ignored.
#include "console/console.h"
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "fuzzRecords.h"
#include "game/demoNetInterface.h"
#include "game/net/infoPacket.h"
#include "game/net/serverQueryState.h"
#include "harness/consoleStartup.h"
#include "harness/virtualNetwork.h"

#include <cstdint>
#include <vector>

using morvel::test::VirtualNetwork;

namespace
{
NetAddress master()
{
   NetAddress address = VirtualNetwork::peerA();
   address.netNum[3] = 9;
   address.port = 27999;
   return address;
}

/// The key of the request an answer of this type would belong to.
U32 expectedKey(U8 type)
{
   const ServerQuery::SearchState& state = ServerQuery::search();
   const std::vector<ServerQuery::PendingRequest>& list =
      type == InfoPacket::InfoAnswer ? state.queries : state.pings;
   if (type == InfoPacket::ServerListAnswer || list.empty())
      return ServerQuery::requestKey(state.session,
                                     state.listPackets.empty() ? state.master.key : state.listPackets[0].key);
   return ServerQuery::requestKey(list[0].session, list[0].key);
}

NetAddress sourceFor(U8 type)
{
   switch (type)
   {
   case InfoPacket::GameTypesAnswer:
   case InfoPacket::ServerListAnswer: return master();
   case InfoPacket::PingAnswer:
   case InfoPacket::InfoAnswer: return VirtualNetwork::peerB();
   default: return VirtualNetwork::peerA();
   }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   morvel::test::startObjectModel();
   {
      DemoNetInterface net;
      VirtualNetwork network;
      Con::setVariable("Pref::Master0", "1:IP:127.0.0.9:27999");
      Con::setVariable("Pref::Server::Name", "Fuzz");
      Con::evaluate("queryMasterServer(0, \"Any\", \"Any\", 0, 255, 255, 1, 0, 0, 0);");

      FuzzRecordReader records(data, size);
      for (FuzzRecord record; records.next(record);)
      {
         const U8 type = U8(2 + 2 * ((record.selector & 0x7F) % 11));
         const U8 flags = record.selector & 0x80 ? InfoPacket::ShortTexts : 0;
         U8 buffer[1500];
         BitStream stream(buffer, sizeof(buffer));
         stream.writeU8(type);
         stream.writeU8(flags);
         stream.writeU32(expectedKey(type));
         stream.write(U32(record.length), record.payload);
         network.inject(sourceFor(type), std::vector<U8>(buffer, buffer + stream.getPosition()));
         network.runFrame(100);
      }
      ServerQuery::cancelServerQuery();
   }
   Sim::shutdown();
   return 0;
}
