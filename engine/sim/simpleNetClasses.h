#pragma once
// Small sample classes that show how game code plugs into the network layer.
#include "sim/netEvent.h"

/// An ordered event that carries one text and prints it on arrival.
class SimpleMessageEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   explicit SimpleMessageEvent(const char* message = nullptr);
   ~SimpleMessageEvent() override;

   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

   DECLARE_CONOBJECT(SimpleMessageEvent);

private:
   char* mMessage;
};
