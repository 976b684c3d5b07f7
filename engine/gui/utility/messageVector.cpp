#include "gui/utility/messageVector.h"

#include "console/console.h"
#include "console/core/fileObject.h"
#include "console/script/lexer.h"
#include "platform/scriptConversions.h"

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
   line.message = new char[length + 1];
   std::memcpy(line.message, text, length + 1);
   line.messageTag = tag;
   mMessageLines.insert(position, line);
   tellSpectators(LineInsertedMessage, position);
}

void MessageVector::deleteLine(U32 position)
{
   if (position >= mMessageLines.size())
      return;
   delete[] mMessageLines[position].message;
   mMessageLines.erase(position);
   tellSpectators(LineDeletedMessage, position);
}

void MessageVector::registerSpectator(SpectatorCallback callback, void* key)
{
   if (findSpectator(key) >= 0)
      return;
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
      buffer.assign(tag.size() + 4 * std::strlen(line.message) + 1, '\0');
      std::memcpy(buffer.data(), tag.data(), tag.size());
      expandEscapeString(buffer.data() + tag.size(), line.message);
      file.appendLine(buffer.c_str());
   }
   file.closeFile();
   return true;
}

//------------------------------------------------------------------------------
// Script methods

namespace
{
/// An index argument compared unsigned, as the vector's bounds checks do.
U32 lineIndex(const char* text)
{
   return U32(scriptAtoi(text));
}
} // namespace

ConsoleMethod(MessageVector, clear, void, 2, 2, "Clear the message vector.")
{
   while (object->getNumLines() > 0)
      object->deleteLine(object->getNumLines() - 1);
}

ConsoleMethod(MessageVector, pushBackLine, void, 3, 4, "(string msg, int tag=0)Push a line onto the back of the list.")
{
   object->insertLine(object->getNumLines(), argv[2], argc > 3 ? scriptAtoi(argv[3]) : 0);
}

ConsoleMethod(MessageVector, popBackLine, bool, 2, 2, "()Pop a line from the back of the list; destroys the line.")
{
   if (object->getNumLines() == 0)
   {
      Con::errorf("MessageVector::popBackLine(): underflow");
      return false;
   }
   object->deleteLine(object->getNumLines() - 1);
   return true;
}

ConsoleMethod(MessageVector, pushFrontLine, void, 3, 4, "(string msg, int tag=0)Push a line onto the front of the vector.")
{
   object->insertLine(0, argv[2], argc > 3 ? scriptAtoi(argv[3]) : 0);
}

ConsoleMethod(MessageVector, popFrontLine, bool, 2, 2, "Pop a line from the front of the vector, destroying the line.")
{
   if (object->getNumLines() == 0)
   {
      Con::errorf("MessageVector::popFrontLine(): underflow");
      return false;
   }
   object->deleteLine(0);
   return true;
}

ConsoleMethod(MessageVector, insertLine, bool, 4, 5,
              "(int insertPos, string msg, int tag=0)Insert a new line into the vector at the specified position.")
{
   const U32 position = lineIndex(argv[2]);
   if (position > object->getNumLines())
      return false;
   object->insertLine(position, argv[3], argc > 4 ? scriptAtoi(argv[4]) : 0);
   return true;
}

ConsoleMethod(MessageVector, deleteLine, bool, 3, 3, "(int deletePos)Delete the line at the specified position.")
{
   const U32 position = lineIndex(argv[2]);
   if (position >= object->getNumLines())
      return false;
   object->deleteLine(position);
   return true;
}

ConsoleMethod(MessageVector, dump, bool, 3, 4,
              "(string filename, string header=NULL)Dump the message vector to a file, optionally prefixing a header.")
{
   return object->dump(argv[2], argc > 3 ? argv[3] : nullptr);
}

ConsoleMethod(MessageVector, getNumLines, S32, 2, 2, "Get the number of lines in the vector.")
{
   return S32(object->getNumLines());
}

ConsoleMethod(MessageVector, getLineTextByTag, const char*, 3, 3,
              "(int tag)Scan through the lines in the vector, returning the first line that has a matching tag.")
{
   const S32 tag = scriptAtoi(argv[2]);
   for (U32 i = 0; i < object->getNumLines(); ++i)
      if (object->getLine(i).messageTag == tag)
         return object->getLine(i).message;
   return "";
}

ConsoleMethod(MessageVector, getLineIndexByTag, S32, 3, 3,
              "(int tag)Scan through the vector, returning the line number of the first line that matches the "
              "specified tag; else returns -1 if no match was found.")
{
   const S32 tag = scriptAtoi(argv[2]);
   for (U32 i = 0; i < object->getNumLines(); ++i)
      if (object->getLine(i).messageTag == tag)
         return S32(i);
   return -1;
}

ConsoleMethod(MessageVector, getLineText, const char*, 3, 3, "(int line)Get the text at a specified line.")
{
   const U32 index = lineIndex(argv[2]);
   if (index >= object->getNumLines())
   {
      Con::errorf("MessageVector::getLineText(con): out of bounds line");
      return "";
   }
   return object->getLine(index).message;
}

ConsoleMethod(MessageVector, getLineTag, S32, 3, 3, "(int line)Get the tag of a specified line.")
{
   const U32 index = lineIndex(argv[2]);
   if (index >= object->getNumLines())
   {
      Con::errorf("MessageVector::getLineTag(con): out of bounds line");
      return 0;
   }
   return object->getLine(index).messageTag;
}
