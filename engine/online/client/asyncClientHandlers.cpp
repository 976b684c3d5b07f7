// What the client does with the system messages of its four connections: the handshake
// replies, the servers' directions (where the chat and game servers are), the table list,
// the chat rooms and the game at the table.
#include "online/client/asyncClient.h"

#include "online/client/decimalText.h"
#include "online/client/lobbyCommands.h"

namespace
{
/// Calls `visit` with each key and value of a key/value list; a last key without a value
/// is ignored.
template<class Visit>
void forEachPair(const AsyncPacket& packet, Visit visit)
{
   // Testing at + 1 avoids subtracting from an unsigned size, which would wrap for an empty list.
   // With 5 arguments the pairs 0/1 and 2/3 are visited and argument 4 is left out.
   for (size_t at = 0; at + 1 < packet.args.size(); at += 2)
      visit(packet.args[at], packet.args[at + 1]);
}
}

// Tests the delegate before building the text, so that a client without a log pays no string work
// per packet.
void AsyncClient::logReceived(const char* handler, const AsyncPacket& packet)
{
   const TextDelegate log = readDelegate(mStateLock, mOnLog);
   if (log.isSet())
      log(std::string("AsyncClient::") + handler + "(): func = " + packet.name);
}

// The list is read as pairs of player and version, with one log line for each.
void AsyncClient::logVersions(const char* heading, const AsyncPacket& packet)
{
   Log(heading);
   forEachPair(packet, [this](const std::string& player, const std::string& version) {
      Log("    player " + player + " has version " + version);
   });
}

// Runs from inside the lobby connection's delivery. A name that matches no branch is logged and
// otherwise ignored, so a new server message does no harm until it gets a branch here.
void AsyncClient::ProcessSystemPacketLobby(const AsyncPacket& packet)
{
   logReceived("ProcessSystemPacketLobby", packet);
   const std::string& name = packet.name;
   if (name == LobbyCommand::LobbyAuth)
      onLobbyAuthReply(packet);
   else if (name == LobbyCommand::Chat)
   {
      // The address must be stored first, because BeginLobbyChatConnect takes host and port from
      // these fields.
      setChatServer(packet, mLobbyChatHost, mLobbyChatPort);
      BeginLobbyChatConnect();
   }
   else if (name == LobbyCommand::TableRefresh)
      mTableList.Update(packet);
   else if (name == LobbyCommand::Play)
      onPlay(packet);
   else if (name == LobbyCommand::NoPlay)
      onNoPlay();
   else if (name == LobbyCommand::ServerStats)
      GameStats::printServerStats(packet);
   else if (name == LobbyCommand::Versions)
      logVersions("received SrvLobbyVersionPacket", packet);
   else if (name == LobbyCommand::Quit)
      onServerQuit(LobbyConnectionNumber);
}

void AsyncClient::onLobbyAuthReply(const AsyncPacket& packet)
{
   {
      // The reply, the new state and the two requests form one step under the writer lock. Keys
      // other than the two tested are skipped, and without a user name the old mUserName stays.
      WriteLock writing(mStateLock);
      forEachPair(packet, [this](const std::string& key, const std::string& value) {
         if (key == ReplyKey::LobbyServerVersion)
            Log("talking to lobby server version = " + value);
         else if (key == ReplyKey::UserName)
            mUserName = value;
      });
      mLobbyState = LobbyStateInLobby;
      // Rows of an earlier lobby session must not mix with those the server sends from now on.
      mTableList.Clear();
      SendSystem(LobbyConnectionNumber, LobbyCommand::Ready);
      // The answer comes back as a Chat message to ProcessSystemPacketLobby, which then opens the
      // chat connection.
      SendSystem(LobbyConnectionNumber, LobbyCommand::Chat);
   }
   // Called after the writer lock is released, because the delegate may call straight back into
   // methods that lock, such as JoinTable.
   readDelegate(mStateLock, mOnLobbyConnect)(true);
}

void AsyncClient::setChatServer(const AsyncPacket& packet, std::string& host, int32_t& port)
{
   WriteLock writing(mStateLock);
   // "0" names the lobby's host, for the game's chat too.
   host = packet.arg(0) == LobbyCommand::LobbyHost ? mLobbyHost : packet.arg(0);
   // The port is taken from the message even when the host is the lobby's: "0" with port "7000"
   // gives the lobby's host and port 7000.
   port = ReadDecimal(packet.arg(1));
}

// Answers JoinTable with the game server's address: host, TCP port, UDP port. With "0", "5000" and
// "6000" the client will use UDP port 6000 on the lobby's host; with "0" as the last value it will
// use TCP port 5000.
void AsyncClient::onPlay(const AsyncPacket& packet)
{
   WriteLock writing(mStateLock);
   const std::string& host = packet.arg(0);
   mGameHost = host.empty() || host == LobbyCommand::LobbyHost ? mLobbyHost : host;
   const int32_t tcpPort = ReadDecimal(packet.arg(1));
   const int32_t udpPort = ReadDecimal(packet.arg(2));
   mUseUdp = udpPort != 0;
   mGamePort = mUseUdp ? udpPort : tcpPort;
   // Opened by the next poll, so that several answers in one poll connect once.
   mConnectGamePending = true;
}

// The refusal undoes what JoinTable and an earlier Play answer set up: the state returns to the
// lobby and a connect still waiting for the next poll is cancelled.
void AsyncClient::onNoPlay()
{
   {
      WriteLock writing(mStateLock);
      mLobbyState = LobbyStateInLobby;
      mGameHost.clear();
      mGamePort = 0;
      mConnectGamePending = false;
   }
   readDelegate(mStateLock, mOnGameConnect)(false);
}

void AsyncClient::onServerQuit(int connection)
{
   // An unset delegate would answer false, which here means "stay connected". Testing isSet first
   // makes logging off the default.
   const ServerQuitDelegate quit = readDelegate(mStateLock, mOnServerQuit);
   if (quit.isSet() && !quit(connection))
      return;
   // Not now: a handler must not empty the queues being dispatched.
   WriteLock writing(mStateLock);
   mLogOffPending = true;
}

// Mostly hands the messages to mGameStats, whose notifications reach the owner through the
// bindings of bindGameStats. Lper and GameOver go directly to their delegates.
void AsyncClient::ProcessSystemPacketGame(const AsyncPacket& packet)
{
   logReceived("ProcessSystemPacketGame", packet);
   const std::string& name = packet.name;
   if (name == LobbyCommand::GameAuth)
      onGameAuthReply(packet);
   else if (name == LobbyCommand::Chat)
   {
      // As in the lobby, the address has to be in place before the connect reads it.
      setChatServer(packet, mGameChatHost, mGameChatPort);
      BeginGameChatConnect();
   }
   else if (name == LobbyCommand::GameState)
      mGameStats.onGameState(packet);
   else if (name == LobbyCommand::UpdatePlayer)
      mGameStats.onUpdatePlayer(packet);
   else if (name == LobbyCommand::RemovePlayer)
      mGameStats.onRemovePlayer(packet);
   else if (name == LobbyCommand::Turn)
      mGameStats.onTurn(packet);
   else if (name == LobbyCommand::Draw)
      mGameStats.onDraw(packet);
   else if (name == LobbyCommand::Score)
      mGameStats.onScore(packet);
   else if (name == LobbyCommand::Lper)
      readDelegate(mStateLock, mOnLper)(packet.arg(0));
   else if (name == LobbyCommand::GameOver)
      readDelegate(mStateLock, mOnGameOver)(ReadDecimal(packet.arg(1)), ParseEndReason(packet));
   else if (name == LobbyCommand::TurnClock)
      mGameStats.onTurnClock(packet);
   else if (name == LobbyCommand::Versions)
      logVersions("received SrvGameVersionPacket", packet);
   else if (name == LobbyCommand::Quit)
      onServerQuit(GameConnectionNumber);
   // "lagd", "brst" and "time" mean nothing to the client.
}

// Only here does the session count as in the game; until this reply SendDraw and Resign do
// nothing.
void AsyncClient::onGameAuthReply(const AsyncPacket& packet)
{
   {
      WriteLock writing(mStateLock);
      forEachPair(packet, [this](const std::string& key, const std::string& value) {
         if (key == ReplyKey::GameServerVersion)
            Log("talking to game server version = " + value);
      });
      mLobbyState = LobbyStateInGame;
      mGameStats.reset();
      // Bound after the reset, so that nothing the reset does can undo the bindings, and before
      // any game message that follows this reply is handled.
      bindGameStats();
      SendSystem(GameConnectionNumber, LobbyCommand::Chat);
   }
   readDelegate(mStateLock, mOnGameConnect)(true);
}

void AsyncClient::bindGameStats()
{
   // The game state takes a detour through onGameStateChanged, which has to answer the server as
   // well as tell the owner. The others are plain forwarders; they hold references to mStateLock
   // and the delegate fields, so the client must outlive them.
   mGameStats.setOnGameState(GameStats::GameStateNotification([this](int state) { onGameStateChanged(state); }));
   mGameStats.setOnLocalPlayerInfo(forwardTo(mStateLock, mOnLocalPlayerInfo));
   mGameStats.setOnPlayerJoin(forwardTo(mStateLock, mOnPlayerJoin));
   mGameStats.setOnPlayerLeave(forwardTo(mStateLock, mOnPlayerLeave));
   mGameStats.setOnScore(forwardTo(mStateLock, mOnScore));
   mGameStats.setOnTurn(forwardTo(mStateLock, mOnTurn));
   mGameStats.setOnDraw(forwardTo(mStateLock, mOnDrawState));
}

void AsyncClient::onGameStateChanged(int state)
{
   {
      // The lock covers the reply only and is released before the delegates run, since they may
      // call back into the client.
      WriteLock writing(mStateLock);
      // The server starts the game once both players said they are ready.
      if (state == GameStateWaitForGameStart)
         SendSystem(GameConnectionNumber, LobbyCommand::PlayerReady);
   }
   // The owner is initialized before it hears of the playing state, so its state handler can rely
   // on that set-up.
   if (state == GameStatePlaying)
      readDelegate(mStateLock, mOnInitialize)();
   readDelegate(mStateLock, mOnGameStateChange)(state);
}

void AsyncClient::ProcessSystemPacketLobbyChat(const AsyncPacket& packet)
{
   logReceived("ProcessSystemPacketLobbyChat", packet);
   // These two commands are logged and dropped in the lobby's room; the game's room passes them to
   // processChatRoomPacket, where they match nothing.
   if (packet.name == LobbyCommand::Mute || packet.name == LobbyCommand::NoWatch)
      Log("lobby chat received '" + packet.name + "' -- ignoring");
   else
      processChatRoomPacket(mLobbyChatMembers, packet, "lobby received SrvChatVersionPacket");
}

void AsyncClient::ProcessSystemPacketGameChat(const AsyncPacket& packet)
{
   logReceived("ProcessSystemPacketGameChat", packet);
   // The member list is brought up to date first, then the same message is used again to keep the
   // spectators of the game in step.
   processChatRoomPacket(mGameChatMembers, packet, "game received SrvChatVersionPacket");
   if (packet.name == LobbyCommand::AllMembers || packet.name == LobbyCommand::AddMembers ||
       packet.name == LobbyCommand::SubMembers)
      followSpectators(packet);
}

// Shared by both rooms; the caller chooses the member list and the heading of the version log.
// AllMembers and AddMembers take the same path, as the list tells them apart by the packet it is
// given.
void AsyncClient::processChatRoomPacket(ChatMemberList& members, const AsyncPacket& packet,
                                        const char* versionsHeading)
{
   const std::string& name = packet.name;
   if (name == LobbyCommand::ChatAuth)
      forEachPair(packet, [this](const std::string& key, const std::string& value) {
         if (key == ReplyKey::ChatServerVersion)
            Log("talking to chat server version = " + value);
      });
   else if (name == LobbyCommand::AllMembers || name == LobbyCommand::AddMembers)
      members.AddMembers(packet);
   else if (name == LobbyCommand::SubMembers)
      members.RemoveMembers(packet);
   else if (name == LobbyCommand::Chat)
      members.OnChatLine(packet);
   else if (name == LobbyCommand::Versions)
      logVersions(versionsHeading, packet);
}

void AsyncClient::followSpectators(const AsyncPacket& packet)
{
   // Everyone in the game's chat room who holds no seat watches the game.
   const std::string seated0 = mGameStats.getSeatName(0);
   const std::string seated1 = mGameStats.getSeatName(1);
   // Players are recognized by name, since the room's messages carry no seat.
   const auto seated = [&](const std::string& name) { return name == seated0 || name == seated1; };
   if (packet.name == LobbyCommand::SubMembers)
   {
      // A leave message is read by its first argument, the name. A seated player who leaves the
      // chat room stays in the game, as only the game server removes players.
      if (!packet.args.empty() && !seated(packet.args[0]))
         mGameStats.onRemovePlayer(packet);
      return;
   }
   // Members come in groups of three. With 7 arguments the groups at 0 and 3 are used and the lone
   // seventh is skipped. Each group becomes a player update with SpectatorSeat as its fourth
   // argument, the form mGameStats takes from the game server.
   for (size_t at = 0; at + 3 <= packet.args.size(); at += 3)
      if (!seated(packet.args[at]))
         mGameStats.onUpdatePlayer(AsyncPacket::Build(GameConnectionNumber, true, packet.name,
                                                      {packet.args[at], packet.args[at + 1], packet.args[at + 2],
                                                       std::to_string(GameStats::SpectatorSeat)}));
}
