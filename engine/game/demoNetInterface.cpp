/*
 * Splits information packets between the two sides of a server search. Answers go to the searching
 * side with the rest of the stream, while queries are answered from the address, flags and key
 * alone.
 */
#include "game/demoNetInterface.h"

#include "core/bitStream.h"
#include "game/net/infoPacket.h"
#include "game/net/serverQuery.h"

void DemoNetInterface::handleInfoPacket(const NetAddress* address, U8 packetType, BitStream* stream)
{
   U8 flags = 0;
   U32 key = 0;
   // The order is the wire order; each answer handler goes on reading right after the key.
   stream->readU8(&flags);
   stream->readU32(&key);
   // A packet too short for both fields is dropped before dispatch.
   if (stream->hasError())
      return;
   switch (packetType)
   {
   case InfoPacket::GameTypesAnswer: ServerQuery::handleGameTypesAnswer(address, stream); break;
   case InfoPacket::ServerListAnswer: ServerQuery::handleListAnswer(address, key, stream); break;
   case InfoPacket::PingAnswer: ServerQuery::handlePingAnswer(address, flags, key, stream); break;
   case InfoPacket::InfoAnswer: ServerQuery::handleInfoAnswer(address, flags, key, stream); break;
   case InfoPacket::MasterInfoQuery:
      if (getAllowConnections())
         ServerQuery::answerMasterInfoQuery(address, flags, key);
      break;
   case InfoPacket::PingQuery:
      if (getAllowConnections())
         ServerQuery::answerPingQuery(address, flags, key);
      break;
   case InfoPacket::InfoQuery:
      if (getAllowConnections())
         ServerQuery::answerInfoQuery(address, flags, key);
      break;
   // Unknown types are ignored without a reply.
   default: break;
   }
}
