// NetConnection's packets: pacing and building data packets, handing them to the peer
// (or holding them back to simulate latency and loss), reading them, learning which
// arrived, and pinging a silent peer.
#include "sim/netConnection.h"

#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "math/mRandom.h"
#include "platform/platform.h"
#include "sim/netRecordPool.h"

#include <cstring>

U32 gNetBitsSent = 0;
U32 gNetGhostUpdates = 0;

namespace
{
constexpr S32 RateFieldBits = 10;
/// The most a late frame may send early afterwards, in ms.
constexpr S64 MaxSendDelayCredit = 1000;

NetRecordPool<NetConnection::PacketNotify>& notifyPool()
{
   static NetRecordPool<NetConnection::PacketNotify> pool;
   return pool;
}

/// A data packet held back by the simulated latency; sent when the event fires.
class NetDelayEvent : public SimEvent
{
public:
   explicit NetDelayEvent(BitStream* stream)
   {
      mSize = stream->getPosition();
      if (mSize > sizeof(mBuffer))
         mSize = sizeof(mBuffer);
      std::memcpy(mBuffer, stream->getBuffer(), mSize);
   }

   void process(SimObject* object) override
   {
      if (NetConnection* connection = dynamic_cast<NetConnection*>(object))
      {
         BitStream stream(mBuffer, S32(mSize));
         stream.setPosition(mSize);
         connection->sendPacket(&stream);
      }
   }

private:
   U8 mBuffer[Net::MaxPacketDataSize];
   U32 mSize;
};
} // namespace

class NetConnection::ProcessingScope
{
public:
   explicit ProcessingScope(NetConnection* connection) : mConnection(connection)
   {
      mConnection->mProcessingDepth++;
   }
   ~ProcessingScope()
   {
      if (--mConnection->mProcessingDepth == 0 && mConnection->mDestroyPending)
         delete mConnection;
   }
   ProcessingScope(const ProcessingScope&) = delete;
   ProcessingScope& operator=(const ProcessingScope&) = delete;

private:
   NetConnection* mConnection;
};

//------------------------------------------------------------------------------
// Sending

void NetConnection::trySendPacket(bool force)
{
   const U32 now = Platform::getVirtualMilliseconds();
   const U32 delay = isInitiatedHere() ? gSendDelayToServer : mCurRate.updateDelay;
   if (!force)
   {
      // The credit lets a frame that came late send at once without drifting the average rate.
      const S64 due = S64(mLastUpdateTime) + delay - mSendDelayCredit;
      if (S64(now) < due)
         return;
      const S64 credit = S64(now) - due;
      mSendDelayCredit = U32(credit > MaxSendDelayCredit ? MaxSendDelayCredit : credit);
   }
   if (windowFull())
      return;

   ProcessingScope scope(this);
   BitStream* stream = BitStream::getPacketStream(U32(mCurRate.packetSize));
   buildSendPacketHeader(stream, DataPacket);
   mLastUpdateTime = now;

   PacketNotify* notify = notifyPool().alloc();
   if (mNotifyQueueTail)
      mNotifyQueueTail->nextPacket = notify;
   else
      mNotifyQueueHead = notify;
   mNotifyQueueTail = notify;
   notify->sendTime = now;
   notify->rateChanged = mCurRate.changed;
   notify->maxRateChanged = mMaxRate.changed;

   for (NetRate* rate : {&mCurRate, &mMaxRate})
   {
      if (stream->writeFlag(rate->changed))
      {
         // A delay of 1024 (one packet a second) does not fit and travels as 0.
         stream->writeInt(S32(rate->updateDelay), RateFieldBits);
         stream->writeInt(rate->packetSize, RateFieldBits);
         rate->changed = false;
      }
   }
   writePacketBody(stream, notify);

   // A simulated loss still took its sequence number and notify record.
   if (mSimulatedPacketLoss != 0 && Platform::getRandomFloat() < mSimulatedPacketLoss)
      return;
   if (mSimulatedLatency != 0)
   {
      Sim::postEvent(this, new NetDelayEvent(stream), Sim::getCurrentTime() + U32(mSimulatedLatency));
      return;
   }
   sendPacket(stream);
}

void NetConnection::sendPacket(BitStream* stream)
{
   gNetBitsSent = stream->getStreamSize();
   if (!mLocalConnection)
   {
      Net::sendto(&mRemoteAddress, stream->getBuffer(), S32(stream->getPosition()));
      return;
   }
   NetConnection* remote = mRemoteConnection;
   if (!remote)
      return;   // the peer is gone
   // The peer reads a copy: what its events run may build packets in the shared stream.
   U8 bytes[Net::MaxPacketDataSize];
   U32 size = stream->getPosition();
   if (size > sizeof(bytes))
      size = sizeof(bytes);
   std::memcpy(bytes, stream->getBuffer(), size);
   BitStream copy(bytes, S32(size));
   remote->processRawPacket(&copy);
}

//------------------------------------------------------------------------------
// Receiving

void NetConnection::processRawPacket(BitStream* stream)
{
   // Deleted while a packet was being handled: it takes nothing more.
   if (isRemoved())
      return;
   ProcessingScope scope(this);
   ConnectionProtocol::processRawPacket(stream);
}

void NetConnection::readRateLimited(BitStream* stream, NetRate* rate)
{
   // Neither rate a peer sends may make this end send faster or bigger than its own maximum.
   const U32 delay = U32(stream->readInt(RateFieldBits));
   const S32 size = stream->readInt(RateFieldBits);
   rate->updateDelay = delay > mMaxRate.updateDelay ? delay : mMaxRate.updateDelay;
   rate->packetSize = size < mMaxRate.packetSize ? size : mMaxRate.packetSize;
}

void NetConnection::handlePacket(BitStream* stream)
{
   // A notification of this packet's acknowledgements deleted the connection.
   if (isRemoved())
      return;
   mPacketError[0] = 0;
   if (stream->readFlag())
      readRateLimited(stream, &mCurRate);
   if (stream->readFlag())
   {
      NetRate offered;
      readRateLimited(stream, &offered);
      if (offered.updateDelay != mCurRate.updateDelay || offered.packetSize != mCurRate.packetSize)
      {
         mCurRate.updateDelay = offered.updateDelay;
         mCurRate.packetSize = offered.packetSize;
         mCurRate.changed = true;
      }
   }
   readPacketBody(stream);
   if (mPacketError[0] && !isRemoved())
      onPacketError(mPacketError);
}

void NetConnection::handleNotify(bool delivered)
{
   PacketNotify* notify = mNotifyQueueHead;
   if (!notify)
      return;
   mNotifyQueueHead = notify->nextPacket;
   if (!mNotifyQueueHead)
      mNotifyQueueTail = nullptr;

   if (delivered)
   {
      const U32 now = Platform::getVirtualMilliseconds();
      mAcknowledgementTime = (mAcknowledgementTime + F32(now - notify->sendTime)) * 0.5f;
      packetReceived(notify);
   }
   else
   {
      if (notify->rateChanged)
         mCurRate.changed = true;
      if (notify->maxRateChanged)
         mMaxRate.changed = true;
      packetDropped(notify);
   }
   notifyPool().free(notify);
}

void NetConnection::keepAlive()
{
   mLastPacketTime = Platform::getVirtualMilliseconds();
   mPingSendCount = 0;
}

bool NetConnection::checkSilence(U32 now)
{
   // An in-process peer goes silent when simulated loss has filled the send windows, and
   // then only a ping (never lost) gets the acknowledgements going again. A live peer
   // answers at once, so it does not expire.
   if (!(mConnectionFlags & ViaHandshake) && !mRemoteConnection)
      return false;
   if (S64(now) <= S64(mLastPacketTime) + PingTimeout)
      return false;
   if (mPingSendCount >= mPingRetryCount)
      return true;
   mLastPacketTime = now;
   mPingSendCount++;
   ProcessingScope scope(this);
   sendPingPacket();
   return false;
}

//------------------------------------------------------------------------------
// The sections of a data packet

void NetConnection::writePacketBody(BitStream* stream, PacketNotify* notify)
{
   writeEventSection(stream, notify);
   writeGhostSection(stream, notify);
}

void NetConnection::readPacketBody(BitStream* stream)
{
   readEventSection(stream);
   if (!hasPacketError() && !isRemoved())
      readGhostSection(stream);
}

void NetConnection::packetReceived(PacketNotify* notify)
{
   eventsDelivered(notify);
   ghostsDelivered(notify);
}

void NetConnection::packetDropped(PacketNotify* notify)
{
   eventsLost(notify);
   ghostsLost(notify);
}
