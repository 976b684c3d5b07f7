#pragma once
// The sequenced-datagram layer under every game connection: numbers outgoing data
// packets, acknowledges incoming ones with a sliding 32-packet mask, and tells the
// connection, once per sent data packet, whether it arrived or was lost. Sockets and
// packet bodies belong to the connection class that derives from it.
#include "platform/types.h"

class BitStream;
class Stream;

/// Size in bytes of the packet being processed; published to script by the networking layer.
extern U32 gNetBitsReceived;

class ConnectionProtocol
{
public:
   enum PacketType
   {
      DataPacket = 0,
      PingPacket = 1,
      AckPacket = 2,
      InvalidPacketType = 3,
   };

   /// Data packets that may be in flight unacknowledged.
   static constexpr U32 MaxWindow = 30;

   /// Turns the protocol's console trace on or off.
   static void setLogging(bool enabled);
   static bool isLogging();

protected:
   U32 mLastSeqRecvdAtSend[32];   ///< Per sent data packet (seq mod 32): our last received sequence then.
   U32 mLastSeqRecvd = 0;
   U32 mHighestAckedSeq = 0;
   U32 mLastSendSeq = 0;
   U32 mAckMask = 0;              ///< Bit k: data packet (mLastSeqRecvd - k) arrived.
   U32 mConnectSequence = 0;      ///< Only bit 0 travels; set by the connection handshake.
   U32 mLastRecvAckAck = 0;       ///< The peer has seen our acknowledgements up to here.
   bool mConnectionEstablished = false;

public:
   ConnectionProtocol();
   virtual ~ConnectionProtocol() = default;

   void setConnectSequence(U32 sequence) { mConnectSequence = sequence; }
   U32 getConnectSequence() const { return mConnectSequence; }
   U32 getLastSendSequence() const { return mLastSendSeq; }
   U32 getLastReceivedSequence() const { return mLastSeqRecvd; }
   bool isEstablished() const { return mConnectionEstablished; }

   /// Writes the packet header; a data packet takes the next send sequence.
   void buildSendPacketHeader(BitStream* stream, S32 packetType = DataPacket);
   /// True while 30 or more data packets are unacknowledged: send no data packet then.
   bool windowFull() const;
   void sendPingPacket();
   void sendAckPacket();

   /// Saves or restores the whole protocol state (recording and replaying connections).
   virtual void writeState(Stream* stream);
   /// False when the stream ran out before the whole state was read.
   virtual bool readState(Stream* stream);
   /// Takes one received packet: drops foreign, malformed and out-of-window packets,
   /// notifies acknowledged packets and hands a new data packet's body on.
   virtual void processRawPacket(BitStream* stream);

   virtual void sendPacket(BitStream* stream) = 0;
   virtual void keepAlive() = 0;
   virtual void handleConnectionEstablished() = 0;
   /// The oldest unreported data packet was delivered (true) or lost (false).
   virtual void handleNotify(bool delivered) = 0;
   virtual void handlePacket(BitStream* stream) = 0;
};
