#include "sim/simpleNetClasses.h"

#include "console/console.h"
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "platform/platform.h"
#include "sim/netConnection.h"

IMPLEMENT_CO_NETEVENT_V1(SimpleMessageEvent);

namespace
{
constexpr S32 MaxMessageLength = 255;
}

SimpleMessageEvent::SimpleMessageEvent(const char* message)
   : mMessage(message ? Platform::strdup(message) : nullptr)
{
}

SimpleMessageEvent::~SimpleMessageEvent()
{
   Platform::free(mMessage);
}

void SimpleMessageEvent::pack(NetConnection*, BitStream* stream)
{
   stream->writeString(mMessage ? mMessage : "", MaxMessageLength);
}

void SimpleMessageEvent::unpack(NetConnection*, BitStream* stream)
{
   char buffer[256];
   stream->readString(buffer);
   Platform::free(mMessage);
   mMessage = Platform::strdup(buffer);
}

void SimpleMessageEvent::process(NetConnection*)
{
   Con::printf("RMSG %d  %s", getSourceId(), mMessage ? mMessage : "");
}

ConsoleFunction(msg, void, 3, 3,
                "(NetConnection id, string message)Send a SimpleNetObject message to the specified connection.")
{
   if (NetConnection* connection = dynamic_cast<NetConnection*>(Sim::findObject(argv[1])))
      connection->queueEvent(new SimpleMessageEvent(argv[2]));
}
