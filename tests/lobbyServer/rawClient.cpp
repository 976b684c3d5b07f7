/*
 * Records what a connection hands over so that tests can wait for it in order. Callbacks set in
 * the constructor turn each packet or user message into one line of text and append it to a single
 * list, while connection results go to a second list. take() and untaken() read the first list
 * from a shared cursor that moves only forward. The three log-on functions build handshake texts,
 * which a test sends itself.
 */
#include "rawClient.h"

#include <algorithm>

namespace morvel::test
{
RawClient::RawClient(std::unique_ptr<AsyncConnection> connection) : mConnection(std::move(connection))
{
   // The callbacks hold this, so the client must stay at one address for as long as its connection
   // may deliver.
   mConnection->setSystemReceiver(AsyncConnection::SystemReceiver(
      [this](const AsyncPacket& packet) { mReceived.push_back(shown(true, packet.name, packet.args)); }));
   mConnection->setUserReceiver(AsyncConnection::UserReceiver([this](const UserMessage& message) {
      mReceived.push_back(shown(false, message.command, message.params));
   }));
}

void RawClient::connect(int port, uint32_t number)
{
   mConnection->connect("127.0.0.1", port, number,
                        AsyncConnection::Completion([this](bool success) { mCompletions.push_back(success); }));
}

void RawClient::poll()
{
   // After the first false the connection is not polled again, and closed() stays true.
   if (mAlive)
      mAlive = mConnection->poll();
}

bool RawClient::send(const std::string& text)
{
   return mConnection->send(text.c_str(), text.size() + 1, true);
}

bool RawClient::sendBytes(const std::string& bytes)
{
   return mConnection->send(bytes.data(), bytes.size(), true);
}

bool RawClient::take(const std::string& text)
{
   // With "a", "b", "a" received, take("b") moves the cursor to 2, so take("a") then matches the
   // last entry, not the first.
   const auto found = std::find(mReceived.begin() + std::ptrdiff_t(mTaken), mReceived.end(), text);
   if (found == mReceived.end())
      return false;
   // A failed search returns before this, leaving the cursor where it was.
   mTaken = size_t(found - mReceived.begin()) + 1;
   return true;
}

std::vector<std::string> RawClient::untaken() const
{
   return std::vector<std::string>(mReceived.begin() + std::ptrdiff_t(mTaken), mReceived.end());
}

std::string RawClient::shown(bool isSystem, const std::string& name, const std::vector<std::string>& args)
{
   std::string text = (isSystem ? "$" : "") + name;
   // Arguments "1" and "2" give "name:1,2"; without arguments there is no colon.
   for (size_t i = 0; i < args.size(); ++i)
      text += (i == 0 ? ":" : ",") + args[i];
   return text;
}

std::string lobbyLogOn(const std::string& token)
{
   // The list alternates keys and values, so each key must be directly followed by its value.
   return AsyncPacket::Build(LobbyConnectionNumber, true, "lath",
                             {"netVersion", "256", "clientVersion", "2.09", "serverVersion", "1.1.0", "userToken",
                              token, "gameType", "pool", "clientFlags", "2"})
      .text;
}

std::string gameLogOn(const std::string& token)
{
   return AsyncPacket::Build(GameConnectionNumber, true, "gath",
                             {"netVersion", "256", "gameVersion", "1", "clientVersion", "2.09", "serverVersion",
                              "1.1.0", "userToken", token})
      .text;
}

std::string chatLogOn(const std::string& token)
{
   return AsyncPacket::Build(LobbyChatConnectionNumber, true, "cath",
                             {"netVersion", "256", "clientVersion", "2.09", "serverVersion", "1.0.0", "userToken",
                              token})
      .text;
}
}
