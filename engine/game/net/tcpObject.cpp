/*
 * Routes socket events to script objects through a hash table keyed by socket tag, and passes each
 * on as a script callback. An object is in the table exactly while it holds a tag: adoptTag links
 * it, forgetTag unlinks it, and connecting, listening and taking over an accepted socket all go
 * through adoptTag. Received bytes pass from the dispatch function to onReceive, which feeds the
 * line splitter and hands over one line per call. As a callback may delete the object or change
 * its socket, code that goes on after one checks first or uses only local values.
 */
#include "game/net/tcpObject.h"

#include "console/console.h"
#include "console/consoleObject.h"
#include "console/objects/scriptNamespaces.h"
#include "console/objects/simBase.h"
#include "console/objects/simSet.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

#include <cstring>

IMPLEMENT_CONOBJECT(TCPObject);

namespace
{
constexpr U32 TagBuckets = 256;

/// The objects with a socket, by the low 8 bits of the tag; newest first in a bucket.
TCPObject* gTagTable[TagBuckets];

// Returns a reference so that adoptTag and forgetTag can change the head of the chain. The mask
// keeps the index in range for negative tags too: tag 259 goes to bucket 3.
TCPObject*& bucketOf(S32 tag)
{
   return gTagTable[U32(tag) & (TagBuckets - 1)];
}

U32 maxLineBytes()
{
   // A setting of 0 or less becomes 1, so the cap is at least one byte.
   const S32 bytes = Con::getIntVariable("$pref::Net::MaxLineBytes", S32(LineSplitter::DefaultMaxLineBytes));
   return bytes > 0 ? U32(bytes) : 1;
}
} // namespace

TCPObject::TCPObject() = default;

TCPObject::~TCPObject()
{
   // Also takes the object out of the tag table, which would otherwise keep a pointer to freed
   // memory.
   disconnect();
}

TCPObject* TCPObject::find(S32 tag)
{
   TCPObject* object = bucketOf(tag);
   while (object && object->mTag != tag)
      object = object->mNext;
   return object;
}

void TCPObject::adoptTag(S32 tag)
{
   // The old socket must go first, since linking anew would overwrite mNext and break the old
   // bucket's chain. If opening failed, the tag is InvalidSocket and the object simply stays
   // without a socket.
   disconnect();
   mLines.release();
   if (tag == InvalidSocket)
      return;
   mTag = tag;
   TCPObject*& bucket = bucketOf(tag);
   mNext = bucket;
   bucket = this;
}

void TCPObject::forgetTag()
{
   if (mTag == InvalidSocket)
      return;
   // Walks the links rather than the objects, so the head of the bucket and a later entry are
   // unlinked in the same way.
   for (TCPObject** link = &bucketOf(mTag); *link; link = &(*link)->mNext)
      if (*link == this)
      {
         *link = mNext;
         break;
      }
   mNext = nullptr;
   mTag = InvalidSocket;
}

void TCPObject::disconnect()
{
   if (mTag == InvalidSocket)
      return;
   // Closed before forgetTag, which clears the number needed here.
   Net::closeConnectTo(mTag);
   forgetTag();
}

void TCPObject::connect(const char* address)
{
   // The new socket is opened before adoptTag closes the earlier one.
   adoptTag(Net::openConnectTo(address));
}

void TCPObject::listen(U32 port)
{
   adoptTag(Net::openListenPort(port));
}

void TCPObject::send(const U8* bytes, U32 length)
{
   if (mTag != InvalidSocket && length > 0)
      Net::sendtoSocket(mTag, bytes, S32(length));
}

//------------------------------------------------------------------------------

bool TCPObject::processArguments(S32 argc, const char** argv)
{
   if (argc == 0)
      return true;
   if (argc > 1)
      return false;
   adoptTag(Platform::atoi(argv[0]));
   return true;
}

bool TCPObject::onAdd()
{
   if (!Parent::onAdd())
      return false;
   linkScriptNamespaces(this, getClassRep()->getNameSpace(), nullptr, nullptr);
   // A missing group is no error; the object is then registered without joining it.
   SimGroup* group = nullptr;
   if (Sim::findObject("TCPGroup", group))
      group->addObject(this);
   return true;
}

void TCPObject::onRemove()
{
   Parent::onRemove();
   unlinkScriptNamespaces(this, getClassRep()->getNameSpace(), nullptr, nullptr);
}

//------------------------------------------------------------------------------

LineSplitter::Taken TCPObject::processLine(U8* bytes, U32 length, std::string& completed)
{
   const LineSplitter::Taken taken = mLines.take(reinterpret_cast<char*>(bytes), length, completed);
   if (taken.cut)
      Con::warnf("%s %s: a line reached the line cap ($pref::Net::MaxLineBytes); it is heard in pieces.",
                 getClassName(), getIdString());
   return taken;
}

U32 TCPObject::onReceive(U8* bytes, U32 length)
{
   std::string completed;
   // The result is a local copy, so the count can be returned even if onLine deleted the object.
   const LineSplitter::Taken taken = processLine(bytes, length, completed);
   if (taken.line)
      onLine(taken.line);
   return taken.count;
}

void TCPObject::flushPendingLine()
{
   if (!mLines.hasPending())
      return;
   // Released before the callback, so the line is not heard twice if the script causes another
   // flush, and the text outlives the object.
   const std::string line = mLines.release();
   onLine(line.c_str());
}

void TCPObject::callScript(const char* method, const char* argument, const char* argument2)
{
   // The number passed counts the method name as well. A caller that gives argument2 must give
   // argument too.
   if (argument2)
      Con::executef(this, 3, method, argument, argument2);
   else if (argument)
      Con::executef(this, 2, method, argument);
   else
      Con::executef(this, 1, method);
}

void TCPObject::onLine(const char* line) { callScript("onLine", line); }
void TCPObject::onDNSResolved() { callScript("onDNSResolved"); }
void TCPObject::onConnected() { callScript("onConnected"); }
void TCPObject::onConnectFailed() { callScript("onConnectFailed"); }

void TCPObject::onDNSFailed()
{
   // The socket layer has closed the socket already; its number may soon belong to another.
   forgetTag();
   callScript("onDNSFailed");
}

void TCPObject::onConnectRequest(const NetAddress* address, S32 tag)
{
   char addressText[Net::AddressStringSize];
   Net::addressToString(address, addressText);
   // The longest value, -2147483648, needs 12 bytes with its terminator.
   char tagText[16];
   scriptFormatS32(tagText, tag);
   callScript("onConnectRequest", addressText, tagText);
}

void TCPObject::onDisconnect()
{
   if (mLines.hasPending())
   {
      // Becomes null if onLine deletes the object; onDisconnect is then not called.
      SimObjectPtr<TCPObject> alive(this);
      flushPendingLine();
      if (!alive)
         return;
   }
   callScript("onDisconnect");
}

//------------------------------------------------------------------------------

void TCPObject::processConnectedReceiveEvent(ConnectedReceiveEvent* event)
{
   const S32 tag = S32(event->tag);
   SimObjectPtr<TCPObject> object = find(tag);
   if (!object)
   {
      Con::printf("Got bad connected receive event.");
      return;
   }
   // Read again for each receive event, so a changed setting applies from the next data on.
   object->mLines.setMaxLineBytes(maxLineBytes());
   U8* bytes = event->data;
   U32 left = event->getDataSize();
   // A callback may delete the object or give it another socket: the rest is not its then.
   while (left > 0 && object && object->mTag == tag)
   {
      // The loop advances only by what onReceive returns, so an override must take at least one
      // byte per call.
      const U32 taken = object->onReceive(bytes, left);
      bytes += taken;
      left -= taken;
   }
}

void TCPObject::processConnectedAcceptEvent(ConnectedAcceptEvent* event)
{
   // The listener is found by its port's tag. The script gets the tag of the new connection and
   // can create another object with it, which takes it over in processArguments.
   if (TCPObject* object = find(S32(event->portTag)))
      object->onConnectRequest(&event->address, S32(event->connectionTag));
}

void TCPObject::processConnectedNotifyEvent(ConnectedNotifyEvent* event)
{
   TCPObject* object = find(S32(event->tag));
   if (!object)
      return;
   switch (event->state)
   {
   case ConnectedNotifyEvent::DNSResolved: object->onDNSResolved(); break;
   case ConnectedNotifyEvent::DNSFailed: object->onDNSFailed(); break;
   case ConnectedNotifyEvent::Connected: object->onConnected(); break;
   case ConnectedNotifyEvent::ConnectFailed: object->onConnectFailed(); break;
   case ConnectedNotifyEvent::Disconnected: object->onDisconnect(); break;
   default: break;
   }
}
