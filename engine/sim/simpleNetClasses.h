#pragma once
// Small sample classes that show how game code plugs into the network layer.
#include "sim/netEvent.h"
#include "sim/netObject.h"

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

/// A ghostable object whose only state is one text; its ghosts print each text they get.
class SimpleNetObject : public NetObject
{
   typedef NetObject Parent;

public:
   /// The most bytes a message keeps.
   static constexpr U32 MaxMessageBytes = 255;

   SimpleNetObject();

   /// Stores the text (cut to the limit) and marks it for sending.
   void setMessage(const char* message);
   const char* getMessage() const { return mMessage; }

   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;

   DECLARE_CONOBJECT(SimpleNetObject);

private:
   char mMessage[MaxMessageBytes + 1];
};
