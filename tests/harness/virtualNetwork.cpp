/*
 * Carries datagrams between two peers in one process, on virtual time. Whatever is sent through
 * Net reaches the static send, which finds the living network through sCurrent, records the
 * datagram and queues it with a due time. runFrame then moves the clock and feeds what is due back
 * into the net interface, so nothing arrives unless frames are run.
 */
#include "harness/virtualNetwork.h"

#include "harness/testNetConnection.h"
#include "platform/event.h"
#include "platform/platform.h"
#include "sim/netInterface.h"

#include <algorithm>
#include <cstring>

namespace morvel::test
{
VirtualNetwork* VirtualNetwork::sCurrent = nullptr;

namespace
{
NetAddress loopbackPeer(U8 last)
{
   NetAddress address = {};
   address.type = NetAddress::IPAddress;
   address.netNum[0] = 127;
   address.netNum[3] = last;
   address.port = VirtualNetwork::Port;
   return address;
}
} // namespace

NetAddress VirtualNetwork::peerA()
{
   return loopbackPeer(2);
}

NetAddress VirtualNetwork::peerB()
{
   return loopbackPeer(3);
}

VirtualNetwork::VirtualNetwork(const Impairment& impairment, U32 seed) : mFilter(impairment, seed)
{
   sCurrent = this;
   Net::setDatagramSender(&VirtualNetwork::send);
}

VirtualNetwork::~VirtualNetwork()
{
   // A network made to replace this one has taken over already.
   if (sCurrent != this)
      return;
   Net::setDatagramSender(nullptr);
   sCurrent = nullptr;
}

Net::Error VirtualNetwork::send(const NetAddress* address, const U8* data, S32 length)
{
   VirtualNetwork* network = sCurrent;
   Datagram datagram{{}, *address, std::vector<U8>(data, data + length), Platform::getVirtualMilliseconds()};
   const NetAddress a = peerA(), b = peerB();
   const bool toA = Net::compareAddresses(address, &a);
   const bool toB = Net::compareAddresses(address, &b);
   // With two peers the sender follows from the destination: what goes to A came from B. Anything
   // else, datagrams sent elsewhere included, is recorded as coming from A.
   datagram.from = toA ? b : a;
   // The record is a copy made before pass runs, so changes made by pass affect the delivery but
   // not this list.
   network->sent.push_back(datagram);
   if (!toA && !toB)
   {
      // Replies skip both pass and the impairment filter and are due at the moment of sending.
      if (network->elsewhere)
         for (Datagram& reply : network->elsewhere(datagram))
            network->mInFlight.push_back({datagram.sentAt, network->mOrder++, std::move(reply)});
      return Net::NoError;
   }
   // A dropped datagram still reports success, as a real UDP send would.
   if (network->pass && !network->pass(datagram))
      return Net::NoError;
   // Each delay queues one copy: none loses the datagram, while delays of 0 and 30 for one sent at
   // 1000 deliver it at 1000 and again at 1030.
   for (U32 delay : network->mFilter.delaysForNext())
      network->mInFlight.push_back({datagram.sentAt + delay, network->mOrder++, datagram});
   return Net::NoError;
}

void VirtualNetwork::inject(const NetAddress& from, const std::vector<U8>& bytes)
{
   PacketReceiveEvent event;
   event.sourceAddress = from;
   // Bytes beyond the event's capacity are cut off.
   const U32 size = std::min<U32>(U32(bytes.size()), PacketReceiveEvent::MaxDataSize);
   if (size > 0)
      std::memcpy(event.data, bytes.data(), size);
   event.setDataSize(size);
   if (gNetInterface)
      gNetInterface->processPacketReceiveEvent(&event);
}

void VirtualNetwork::deliverDue()
{
   const U32 now = Platform::getVirtualMilliseconds();
   // What the deliveries send waits for the next frame, even without delay: they never nest.
   std::vector<InFlight> due;
   // Erasing moves the next entry into slot i, so the index advances only when nothing was taken
   // out.
   for (size_t i = 0; i < mInFlight.size();)
   {
      if (mInFlight[i].dueAt <= now)
      {
         due.push_back(std::move(mInFlight[i]));
         mInFlight.erase(mInFlight.begin() + std::ptrdiff_t(i));
      }
      else
         i++;
   }
   // The order number breaks ties between equal due times, since std::sort alone does not keep the
   // order of sending.
   std::sort(due.begin(), due.end(), [](const InFlight& x, const InFlight& y) {
      return x.dueAt != y.dueAt ? x.dueAt < y.dueAt : x.order < y.order;
   });
   for (const InFlight& flight : due)
      inject(flight.datagram.from, flight.datagram.bytes);
}

void VirtualNetwork::runFrame(U32 ms)
{
   // The clock moves first, so deliveries are judged by the new time: with 16 ms frames from 1000,
   // a datagram due at 1020 arrives in the frame at 1032.
   advanceNetTime(ms);
   deliverDue();
   if (gNetInterface)
   {
      gNetInterface->processPacketSends();
      gNetInterface->checkTimeouts();
   }
}

bool VirtualNetwork::runUntil(const std::function<bool()>& done, U32 maxMs)
{
   // Whole frames are run, so a limit of 100 allows seven of them, or 112 ms; a limit of 0 returns
   // false without asking done.
   for (U32 elapsed = 0; elapsed < maxMs; elapsed += 16)
   {
      runFrame();
      if (done())
         return true;
   }
   return false;
}

std::vector<U8> VirtualNetwork::handshakeTypes() const
{
   std::vector<U8> types;
   for (const Datagram& datagram : sent)
      if (!(datagram.type() & 1))
         types.push_back(datagram.type());
   return types;
}
} // namespace morvel::test
