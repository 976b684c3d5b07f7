#pragma once
// A service over ENet (the game connection's reliable UDP): one host, 2 channels; a text
// travels as one packet without a NUL.
#include "service.h"

#include <enet/enet.h>

class EnetService final : public Service
{
public:
   using Service::Service;
   ~EnetService() override;

   /// Opens the host on the IPv4 address (network order) and port (0: the system chooses);
   /// false when it cannot.
   bool listen(uint32_t address, uint16_t port);
   uint16_t port() const override { return mHost ? mHost->address.port : 0; }

   bool watch(std::vector<pollfd>& waits) const override;
   void poll() override;

   void sendText(int peer, std::string_view text) override;
   void sendTexts(const std::vector<std::string>& texts) override;
   void sendRaw(std::string_view bytes) override;
   /// Drops the peer: it is told at once and forgotten.
   void closePeer(int peer, std::string_view why) override;
   void closePeers() override;

private:
   /// The peer's number; 0 for one not (or no longer) connected.
   static int idOf(const ENetPeer& peer) { return int(reinterpret_cast<intptr_t>(peer.data)); }
   void sendPacket(ENetPeer& peer, std::string_view bytes);
   void drop(ENetPeer& peer, std::string_view why);
   template<class Action>
   void forEachConnected(Action action);

   ENetHost* mHost = nullptr;
   int mNextPeer = 1;
};
