// NetInterface: routing of received datagrams, the per-frame sends and time-outs, and
// the pending connections. The handshake packets themselves are in netHandshake.cpp.
#include "sim/netInterface.h"

#include "console/console.h"
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "platform/platform.h"
#include "sim/netConnection.h"
#include "sim/netObject.h"

#include <vector>

NetInterface* gNetInterface = nullptr;

namespace
{
/// The connections of the established list, held weakly: what one of them runs may
/// delete others.
std::vector<SimObjectPtr<NetConnection>> establishedConnections()
{
   std::vector<SimObjectPtr<NetConnection>> connections;
   for (NetConnection* walk = NetConnection::getConnectionList(); walk; walk = walk->getNextConnection())
      connections.emplace_back(walk);
   return connections;
}
} // namespace

NetInterface::NetInterface()
{
   gNetInterface = this;
}

NetInterface::~NetInterface()
{
   if (gNetInterface == this)
      gNetInterface = nullptr;
}

void NetInterface::processPacketReceiveEvent(PacketReceiveEvent* event)
{
   // A journal or a test may deliver an event without bytes (or with a size below its header).
   if (event->size <= PacketReceiveEvent::HeaderSize)
      return;
   const NetAddress* source = &event->sourceAddress;
   BitStream stream(event->data, S32(event->getDataSize()));
   if (event->data[0] & 1)
   {
      if (NetConnection* connection = NetConnection::findByAddress(*source))
         connection->processRawPacket(&stream);
      return;
   }

   U8 packetType = 0;
   stream.readU8(&packetType);
   if (packetType <= LastInfoPacketType)
   {
      handleInfoPacket(source, packetType, &stream);
      return;
   }
   switch (packetType)
   {
   case ConnectChallengeRequest: handleConnectChallengeRequest(source, &stream); break;
   case ConnectChallengeResponse: handleConnectChallengeResponse(source, &stream); break;
   case ConnectRequest: handleConnectRequest(source, &stream); break;
   case ConnectRefused: handleConnectReject(source, &stream); break;
   case ConnectAccepted: handleConnectAccept(source, &stream); break;
   case PeerDisconnect: handleDisconnect(source, &stream); break;
   default: break;
   }
}

void NetInterface::handleInfoPacket(const NetAddress*, U8, BitStream*) {}

void NetInterface::processPacketSends()
{
   NetObject::collapseDirtyList();
   for (const SimObjectPtr<NetConnection>& connection : establishedConnections())
   {
      if (connection && (connection->getRemoteConnection() ||
                         (connection->getConnectionFlags() & NetConnection::ViaHandshake)))
         connection->trySendPacket(false);
   }
}

void NetInterface::checkTimeouts()
{
   const U32 now = Platform::getVirtualMilliseconds();
   if (S64(now) <= S64(mLastTimeoutCheckTime) + TimeoutCheckInterval)
      return;

   for (U32 i = 0; i < mPendingConnections.size();)
   {
      NetConnection* connection = mPendingConnections[i];
      const U32 state = connection->mHandshakeState;
      if ((state == NetConnection::WaitingForChallenge || state == NetConnection::WaitingForAccept) &&
          S64(now) > S64(connection->mHandshakeLastSendTime) + HandshakeResendDelay)
      {
         if (connection->mHandshakeSendCount >= MaxHandshakeSends)
         {
            SimObjectPtr<NetConnection> held = connection;
            connection->onConnectTimedOut();
            if (held)
               givePendingUp(held);
            continue;   // the list shrank: the same index holds the next connection
         }
         if (state == NetConnection::WaitingForChallenge)
            sendConnectChallengeRequest(connection);
         else
            sendConnectRequest(connection);
      }
      i++;
   }
   mLastTimeoutCheckTime = now;

   for (const SimObjectPtr<NetConnection>& connection : establishedConnections())
   {
      if (connection && connection->checkSilence(now))
      {
         connection->onTimedOut();
         if (connection)
            connection->deleteObject();
      }
   }
}

void NetInterface::beginConnect(NetConnection* connection)
{
   Con::printf("Adding a pending connection");
   // Connecting again starts over: the list holds a connection once.
   removePendingConnection(connection);
   mPendingConnections.push_back(connection);
   connection->mHandshakeSendCount = 0;
   // Each attempt gets a later sequence, so the acceptor can tell a new attempt from an
   // old one and from a repeated request of this one.
   const U32 sequence = Platform::getVirtualMilliseconds();
   connection->mHandshakeSequence = sequence;
   connection->setConnectSequence(sequence);
   connection->mHandshakeState = NetConnection::WaitingForChallenge;
   connection->setConnectionFlag(NetConnection::InitiatedHere);
   sendConnectChallengeRequest(connection);
}

void NetInterface::removePendingConnection(NetConnection* connection)
{
   for (U32 i = 0; i < mPendingConnections.size(); i++)
   {
      if (mPendingConnections[i] == connection)
      {
         mPendingConnections.erase(i);
         return;
      }
   }
}

NetConnection* NetInterface::findPendingConnection(const NetAddress* address, U32 sequence)
{
   for (NetConnection* connection : mPendingConnections)
   {
      if (Net::compareAddresses(address, &connection->getRemoteAddress()) &&
          connection->mHandshakeSequence == sequence)
         return connection;
   }
   return nullptr;
}

void NetInterface::givePendingUp(NetConnection* connection)
{
   removePendingConnection(connection);
   connection->deleteObject();
}
