#pragma once
// One client connection of the tests, made of the client library's transport alone (no
// client core): it sends the texts it is given and keeps what arrives, decoded, as
// "$name:arg,arg" (system) or "name:arg,arg" (user), with a cursor for ordered waits.
#include "online/client/asyncConnection.h"

#include <memory>
#include <string>
#include <vector>

namespace morvel::test
{
class RawClient
{
public:
   explicit RawClient(std::unique_ptr<AsyncConnection> connection);

   void connect(int port, uint32_t number);
   void poll();
   /// Sends the text and its NUL.
   bool send(const std::string& text);
   /// Sends exactly these bytes (no NUL added).
   bool sendBytes(const std::string& bytes);
   void close() { mConnection->close(); }

   bool connected() const { return mCompletions == std::vector<bool>{true}; }
   /// The server closed it (or it failed).
   bool closed() const { return !mAlive || (!mCompletions.empty() && !mCompletions.back()); }

   /// True when `text` arrived after the last text taken; takes it and what came before.
   bool take(const std::string& text);
   /// The texts not taken yet.
   std::vector<std::string> untaken() const;
   /// Every text received.
   const std::vector<std::string>& received() const { return mReceived; }

private:
   static std::string shown(bool isSystem, const std::string& name, const std::vector<std::string>& args);

   std::unique_ptr<AsyncConnection> mConnection;
   std::vector<std::string> mReceived;
   size_t mTaken = 0;
   std::vector<bool> mCompletions;
   bool mAlive = true;
};

/// The three handshakes of a client, as the client library builds them.
std::string lobbyLogOn(const std::string& token);
std::string gameLogOn(const std::string& token);
std::string chatLogOn(const std::string& token);
}
