// The client's getters (the session, the table list, the chat members, the game at the
// table) and its delegate setters.
#include "online/client/asyncClient.h"

// Copies the state out under the reader lock. It is a snapshot: the handlers and session
// operations change mLobbyState under the writer lock, so a caller must not assume it still holds
// after a later poll.
int AsyncClient::GetLobbyState()
{
   ReadLock reading(mStateLock);
   return mLobbyState;
}

// The server addresses are read without the lock: everything runs on the polling thread.
std::string AsyncClient::GetLobbyServer(int32_t& port)
{
   // Host and port come back from one call so that they are used as a pair; after a failed lobby
   // connect they are an empty string and 0.
   port = mLobbyPort;
   return mLobbyHost;
}

std::string AsyncClient::GetLobbyChatServer(int32_t& port)
{
   port = mLobbyChatPort;
   return mLobbyChatHost;
}

// The port belongs to whichever transport onPlay chose: the UDP port when the server named one,
// otherwise the TCP port. A refused table or a failed connect leaves an empty host and port 0.
std::string AsyncClient::GetGameServer(int32_t& port)
{
   port = mGamePort;
   return mGameHost;
}

// The host is already resolved: setChatServer stores the lobby's host here when the game server
// answers with the "0" shorthand.
std::string AsyncClient::GetGameChatServer(int32_t& port)
{
   port = mGameChatPort;
   return mGameChatHost;
}

// The client keeps no address for this one, so the answer is constant: an empty host, with the
// caller's port overwritten by 0 rather than left as it was.
std::string AsyncClient::GetExtraServer(int32_t& port)
{
   port = 0;
   return std::string();
}

// The lock is held for this call only. A loop that asks for the count and then for the rows takes
// the lock again for each getter, so it must not span a poll, which may clear or update the list.
int AsyncClient::GetTableCount()
{
   ReadLock reading(mStateLock);
   return mTableList.GetCount();
}

// The index is passed on unchecked, so it should come from a current GetTableCount. It is a
// position in the list and not the table's id; JoinTable wants the id returned here.
int AsyncClient::GetTableId(int index)
{
   ReadLock reading(mStateLock);
   return mTableList.GetAt(index).tableId;
}

int AsyncClient::GetTableNumber(int index)
{
   ReadLock reading(mStateLock);
   return mTableList.GetAt(index).tableNumber;
}

int AsyncClient::GetTableSpectators(int index)
{
   ReadLock reading(mStateLock);
   return mTableList.GetAt(index).spectators;
}

// Returns by value: the string is copied before the reader lock is released, so the caller's text
// survives a later update of the table list.
std::string AsyncClient::GetTableName0(int index)
{
   ReadLock reading(mStateLock);
   return mTableList.GetAt(index).name0;
}

std::string AsyncClient::GetTableAvatar0(int index)
{
   ReadLock reading(mStateLock);
   return mTableList.GetAt(index).avatar0;
}

int AsyncClient::GetTableAvatarFlags0(int index)
{
   ReadLock reading(mStateLock);
   return mTableList.GetAt(index).avatarFlags0;
}

int AsyncClient::GetTableRank0(int index)
{
   ReadLock reading(mStateLock);
   return mTableList.GetAt(index).rank0;
}

std::string AsyncClient::GetTableName1(int index)
{
   ReadLock reading(mStateLock);
   return mTableList.GetAt(index).name1;
}

std::string AsyncClient::GetTableAvatar1(int index)
{
   ReadLock reading(mStateLock);
   return mTableList.GetAt(index).avatar1;
}

int AsyncClient::GetTableAvatarFlags1(int index)
{
   ReadLock reading(mStateLock);
   return mTableList.GetAt(index).avatarFlags1;
}

int AsyncClient::GetTableRank1(int index)
{
   ReadLock reading(mStateLock);
   return mTableList.GetAt(index).rank1;
}

// The lobby's chat room has its own member list, apart from that of the game's room, and
// BeginLobbyConnect empties it. An index is therefore good only until the next poll or connect.
int AsyncClient::GetLobbyChatMemberCount()
{
   ReadLock reading(mStateLock);
   return mLobbyChatMembers.GetCount();
}

// Fills all four outputs under one lock, so they describe the same member. The table getters
// differ: they lock once per field.
void AsyncClient::GetLobbyChatMember(int index, std::string& name, std::string& avatar, int& avatarFlags, int& number)
{
   ReadLock reading(mStateLock);
   mLobbyChatMembers.GetAt(index, name, avatar, avatarFlags, number);
}

// This is the state of the game at the table, not the session state of GetLobbyState. SendDraw and
// Resign need both: the session in the game and this one equal to GameStatePlaying.
int AsyncClient::GetGameState()
{
   ReadLock reading(mStateLock);
   return mGameStats.getGameState();
}

// The suffix of the player getters is the seat passed to mGameStats, here 0. It does not mean the
// local player, whose seat may be either one.
std::string AsyncClient::GetPlayerName0()
{
   ReadLock reading(mStateLock);
   return mGameStats.getSeatName(0);
}

std::string AsyncClient::GetPlayerAvatar0()
{
   ReadLock reading(mStateLock);
   return mGameStats.getSeatAvatar(0);
}

int AsyncClient::GetPlayerAvatarFlags0()
{
   ReadLock reading(mStateLock);
   return mGameStats.getSeatAvatarFlags(0);
}

int AsyncClient::GetPlayerNumber0()
{
   ReadLock reading(mStateLock);
   return mGameStats.getSeatNumber(0);
}

std::string AsyncClient::GetPlayerName1()
{
   ReadLock reading(mStateLock);
   return mGameStats.getSeatName(1);
}

std::string AsyncClient::GetPlayerAvatar1()
{
   ReadLock reading(mStateLock);
   return mGameStats.getSeatAvatar(1);
}

int AsyncClient::GetPlayerAvatarFlags1()
{
   ReadLock reading(mStateLock);
   return mGameStats.getSeatAvatarFlags(1);
}

int AsyncClient::GetPlayerNumber1()
{
   ReadLock reading(mStateLock);
   return mGameStats.getSeatNumber(1);
}

// Spectators are not announced as such by the chat room: followSpectators adds the members of the
// game's chat room whose names match neither seat, so the count follows that room's joins and
// leaves.
int AsyncClient::GetSpectatorCount()
{
   ReadLock reading(mStateLock);
   return mGameStats.getSpectatorCount();
}

// The index counts spectators only; it is neither a seat number nor an index into the game's chat
// members.
std::string AsyncClient::GetSpectatorName(int index)
{
   ReadLock reading(mStateLock);
   return mGameStats.getSpectatorName(index);
}

std::string AsyncClient::GetSpectatorAvatar(int index)
{
   ReadLock reading(mStateLock);
   return mGameStats.getSpectatorAvatar(index);
}

int AsyncClient::GetSpectatorAvatarFlags(int index)
{
   ReadLock reading(mStateLock);
   return mGameStats.getSpectatorAvatarFlags(index);
}

int AsyncClient::GetSpectatorNumber(int index)
{
   ReadLock reading(mStateLock);
   return mGameStats.getSpectatorNumber(index);
}

int AsyncClient::GetScore0()
{
   ReadLock reading(mStateLock);
   return mGameStats.getScore0();
}

int AsyncClient::GetScore1()
{
   ReadLock reading(mStateLock);
   return mGameStats.getScore1();
}

// Also reflects the local player's own offer, since SendDraw applies it to mGameStats itself once
// the request has been sent.
bool AsyncClient::GetDrawOffered0()
{
   ReadLock reading(mStateLock);
   return mGameStats.getDrawOffered0();
}

bool AsyncClient::GetDrawOffered1()
{
   ReadLock reading(mStateLock);
   return mGameStats.getDrawOffered1();
}

int AsyncClient::GetTurnSeat()
{
   ReadLock reading(mStateLock);
   return mGameStats.getTurnSeat();
}

float AsyncClient::GetTurnTimeLeft()
{
   ReadLock reading(mStateLock);
   return mGameStats.getTurnTimeLeft();
}

// Counts everyone listed in the game's chat room, seated players included, so it can differ from
// GetSpectatorCount.
int AsyncClient::GetGameChatMemberCount()
{
   ReadLock reading(mStateLock);
   return mGameChatMembers.GetCount();
}

void AsyncClient::GetGameChatMember(int index, std::string& name, std::string& avatar, int& avatarFlags, int& number)
{
   ReadLock reading(mStateLock);
   mGameChatMembers.GetAt(index, name, avatar, avatarFlags, number);
}

// The delegate gets true only when the lobby server has answered the authentication, not when the
// transport connects, and false when the connect fails. As with the other setters, passing an
// unset delegate keeps the old one, so a delegate cannot be removed this way.
void AsyncClient::SetOnLobbyConnect(const ConnectDelegate& delegate)
{
   setDelegate(mStateLock, mOnLobbyConnect, delegate);
}

// Called with true after the game server's authentication reply, and with false either when the
// connect fails or when the lobby refuses the table.
void AsyncClient::SetOnGameConnect(const ConnectDelegate& delegate)
{
   setDelegate(mStateLock, mOnGameConnect, delegate);
}

// The delegate's result matters: returning false keeps the client from logging off, while
// returning true, or having no delegate set, lets the log-off go ahead.
void AsyncClient::SetOnServerQuit(const ServerQuitDelegate& delegate)
{
   setDelegate(mStateLock, mOnServerQuit, delegate);
}

void AsyncClient::SetOnLog(const TextDelegate& delegate)
{
   setDelegate(mStateLock, mOnLog, delegate);
}

void AsyncClient::SetOnLper(const TextDelegate& delegate)
{
   setDelegate(mStateLock, mOnLper, delegate);
}

void AsyncClient::SetOnUserMessage(const UserMessageDelegate& delegate)
{
   setDelegate(mStateLock, mOnUserMessage, delegate);
}

// Runs whenever the game is reported as playing, just before the state change delegate gets that
// same state.
void AsyncClient::SetOnInitialize(const InitializeDelegate& delegate)
{
   setDelegate(mStateLock, mOnInitialize, delegate);
}

void AsyncClient::SetOnGameOver(const GameOverDelegate& delegate)
{
   setDelegate(mStateLock, mOnGameOver, delegate);
}

void AsyncClient::SetOnGameStateChange(const GameStats::GameStateNotification& delegate)
{
   setDelegate(mStateLock, mOnGameStateChange, delegate);
}

// May be set before or after the game server is joined: bindGameStats binds a forwarder that looks
// this field up at each call.
void AsyncClient::SetOnLocalPlayerInfo(const GameStats::LocalPlayerInfoNotification& delegate)
{
   setDelegate(mStateLock, mOnLocalPlayerInfo, delegate);
}

void AsyncClient::SetOnPlayerJoin(const GameStats::PlayerJoinNotification& delegate)
{
   setDelegate(mStateLock, mOnPlayerJoin, delegate);
}

void AsyncClient::SetOnPlayerLeave(const GameStats::PlayerLeaveNotification& delegate)
{
   setDelegate(mStateLock, mOnPlayerLeave, delegate);
}

void AsyncClient::SetOnScore(const GameStats::ScoreNotification& delegate)
{
   setDelegate(mStateLock, mOnScore, delegate);
}

void AsyncClient::SetOnTurn(const GameStats::TurnNotification& delegate)
{
   setDelegate(mStateLock, mOnTurn, delegate);
}

void AsyncClient::SetOnDrawState(const GameStats::DrawNotification& delegate)
{
   setDelegate(mStateLock, mOnDrawState, delegate);
}

void AsyncClient::SetOnLobbyJoin(const ChatMemberList::AddedNotification& delegate)
{
   setDelegate(mStateLock, mOnLobbyJoin, delegate);
}

void AsyncClient::SetOnLobbyLeave(const ChatMemberList::RemovedNotification& delegate)
{
   setDelegate(mStateLock, mOnLobbyLeave, delegate);
}

void AsyncClient::SetOnLobbyChatMessage(const ChatMemberList::ChatNotification& delegate)
{
   setDelegate(mStateLock, mOnLobbyChatMessage, delegate);
}

void AsyncClient::SetOnGameChatJoin(const ChatMemberList::AddedNotification& delegate)
{
   setDelegate(mStateLock, mOnGameChatJoin, delegate);
}

void AsyncClient::SetOnGameChatLeave(const ChatMemberList::RemovedNotification& delegate)
{
   setDelegate(mStateLock, mOnGameChatLeave, delegate);
}

void AsyncClient::SetOnGameChatMessage(const ChatMemberList::ChatNotification& delegate)
{
   setDelegate(mStateLock, mOnGameChatMessage, delegate);
}
