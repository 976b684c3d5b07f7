#pragma once
// The client of the lobby and match service: up to four connections (lobby, lobby chat,
// game, game chat), the session state the servers report (user name, server addresses,
// the table list, the chat member lists, the game statistics) and 21 delegates through
// which its owner hears of everything. Nothing runs in the background: Poll polls the
// connections, queues what they received and dispatches it in arrival order, all on the
// caller's thread. Every client is independent (several may live in one process).
#include "online/client/asyncConnection.h"
#include "online/client/asyncDelegate.h"
#include "online/client/asyncPacket.h"
#include "online/client/chatMemberList.h"
#include "online/client/gameStats.h"
#include "online/client/readWriteLock.h"
#include "online/client/tableList.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

/// The client's session state (GetLobbyState).
enum LobbyState
{
   LobbyStateOffline = 0,
   LobbyStateConnecting = 1,
   LobbyStateInLobby = 2,
   LobbyStateJoiningGame = 3,
   LobbyStateInGame = 4,
};

class AsyncClient
{
public:
   using ConnectDelegate = AsyncDelegate<void(bool success)>;
   /// Returns false to keep the session the server asks to end.
   using ServerQuitDelegate = AsyncDelegate<bool(int connection)>;
   using TextDelegate = AsyncDelegate<void(const std::string& text)>;
   using UserMessageDelegate = AsyncDelegate<void(const UserMessage& message)>;
   using InitializeDelegate = AsyncDelegate<void()>;
   using GameOverDelegate = AsyncDelegate<void(int number, int endReason)>;

   /// A client of the game `gameName` in version `gameVersion`; the flag of value 2 is
   /// always added to `flags`. The clock is the game statistics' turn clock.
   static std::unique_ptr<AsyncClient> create(const std::string& gameName, int32_t gameVersion, int32_t flags,
                                              GameStats::Clock clock = GameStats::monotonicNanoseconds);
   virtual ~AsyncClient();
   AsyncClient(const AsyncClient&) = delete;
   AsyncClient& operator=(const AsyncClient&) = delete;

   /// Polls the connections and dispatches what they received; false when the client is
   /// off line or every connection failed (it then disconnects).
   virtual bool Poll();
   /// Logs on to the lobby at host:port with the user's token (never logged).
   virtual void BeginLobbyConnect(const std::string& host, int32_t port, const std::string& token);
   /// Asks the lobby for a seat at a table (seat -2 watches, table 0 with seat -3 creates one).
   virtual void JoinTable(int32_t tableId, int32_t seat);
   /// Closes every connection and drops what was received and not yet dispatched.
   virtual void Disconnect();
   /// Sends an application message (without "$") on the game connection.
   virtual void SendUserMessage(const UserMessage& message, bool reliable);
   /// Offers or accepts a draw (true) or declines one, while a game is being played.
   virtual void SendDraw(bool offer);
   virtual void Resign();
   virtual void SendLobbyChat(const std::string& text);
   virtual void SendGameChat(const std::string& text);

   virtual int GetLobbyState();
   virtual std::string GetLobbyServer(int32_t& port);
   virtual std::string GetLobbyChatServer(int32_t& port);
   virtual std::string GetGameServer(int32_t& port);
   virtual std::string GetGameChatServer(int32_t& port);
   /// An empty host and port 0: no extra server exists.
   virtual std::string GetExtraServer(int32_t& port);

   // The table list, by position in ascending table id order (defaults outside the list).
   virtual int GetTableCount();
   virtual int GetTableId(int index);
   virtual int GetTableNumber(int index);
   virtual int GetTableSpectators(int index);
   virtual std::string GetTableName0(int index);
   virtual std::string GetTableAvatar0(int index);
   virtual int GetTableAvatarFlags0(int index);
   virtual int GetTableRank0(int index);
   virtual std::string GetTableName1(int index);
   virtual std::string GetTableAvatar1(int index);
   virtual int GetTableAvatarFlags1(int index);
   virtual int GetTableRank1(int index);

   virtual int GetLobbyChatMemberCount();
   virtual void GetLobbyChatMember(int index, std::string& name, std::string& avatar, int& avatarFlags, int& number);

   // The game at the table.
   virtual int GetGameState();
   virtual std::string GetPlayerName0();
   virtual std::string GetPlayerAvatar0();
   virtual int GetPlayerAvatarFlags0();
   virtual int GetPlayerNumber0();
   virtual std::string GetPlayerName1();
   virtual std::string GetPlayerAvatar1();
   virtual int GetPlayerAvatarFlags1();
   virtual int GetPlayerNumber1();
   virtual int GetSpectatorCount();
   virtual std::string GetSpectatorName(int index);
   virtual std::string GetSpectatorAvatar(int index);
   virtual int GetSpectatorAvatarFlags(int index);
   virtual int GetSpectatorNumber(int index);
   virtual int GetScore0();
   virtual int GetScore1();
   virtual bool GetDrawOffered0();
   virtual bool GetDrawOffered1();
   virtual int GetTurnSeat();
   virtual float GetTurnTimeLeft();

   virtual int GetGameChatMemberCount();
   virtual void GetGameChatMember(int index, std::string& name, std::string& avatar, int& avatarFlags, int& number);

   // The delegates; setting an unset one keeps the delegate set before.
   virtual void SetOnLobbyConnect(const ConnectDelegate& delegate);
   virtual void SetOnGameConnect(const ConnectDelegate& delegate);
   virtual void SetOnServerQuit(const ServerQuitDelegate& delegate);
   virtual void SetOnLog(const TextDelegate& delegate);
   virtual void SetOnLper(const TextDelegate& delegate);
   virtual void SetOnUserMessage(const UserMessageDelegate& delegate);
   virtual void SetOnInitialize(const InitializeDelegate& delegate);
   virtual void SetOnGameOver(const GameOverDelegate& delegate);
   virtual void SetOnGameStateChange(const GameStats::GameStateNotification& delegate);
   virtual void SetOnLocalPlayerInfo(const GameStats::LocalPlayerInfoNotification& delegate);
   virtual void SetOnPlayerJoin(const GameStats::PlayerJoinNotification& delegate);
   virtual void SetOnPlayerLeave(const GameStats::PlayerLeaveNotification& delegate);
   virtual void SetOnScore(const GameStats::ScoreNotification& delegate);
   virtual void SetOnTurn(const GameStats::TurnNotification& delegate);
   virtual void SetOnDrawState(const GameStats::DrawNotification& delegate);
   virtual void SetOnLobbyJoin(const ChatMemberList::AddedNotification& delegate);
   virtual void SetOnLobbyLeave(const ChatMemberList::RemovedNotification& delegate);
   virtual void SetOnLobbyChatMessage(const ChatMemberList::ChatNotification& delegate);
   virtual void SetOnGameChatJoin(const ChatMemberList::AddedNotification& delegate);
   virtual void SetOnGameChatLeave(const ChatMemberList::RemovedNotification& delegate);
   virtual void SetOnGameChatMessage(const ChatMemberList::ChatNotification& delegate);

   // The session's own operations.
   /// Passes a line to the log delegate.
   void Log(const std::string& text);
   std::string GetUserName();
   /// Builds the message and hands it, with its NUL, to that connection; false when the
   /// number is not 1 to 4, that connection is closed or the send fails.
   bool SendPacket(uint32_t connection, bool reliable, bool isSystem, std::string_view name,
                   const std::vector<std::string>& args);
   /// A reliable system message.
   bool SendSystem(uint32_t connection, std::string_view name, std::initializer_list<std::string> args = {});

   // Dispatch targets of Poll, by connection.
   void ProcessSystemPacketLobby(const AsyncPacket& packet);
   void ProcessSystemPacketLobbyChat(const AsyncPacket& packet);
   void ProcessSystemPacketGame(const AsyncPacket& packet);
   void ProcessSystemPacketGameChat(const AsyncPacket& packet);

protected:
   AsyncClient(const std::string& gameName, int32_t gameVersion, int32_t flags, GameStats::Clock clock);
   /// The transport of a new connection: TCP, or ENet for a game connection over UDP. A
   /// client that must not reach the network (a fuzz target's) gives one of its own.
   virtual std::unique_ptr<AsyncConnection> makeConnection(uint32_t number, bool overEnet);

private:
   struct QueuedPacket
   {
      int32_t sequence;
      AsyncPacket packet;
   };
   struct QueuedMessage
   {
      int32_t sequence;
      UserMessage message;
   };

   /// Passes a member list's changes on to the client's delegates.
   void bindChatMembers(ChatMemberList& members, ChatMemberList::AddedNotification& onJoin,
                        ChatMemberList::RemovedNotification& onLeave, ChatMemberList::ChatNotification& onMessage);
   /// Passes the game statistics' changes on: the game state to the client's own handler,
   /// the rest to the client's delegates.
   void bindGameStats();
   /// Closes connection 1 to 4, or all four (5). The caller holds the writer side.
   void PrivateDisconnect(uint32_t type);
   /// Closes one connection; its object is freed once no poll can be running in it.
   void closeConnection(uint32_t number);
   /// Puts a new connection in its slot with the client's receivers (writer side held).
   AsyncConnection& openConnection(uint32_t number, bool overEnet);
   void BeginGameConnectAndAuth();
   void BeginLobbyChatConnect();
   void BeginGameChatConnect();
   /// Opens chat connection `number` to host:port, keeping only the connection of the
   /// server that named it (`server`) open beside it.
   void beginChatConnect(uint32_t number, uint32_t server, const std::string& host, const int32_t& port);
   void onLobbyConnected(bool success);
   void onGameConnected(bool success);
   /// A chat connection's connect result, or its loss.
   void onChatConnected(uint32_t number, bool success);

   // What the system messages do (the dispatch targets choose by name).
   void onLobbyAuthReply(const AsyncPacket& packet);
   void onGameAuthReply(const AsyncPacket& packet);
   /// "chat" on the lobby or game connection: where that chat server is.
   void setChatServer(const AsyncPacket& packet, std::string& host, int32_t& port);
   void onPlay(const AsyncPacket& packet);
   void onNoPlay();
   /// The game statistics report a new game state ("chst").
   void onGameStateChanged(int state);
   /// The server on connection 1 or 3 asks the client to quit.
   void onServerQuit(int connection);
   /// What both chat rooms do with a message: the handshake reply, members coming and
   /// going, chat lines and the players' versions (logged under the heading).
   void processChatRoomPacket(ChatMemberList& members, const AsyncPacket& packet, const char* versionsHeading);
   /// Registers the game chat's newcomers who hold no seat as spectators, and lets go of
   /// one who leaves.
   void followSpectators(const AsyncPacket& packet);
   /// The heading, then a line for each player's version.
   void logVersions(const char* heading, const AsyncPacket& packet);
   /// Hands the queued messages to their handlers in the order they arrived.
   void dispatchQueued();
   void freeRetiredConnections();
   void logReceived(const char* handler, const AsyncPacket& packet);

   // Session fields, guarded by mStateLock.
   std::string mUserToken = "$guest";
   std::string mGameName;
   int32_t mGameVersion;
   int32_t mClientFlags;
   int32_t mLobbyState = LobbyStateOffline;
   std::string mLobbyHost;
   int32_t mLobbyPort = 0;
   std::string mUserName;
   bool mUseUdp = false;
   std::string mLobbyChatHost;
   int32_t mLobbyChatPort = 0;
   std::string mGameHost;
   int32_t mGamePort = 0;
   std::string mGameChatHost;
   int32_t mGameChatPort = 0;
   bool mConnectGamePending = false;
   bool mLogOffPending = false;
   std::array<std::unique_ptr<AsyncConnection>, 4> mConnections;
   /// Closed connections whose poll may still be on the stack: freed when Poll ends.
   std::vector<std::unique_ptr<AsyncConnection>> mRetired;
   int mPollDepth = 0;

   // Received and not yet dispatched, guarded by mQueueLock.
   std::vector<QueuedPacket> mSystemQueue;
   std::vector<QueuedMessage> mUserQueue;
   int32_t mNextSequence = 0;
   /// Counts disconnects, so a dispatch stops when a handler disconnected the client.
   uint64_t mDisconnects = 0;

   TableList mTableList;
   ChatMemberList mLobbyChatMembers;
   GameStats mGameStats;
   ChatMemberList mGameChatMembers;

   ConnectDelegate mOnLobbyConnect;
   ConnectDelegate mOnGameConnect;
   ServerQuitDelegate mOnServerQuit;
   TextDelegate mOnLog;
   TextDelegate mOnLper;
   UserMessageDelegate mOnUserMessage;
   InitializeDelegate mOnInitialize;
   GameOverDelegate mOnGameOver;
   GameStats::GameStateNotification mOnGameStateChange;
   GameStats::LocalPlayerInfoNotification mOnLocalPlayerInfo;
   GameStats::PlayerJoinNotification mOnPlayerJoin;
   GameStats::PlayerLeaveNotification mOnPlayerLeave;
   GameStats::ScoreNotification mOnScore;
   GameStats::TurnNotification mOnTurn;
   GameStats::DrawNotification mOnDrawState;
   ChatMemberList::AddedNotification mOnLobbyJoin;
   ChatMemberList::RemovedNotification mOnLobbyLeave;
   ChatMemberList::ChatNotification mOnLobbyChatMessage;
   ChatMemberList::AddedNotification mOnGameChatJoin;
   ChatMemberList::RemovedNotification mOnGameChatLeave;
   ChatMemberList::ChatNotification mOnGameChatMessage;

   ReadWriteLock mStateLock;
   ReadWriteLock mQueueLock;
};
