/*
 * Manages the pooled notes that hold events in a connection's queues, and carries connection
 * messages as events. A message is packed by the sender, unpacked by the receiver and then handed
 * to its connection.
 */
#include "sim/netEvent.h"

#include "core/bitStream.h"
#include "sim/netConnection.h"
#include "sim/netRecordPool.h"

IMPLEMENT_CONOBJECT(NetEvent);
IMPLEMENT_CO_NETEVENT_V1(ConnectionMessageEvent);

namespace
{
NetRecordPool<NetEventNote>& notePool()
{
   static NetRecordPool<NetEventNote> pool;
   return pool;
}

// Three bits carry 0 to 7 and thirteen carry 0 to 8191; pack and unpack must use the same widths
// and order.
constexpr S32 MessageBits = 3;
constexpr S32 GhostCountBits = 13;
} // namespace

NetEventNote* NetEventNote::create(NetEvent* event, S32 seqCount)
{
   NetEventNote* note = notePool().alloc();
   note->event = event;
   note->seqCount = seqCount;
   // A newly posted event has no holds, so this first one keeps it alive until destroy.
   event->incRef();
   return note;
}

void NetEventNote::destroy(NetEventNote* note)
{
   note->event->decRef();
   notePool().free(note);
}

U32 NetEventNote::getLiveCount()
{
   return notePool().getLiveCount();
}

//------------------------------------------------------------------------------

void ConnectionMessageEvent::pack(NetConnection*, BitStream* stream)
{
   stream->writeU32(mSequence);
   stream->writeInt(S32(mMessage), MessageBits);
   stream->writeInt(S32(mGhostCount), GhostCountBits);
}

void ConnectionMessageEvent::unpack(NetConnection*, BitStream* stream)
{
   stream->readU32(&mSequence);
   mMessage = U32(stream->readInt(MessageBits));
   mGhostCount = U32(stream->readInt(GhostCountBits));
   // Raising the packet error makes readEvent delete the event, so process never sees an
   // out-of-range message.
   if (mMessage >= NetConnection::ConnectionMessageCount)
      NetConnection::setPacketError("Invalid packet.");
}

void ConnectionMessageEvent::process(NetConnection* connection)
{
   connection->handleConnectionMessage(mMessage, mSequence, mGhostCount);
}
