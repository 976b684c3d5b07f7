/*
 * Implements an event and a ghosted object that each carry one text. The event owns a heap copy,
 * sends it once and prints it in process. The object keeps its text in a fixed array: setMessage
 * marks it dirty, packUpdate writes it on the ghosting side, and unpackUpdate stores and prints it
 * on the ghost.
 */
#include "sim/simpleNetClasses.h"

#include "console/console.h"
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "core/unicode.h"
#include "platform/platform.h"
#include "sim/netConnection.h"

#include <cstring>

IMPLEMENT_CO_NETEVENT_V1(SimpleMessageEvent);
IMPLEMENT_CO_NETOBJECT_V1(SimpleNetObject);

namespace
{
constexpr S32 MaxMessageLength = 255;
/// The dirty bit of SimpleNetObject's message.
constexpr U32 MessageMask = BIT(0);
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
   // A null message travels as an empty string.
   stream->writeString(mMessage ? mMessage : "", MaxMessageLength);
}

void SimpleMessageEvent::unpack(NetConnection*, BitStream* stream)
{
   char buffer[256];
   stream->readString(buffer);
   // Frees the text held so far before the pointer is replaced, as the event owns it.
   Platform::free(mMessage);
   mMessage = Platform::strdup(buffer);
}

void SimpleMessageEvent::process(NetConnection*)
{
   Con::printf("RMSG %d  %s", getSourceId(), mMessage ? mMessage : "");
}

//------------------------------------------------------------------------------

SimpleNetObject::SimpleNetObject()
{
   std::strcpy(mMessage, "Hello World!");
   // With both flags set, a new object is meant for every connection without a scope query.
   mNetFlags = ScopeAlways | Ghostable;
}

void SimpleNetObject::setMessage(const char* message)
{
   // The mask bit only records that something changed; packUpdate reads the array itself, so it
   // sends the text current at that time.
   setMaskBits(MessageMask);
   utf8CopyBounded(mMessage, sizeof(mMessage), message);
}

U32 SimpleNetObject::packUpdate(NetConnection*, U32, BitStream* stream)
{
   stream->writeString(mMessage, MaxMessageLength);
   // The whole state is one string, written whatever the mask says, so no bits are left to send.
   return 0;
}

void SimpleNetObject::unpackUpdate(NetConnection*, BitStream* stream)
{
   stream->readString(mMessage);
   Con::printf("Got message: %s", mMessage);
}
