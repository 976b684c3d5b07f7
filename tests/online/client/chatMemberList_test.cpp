/*
 * Checks a chat member list by feeding it parsed messages and comparing the notifications it sends
 * and the names it keeps. Members arrive in groups of three arguments: name, avatar and number.
 * Notifications have to be set before members are added, or nothing is stored.
 */
#include "online/client/chatMemberList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
AsyncPacket message(const char* text)
{
   return AsyncPacket::Parse(LobbyChatConnectionNumber, text);
}

class ChatMemberListTest : public ::testing::Test
{
protected:
   // Turns all three notifications into lines of one list, so a test can compare the order across
   // them.
   void listen()
   {
      members.SetOnAdded(ChatMemberList::AddedNotification(
         [this](const std::string& name, const std::string& avatar, int flags, int number) {
            heard.push_back("added " + name + " " + avatar + " " + std::to_string(flags) + " " + std::to_string(number));
         }));
      members.SetOnRemoved(ChatMemberList::RemovedNotification([this](const std::string& name) { heard.push_back("removed " + name); }));
      members.SetOnChat(ChatMemberList::ChatNotification([this](const std::string& sender, const std::string& text, bool whisper) {
         heard.push_back(sender + (whisper ? " whispers " : " says ") + text);
      }));
   }
   std::vector<std::string> names() const
   {
      std::vector<std::string> found;
      for (int i = 0; i < members.GetCount(); ++i)
      {
         std::string name, avatar;
         int flags = 0, number = 0;
         members.GetAt(i, name, avatar, flags, number);
         found.push_back(name);
      }
      return found;
   }

   ChatMemberList members;
   std::vector<std::string> heard;
};

TEST_F(ChatMemberListTest, NothingIsStoredWhileNoOneListens)
{
   members.AddMembers(message("$add:ann,a,1"));
   EXPECT_EQ(members.GetCount(), 0);
}

TEST_F(ChatMemberListTest, MembersComeAndGo)
{
   listen();
   // Ann's second argument decodes to "A:4 F:1", giving avatar 4 and flags 1; Bo's plain "b" is
   // the avatar itself, with flags 0.
   members.AddMembers(message("$all:ann,A%3a4+F%3a1,17,bo,b,2,cy,c")); // the last group is incomplete
   members.AddMembers(message("$add:ann,x,3"));
   // Ann is in the list twice by now and only the first entry goes, which leaves bo, ann. A name
   // not in the list is still announced as removed.
   members.RemoveMembers(message("$sub:ann,nobody"));
   EXPECT_EQ(heard, (std::vector<std::string>{"added ann 4 1 17", "added bo b 0 2", "added ann x 0 3", "removed ann",
                                              "removed nobody"}));
   EXPECT_EQ(names(), (std::vector<std::string>{"bo", "ann"}));

   std::string name, avatar;
   int flags = 5, number = 5;
   // Index 2 is one past the end of two members: the outputs are overwritten with "?" and 0, not
   // left at 5.
   members.GetAt(2, name, avatar, flags, number);
   EXPECT_EQ(name + avatar + std::to_string(flags) + std::to_string(number), "??00");
   members.Clear();
   EXPECT_EQ(members.GetCount(), 0);
}

TEST_F(ChatMemberListTest, ChatLinesTellWhispers)
{
   listen();
   members.OnChatLine(message("$chat:hello,ann"));
   members.OnChatLine(message("$chat:psst,bo,whisper"));
   // Only the exact lower-case word marks a whisper. In the next message the missing text and
   // sender read as empty, giving " says ".
   members.OnChatLine(message("$chat:loud,cy,Whisper"));
   members.OnChatLine(message("$chat"));
   EXPECT_EQ(heard, (std::vector<std::string>{"ann says hello", "bo whispers psst", "cy says loud", " says "}));
}
}
