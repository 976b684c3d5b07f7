#pragma once
// The queues in which received game packets wait for their tick. Packets are grouped by
// the shooter's send id; the client stream plays one send id at a time at the pace the
// shooter's ticks give, the server stream plays at once what reaches the shooter (the
// other side's acknowledgements). The owner counts the ticks and hands its counter to
// each tick of a stream.
#include "online/ruxGamePackets.h"

#include <memory>
#include <vector>

class RuxPacketReceiver;

/// One queued packet.
struct RuxGeneralData
{
   RuxGeneralData(U32 packetType, U32 tick) : type(packetType), targetTick(tick) {}

   /// Plays the packet when `tick` has reached its target tick; false when not yet.
   bool process(U32 tick, RuxPacketReceiver& receiver);

   U8 body[RuxNet::MaxBodyBytes];
   /// Body bytes in use (0: the message had no body).
   U32 length = 0;
   U32 type;
   U32 targetTick;
};

/// The queued packets of one send id, in arrival order.
class RuxPacketGroup
{
public:
   explicit RuxPacketGroup(S32 sendId);

   S32 getSendId() const { return mSendId; }
   bool isEmpty() const { return mPackets.empty(); }
   /// The tick after the last queued packet's, for packets that follow their
   /// predecessor: 16 ticks on, or 16 when nothing is queued.
   U32 followingTick() const;
   RuxGeneralData* append(U32 type, U32 targetTick);
   /// Plays and removes every packet whose tick has come, in queue order; a packet not
   /// yet due holds none back. Returns how many played.
   U32 process(U32 tick, RuxPacketReceiver& receiver);

private:
   S32 mSendId;
   std::vector<std::unique_ptr<RuxGeneralData>> mPackets;
};

class RuxClientStream
{
public:
   /// The most packets that wait in one stream; the peer fills it.
   static constexpr U32 MaxWaitingPackets = 4096;
   /// Packets of these types play a fixed time after the one before them.
   static constexpr U32 FollowingTicks = 16;

   /// `bufferTimeMs`: how long after a send id ends ruxBufferCheck is called.
   explicit RuxClientStream(S32 bufferTimeMs);
   virtual ~RuxClientStream();
   RuxClientStream(const RuxClientStream&) = delete;
   RuxClientStream& operator=(const RuxClientStream&) = delete;

   /// Queues an empty packet, to be filled by the caller; null (with an error line) when
   /// the stream is full.
   RuxGeneralData* addPacket(S32 sendId, U32 type, U32 tick);
   /// One tick: plays the current send id's packets that are due at `tick`, which
   /// counts on by one, and moves on to the next send id when this one is exhausted.
   virtual void process(S32& tick, RuxPacketReceiver& receiver);
   /// Plays at once every packet the current send id still holds.
   void playRest(RuxPacketReceiver& receiver);
   /// Has the script function ruxBufferCheck called after the buffer time.
   void postBufferCheck();

   S32 getCurrentSendId() const { return mCurrentSendId; }
   bool isPlaying() const { return mPlaying; }
   void setPlaying(bool playing) { mPlaying = playing; }
   bool needsNext() const { return mNeedNext; }
   U32 getWaitingCount() const { return mWaiting; }
   U32 getGroupCount() const { return U32(mGroups.size()); }

protected:
   RuxPacketGroup* findGroup(S32 sendId) const;
   /// Plays the group at the tick and counts the tick.
   void playGroup(RuxPacketGroup& group, S32& tick, RuxPacketReceiver& receiver);

   S32 mCurrentSendId = 0;
   bool mPlaying = true;
   /// The current send id is finished: another must be chosen.
   bool mNeedNext = false;
   /// Order does not matter: a removed group's place goes to the last one.
   std::vector<std::unique_ptr<RuxPacketGroup>> mGroups;

private:
   void removeGroup(const RuxPacketGroup* group);

   S32 mBufferTimeMs;
   U32 mWaiting = 0;
};

/// Plays the packets of send id 0 at every tick, each as soon as it came.
class RuxServerStream : public RuxClientStream
{
public:
   using RuxClientStream::RuxClientStream;
   void process(S32& tick, RuxPacketReceiver& receiver) override;
};
