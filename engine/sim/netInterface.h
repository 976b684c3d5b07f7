#pragma once
// NetInterface: the one receiver of every datagram and the owner of the connect
// handshake. The first byte of a datagram says where it goes: an established
// connection's packet, one of the six handshake packets, or an information packet for
// the subclass. The handshake proves that an initiator receives at its source address:
// the acceptor answers a challenge with a digest of that address and the connect
// sequence, keyed by random words of its own, and only a request that echoes the digest
// creates a connection.
#include "platform/event.h"
#include "platform/types.h"
#include "core/tVector.h"

class BitStream;
class NetConnection;
struct NetAddress;

class NetInterface
{
public:
   enum PacketType : U8
   {
      /// Information packets (server queries) are the types up to this one.
      LastInfoPacketType = 22,
      ConnectChallengeRequest = 26,
      ConnectChallengeResponse = 30,
      ConnectRequest = 32,
      ConnectRefused = 34,
      ConnectAccepted = 36,
      PeerDisconnect = 38,
   };

   /// Handshake packets sent before an attempt is given up, per step, and their spacing.
   static constexpr U32 MaxHandshakeSends = 5;
   static constexpr U32 HandshakeResendDelay = 2500;
   static constexpr U32 TimeoutCheckInterval = 1500;

   /// Becomes the process-wide interface.
   NetInterface();
   virtual ~NetInterface();
   NetInterface(const NetInterface&) = delete;
   NetInterface& operator=(const NetInterface&) = delete;

   /// Routes one received datagram.
   virtual void processPacketReceiveEvent(PacketReceiveEvent* event);
   /// Sends what every connection has to send this frame.
   virtual void processPacketSends();
   /// Resends or gives up handshakes, pings silent connections and times them out.
   virtual void checkTimeouts();
   /// A connectionless information packet (types 0 to 22).
   virtual void handleInfoPacket(const NetAddress* address, U8 packetType, BitStream* stream);

   /// Starts connecting: the connection knows its remote address.
   void beginConnect(NetConnection* connection);
   /// A connection leaving the object model leaves the pending list too.
   void removePendingConnection(NetConnection* connection);
   void setAllowConnections(bool allow) { mAllowConnections = allow; }
   bool getAllowConnections() const { return mAllowConnections; }

   /// The digest a connect request from that address with that sequence must carry.
   void computeAddressDigest(const NetAddress* address, U32 sequence, U32 digest[4]);
   /// Draws the digest key once, at the first challenge answered; replayed from the journal.
   void drawDigestKey();
   const U32* getDigestKey() const { return mRandomData; }

private:
   void handleConnectChallengeRequest(const NetAddress* address, BitStream* stream);
   void handleConnectChallengeResponse(const NetAddress* address, BitStream* stream);
   void handleConnectRequest(const NetAddress* address, BitStream* stream);
   void handleConnectReject(const NetAddress* address, BitStream* stream);
   void handleConnectAccept(const NetAddress* address, BitStream* stream);
   void handleDisconnect(const NetAddress* address, BitStream* stream);

   void sendConnectChallengeRequest(NetConnection* connection);
   void sendConnectRequest(NetConnection* connection);
   void sendConnectAccept(NetConnection* connection);
   void sendConnectReject(NetConnection* connection, const char* reason);

   /// The pending connection at that address with that sequence, or null.
   NetConnection* findPendingConnection(const NetAddress* address, U32 sequence);
   /// Takes a pending connection out of the list and deletes it.
   void givePendingUp(NetConnection* connection);

   Vector<NetConnection*> mPendingConnections;
   U32 mLastTimeoutCheckTime = 0;
   U32 mRandomData[12] = {};
   bool mRandomDataDrawn = false;
   bool mAllowConnections = true;
};

/// The process-wide network interface (null while none exists).
extern NetInterface* gNetInterface;
