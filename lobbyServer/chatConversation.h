#pragma once
// A chat connection, lobby chat or game chat: log-on ("cath"), the members present in the
// room ("all" to whoever comes, "add" and "sub" to the others) and chat lines, which reach
// every member of the room with the sender's name. The lobby chat is one room; the game
// chat has one room per table.
#include "conversationContext.h"

#include "online/client/asyncPacket.h"

#include <functional>
#include <optional>
#include <vector>

class ChatConversation
{
public:
   /// The room an account's user enters; none refuses them.
   using RoomOf = std::function<std::optional<int>(const PlayerCard& card)>;

   ChatConversation(ConversationContext& context, RoomOf roomOf);

   Refusal onText(const PeerAddress& from, const AsyncPacket& packet);
   void onClosed(const PeerAddress& from);

private:
   struct Member
   {
      PeerAddress address;
      PlayerCard card;
      int room = 0;
   };

   Refusal logOn(const PeerAddress& from, const AsyncPacket& packet);
   const Member* find(const PeerAddress& address) const;
   /// Sends to every member of the room (in the order they came) but `except`.
   void sendToRoom(int room, std::string_view name, const std::vector<std::string>& args,
                   const PeerAddress* except = nullptr) const;

   ConversationContext& mContext;
   RoomOf mRoomOf;
   std::vector<Member> mMembers; ///< in the order they came
};
