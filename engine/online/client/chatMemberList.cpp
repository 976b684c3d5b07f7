/*
 * Keeps a room's members in arrival order and reports each change through a delegate copied from
 * the list beforehand. The add and remove handlers change the vector first and notify second, so a
 * receiver that asks for the count or a position sees the new state. Duplicate names are kept as
 * separate entries.
 */
#include "online/client/chatMemberList.h"

#include "online/client/avatarField.h"
#include "online/client/decimalText.h"
#include "online/client/lobbyCommands.h"

#include <algorithm>

void ChatMemberList::Clear()
{
   WriteLock writing(mLock);
   mMembers.clear();
}

void ChatMemberList::AddMembers(const AsyncPacket& packet)
{
   const AddedNotification added = readDelegate(mLock, mOnAdded);
   if (!added.isSet())
      return;
   // A trailing incomplete group is ignored: 7 arguments make two members.
   for (size_t at = 0; at + 3 <= packet.args.size(); at += 3)
   {
      const AvatarField avatar = ParseAvatarField(packet.args[at + 1]);
      ChatMember member{packet.args[at], avatar.avatar, avatar.flags, ReadDecimal(packet.args[at + 2])};
      mMembers.push_back(member);
      // Passes the local copy, so the references stay valid even if the receiver clears the list.
      added(member.name, member.avatar, member.avatarFlags, member.number);
   }
}

void ChatMemberList::RemoveMembers(const AsyncPacket& packet)
{
   const RemovedNotification removed = readDelegate(mLock, mOnRemoved);
   if (!removed.isSet())
      return;
   for (const std::string& name : packet.args)
   {
      const auto found = std::find_if(mMembers.begin(), mMembers.end(),
                                      [&](const ChatMember& member) { return member.name == name; });
      if (found != mMembers.end())
         mMembers.erase(found);
      removed(name);
   }
}

void ChatMemberList::OnChatLine(const AsyncPacket& packet)
{
   const ChatNotification chat = readDelegate(mLock, mOnChat);
   chat(packet.arg(1), packet.arg(0), packet.args.size() >= 3 && packet.args[2] == LobbyCommand::Whisper);
}

void ChatMemberList::GetAt(int index, std::string& name, std::string& avatar, int& avatarFlags, int& number) const
{
   // The sign is tested before the cast, which would turn -1 into a huge position.
   if (index < 0 || size_t(index) >= mMembers.size())
   {
      static const std::string Unknown = "?";
      name = Unknown;
      avatar = Unknown;
      avatarFlags = 0;
      number = 0;
      return;
   }
   const ChatMember& member = mMembers[size_t(index)];
   name = member.name;
   avatar = member.avatar;
   avatarFlags = member.avatarFlags;
   number = member.number;
}
