// The client's core: its connections, the receive queues and their dispatch in Poll, and
// sending.
#include "online/client/asyncClient.h"

// Runs a client's connections and delivers what they receive on the thread that calls Poll. During
// a poll the receivers set by openConnection number each message from one counter and queue it
// under mQueueLock; dispatchQueued then takes the queues and calls the handlers in that order.
// Closed connections move to mRetired and are freed only when no poll is running. Session fields
// are guarded by mStateLock, which is taken again while already held, so the code relies on it
// allowing that.
std::unique_ptr<AsyncClient> AsyncClient::create(const std::string& gameName, int32_t gameVersion, int32_t flags,
                                                 GameStats::Clock clock)
{
   return std::unique_ptr<AsyncClient>(new AsyncClient(gameName, gameVersion, flags, std::move(clock)));
}

// GameStats gets a function rather than a name, so it sees the user name current at each call. The
// function captures this, which works because the client cannot be copied.
AsyncClient::AsyncClient(const std::string& gameName, int32_t gameVersion, int32_t flags, GameStats::Clock clock)
   : mGameName(gameName), mGameVersion(gameVersion), mClientFlags(flags | 2),
     mGameStats([this] { return GetUserName(); }, std::move(clock))
{
   bindChatMembers(mLobbyChatMembers, mOnLobbyJoin, mOnLobbyLeave, mOnLobbyChatMessage);
   bindChatMembers(mGameChatMembers, mOnGameChatJoin, mOnGameChatLeave, mOnGameChatMessage);
}

void AsyncClient::bindChatMembers(ChatMemberList& members, ChatMemberList::AddedNotification& onJoin,
                                  ChatMemberList::RemovedNotification& onLeave,
                                  ChatMemberList::ChatNotification& onMessage)
{
   // The list always stores its members; whether anyone hears of it is up to the client's
   // delegates, read when each change happens.
   members.SetOnAdded(forwardTo(mStateLock, onJoin));
   members.SetOnRemoved(forwardTo(mStateLock, onLeave));
   members.SetOnChat(forwardTo(mStateLock, onMessage));
}

AsyncClient::~AsyncClient()
{
   // A virtual call in a destructor runs this class's version, so an override of Disconnect is not
   // reached from here.
   Disconnect();
   // The locks and queues are declared after mRetired and so are destroyed before it. Clearing
   // here frees the connections while the members their receivers use still exist.
   mRetired.clear();
}

bool AsyncClient::Poll()
{
   bool alive = false;
   bool connectGame = false;
   bool logOff = false;
   {
      WriteLock writing(mStateLock);
      if (mLobbyState == LobbyStateOffline)
      {
         freeRetiredConnections();
         return false;
      }
      // While the depth is above zero freeRetiredConnections does nothing, which keeps a
      // connection alive if its own poll closes it.
      ++mPollDepth;
      // Completions run inside these polls and may close or replace any connection (even
      // the one being polled): closed ones wait in mRetired until the poll is over.
      for (size_t i = 0; i < mConnections.size(); ++i)
         if (mConnections[i])
            alive = mConnections[i]->poll() || alive;
      --mPollDepth;
      // Both requests are taken and cleared before the dispatch, so one raised by a handler during
      // dispatch waits for the next Poll. If both are set, the log-off wins and the game connect
      // is dropped.
      connectGame = std::exchange(mConnectGamePending, false);
      logOff = std::exchange(mLogOffPending, false);
   }

   if (!alive)
   {
      // This comes before any dispatch, so messages queued by this last poll are discarded with
      // the queues.
      Disconnect();
      freeRetiredConnections();
      return false;
   }
   dispatchQueued();
   if (logOff)
      Disconnect();
   else if (connectGame)
      BeginGameConnectAndAuth();
   freeRetiredConnections();
   return true;
}

void AsyncClient::dispatchQueued()
{
   std::vector<QueuedPacket> systemQueue;
   std::vector<QueuedMessage> userQueue;
   int32_t received = 0;
   uint64_t disconnects = 0;
   {
      // Swapping the queues out lets handlers run without mQueueLock, and new messages collect in
      // the emptied queues. The counter restarts in the same locked step, so every batch is
      // numbered from 0.
      WriteLock writing(mQueueLock);
      systemQueue.swap(mSystemQueue);
      userQueue.swap(mUserQueue);
      received = std::exchange(mNextSequence, 0);
      disconnects = mDisconnects;
   }

   // Both queues share one sequence: merged by it, the messages keep their arrival order.
   size_t nextSystem = 0, nextUser = 0;
   // With system messages numbered 0 and 2 and a user message numbered 1, the calls go system,
   // user, system. A number belongs to exactly one queue, since both receivers draw from
   // mNextSequence.
   for (int32_t sequence = 0; sequence < received; ++sequence)
   {
      if (nextSystem < systemQueue.size() && systemQueue[nextSystem].sequence == sequence)
      {
         const AsyncPacket& packet = systemQueue[nextSystem++].packet;
         switch (packet.connection)
         {
         case LobbyConnectionNumber: ProcessSystemPacketLobby(packet); break;
         case LobbyChatConnectionNumber: ProcessSystemPacketLobbyChat(packet); break;
         case GameConnectionNumber: ProcessSystemPacketGame(packet); break;
         case GameChatConnectionNumber: ProcessSystemPacketGameChat(packet); break;
         default: break;
         }
      }
      if (nextUser < userQueue.size() && userQueue[nextUser].sequence == sequence)
         readDelegate(mStateLock, mOnUserMessage)(userQueue[nextUser++].message);

      // A handler that disconnected the client dropped what was still queued.
      ReadLock reading(mQueueLock);
      if (mDisconnects != disconnects)
         return;
   }
}

void AsyncClient::Disconnect()
{
   {
      // Connections are closed before the queues are cleared, so anything queued up to the close
      // is dropped too. The state lock is released before the queue lock is taken.
      WriteLock writing(mStateLock);
      PrivateDisconnect(AllConnectionsNumber);
   }
   WriteLock writing(mQueueLock);
   mSystemQueue.clear();
   mUserQueue.clear();
   mNextSequence = 0;
   // Tells a dispatchQueued further up the stack to stop; its batch is in local queues that the
   // clearing above does not touch.
   ++mDisconnects;
}

// A type outside 1 to 5 closes nothing but still clears the pending log-off.
void AsyncClient::PrivateDisconnect(uint32_t type)
{
   Log("AsyncClient::PrivateDisconnect() type = " + std::to_string(type));
   if (type == AllConnectionsNumber)
      for (uint32_t number = LobbyConnectionNumber; number <= GameChatConnectionNumber; ++number)
         closeConnection(number);
   else if (type >= LobbyConnectionNumber && type <= GameChatConnectionNumber)
      closeConnection(type);
   // A log-on started from a failure's delegate is not undone by the log-off that failure
   // asked for.
   mLogOffPending = false;
}

void AsyncClient::closeConnection(uint32_t number)
{
   // Connection numbers start at 1 and slots at 0; the callers keep the number within 1 to 4.
   std::unique_ptr<AsyncConnection>& slot = mConnections[number - 1];
   if (!slot)
      return;
   // Losing a chat connection leaves the session state as it is.
   if (number == LobbyConnectionNumber || number == GameConnectionNumber)
      mLobbyState = LobbyStateOffline;
   slot->close();
   // Moving the pointer empties the slot, so a repeated close returns early, while the object
   // stays at its address for a poll still on the stack.
   mRetired.push_back(std::move(slot));
}

void AsyncClient::freeRetiredConnections()
{
   WriteLock writing(mStateLock);
   if (mPollDepth == 0)
      mRetired.clear();
}

std::unique_ptr<AsyncConnection> AsyncClient::makeConnection(uint32_t /*number*/, bool overEnet)
{
   return overEnet ? makeEnetConnection() : makeTcpConnection();
}

AsyncConnection& AsyncClient::openConnection(uint32_t number, bool overEnet)
{
   std::unique_ptr<AsyncConnection>& slot = mConnections[number - 1];
   // The assignment frees any connection still in the slot at once, so one that may be inside its
   // poll must go through closeConnection first.
   slot = makeConnection(number, overEnet);
   slot->setSystemReceiver(AsyncConnection::SystemReceiver([this](const AsyncPacket& packet) {
      // Numbering and queueing share one lock, so queue order and sequence order cannot diverge.
      WriteLock writing(mQueueLock);
      mSystemQueue.push_back({mNextSequence++, packet});
   }));
   slot->setUserReceiver(AsyncConnection::UserReceiver([this](const UserMessage& message) {
      WriteLock writing(mQueueLock);
      mUserQueue.push_back({mNextSequence++, message});
   }));
   return *slot;
}

bool AsyncClient::SendPacket(uint32_t connection, bool reliable, bool isSystem, std::string_view name,
                             const std::vector<std::string>& args)
{
   if (connection < LobbyConnectionNumber || connection > GameChatConnectionNumber)
      return false;
   // Held through the send, so no other thread can close the connection in between.
   WriteLock writing(mStateLock);
   AsyncConnection* open = mConnections[connection - 1].get();
   if (!open)
      return false;
   const AsyncPacket packet = AsyncPacket::Build(connection, isSystem, name, args);
   return open->send(packet.text.c_str(), packet.text.size() + 1, reliable);
}

bool AsyncClient::SendSystem(uint32_t connection, std::string_view name, std::initializer_list<std::string> args)
{
   return SendPacket(connection, true, true, name, std::vector<std::string>(args));
}

void AsyncClient::Log(const std::string& text)
{
   readDelegate(mStateLock, mOnLog)(text);
}

// Returns a copy, which stays valid after the lock is released.
std::string AsyncClient::GetUserName()
{
   ReadLock reading(mStateLock);
   return mUserName;
}
