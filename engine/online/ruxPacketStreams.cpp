#include "online/ruxPacketStreams.h"

#include "console/console.h"
#include "console/objects/simBase.h"
#include "online/ruxPacketReceiver.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr U32 GroupPacketReserve = 256;
constexpr U32 StreamGroupReserve = 6;

/// The statistics lines have no colon after "net".
const char* netPrefix(U32 type)
{
   return type == RuxNet::PacketStats ? "net" : "net:";
}

bool followsPrevious(U32 type)
{
   return type == RuxNet::PacketCue || type == RuxNet::PacketBallHandM || type == RuxNet::PacketBallHandP ||
          type == RuxNet::PacketCall;
}

void printReceiving(U32 type)
{
   if (const char* name = RuxNet::packetTypeName(type))
      Con::errorf("%s ...receiving %s data", netPrefix(type), name);
   else
      Con::errorf("error: ...receiving invalid packet type!");
}
} // namespace

bool RuxGeneralData::process(U32 tick, RuxPacketReceiver& receiver)
{
   if (tick < targetTick)
      return false;
   BitStream stream(body, S32(length), S32(RuxNet::MaxBodyBytes));
   if (const char* name = RuxNet::packetTypeName(type))
      Con::errorf("%s %d <= %d, processing (%s) data...", netPrefix(type), S32(targetTick), S32(tick), name);
   RuxNet::deliverPacket(type, stream, receiver);
   return true;
}

RuxPacketGroup::RuxPacketGroup(S32 sendId) : mSendId(sendId)
{
   mPackets.reserve(GroupPacketReserve);
}

U32 RuxPacketGroup::followingTick() const
{
   return (mPackets.empty() ? 0 : mPackets.back()->targetTick) + RuxClientStream::FollowingTicks;
}

RuxGeneralData* RuxPacketGroup::append(U32 type, U32 targetTick)
{
   mPackets.push_back(std::make_unique<RuxGeneralData>(type, targetTick));
   return mPackets.back().get();
}

U32 RuxPacketGroup::process(U32 tick, RuxPacketReceiver& receiver)
{
   U32 played = 0;
   for (size_t i = 0; i < mPackets.size();)
   {
      if (mPackets[i]->process(tick, receiver))
      {
         mPackets.erase(mPackets.begin() + std::ptrdiff_t(i));
         ++played;
      }
      else
         ++i;
   }
   return played;
}

RuxClientStream::RuxClientStream(S32 bufferTimeMs) : mBufferTimeMs(bufferTimeMs)
{
   mGroups.reserve(StreamGroupReserve);
}

RuxClientStream::~RuxClientStream() = default;

RuxGeneralData* RuxClientStream::addPacket(S32 sendId, U32 type, U32 tick)
{
   printReceiving(type);
   if (mWaiting >= MaxWaitingPackets)
   {
      Con::errorf("error: RuxClientStream::addPacket: %u packets are waiting, packet dropped!", MaxWaitingPackets);
      return nullptr;
   }
   RuxPacketGroup* group = findGroup(sendId);
   if (!group)
   {
      mGroups.push_back(std::make_unique<RuxPacketGroup>(sendId));
      group = mGroups.back().get();
   }
   ++mWaiting;
   return group->append(type, followsPrevious(type) ? group->followingTick() : tick);
}

void RuxClientStream::process(S32& tick, RuxPacketReceiver& receiver)
{
   if (mPlaying)
   {
      RuxPacketGroup* group = findGroup(mCurrentSendId);
      if (!group)
         return;
      playGroup(*group, tick, receiver);
      // Another send id is waiting: this one is over; the script restarts the playing.
      if (group->isEmpty() && mGroups.size() > 1)
      {
         removeGroup(group);
         mNeedNext = true;
         mPlaying = false;
         postBufferCheck();
      }
   }
   if (!mNeedNext)
      return;
   U32 next = ~0u;
   for (const auto& group : mGroups)
      next = std::min(next, U32(group->getSendId()));
   mCurrentSendId = S32(next);
   if (findGroup(mCurrentSendId))
      mNeedNext = false;
   else
      Con::errorf("error: RuxClientStream::process: nextIdx can't be negative!");
}

void RuxClientStream::postBufferCheck()
{
   const char* argv[] = {"ruxBufferCheck"};
   const U32 delay = U32(std::max(mBufferTimeMs, 0));
   Sim::postEvent(Sim::getRootGroup(), new SimConsoleEvent(1, argv, false), Sim::getCurrentTime() + delay);
}

RuxPacketGroup* RuxClientStream::findGroup(S32 sendId) const
{
   for (const auto& group : mGroups)
      if (group->getSendId() == sendId)
         return group.get();
   return nullptr;
}

void RuxClientStream::playRest(RuxPacketReceiver& receiver)
{
   if (RuxPacketGroup* group = findGroup(mCurrentSendId))
      mWaiting -= group->process(~0u, receiver);
}

void RuxClientStream::playGroup(RuxPacketGroup& group, S32& tick, RuxPacketReceiver& receiver)
{
   const U32 now = U32(tick);
   tick = S32(now + 1);
   mWaiting -= group.process(now, receiver);
}

void RuxClientStream::removeGroup(const RuxPacketGroup* group)
{
   for (auto& slot : mGroups)
      if (slot.get() == group)
      {
         std::swap(slot, mGroups.back());
         mGroups.pop_back();
         return;
      }
}

void RuxServerStream::process(S32& tick, RuxPacketReceiver& receiver)
{
   RuxPacketGroup* group = findGroup(0);
   if (!group)
   {
      mGroups.push_back(std::make_unique<RuxPacketGroup>(0));
      group = mGroups.back().get();
   }
   playGroup(*group, tick, receiver);
}
