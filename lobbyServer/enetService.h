#pragma once
// A service over ENet on 127.0.0.1 (the game connection's reliable UDP): one host, 2
// channels; a text travels as one packet without a NUL.
#include "service.h"

#include <enet/enet.h>

class EnetService final : public Service
{
public:
   using Service::Service;
   ~EnetService() override;

   /// Opens the host on 127.0.0.1:port (0: the system chooses); false when it cannot.
   bool listen(uint16_t port);
   uint16_t port() const override { return mHost ? mHost->address.port : 0; }

   bool watch(std::vector<pollfd>& waits) const override;
   void poll() override;

   void sendText(int peer, std::string_view text) override;
   void sendTexts(const std::vector<std::string>& texts) override;
   void sendRaw(std::string_view bytes) override;
   /// Drops every peer: each is told at once and forgotten.
   void closePeers() override;

private:
   static int idOf(const ENetPeer& peer) { return int(reinterpret_cast<intptr_t>(peer.data)); }
   void sendPacket(ENetPeer& peer, std::string_view bytes);
   template<class Action>
   void forEachConnected(Action action);

   ENetHost* mHost = nullptr;
   int mNextPeer = 1;
};
