#pragma once
// The server's conversations with its clients, one per connection kind: the lobby, the
// lobby chat, the game (over TCP and ENet) and the game chat, with the tables they share.
// A text a conversation cannot take closes that connection alone, with one printed line
// that names the connection and the message (never its arguments: a log-on carries a
// token); every other connection goes on.
#include "chatConversation.h"
#include "conversationContext.h"
#include "gameConversation.h"
#include "lobbyConversation.h"
#include "tables.h"

#include <string_view>

class Conversations
{
public:
   Conversations(const ServerSettings& settings, const std::array<uint16_t, ServiceNames.size()>& ports,
                 Outbox& outbox);

   void onText(const PeerAddress& from, std::string_view text);
   /// The connection closed (either end closed it); its user leaves what they were in.
   void onClosed(const PeerAddress& from);

private:
   ConversationContext mContext;
   Tables mTables;
   LobbyConversation mLobby;
   ChatConversation mLobbyChat;
   GameConversation mGame;
   ChatConversation mGameChat;
};
