// The client's session operations: logging on to the lobby, moving to a game server,
// joining a table and the game's own requests (draw, resignation, chat lines).
#include "online/client/asyncClient.h"

#include "online/client/lobbyCommands.h"

namespace
{
// Makes owned strings of the command and handshake constants, so that they can stand in one
// argument list with strings built at run time.
std::string text(std::string_view view)
{
   return std::string(view);
}
}

// Starts a fresh session: whatever was connected is dropped before the lobby connection is opened.
// The outcome arrives later through SetOnLobbyConnect's delegate.
void AsyncClient::BeginLobbyConnect(const std::string& host, int32_t port, const std::string& token)
{
   Log("AsyncClient::BeginLobbyConnect(): host = " + host + ", port = " + std::to_string(port));
   AsyncConnection* lobby;
   {
      WriteLock writing(mStateLock);
      mUserToken = token;
      mLobbyHost = host;
      mLobbyPort = port;
      PrivateDisconnect(AllConnectionsNumber);
      mLobbyState = LobbyStateConnecting;
      lobby = &openConnection(LobbyConnectionNumber, false);
   }
   // Called outside the lock, because a connect that fails at once reports it from inside this
   // call, and onLobbyConnected then takes the writer lock itself.
   lobby->connect(host, port, LobbyConnectionNumber,
                  AsyncConnection::Completion([this](bool success) { onLobbyConnected(success); }));
   mLobbyChatMembers.Clear();
}

void AsyncClient::onLobbyConnected(bool success)
{
   {
      WriteLock writing(mStateLock);
      if (success)
      {
         // The arguments are alternating keys and values, the same layout that forEachPair reads
         // in the replies.
         SendSystem(LobbyConnectionNumber, LobbyCommand::LobbyAuth,
                    {"netVersion", text(Handshake::NetVersion), "clientVersion", text(Handshake::ClientVersion),
                     "serverVersion", text(Handshake::ServerVersion), "userToken", mUserToken, "gameType", mGameName,
                     "clientFlags", std::to_string(mClientFlags)});
         // No success is reported yet: the owner hears true from onLobbyAuthReply, once the server
         // has accepted the token.
         return;
      }
      // Only marked, not done here: this runs inside the connection's own poll or connect, so the
      // connection must not be torn down under it.
      mLogOffPending = true;
      mLobbyHost.clear();
      mLobbyPort = 0;
   }
   readDelegate(mStateLock, mOnLobbyConnect)(false);
}

void AsyncClient::BeginGameConnectAndAuth()
{
   Log("AsyncClient::BeginGameConnectAndAuth()");
   AsyncConnection* game;
   std::string host;
   int32_t port;
   {
      WriteLock writing(mStateLock);
      // Closes the lobby and its chat as well; a client in a game holds no lobby connection.
      PrivateDisconnect(AllConnectionsNumber);
      mLobbyState = LobbyStateJoiningGame;
      game = &openConnection(GameConnectionNumber, mUseUdp);
      // Copied under the lock, so that the connect below works on its own values after the lock is
      // released.
      host = mGameHost;
      port = mGamePort;
   }
   game->connect(host, port, GameConnectionNumber,
                 AsyncConnection::Completion([this](bool success) { onGameConnected(success); }));
   mGameStats.reset();
   mGameChatMembers.Clear();
}

// Mirrors onLobbyConnected: success sends the authentication and leaves the good news to
// onGameAuthReply, while failure forgets the server, schedules the log-off and reports false.
void AsyncClient::onGameConnected(bool success)
{
   {
      WriteLock writing(mStateLock);
      if (success)
      {
         SendSystem(GameConnectionNumber, LobbyCommand::GameAuth,
                    {"netVersion", text(Handshake::NetVersion), "gameVersion", std::to_string(mGameVersion),
                     "clientVersion", text(Handshake::ClientVersion), "serverVersion", text(Handshake::ServerVersion),
                     "userToken", mUserToken});
         return;
      }
      mLogOffPending = true;
      mGameHost.clear();
      mGamePort = 0;
   }
   readDelegate(mStateLock, mOnGameConnect)(false);
}

void AsyncClient::BeginLobbyChatConnect()
{
   Log("AsyncClient::BeginLobbyChatConnect()");
   beginChatConnect(LobbyChatConnectionNumber, LobbyConnectionNumber, mLobbyChatHost, mLobbyChatPort);
}

void AsyncClient::BeginGameChatConnect()
{
   Log("AsyncClient::BeginGameChatConnect()");
   beginChatConnect(GameChatConnectionNumber, GameConnectionNumber, mGameChatHost, mGameChatPort);
}

// `server` is the connection that named the chat server and the only one kept. For the lobby's
// chat that is the lobby, so an older chat connection and any game connections are closed. `host`
// and `port` refer to the client's fields and are copied under the lock before use.
void AsyncClient::beginChatConnect(uint32_t number, uint32_t server, const std::string& host, const int32_t& port)
{
   AsyncConnection* chat;
   {
      WriteLock writing(mStateLock);
      for (uint32_t other = LobbyConnectionNumber; other <= GameChatConnectionNumber; ++other)
         if (other != server)
            PrivateDisconnect(other);
      chat = &openConnection(number, false);
   }
   std::string chatHost;
   int32_t chatPort;
   {
      ReadLock reading(mStateLock);
      chatHost = host;
      chatPort = port;
   }
   chat->connect(chatHost, chatPort, number,
                 AsyncConnection::Completion([this, number](bool success) { onChatConnected(number, success); }));
}

// Also reached when an established TCP connection is lost, so a dropped chat room is asked for
// again in the same way as one that never connected. The server's answer leads back to
// beginChatConnect.
void AsyncClient::onChatConnected(uint32_t number, bool success)
{
   WriteLock writing(mStateLock);
   if (success)
   {
      SendSystem(number, LobbyCommand::ChatAuth,
                 {"netVersion", text(Handshake::NetVersion), "clientVersion", text(Handshake::ClientVersion),
                  "serverVersion", text(Handshake::ChatServerVersion), "userToken", mUserToken});
      return;
   }
   // The failed connection is no longer used (it is freed after the poll it fails in); the
   // server that named it is asked for a chat server again.
   closeConnection(number);
   SendSystem(number == LobbyChatConnectionNumber ? LobbyConnectionNumber : GameConnectionNumber, LobbyCommand::Chat);
}

// Shows the joining state before the server has answered. A Play answer then leads to the game
// server, and NoPlay puts the state back to the lobby.
void AsyncClient::JoinTable(int32_t tableId, int32_t seat)
{
   WriteLock writing(mStateLock);
   mLobbyState = LobbyStateJoiningGame;
   SendSystem(LobbyConnectionNumber, LobbyCommand::Play, {std::to_string(tableId), std::to_string(seat), "0"});
}

void AsyncClient::SendDraw(bool offer)
{
   const std::string flag = offer ? "1" : "0";
   bool sent = false;
   {
      WriteLock writing(mStateLock);
      // Both conditions are needed: the session must be past the game server's authentication, and
      // the game itself must be under way.
      if (mLobbyState == LobbyStateInGame && mGameStats.getGameState() == GameStatePlaying)
         sent = SendSystem(GameConnectionNumber, LobbyCommand::Draw, {flag});
   }
   // An offer that was not sent must not show locally, or the two players would see different draw
   // states.
   if (!sent)
      return;
   // The server does not echo one's own offer: it is applied here as if received.
   const std::string seat = mGameStats.getLocalSeat() != 0 ? "1" : "0";
   // Runs after the lock is released because it may notify the owner. An offer from seat 1 is
   // applied as "1", "1"; taking it back from seat 0 as "0", "0".
   mGameStats.onDraw(AsyncPacket::Build(GameConnectionNumber, true, LobbyCommand::Draw, {seat, flag}));
}

void AsyncClient::Resign()
{
   WriteLock writing(mStateLock);
   if (mLobbyState == LobbyStateInGame && mGameStats.getGameState() == GameStatePlaying)
      SendSystem(GameConnectionNumber, LobbyCommand::Resign);
}

// Unlike the commands above, this goes out as a user message and is not tied to the game's state;
// the caller decides on reliable delivery.
void AsyncClient::SendUserMessage(const UserMessage& message, bool reliable)
{
   SendPacket(GameConnectionNumber, reliable, false, message.command, message.params);
}

void AsyncClient::SendLobbyChat(const std::string& line)
{
   SendSystem(LobbyChatConnectionNumber, LobbyCommand::Chat, {line, text(LobbyCommand::UserSender)});
}

void AsyncClient::SendGameChat(const std::string& line)
{
   SendSystem(GameChatConnectionNumber, LobbyCommand::Chat, {line, text(LobbyCommand::UserSender)});
}
