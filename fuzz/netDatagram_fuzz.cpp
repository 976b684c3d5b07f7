// Arbitrary datagrams from arbitrary addresses: the handshake types, and connection
// packets to a pending and to an established connection of the tests' virtual network.
// Input: datagrams, each preceded by a source byte (0 peer A, 1 peer B, 2 the peer of a
// pending connection, else 127.0.0.<byte>) and a length byte; a frame runs after each.
#include "console/objects/simBase.h"
#include "fuzzRecords.h"
#include "harness/consoleStartup.h"
#include "harness/testNetConnection.h"
#include "harness/virtualNetwork.h"
#include "sim/netInterface.h"

#include <cstdint>
#include <vector>

using morvel::test::VirtualNetwork;

namespace
{
NetAddress sourceFor(uint8_t selector)
{
   if (selector == 0)
      return VirtualNetwork::peerA();
   if (selector == 1)
      return VirtualNetwork::peerB();
   NetAddress address = VirtualNetwork::peerA();
   address.netNum[3] = selector == 2 ? 5 : selector;
   return address;
}

TestNetConnection* startConnect(const char* address)
{
   auto* connection = new TestNetConnection;
   connection->registerObject();
   connection->connect(address);
   return connection;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   morvel::test::startObjectModel();
   {
      NetInterface net;
      VirtualNetwork network;
      SimObjectPtr<TestNetConnection> initiator = startConnect(VirtualNetwork::peerBText());
      network.runUntil([&] { return initiator && initiator->isEstablishedConnection(); }, 2000);
      SimObjectPtr<TestNetConnection> pending = startConnect("IP:127.0.0.5:28000");

      FuzzRecordReader records(data, size);
      for (FuzzRecord record; records.next(record);)
      {
         network.inject(sourceFor(record.selector),
                        std::vector<U8>(record.payload, record.payload + record.length));
         network.runFrame();
      }

      for (SimObjectPtr<TestNetConnection>* connection : {&initiator, &pending})
         if (*connection)
            (*connection)->deleteObject();
      while (NetConnection* left = NetConnection::getConnectionList())
         left->deleteObject();
   }
   if (TestNetEvent::liveCount != 0 || NetEventNote::getLiveCount() != 0)
      __builtin_trap();
   return 0;
}
