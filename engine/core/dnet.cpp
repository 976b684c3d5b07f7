#include "core/dnet.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "core/stream.h"

#include <cstring>

U32 gNetBitsReceived = 0;

namespace
{
bool gLogging = false;

const char* const gPacketTypeNames[] = {"DataPacket", "PingPacket", "AckPacket"};

constexpr U32 SequenceBits = 9;
constexpr U32 SequenceWrap = 1u << SequenceBits;
constexpr U32 SequenceMask = SequenceWrap - 1;
constexpr U32 MaxAckByteCount = 4;

/// A 9-bit sequence from the wire, widened to the 32-bit sequence nearest above `reference`.
U32 widenSequence(U32 wireValue, U32 reference)
{
   U32 sequence = wireValue | (reference & ~SequenceMask);
   if (sequence < reference)
      sequence += SequenceWrap;
   return sequence;
}
}

void ConnectionProtocol::setLogging(bool enabled)
{
   gLogging = enabled;
}

bool ConnectionProtocol::isLogging()
{
   return gLogging;
}

ConnectionProtocol::ConnectionProtocol()
{
   std::memset(mLastSeqRecvdAtSend, 0, sizeof(mLastSeqRecvdAtSend));
}

bool ConnectionProtocol::windowFull() const
{
   return mLastSendSeq - mHighestAckedSeq >= MaxWindow;
}

void ConnectionProtocol::buildSendPacketHeader(BitStream* stream, S32 packetType)
{
   // The mask never needs more than 32 bits; a state restored from outside may claim more.
   U32 ackByteCount = (mLastSeqRecvd - mLastRecvAckAck + 7) >> 3;
   if (ackByteCount > MaxAckByteCount)
      ackByteCount = MaxAckByteCount;

   if (packetType == DataPacket)
      mLastSendSeq++;

   stream->writeFlag(true);
   stream->writeInt(S32(mConnectSequence & 1), 1);
   stream->writeInt(S32(mLastSendSeq & SequenceMask), SequenceBits);
   stream->writeInt(S32(mLastSeqRecvd & SequenceMask), SequenceBits);
   stream->writeInt(packetType, 2);
   stream->writeInt(S32(ackByteCount), 3);
   stream->writeInt(S32(mAckMask), S32(ackByteCount * 8));

   if (gLogging)
      Con::printf("build hdr %d %d", S32(mLastSendSeq), packetType);

   if (packetType == DataPacket)
      mLastSeqRecvdAtSend[mLastSendSeq & 0x1F] = mLastSeqRecvd;
}

void ConnectionProtocol::sendPingPacket()
{
   U8 buffer[16];
   BitStream stream(buffer, sizeof(buffer));
   buildSendPacketHeader(&stream, PingPacket);
   if (gLogging)
      Con::printf("send ping %d", S32(mLastSendSeq));
   sendPacket(&stream);
}

void ConnectionProtocol::sendAckPacket()
{
   U8 buffer[16];
   BitStream stream(buffer, sizeof(buffer));
   buildSendPacketHeader(&stream, AckPacket);
   if (gLogging)
      Con::printf("send ack %d", S32(mLastSendSeq));
   sendPacket(&stream);
}

void ConnectionProtocol::processRawPacket(BitStream* stream)
{
   gNetBitsReceived = stream->getStreamSize();

   stream->readFlag();   // marks a connection datagram; the caller routed it here already
   const U32 connectSeqBit = U32(stream->readInt(1));
   const U32 wireSequence = U32(stream->readInt(SequenceBits));
   const U32 wireHighestAck = U32(stream->readInt(SequenceBits));
   const U32 packetType = U32(stream->readInt(2));
   const U32 ackByteCount = U32(stream->readInt(3));

   if (connectSeqBit != (mConnectSequence & 1))
      return;
   if (ackByteCount > MaxAckByteCount || packetType >= InvalidPacketType)
      return;

   const U32 peerAckMask = U32(stream->readInt(S32(ackByteCount * 8)));
   // A header cut short is malformed: taking its zero bits as a data packet would
   // acknowledge data that never arrived.
   if (stream->hasError())
      return;

   const U32 sequence = widenSequence(wireSequence, mLastSeqRecvd);
   if (sequence > mLastSeqRecvd + 31)
      return;
   const U32 highestAck = widenSequence(wireHighestAck, mHighestAckedSeq);
   if (highestAck > mLastSendSeq)
      return;

   if (gLogging)
   {
      for (U32 i = mLastSeqRecvd + 1; i < sequence; i++)
         Con::printf("Not recv %d", S32(i));
      Con::printf("Recv %d %s", S32(sequence), gPacketTypeNames[packetType]);
   }

   // A data packet that repeats the last received sequence is not handed on below, so it
   // must not be acknowledged either (it can arrive late, after a ping with its number).
   const bool newData = packetType == DataPacket && sequence != mLastSeqRecvd;
   mAckMask <<= sequence - mLastSeqRecvd;
   if (newData)
      mAckMask |= 1;

   for (U32 i = mHighestAckedSeq + 1; i <= highestAck; i++)
   {
      // Mask bits reach 32 packets back; anything older was not confirmed.
      const U32 bitIndex = highestAck - i;
      const bool delivered = bitIndex < 32 && (peerAckMask & (1u << bitIndex)) != 0;
      handleNotify(delivered);
      if (gLogging)
         Con::printf("Ack %d %d", S32(i), delivered ? 1 : 0);
      if (delivered)
      {
         mLastRecvAckAck = mLastSeqRecvdAtSend[i & 0x1F];
         if (!mConnectionEstablished)
         {
            mConnectionEstablished = true;
            handleConnectionEstablished();
         }
      }
   }

   if (sequence - mLastRecvAckAck > 32)
      mLastRecvAckAck = sequence - 32;

   mHighestAckedSeq = highestAck;
   // Taken before anything can send: a header built from here on (the answer to a ping)
   // must pair this sequence with the mask that was just shifted to it.
   mLastSeqRecvd = sequence;

   if (packetType == PingPacket)
      sendAckPacket();

   keepAlive();

   if (newData)
      handlePacket(stream);
}

void ConnectionProtocol::writeState(Stream* stream)
{
   for (U32 sequence : mLastSeqRecvdAtSend)
      stream->writeU32(sequence);
   stream->writeU32(mLastSeqRecvd);
   stream->writeU32(mHighestAckedSeq);
   stream->writeU32(mLastSendSeq);
   stream->writeU32(mAckMask);
   stream->writeU32(mConnectSequence);
   stream->writeU32(mLastRecvAckAck);
   stream->writeU8(mConnectionEstablished ? 1 : 0);
}

bool ConnectionProtocol::readState(Stream* stream)
{
   bool ok = true;
   for (U32& sequence : mLastSeqRecvdAtSend)
      ok = stream->readU32(&sequence) && ok;
   ok = stream->readU32(&mLastSeqRecvd) && ok;
   ok = stream->readU32(&mHighestAckedSeq) && ok;
   ok = stream->readU32(&mLastSendSeq) && ok;
   ok = stream->readU32(&mAckMask) && ok;
   ok = stream->readU32(&mConnectSequence) && ok;
   ok = stream->readU32(&mLastRecvAckAck) && ok;
   U8 established = 0;
   if (stream->readU8(&established))
      mConnectionEstablished = established != 0;
   else
      ok = false;
   // A file stream may answer a read cut short by its end with true and report it in its status.
   return ok && stream->getStatus() != Stream::EOS;
}
