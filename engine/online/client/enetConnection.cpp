// The ENet transport of the game connection: one peer on a host of its own, 2 channels,
// serviced without waiting. A text travels as one packet without its NUL.
#include "online/client/asyncConnection.h"
#include "online/client/enetLibrary.h"
#include "online/client/ipv4Address.h"
#include "online/client/textFraming.h"

#include <cstring>
#include <enet/enet.h>

namespace
{
class EnetConnection final : public AsyncConnection
{
public:
   ~EnetConnection() override { close(); }

   void connect(const std::string& host, int32_t port, uint32_t number, const Completion& completion) override;
   void close() override;
   bool poll() override;
   bool send(const char* data, size_t length, bool reliable) override;

private:
   bool pollConnecting();
   /// Hands the packet's text (up to its first NUL, if any) to the receivers.
   void receive(ENetPacket* packet);

   ENetHost* mHost = nullptr;
   ENetPeer* mPeer = nullptr;
   bool mConnected = false;
   /// The server dropped the connection: it stays ended (polls report false) until the
   /// next connect, so its owner sees it gone whenever it looks.
   bool mDropped = false;
};

void EnetConnection::connect(const std::string& host, int32_t port, uint32_t number, const Completion& completion)
{
   begin(number, completion);
   close();
   mDropped = false;

   sockaddr_in resolved;
   if (!EnetLibrary::ready() || !resolveIPv4(host, port, resolved))
   {
      complete(false);
      return;
   }
   mHost = enet_host_create(nullptr, 1, EnetLibrary::ChannelCount, 0, 0);
   if (!mHost)
   {
      complete(false);
      return;
   }
   // What the server may send is bounded like a TCP text.
   mHost->maximumPacketSize = TextFraming::MaxTextBytes;

   ENetAddress address;
   address.host = resolved.sin_addr.s_addr;
   address.port = uint16_t(port);
   mPeer = enet_host_connect(mHost, &address, EnetLibrary::ChannelCount, 0);
   if (!mPeer)
   {
      close();
      complete(false);
   }
}

void EnetConnection::close()
{
   if (mPeer)
   {
      // Tells a connected server at once, then forgets the peer.
      enet_peer_disconnect_now(mPeer, 0);
      mPeer = nullptr;
   }
   if (mHost)
   {
      enet_host_flush(mHost);
      enet_host_destroy(mHost);
      mHost = nullptr;
   }
   mConnected = false;
}

bool EnetConnection::poll()
{
   if (!mHost)
      return !mDropped;
   if (!mConnected)
      return pollConnecting();

   ENetEvent event;
   while (enet_host_service(mHost, &event, 0) > 0)
   {
      switch (event.type)
      {
      case ENET_EVENT_TYPE_RECEIVE:
         receive(event.packet);
         if (!mHost)
            return true; // a receiver closed this connection
         break;
      case ENET_EVENT_TYPE_DISCONNECT:
         close();
         mDropped = true;
         return false;
      default:
         return false;
      }
   }
   return true;
}

bool EnetConnection::pollConnecting()
{
   ENetEvent event;
   const int serviced = enet_host_service(mHost, &event, 0);
   if (serviced < 0 || (serviced > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT))
   {
      close();
      complete(false);
      return false;
   }
   if (serviced > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
   {
      mConnected = true;
      complete(true);
   }
   else if (serviced > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
      enet_packet_destroy(event.packet);
   return true;
}

void EnetConnection::receive(ENetPacket* packet)
{
   const char* data = reinterpret_cast<const char*>(packet->data);
   const std::string text(data, strnlen(data, packet->dataLength));
   enet_packet_destroy(packet);
   deliver(text);
}

bool EnetConnection::send(const char* data, size_t length, bool reliable)
{
   if (!mPeer || length == 0)
      return false;
   // The NUL is the framing of streams; a packet is framed already.
   ENetPacket* packet = enet_packet_create(data, length - 1, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
   if (!packet)
      return false;
   if (enet_peer_send(mPeer, 0, packet) < 0)
   {
      enet_packet_destroy(packet);
      return false;
   }
   enet_host_flush(mHost);
   return true;
}
}

std::unique_ptr<AsyncConnection> makeEnetConnection()
{
   return std::make_unique<EnetConnection>();
}
