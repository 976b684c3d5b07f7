/*
 * Carries texts over one ENet host, which listen creates and the destructor destroys. poll drains
 * the host's events and passes connects, texts and closes on to the Service base; the send and
 * close methods walk the connected peers. A peer's number is kept in its data pointer, so no
 * separate table is needed: numbers start at 1, and a null pointer reads as 0, meaning no
 * connection. Without a host the polling, sending and closing methods do nothing.
 */
#include "enetService.h"

#include "online/client/enetLibrary.h"
#include "online/client/textFraming.h"

#include <cstring>

namespace
{
constexpr size_t MaxPeers = 32;
}

EnetService::~EnetService()
{
   if (mHost)
      enet_host_destroy(mHost);
}

bool EnetService::listen(uint32_t host, uint16_t port)
{
   if (!EnetLibrary::ready())
      return false;
   ENetAddress address;
   address.host = host;
   address.port = port;
   mHost = enet_host_create(&address, MaxPeers, EnetLibrary::ChannelCount, 0, 0);
   if (!mHost)
      return false;
   // A peer's text is bounded as over TCP.
   mHost->maximumPacketSize = TextFraming::MaxTextBytes;
   return true;
}

bool EnetService::watch(std::vector<pollfd>& waits) const
{
   if (!mHost)
      return false;
   // The socket is added even with no peer connected, so that a first connect can wake the wait;
   // the return value tells whether the host must also be serviced without input.
   waits.push_back({int(mHost->socket), POLLIN, 0});
   // ENet's resends and time-outs run only when it is serviced.
   return mHost->connectedPeers > 0;
}

void EnetService::poll()
{
   if (!mHost)
      return;
   ENetEvent event;
   // A timeout of 0 makes the call return at once, so the loop takes the events that are ready and
   // never waits.
   while (enet_host_service(mHost, &event, 0) > 0)
   {
      switch (event.type)
      {
      case ENET_EVENT_TYPE_CONNECT:
         // The number must be stored before the connect is reported, since idOf reads it from
         // here.
         event.peer->data = reinterpret_cast<void*>(intptr_t(mNextPeer++));
         reportConnected(idOf(*event.peer));
         break;
      case ENET_EVENT_TYPE_RECEIVE:
      {
         // A text ends at its first NUL, as over TCP: a NUL inside a packet must not reach a
         // TCP peer, whose framing would cut a second text out of it.
         const char* data = reinterpret_cast<const char*>(event.packet->data);
         // The length bound matters because a packet need not contain a NUL. The text is copied,
         // as the packet is freed before it is passed on.
         const std::string text(data, strnlen(data, event.packet->dataLength));
         enet_packet_destroy(event.packet);
         if (idOf(*event.peer) != 0)
            received(idOf(*event.peer), text);
         break;
      }
      case ENET_EVENT_TYPE_DISCONNECT:
         if (const int id = idOf(*event.peer); id != 0)
         {
            // Cleared before closed is called, so the peer already counts as unconnected by then.
            event.peer->data = nullptr;
            closed(id, "ended");
         }
         break;
      case ENET_EVENT_TYPE_NONE:
         break;
      }
   }
}

template<class Action>
void EnetService::forEachConnected(Action action)
{
   if (!mHost)
      return;
   for (size_t i = 0; i < mHost->peerCount; ++i)
      if (mHost->peers[i].state == ENET_PEER_STATE_CONNECTED)
         action(mHost->peers[i]);
}

void EnetService::sendPacket(ENetPeer& peer, std::string_view bytes)
{
   ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
   // ENet takes over the packet when the send succeeds; only on failure is it still ours to free.
   if (packet && enet_peer_send(&peer, 0, packet) < 0)
      enet_packet_destroy(packet);
   // Sends what is queued now instead of at the next poll.
   enet_host_flush(mHost);
}

void EnetService::sendText(int peerId, std::string_view text)
{
   forEachConnected([&](ENetPeer& peer) {
      if (idOf(peer) == peerId)
         sendPacket(peer, text);
   });
}

void EnetService::sendTexts(const std::vector<std::string>& texts)
{
   for (const std::string& text : texts)
      sendRaw(text);
}

void EnetService::sendRaw(std::string_view bytes)
{
   forEachConnected([&](ENetPeer& peer) { sendPacket(peer, bytes); });
}

void EnetService::drop(ENetPeer& peer, std::string_view why)
{
   // Read first, because the next line clears it. enet_peer_disconnect_now raises no disconnect
   // event on this side, so closed has to be called here.
   const int id = idOf(peer);
   peer.data = nullptr;
   enet_peer_disconnect_now(&peer, 0);
   closed(id, why);
}

void EnetService::closePeer(int peerId, std::string_view why)
{
   forEachConnected([&](ENetPeer& peer) {
      if (idOf(peer) == peerId)
         drop(peer, why);
   });
}

void EnetService::closePeers()
{
   forEachConnected([&](ENetPeer& peer) { drop(peer, "dropped by the fault script"); });
}
