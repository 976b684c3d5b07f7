#pragma once
// The people present in one chat room, kept by the chat connection's "all", "add" and
// "sub" messages, with the room's chat lines passed on. Each change is passed on through
// the list's notifications.
#include "online/client/asyncDelegate.h"
#include "online/client/asyncPacket.h"
#include "online/client/readWriteLock.h"

#include <cstdint>
#include <string>
#include <vector>

struct ChatMember
{
   std::string name;
   std::string avatar;
   int32_t avatarFlags = 0;
   int32_t number = 0;
};

class ChatMemberList
{
public:
   using AddedNotification = AsyncDelegate<void(const std::string& name, const std::string& avatar, int avatarFlags, int number)>;
   using RemovedNotification = AsyncDelegate<void(const std::string& name)>;
   using ChatNotification = AsyncDelegate<void(const std::string& sender, const std::string& text, bool whisper)>;

   void Clear();
   /// "all" or "add": groups of three (name, avatar field, number), each appended and
   /// notified; nothing is stored while no one is notified.
   void AddMembers(const AsyncPacket& packet);
   /// "sub": names, each removed (its first entry) and notified, present or not.
   void RemoveMembers(const AsyncPacket& packet);
   /// "chat": the text, the sender and "whisper" when it is one.
   void OnChatLine(const AsyncPacket& packet);

   int GetCount() const { return int(mMembers.size()); }
   /// The member at that position; "?", "?", 0 and 0 outside the list.
   void GetAt(int index, std::string& name, std::string& avatar, int& avatarFlags, int& number) const;

   void SetOnAdded(const AddedNotification& notification) { setDelegate(mLock, mOnAdded, notification); }
   void SetOnRemoved(const RemovedNotification& notification) { setDelegate(mLock, mOnRemoved, notification); }
   void SetOnChat(const ChatNotification& notification) { setDelegate(mLock, mOnChat, notification); }

private:
   std::vector<ChatMember> mMembers;
   AddedNotification mOnAdded;
   RemovedNotification mOnRemoved;
   ChatNotification mOnChat;
   ReadWriteLock mLock;
};
