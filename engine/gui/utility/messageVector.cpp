/*
 * Owns the text of each line and reports changes to subscribed spectators synchronously, from
 * inside the changing call. A new spectator first hears of the existing lines as inserts, and a
 * leaving one hears of them as deletions, so it can build and tear down its own state with the
 * same handlers. Callbacks may change the subscriptions, so messages are sent by key and each key
 * is looked up again just before its call.
 */
#include "gui/utility/messageVector.h"

#include "console/console.h"
#include "console/core/fileObject.h"
#include "console/script/lexer.h"

#include <cstring>
#include <string>

IMPLEMENT_CONOBJECT(MessageVector);

MessageVector::MessageVector() = default;

MessageVector::~MessageVector()
{
   for (MessageLine& line : mMessageLines)
      delete[] line.message;
}

void MessageVector::onRemove()
{
   // The lines stay until destruction: spectators may still read them while they
   // hear of the deletions.
   Vector<void*> keys;
   for (const Spectator& spectator : mSpectators)
      keys.push_back(spectator.key);
   // Each spectator hears of the deletions from the last index down, so the indices still to come
   // stay valid in its own list.
   for (void* key : keys)
      for (U32 i = mMessageLines.size(); i-- > 0;)
         tellSpectator(key, LineDeletedMessage, i);
   for (void* key : keys)
      tellSpectator(key, VectorDeletedMessage, 0);
   mSpectators.clear();
   Parent::onRemove();
}

S32 MessageVector::findSpectator(void* key) const
{
   for (U32 i = 0; i < mSpectators.size(); ++i)
      if (mSpectators[i].key == key)
         return S32(i);
   return -1;
}

void MessageVector::tellSpectator(void* key, MessageCode message, U32 argument)
{
   // Looked up for every call because an earlier callback may have removed the key or moved its
   // entry.
   const S32 index = findSpectator(key);
   if (index >= 0)
      mSpectators[index].callback(key, message, argument);
}

void MessageVector::tellSpectators(MessageCode message, U32 argument)
{
   Vector<void*> keys;
   for (const Spectator& spectator : mSpectators)
      keys.push_back(spectator.key);
   for (void* key : keys)
      tellSpectator(key, message, argument);
}

void MessageVector::insertLine(U32 position, const char* text, S32 tag)
{
   if (position > mMessageLines.size())
      return;
   const size_t length = std::strlen(text);
   MessageLine line;
   // The extra byte holds the terminating zero, which the copy below includes.
   line.message = new char[length + 1];
   std::memcpy(line.message, text, length + 1);
   line.messageTag = tag;
   mMessageLines.insert(position, line);
   // Sent after the insert, so a spectator can already read the new line at this position.
   tellSpectators(LineInsertedMessage, position);
}

void MessageVector::deleteLine(U32 position)
{
   if (position >= mMessageLines.size())
      return;
   // The text is gone before the spectators are told; they get the index alone and must not expect
   // to read the deleted line.
   delete[] mMessageLines[position].message;
   mMessageLines.erase(position);
   tellSpectators(LineDeletedMessage, position);
}

void MessageVector::registerSpectator(SpectatorCallback callback, void* key)
{
   if (findSpectator(key) >= 0)
      return;
   // Added before the replay, since tellSpectator calls subscribed keys only.
   mSpectators.push_back({callback, key});
   for (U32 i = 0; i < mMessageLines.size(); ++i)
      tellSpectator(key, LineInsertedMessage, i);
}

void MessageVector::unregisterSpectator(void* key)
{
   if (findSpectator(key) < 0)
   {
      Con::errorf("MessageVector::unregisterSpectator: tried to unregister a spectator that isn't subscribed!");
      return;
   }
   for (U32 i = mMessageLines.size(); i-- > 0;)
      tellSpectator(key, LineDeletedMessage, i);
   // Searched for again because a callback during the replay may have unsubscribed the key or
   // shifted the list.
   const S32 index = findSpectator(key);
   if (index >= 0)
      mSpectators.erase(U32(index));
}

bool MessageVector::dump(const char* fileName, const char* header)
{
   Con::printf("Dumping message vector %s to %s...", getName() ? getName() : "", fileName);
   FileObject file;
   if (!file.openWriteStream(fileName, false))
      return false;
   if (header)
      file.appendLine(header);
   file.appendLine(std::to_string(mMessageLines.size()).c_str());
   std::string buffer;
   for (const MessageLine& line : mMessageLines)
   {
      // Up to four bytes for every byte of the text, after the tag.
      const std::string tag = std::to_string(line.messageTag) + " ";
      // For tag 7 and the text "hello" this is 2 bytes for "7 ", 20 for the escaped text and 1 for
      // the terminating zero, 23 in all.
      buffer.assign(tag.size() + 4 * std::strlen(line.message) + 1, '\0');
      std::memcpy(buffer.data(), tag.data(), tag.size());
      expandEscapeString(buffer.data() + tag.size(), line.message);
      file.appendLine(buffer.c_str());
   }
   file.closeFile();
   return true;
}
