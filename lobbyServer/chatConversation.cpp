/*
 * Runs chat rooms over one member list, in which each entry ties a connection to a copy of its
 * user's card and a room number. A connection must first log on, which picks its room through
 * mRoomOf; after that it may send only chat lines, which are relayed to that room. onClosed takes
 * the entry out and tells those who remain. A returned reason means the text was refused, null
 * that it was taken.
 */
#include "chatConversation.h"

#include "report.h"

#include "online/client/lobbyCommands.h"

#include <algorithm>

namespace
{
/// A member's group of three in "all" and "add": name, avatar field, number.
void appendMember(std::vector<std::string>& args, const PlayerCard& card)
{
   args.insert(args.end(), {card.name, card.avatar, std::to_string(card.number)});
}
}

ChatConversation::ChatConversation(ConversationContext& context, RoomOf roomOf)
   : mContext(context), mRoomOf(std::move(roomOf))
{
}

Refusal ChatConversation::onText(const PeerAddress& from, const AsyncPacket& packet)
{
   const Member* member = find(from);
   if (!member)
      return packet.isSystem && packet.name == LobbyCommand::ChatAuth ? logOn(from, packet) : "not logged on";
   if (!packet.isSystem || packet.name != LobbyCommand::Chat)
      return "unexpected in a chat room";
   // A NUL ("%00") would end the line early on the members' streams and start another.
   if (packet.args.size() != 2 || packet.args[1] != LobbyCommand::UserSender ||
       packet.args[0].find('\0') != std::string::npos)
      return "malformed";
   // The sender gets its own line back too, since no exception is passed. The name comes from the
   // stored card, not from the packet.
   sendToRoom(member->room, LobbyCommand::Chat, {packet.args[0], member->card.name});
   return nullptr;
}

Refusal ChatConversation::logOn(const PeerAddress& from, const AsyncPacket& packet)
{
   const Account* account = mContext.settings.accounts.authenticate(packet.args);
   if (!account)
      return "unknown token or network version";
   const std::optional<int> room = mRoomOf(account->card);
   if (!room)
      return "no room for this user";
   report("%s: peer %d is %s", serviceName(from.service), from.peer, account->card.name.c_str());

   mContext.sendSystem(from, LobbyCommand::ChatAuth, {"chatServerVersion", mContext.settings.chatServerVersion});
   // The newcomer joins the list before the room is gathered, so its own card is in what it
   // receives, in last place.
   mMembers.push_back(Member{from, account->card, *room});
   std::vector<std::string> present;
   for (const Member& member : mMembers)
      if (member.room == *room)
         appendMember(present, member.card);
   mContext.sendSystem(from, LobbyCommand::AllMembers, present);
   std::vector<std::string> added;
   appendMember(added, account->card);
   // The newcomer is left out here because the full list already gave it its own card.
   sendToRoom(*room, LobbyCommand::AddMembers, added, &from);
   return nullptr;
}

void ChatConversation::onClosed(const PeerAddress& from)
{
   const auto member = std::find_if(mMembers.begin(), mMembers.end(),
                                    [&](const Member& present) { return present.address == from; });
   if (member == mMembers.end())
      return;
   // Copied because erase destroys the entry while its room and name are still needed. Erasing
   // first also keeps the message from going to the closed connection.
   const Member gone = *member;
   mMembers.erase(member);
   sendToRoom(gone.room, LobbyCommand::SubMembers, {gone.card.name});
}

const ChatConversation::Member* ChatConversation::find(const PeerAddress& address) const
{
   for (const Member& member : mMembers)
      if (member.address == address)
         return &member;
   return nullptr;
}

void ChatConversation::sendToRoom(int room, std::string_view name, const std::vector<std::string>& args,
                                  const PeerAddress* except) const
{
   // One text for the whole room.
   const std::string text = AsyncPacket::Build(0, true, name, args).text;
   for (const Member& member : mMembers)
      if (member.room == room && !(except && member.address == *except))
         mContext.outbox.send(member.address, text);
}
