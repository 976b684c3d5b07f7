#pragma once
// The local lobby server: single-threaded and polled, on its listen address (127.0.0.1
// unless set). Lobby, lobby chat, game and game chat over TCP, and the game also over ENet;
// the conversations answer the clients. Its login pages go over HTTP. It serves until its standard input (the fault
// script) ends.
#include "conversations.h"
#include "faultScript.h"
#include "loginPages.h"
#include "peerAddress.h"
#include "serverSettings.h"
#include "service.h"

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

class LobbyServer final : private Outbox
{
public:
   explicit LobbyServer(const ServerSettings& settings) : mSettings(settings) {}

   /// Opens every service on its port; false (with the reason) when one cannot open.
   bool open(std::string& error);
   /// Prints each service's name and address, then "ready".
   void reportPorts() const;
   /// Serves the peers and runs the fault script read from `scriptInput` until it ends.
   void run(int scriptInput);

private:
   void send(const PeerAddress& to, std::string_view text) override;
   void close(const PeerAddress& to, std::string_view why) override;

   void onText(Service& service, int peer, std::string_view text);
   /// Tells the conversations of the peers closed since the last time: never from inside a
   /// service's poll or a conversation, which may still be walking their peers.
   void tellClosed();
   void runScriptLine(std::string_view line);
   bool apply(const FaultCommand& command, std::string& error);
   Service* find(const std::string& name) const;
   ServiceId idOf(const Service& service) const;

   const ServerSettings& mSettings;
   std::vector<std::unique_ptr<Service>> mServices; ///< in ServiceId order
   std::unique_ptr<Conversations> mConversations;
   std::unique_ptr<LoginPages> mLoginPages;
   std::deque<PeerAddress> mClosed;
   std::set<const Service*> mEchoing;
};
