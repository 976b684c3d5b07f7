/*
 * Carries a script command with its arguments across a connection and calls the matching function
 * on the other side. sendRemoteCommand trims the arguments, makes sure the connection's string map
 * knows their tags and queues the event. The constructor replaces each tag's table id with the
 * connection's index for it, pack and unpack move the arguments in a compact code, and process
 * turns indexes back into text before executing the function. The event holds references to its
 * tagged strings until it is destroyed.
 */
#include "game/net/remoteCommandEvent.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "platform/platform.h"
#include "sim/connectionStringMap.h"
#include "sim/netConnection.h"
#include "sim/netStringTable.h"

#include <climits>
#include <cstring>

IMPLEMENT_CO_NETEVENT_V1(RemoteCommandEvent);

namespace
{
// These values are written to the stream in KindBits bits, which four kinds fill completely. Both
// ends must agree on them.
enum ArgumentKind : S32
{
   EmptyText = 0,
   PlainText = 1,
   TaggedText = 2,
   Integer = 3,
};
constexpr S32 KindBits = 2;
constexpr S32 CountBits = 5;

bool isTagged(const char* text)
{
   return text[0] == NetStringTable::TagMarker;
}

/// The id of a tagged text when the table knows it, else 0.
U32 liveTagId(const char* text)
{
   const U32 id = NetStringTable::idAfterFirstCharacter(text);
   return gNetStringTable && gNetStringTable->lookupString(id) ? id : 0;
}

/// Whether the text is exactly how its integer value prints. The magnitude travels in
/// at most 31 bits, so the one value whose magnitude does not fit goes as text.
bool readsAsInteger(const char* text, S32* value)
{
   if (text[0] != '-' && (text[0] < '0' || text[0] > '9'))
      return false;
   *value = Platform::atoi(text);
   if (*value == INT_MIN)
      return false;
   // Printing the value back rejects texts that would change on the way: "007" would return as "7"
   // and "12abc" as "12", so both travel as plain text.
   char printed[16];
   Platform::sprintf(printed, sizeof(printed), "%d", *value);
   return std::strcmp(printed, text) == 0;
}
} // namespace

// The arguments are stored without a bound check, so argc must not exceed MaxArguments;
// sendRemoteCommand cuts it first.
RemoteCommandEvent::RemoteCommandEvent(NetConnection* connection, S32 argc, const char** argv) : mArgc(argc)
{
   ConnectionStringMap* map = connection->getStringMap();
   for (S32 i = 0; i < argc; i++)
   {
      if (!isTagged(argv[i]))
      {
         mArgv[i] = argv[i];
         continue;
      }
      // A tag the table does not know holds nothing and travels as index 0.
      const U32 id = liveTagId(argv[i]);
      // Keeps the string in the table while the event waits to be sent; the destructor gives the
      // reference back through mTagIds.
      if (id != 0)
         gNetStringTable->incStringRef(id);
      mTagIds[i] = id;
      char index[16];
      // Table ids mean nothing to the peer, so the text now holds the marker and the connection's
      // index, which writeArgument parses back from the second character.
      Platform::sprintf(index, sizeof(index), "%c%u", NetStringTable::TagMarker, map ? map->findString(id) : 0);
      mArgv[i] = index;
   }
}

RemoteCommandEvent::~RemoteCommandEvent()
{
   if (!gNetStringTable)
      return;
   for (U32 id : mTagIds)
      gNetStringTable->removeString(id);
}

void RemoteCommandEvent::sendRemoteCommand(NetConnection* connection, S32 argc, const char** argv)
{
   if (!isTagged(argv[0]))
   {
      Con::errorf("Remote Command Error - command must be a tag.");
      return;
   }
   // Trailing empty arguments are not sent, but the command itself stays. Empty ones in the middle
   // are kept, because dropping them would shift those after them.
   while (argc > 1 && argv[argc - 1][0] == 0)
      argc--;
   if (argc > MaxArguments)
      argc = MaxArguments;
   // New map entries post their string events first, so the peer has them before the command.
   if (ConnectionStringMap* map = connection->getStringMap())
      for (S32 i = 0; i < argc; i++)
         if (const U32 id = isTagged(argv[i]) ? liveTagId(argv[i]) : 0)
            map->checkString(id);
   connection->queueEvent(new RemoteCommandEvent(connection, argc, argv));
}

//------------------------------------------------------------------------------
// The argument code

void RemoteCommandEvent::writeArgument(BitStream* stream, const char* text)
{
   S32 value = 0;
   if (text[0] == 0)
      stream->writeInt(EmptyText, KindBits);
   else if (isTagged(text))
   {
      stream->writeInt(TaggedText, KindBits);
      stream->writeInt(Platform::atoi(text + 1), ConnectionStringMap::IndexBits);
   }
   else if (readsAsInteger(text, &value))
   {
      stream->writeInt(Integer, KindBits);
      // Small numbers take fewer bits. After the kind and the sign, -300 writes a 0 flag (not
      // below 128), a 1 flag (below 32768) and 15 bits, 20 bits in all; 5 takes 11.
      const U32 magnitude = value < 0 ? U32(-value) : U32(value);
      stream->writeFlag(value < 0);
      if (stream->writeFlag(magnitude < 128))
         stream->writeInt(S32(magnitude), 7);
      else if (stream->writeFlag(magnitude < 32768))
         stream->writeInt(S32(magnitude), 15);
      else
         stream->writeInt(S32(magnitude), 31);
   }
   else
   {
      stream->writeInt(PlainText, KindBits);
      stream->writeString(text);
   }
}

// Must read in exactly the order writeArgument writes, or everything after it in the packet is
// misread. The buffer needs ArgumentSize bytes; an EmptyText leaves it empty.
void RemoteCommandEvent::readArgument(BitStream* stream, char* text)
{
   text[0] = 0;
   switch (stream->readInt(KindBits))
   {
   case PlainText:
      stream->readString(text);
      break;
   case TaggedText:
      Platform::sprintf(text, ArgumentSize, "%c%d", NetStringTable::TagMarker,
                        stream->readInt(ConnectionStringMap::IndexBits));
      break;
   case Integer:
   {
      const bool negative = stream->readFlag();
      S32 magnitude = 0;
      if (stream->readFlag())
         magnitude = stream->readInt(7);
      else if (stream->readFlag())
         magnitude = stream->readInt(15);
      else
         magnitude = stream->readInt(31);
      Platform::sprintf(text, ArgumentSize, "%d", negative ? -magnitude : magnitude);
      break;
   }
   default:
      break;
   }
}

//------------------------------------------------------------------------------

void RemoteCommandEvent::pack(NetConnection*, BitStream* stream)
{
   stream->writeInt(mArgc, CountBits);
   for (S32 i = 0; i < mArgc; i++)
      writeArgument(stream, mArgv[i].c_str());
}

void RemoteCommandEvent::unpack(NetConnection*, BitStream* stream)
{
   const S32 count = stream->readInt(CountBits);
   // Checked before mArgc is set, since CountBits can carry up to 31 and process sizes its arrays
   // by MaxArguments.
   if (count > MaxArguments)
   {
      NetConnection::setPacketError("Invalid packet.");
      return;
   }
   mArgc = count;
   char text[ArgumentSize];
   for (S32 i = 0; i < mArgc; i++)
   {
      readArgument(stream, text);
      mArgv[i] = text;
   }
}

void RemoteCommandEvent::process(NetConnection* connection)
{
   if (mArgc == 0 || !gNetStringTable)
      return;
   // From the last argument back, each tagged one is expanded with the (already
   // expanded) arguments after it.
   ConnectionStringMap* map = connection->getStringMap();
   const char* texts[MaxArguments];
   // Going backwards means the texts after i are final when i is expanded: with 4 arguments,
   // argument 1 gets the 2 texts from texts + 2.
   for (S32 i = mArgc - 1; i >= 0; i--)
   {
      if (isTagged(mArgv[i].c_str()))
      {
         const S32 index = Platform::atoi(mArgv[i].c_str() + 1);
         // Without a map, or with a negative index, the id falls back to 0.
         const U32 id = map && index >= 0 ? map->translateRemote(U32(index)) : 0;
         char expanded[ArgumentSize];
         gNetStringTable->expandString(id, expanded, sizeof(expanded), U32(mArgc - i - 1), texts + i + 1);
         mArgv[i] = expanded;
      }
      // Taken only after mArgv[i] has its final text, because assigning to the string later could
      // leave this pointer dangling.
      texts[i] = mArgv[i].c_str();
   }

   // The function's name is what follows the first blank of the expanded command: "12 Join" runs
   // serverCmdJoin, or clientCmdJoin on the side that opened the connection. Without a blank
   // nothing is called.
   const char* blank = std::strchr(texts[0], ' ');
   if (!blank)
      return;
   const std::string function = std::string(connection->isInitiatedHere() ? "clientCmd" : "serverCmd") + (blank + 1);
   // The function name takes the place of argument 0, so the connection id is the only possible
   // extra entry and one more slot is enough.
   const char* callArgv[MaxArguments + 1];
   S32 callArgc = 0;
   callArgv[callArgc++] = function.c_str();
   char connectionId[16];
   // Only the side that accepted the connection passes the id, ahead of the sent arguments, so a
   // serverCmd function can tell which connection called.
   if (!connection->isInitiatedHere())
   {
      Platform::sprintf(connectionId, sizeof(connectionId), "%u", connection->getId());
      callArgv[callArgc++] = connectionId;
   }
   for (S32 i = 1; i < mArgc; i++)
      callArgv[callArgc++] = texts[i];
   Con::execute(callArgc, callArgv);
}
