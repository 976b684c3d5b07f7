#pragma once
// NetEvent: a small object that one end of a connection posts and the other end
// recreates from its class id and runs. Ordered events run at the receiver in posting
// order; the other kinds run as they arrive. An event lives while a queue entry (an
// event note) holds it, and deletes itself when the last hold is released.
#include "console/consoleObject.h"

class BitStream;
class NetConnection;

class NetEvent : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   enum GuaranteeType : U32
   {
      OrderedReliable = 0,   ///< resent until delivered, run in posting order
      UnorderedReliable = 1, ///< resent until delivered, run on arrival
      Unreliable = 2,        ///< sent once; a loss is reported to the event
   };

   NetEvent() = default;
   ~NetEvent() override = default;

   void incRef() { mRefCount++; }
   /// Drops one hold; the event deletes itself when none is left.
   void decRef()
   {
      if (--mRefCount <= 0)
         delete this;
   }

   /// Writes the event into a packet. Called once more when the event is posted, to
   /// measure it, so it must not change the connection or the event.
   virtual void pack(NetConnection* connection, BitStream* stream) = 0;
   virtual void unpack(NetConnection* connection, BitStream* stream) = 0;
   virtual void process(NetConnection* connection) = 0;
   virtual void notifySent(NetConnection*) {}
   virtual void notifyDelivered(NetConnection*, bool /*madeIt*/) {}

   U32 getGuaranteeType() const { return mGuaranteeType; }
   /// On the receiving end: the id of the connection the event arrived on.
   S32 getSourceId() const { return mSourceId; }
   void setSourceId(S32 id) { mSourceId = id; }

   DECLARE_CONOBJECT(NetEvent);

protected:
   S32 mRefCount = 0;
   U32 mGuaranteeType = OrderedReliable;
   S32 mSourceId = -1;
};

/// One hold on an event in a connection's queues and packet lists.
struct NetEventNote
{
   NetEvent* event = nullptr;
   S32 seqCount = -1;   ///< the ordered sequence number; -1 for events that are not ordered
   NetEventNote* nextEvent = nullptr;

   /// A note from the pool shared by every connection, holding the event.
   static NetEventNote* create(NetEvent* event, S32 seqCount);
   /// Releases the event and returns the note to the pool.
   static void destroy(NetEventNote* note);
   /// Notes alive in all connections (the pool frees its chunks at 0).
   static U32 getLiveCount();
};

/// The connection messages of ghosting and file download, carried as an ordered event.
class ConnectionMessageEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   ConnectionMessageEvent(U32 sequence = 0, U32 message = 0, U32 ghostCount = 0)
      : mSequence(sequence), mMessage(message), mGhostCount(ghostCount)
   {
   }

   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

   DECLARE_CONOBJECT(ConnectionMessageEvent);

private:
   U32 mSequence;
   U32 mMessage;
   U32 mGhostCount;
};
