#pragma once
// One listening service of the lobby server (the lobby, the two chats, the game over TCP
// and over ENet) with the peers it accepted. Each received text goes to the service's text
// handler, and each closed peer (whichever end closed it) to its closed handler: the
// server's conversations. The fault script acts on all peers.
#include <cstdint>
#include <functional>
#include <poll.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Service
{
public:
   using TextHandler = std::function<void(Service& service, int peer, std::string_view text)>;
   using ClosedHandler = std::function<void(Service& service, int peer)>;

   explicit Service(std::string name) : mName(std::move(name)) {}
   virtual ~Service() = default;
   Service(const Service&) = delete;
   Service& operator=(const Service&) = delete;

   const std::string& name() const { return mName; }
   virtual uint16_t port() const = 0;

   /// Adds the sockets to wait on; true when the service must be polled again soon even
   /// without input (timers, paced sends).
   virtual bool watch(std::vector<pollfd>& waits) const = 0;
   /// Accepts, reads and writes whatever is ready.
   virtual void poll() = 0;

   /// Sends one text to one peer, framed as the transport frames texts.
   virtual void sendText(int peer, std::string_view text) = 0;
   /// Sends the texts to every peer (over TCP in one write, several texts per segment).
   virtual void sendTexts(const std::vector<std::string>& texts) = 0;
   /// Sends the bytes exactly as given to every peer (over ENet as one packet).
   virtual void sendRaw(std::string_view bytes) = 0;
   /// Closes one peer's connection (over ENet the peer is told at once), printing why.
   virtual void closePeer(int peer, std::string_view why) = 0;
   /// Closes every peer's connection.
   virtual void closePeers() = 0;

   void setTextHandler(TextHandler handler) { mTextHandler = std::move(handler); }
   void setClosedHandler(ClosedHandler handler) { mClosedHandler = std::move(handler); }

protected:
   /// Reports the text's size and hands it to the text handler.
   void received(int peer, std::string_view text);
   void reportConnected(int peer) const;
   /// Prints why the peer closed and tells the closed handler.
   void closed(int peer, std::string_view why);

private:
   std::string mName;
   TextHandler mTextHandler;
   ClosedHandler mClosedHandler;
};
