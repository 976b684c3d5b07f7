#pragma once
// A service over TCP: the listener, and per peer the library's NUL framing
// (texts up to its cap) and a send queue. The stream faults of the fault script live here.
#include "service.h"

#include "online/client/textFraming.h"

#include <deque>
#include <memory>

class TcpService final : public Service
{
public:
   explicit TcpService(std::string name);
   ~TcpService() override;

   /// Listens on the IPv4 address (network order) and port (0: the system chooses); false
   /// when it cannot.
   bool listen(uint32_t address, uint16_t port);
   uint16_t port() const override { return mPort; }

   bool watch(std::vector<pollfd>& waits) const override;
   void poll() override;

   void sendText(int peer, std::string_view text) override;
   void sendTexts(const std::vector<std::string>& texts) override;
   void sendRaw(std::string_view bytes) override;
   void closePeer(int peer, std::string_view why) override;
   void closePeers() override;

   /// Sends the text and its NUL to every peer in pieces of `pieceBytes`, one piece per pass
   /// of the server's loop, so each piece is a segment of its own.
   void sendSplit(std::string_view text, size_t pieceBytes);
   /// Closes the listener: connects to its port are refused from now on.
   void refuse();
   /// Every peer accepted from now on is closed at once.
   void setCloseAfterAccept(bool close) { mCloseAfterAccept = close; }
   /// Stops or resumes reading from the peers: their sends back up after a few kilobytes.
   void setPaused(bool paused);

private:
   struct Peer;

   void accept();
   void serve(Peer& peer);
   /// Sends the bytes after whatever the peer has waiting.
   void queue(Peer& peer, std::string_view bytes);
   /// Adds the bytes to the peer's send queue now.
   void append(Peer& peer, std::string_view bytes);
   void close(Peer& peer, std::string_view why);

   int mListener = -1;
   uint16_t mPort = 0;
   int mNextPeer = 1;
   bool mCloseAfterAccept = false;
   bool mPaused = false;
   std::vector<std::unique_ptr<Peer>> mPeers;
};
