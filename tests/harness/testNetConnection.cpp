/*
 * Implements a connection that logs its hooks and can drop or keep outgoing packets, and an event
 * that logs its own fate. Each connection hook goes through report(), which feeds both the
 * connection's list and script. Events from both ends share one static log, where the connection
 * id tells the ends apart. LocalConnectionPair joins two such connections in one process, and
 * exchange() moves packets between them.
 */
#include "harness/testNetConnection.h"

#include "console/console.h"
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "platform/platform.h"

IMPLEMENT_CONOBJECT(TestNetConnection);
IMPLEMENT_CO_NETEVENT_V1(TestNetEvent);

S32 TestNetEvent::liveCount = 0;

namespace
{
// pack() and unpack() must use the same width; 14 bits hold payload sizes up to 16383 bits.
constexpr S32 PayloadCountBits = 14;
}

void TestNetConnection::report(const char* name, const char* argument)
{
   // Recorded before the script runs, so a callback that looks at the list finds its own entry. A
   // null argument is left out of both the entry and the script call, whose count includes the
   // name.
   calls.push_back(argument ? std::string(name) + " " + argument : std::string(name));
   if (argument)
      Con::executef(this, 2, name, argument);
   else
      Con::executef(this, 1, name);
}

void TestNetConnection::onConnectionEstablished(bool isInitiator)
{
   // Both ends share tagged strings, so remote commands work between them.
   createStringMap();
   // As a game's connection class does: the server connection on the end that started,
   // which receives ghosts, and on the accepting end one of the clients, which keeps
   // ghost records and which the object model deletes at the end.
   SimGroup* clients = nullptr;
   if (isInitiator)
   {
      setServerConnection(this);
      createLocalGhosts();
   }
   else
   {
      createGhostRecords();
      // Without a "ClientGroup" the connection joins no group, and whoever holds it has to delete
      // it.
      if (Sim::findObject("ClientGroup", clients))
         clients->addObject(this);
   }
   // Reported last, so the script callback finds the string map, ghosting and group membership
   // already set up.
   report("onConnectionEstablished", isInitiator ? "1" : "0");
}

void TestNetConnection::onTimedOut()
{
   report("onTimedOut");
}

void TestNetConnection::onConnectTimedOut()
{
   report("onConnectTimedOut");
}

void TestNetConnection::onDisconnect(const char* reason)
{
   report("onDisconnect", reason);
}

void TestNetConnection::onConnectionRejected(const char* reason)
{
   report("onConnectionRejected", reason);
}

void TestNetConnection::onAcceptError(const char* error)
{
   report("onAcceptError", error);
}

void TestNetConnection::onPacketError(const char* error)
{
   report("onPacketError", error);
}

void TestNetConnection::fileDownloadComplete()
{
   report("fileDownloadComplete");
   // The script callback just run may have removed this connection, and the parent's step is for
   // one still registered.
   if (!isRemoved())
      Parent::fileDownloadComplete();
}

void TestNetConnection::sendPacket(BitStream* stream)
{
   // A dropped packet is neither kept nor sent, and the caller isn't told. With dropPackets at 2,
   // the third packet is the first to go out.
   if (dropPackets > 0)
   {
      dropPackets--;
      return;
   }
   if (keepPackets)
      sentPackets.emplace_back(stream->getBuffer(), stream->getBuffer() + stream->getPosition());
   Parent::sendPacket(stream);
}

ConsoleMethod(TestNetConnection, activateGhosting, void, 2, 2,
              "Sends the ghost-always objects, then ghosts objects in scope to the peer.")
{
   object->activateGhosting();
}

//------------------------------------------------------------------------------

TestNetEvent::TestNetEvent(U32 value, U32 guarantee, U32 payloadBits) : mValue(value), mPayloadBits(payloadBits)
{
   mGuaranteeType = guarantee;
   liveCount++;
}

TestNetEvent::~TestNetEvent()
{
   liveCount--;
}

void TestNetEvent::pack(NetConnection*, BitStream* stream)
{
   stream->writeInt(S32(mValue), 32);
   stream->writeInt(S32(mPayloadBits), PayloadCountBits);
   // The payload is filler written in pieces of at most 32 bits: 70 bits go out as 32, 32 and 6,
   // after the 46 bits of value and size.
   for (U32 left = mPayloadBits; left > 0;)
   {
      const U32 bits = left < 32 ? left : 32;
      stream->writeInt(S32(0xA5A5A5A5u), S32(bits));
      left -= bits;
   }
}

void TestNetEvent::unpack(NetConnection*, BitStream* stream)
{
   mValue = U32(stream->readInt(32));
   mPayloadBits = U32(stream->readInt(PayloadCountBits));
   // The filler is read only to move past it, in the same pieces as pack() wrote, and its content
   // isn't checked. A stream error ends the loop early.
   for (U32 left = mPayloadBits; left > 0 && !stream->hasError();)
   {
      const U32 bits = left < 32 ? left : 32;
      stream->readInt(S32(bits));
      left -= bits;
   }
}

void TestNetEvent::process(NetConnection* connection)
{
   log().push_back({S32(connection->getId()), TestEventRecord::Processed, mValue});
}

void TestNetEvent::notifyDelivered(NetConnection* connection, bool madeIt)
{
   log().push_back(
      {S32(connection->getId()), madeIt ? TestEventRecord::Delivered : TestEventRecord::Lost, mValue});
}

std::vector<TestEventRecord>& TestNetEvent::log()
{
   // Nothing here empties the log, so records from earlier tests stay until a test clears it.
   static std::vector<TestEventRecord> records;
   return records;
}

std::vector<U32> TestNetEvent::values(S32 connection, TestEventRecord::Kind kind)
{
   std::vector<U32> out;
   for (const TestEventRecord& record : log())
      if (record.connection == connection && record.kind == kind)
         out.push_back(record.value);
   return out;
}

//------------------------------------------------------------------------------

namespace morvel::test
{
void advanceNetTime(U32 ms)
{
   Platform::advanceTime(ms);
   Sim::advanceTime(ms);
}

LocalConnectionPair::LocalConnectionPair()
{
   auto* made = new TestNetConnection;
   made->registerObject();
   client = made;
   made->connectLocal();
   // The server end exists only once connectLocal() has run. The cast gives null if that end is
   // missing or of another class, and exchange() and the destructor then skip it.
   server = dynamic_cast<TestNetConnection*>(NetConnection::getLocalClientConnection());
}

LocalConnectionPair::~LocalConnectionPair()
{
   if (server)
      server->deleteObject();
   if (client)
      client->deleteObject();
}

void LocalConnectionPair::exchange()
{
   if (client)
      client->trySendPacket(true);
   if (server)
      server->trySendPacket(true);
}
} // namespace morvel::test
