#pragma once
// NetStringEvent: tells the peer which tagged string a slot of the connection's string
// map now stands for. It carries the slot index and the text; the receiver interns the
// text and keeps its id in that slot of its remote table.
#include "sim/netEvent.h"

class NetStringEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   /// Holds a network reference to the id while it lives.
   NetStringEvent(U32 index = 0, U32 id = 0);
   ~NetStringEvent() override;

   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;
   void notifyDelivered(NetConnection* connection, bool madeIt) override;

   DECLARE_CONOBJECT(NetStringEvent);

private:
   U32 mIndex;
   U32 mId;
};
