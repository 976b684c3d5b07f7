/*
 * Carries one string map assignment to the peer. The sender packs slot and text; the receiver
 * interns the text under an id of its own table, and process then enters slot and id in the
 * connection's map. Back on the sender, the delivery notice confirms the slot. The event keeps one
 * network reference to its id for as long as it exists.
 */
#include "sim/netStringEvent.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "sim/connectionStringMap.h"
#include "sim/netConnection.h"
#include "sim/netStringTable.h"

IMPLEMENT_CO_NETEVENT_V1(NetStringEvent);

// The default id 0 is not live, so an event built for receiving takes no reference here.
NetStringEvent::NetStringEvent(U32 index, U32 id) : mIndex(index), mId(id)
{
   if (gNetStringTable)
      gNetStringTable->incStringRef(id);
}

NetStringEvent::~NetStringEvent()
{
   if (gNetStringTable)
      gNetStringTable->removeString(mId);
}

void NetStringEvent::pack(NetConnection*, BitStream* stream)
{
   stream->writeInt(S32(mIndex), ConnectionStringMap::IndexBits);
   const char* text = gNetStringTable ? gNetStringTable->lookupString(mId) : nullptr;
   stream->writeString(text ? text : "");
}

void NetStringEvent::unpack(NetConnection* connection, BitStream* stream)
{
   // Without a map of its own the connection has nowhere to keep the assignment.
   if (!connection->getStringMap() || !gNetStringTable)
   {
      NetConnection::setPacketError("Invalid packet.");
      return;
   }
   mIndex = U32(stream->readInt(ConnectionStringMap::IndexBits));
   char text[256];
   stream->readString(text);
   // addString already counts one reference for the new id, and the destructor gives that one
   // back.
   mId = gNetStringTable->addString(text);
}

void NetStringEvent::process(NetConnection* connection)
{
   Con::printf("Mapping string: %s to index: %d", gNetStringTable->lookupString(mId), S32(mIndex));
   connection->getStringMap()->mapString(mIndex, mId);
}

void NetStringEvent::notifyDelivered(NetConnection* connection, bool madeIt)
{
   // A lost event leaves the slot unconfirmed.
   if (madeIt && connection->getStringMap())
      connection->getStringMap()->confirmString(mIndex, mId);
}
