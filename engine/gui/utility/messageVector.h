#pragma once
// An ordered list of text lines, each with an integer tag (chat logs, message
// histories). Spectators subscribe and are told of every inserted and deleted line and
// of the vector's removal; the vector can write itself to a text file.
#include "console/objects/simObject.h"
#include "core/tVector.h"

class MessageVector : public SimObject
{
   typedef SimObject Parent;

public:
   enum MessageCode : U32
   {
      LineInsertedMessage = 0,
      LineDeletedMessage = 1,
      VectorDeletedMessage = 2,
   };
   /// Told of a change; key is what the spectator subscribed with.
   typedef void (*SpectatorCallback)(void* key, MessageCode message, U32 argument);

   struct MessageLine
   {
      char* message; ///< own copy
      S32 messageTag;
   };

   MessageVector();
   ~MessageVector() override;
   void onRemove() override;

   /// Inserts a copy of the text at the position (later lines move back).
   virtual void insertLine(U32 position, const char* text, S32 tag);
   /// Removes the line at the position (later lines move forward).
   virtual void deleteLine(U32 position);

   /// Subscribes the key and replays a line-inserted message for every line.
   void registerSpectator(SpectatorCallback callback, void* key);
   /// Replays a line-deleted message for every line, last first, then forgets the key.
   void unregisterSpectator(void* key);
   /// Writes the header (when given), the line count and every line as "tag text",
   /// the text escaped, each line ending CR LF. False when the file cannot be opened.
   bool dump(const char* fileName, const char* header = nullptr);

   U32 getNumLines() const { return mMessageLines.size(); }
   const MessageLine& getLine(U32 index) const { return mMessageLines[index]; }

   DECLARE_CONOBJECT(MessageVector);

private:
   struct Spectator
   {
      SpectatorCallback callback;
      void* key;
   };

   /// Sends the message to every spectator subscribed now. A spectator that leaves
   /// (or joins) during the walk is skipped (or not called) from then on.
   void tellSpectators(MessageCode message, U32 argument);
   /// Calls the key's callback when the key is still subscribed.
   void tellSpectator(void* key, MessageCode message, U32 argument);
   S32 findSpectator(void* key) const;

   Vector<MessageLine> mMessageLines;
   Vector<Spectator> mSpectators;
};
