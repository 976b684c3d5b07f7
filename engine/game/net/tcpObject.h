#pragma once
// A script object that owns one stream socket and turns its traffic into script
// callbacks: it connects to an address or listens on a port, sends strings, and hears
// the received text as lines ("onLine"). The socket layer's notifications reach it
// through the three dispatch functions, which find the object by its socket tag.
// Scripts may delete the object from inside any of its callbacks.
#include "console/objects/simObject.h"
#include "game/net/lineSplitter.h"
#include "platform/event.h"
#include "platform/platformNet.h"

class TCPObject : public SimObject
{
   typedef SimObject Parent;

public:
   TCPObject();
   ~TCPObject() override;

   /// One argument: an existing socket tag (a connection accepted by a listener), which
   /// the object takes over.
   bool processArguments(S32 argc, const char** argv) override;
   /// A named object's name becomes a namespace between it and its class, so callbacks
   /// can be written per object name; the object joins "TCPGroup".
   bool onAdd() override;
   void onRemove() override;

   /// Takes at most one line from the received bytes, hands it to onLine and returns how
   /// many bytes it took. The line goes out last: onLine may delete the object.
   virtual U32 onReceive(U8* bytes, U32 length);
   virtual void onLine(const char* line);
   virtual void onDNSResolved();
   virtual void onDNSFailed();
   virtual void onConnected();
   virtual void onConnectFailed();
   virtual void onConnectRequest(const NetAddress* address, S32 tag);
   /// A line still pending is heard first.
   virtual void onDisconnect();

   void connect(const char* address);
   void listen(U32 port);
   /// Closes the socket, if any, without a callback.
   void disconnect();
   void send(const U8* bytes, U32 length);
   S32 getTag() const { return mTag; }

   /// The object that owns the socket tag, or null.
   static TCPObject* find(S32 tag);
   /// The application object's handlers of the socket events.
   static void processConnectedReceiveEvent(ConnectedReceiveEvent* event);
   static void processConnectedAcceptEvent(ConnectedAcceptEvent* event);
   static void processConnectedNotifyEvent(ConnectedNotifyEvent* event);

   DECLARE_CONOBJECT(TCPObject);

protected:
   /// The bytes of at most one line, as LineSplitter::take, with a warning for a line cut
   /// at the cap.
   LineSplitter::Taken processLine(U8* bytes, U32 length, std::string& completed);
   /// Hands a pending partial line to onLine, if there is one.
   void flushPendingLine();
   /// Runs the script method of that name on this object with the arguments.
   void callScript(const char* method, const char* argument = nullptr, const char* argument2 = nullptr);

   LineSplitter mLines;

private:
   /// Makes `tag` the object's socket: an earlier one is closed, the pending line dropped.
   void adoptTag(S32 tag);
   /// Leaves the tag table and forgets the tag (the socket is not closed).
   void forgetTag();

   S32 mTag = InvalidSocket;
   TCPObject* mNext = nullptr; ///< next object in the same bucket of the tag table
};
