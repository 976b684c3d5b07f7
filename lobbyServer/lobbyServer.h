#pragma once
// The local lobby server: single-threaded and polled, on 127.0.0.1. Lobby, lobby chat, game
// and game chat over TCP, and the game also over ENet. It serves until its standard input
// (the fault script) ends.
#include "faultScript.h"
#include "serverOptions.h"
#include "service.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class LobbyServer
{
public:
   /// Opens every service on its port; false (with the reason) when one cannot open.
   bool open(const ServerOptions& options, std::string& error);
   /// Prints each service's name and address, then "ready".
   void reportPorts() const;
   /// Serves the peers and runs the fault script read from `scriptInput` until it ends.
   void run(int scriptInput);

private:
   /// What the server does with a received text. The protocol's conversations come here;
   /// until then a service answers only as the fault script says.
   void onText(Service& service, int peer, std::string_view text);
   void runScriptLine(std::string_view line);
   bool apply(const FaultCommand& command, std::string& error);
   Service* find(const std::string& name) const;

   std::vector<std::unique_ptr<Service>> mServices;
   std::set<const Service*> mEchoing;
};
