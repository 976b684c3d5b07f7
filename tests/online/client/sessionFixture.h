#pragma once
// Online clients in one process against the lobby server program: each client's
// notifications as lines (clientEvents.h) with the number of the poll they came in, one
// pump that polls them all, and a turn clock that the test moves by hand.
#include "childProcess.h"
#include "clientEvents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace morvel::test
{
class SessionClient
{
public:
   struct Event
   {
      std::string line;
      int poll; ///< the client's poll it came in, 0 outside any poll
   };

   /// A client of the game "pool" whose turn clock reads `clockNs`.
   SessionClient(std::string name, std::string token, const int64_t& clockNs);
   /// The client goes first: its last words (the log-off) still reach `events`.
   ~SessionClient() { client.reset(); }

   void poll();
   /// The position of the first event equal to `line` from `from` on, or -1.
   int find(const std::string& line, size_t from = 0) const;
   bool heard(const std::string& line) const { return find(line) >= 0; }
   int count(const std::string& line) const;
   /// The poll of the first event equal to `line`, or -1.
   int pollOf(const std::string& line) const;

   const std::string name;
   const std::string token;
   std::unique_ptr<AsyncClient> client;
   std::vector<Event> events;
   int polls = 0;
   bool lastPoll = false; ///< what the last poll returned

private:
   bool mPolling = false;
};

class SessionTest : public ::testing::Test
{
protected:
   void TearDown() override;

   /// Starts the server that knows Ann, Bob and Cid, its games over "tcp" or "udp" (ENet).
   void startServer(const std::string& gameTransport = "tcp");
   /// A new client for one of the server's users.
   SessionClient& addClient(const std::string& name);
   /// Polls every client once.
   LobbyServerProcess::Pump pump();
   /// Polls every client until `done` holds; false on time-out.
   bool pumpUntil(const std::function<bool()>& done);
   bool waitFor(SessionClient& client, const std::string& line);
   /// Logs the client on at the host and waits for the lobby's welcome.
   void logOn(SessionClient& client, const std::string& host = "127.0.0.1");
   /// Logs the client on and seats it at a new table; it then waits in its game.
   void sitAlone(SessionClient& client);
   /// The number of the user's connection to a game or chat service ("game: peer N is
   /// Ann ..."), -1 when the server has not named it.
   int peerOf(const std::string& service, const std::string& name) const;
   /// How many of the server's lines equal `line`.
   int serverCount(const std::string& line) const;

   LobbyServerProcess server;
   std::vector<std::unique_ptr<SessionClient>> clients;
   int64_t clockNs = 1000000000;
};
}
