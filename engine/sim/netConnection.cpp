// NetConnection's life: construction and removal, the list of established
// connections, the in-process connection, the rate preferences and the connect request
// of the base class. Packets are in netConnectionPackets.cpp, the event section in
// netConnectionEvents.cpp, the script methods in netConnectionFunctions.cpp.
#include "sim/netConnection.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "platform/platform.h"
#include "sim/connectionStringMap.h"
#include "sim/netGhostRecords.h"
#include "sim/netInterface.h"
#include "sim/netObject.h"

#include <cstdarg>

IMPLEMENT_CONOBJECT(NetConnection);

NetConnection* NetConnection::mConnectionList = nullptr;
// Chains of raw pointers, so a connection must take itself out before it is destroyed.
NetConnection* NetConnection::mAddressHash[AddressHashSize] = {};
char NetConnection::mPacketError[PacketErrorSize] = "";

namespace
{
// Packets per second in each direction, then bytes per packet. Script can set them to any value;
// they count only once checkMaxRate has clamped them.
S32 gPacketRateToServer = 32;
S32 gPacketRateToClient = 10;
S32 gPacketSize = 200;

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other files.
SimObjectPtr<NetConnection>& serverConnection()
{
   static SimObjectPtr<NetConnection> connection;
   return connection;
}

SimObjectPtr<NetConnection>& localClientConnection()
{
   static SimObjectPtr<NetConnection> connection;
   return connection;
}

S32 clampInt(S32 value, S32 low, S32 high)
{
   return value < low ? low : value > high ? high : value;
}
} // namespace

U32 gSendDelayToServer = 32;

void NetConnection::consoleInit()
{
   Con::addVariable("pref::Net::PacketRateToServer", TypeS32, &gPacketRateToServer);
   Con::addVariable("pref::Net::PacketRateToClient", TypeS32, &gPacketRateToClient);
   Con::addVariable("pref::Net::PacketSize", TypeS32, &gPacketSize);
   Con::addVariable("Stats::netBitsSent", TypeS32, &gNetBitsSent);
   Con::addVariable("Stats::netBitsReceived", TypeS32, &gNetBitsReceived);
   Con::addVariable("Stats::netGhostUpdates", TypeS32, &gNetGhostUpdates);
   downloadConsoleInit();
}

NetConnection::NetConnection()
{
   // Pacing counts from now: a connection has no earlier send whose lateness it may make up.
   mLastUpdateTime = mLastPacketTime = Platform::getVirtualMilliseconds();
   // With the default preferences this changes nothing: 1024 / 10 gives 102 ms and the size is
   // 200, both already the NetRate defaults, so the rate is not flagged for sending.
   checkMaxRate();
}

NetConnection::~NetConnection()
{
   // Removal has emptied every queue; an object never registered still holds its own.
   removeFromAddressHash();
   if (gNetInterface)
      gNetInterface->removePendingConnection(this);
   deleteGhostAlwaysSaveList();
   // Comes before the ghost records and events are freed, because the packets counted as lost hand
   // their contents back to those sections.
   releaseNotifyQueue();
   clearGhostRecords();
   releaseEvents();
   delete mStringMap;
   releaseDownloads();
}

// Does most of the destructor's cleanup while the object is still registered. The steps run again
// on destruction, so each must tolerate having nothing left to do. Leaving the list of established
// connections happens only here.
void NetConnection::onRemove()
{
   // A connection gone from the object model is gone for its peer too.
   deleteGhostAlwaysSaveList();
   if (gNetInterface)
      gNetInterface->removePendingConnection(this);
   removeFromAddressHash();
   unlinkFromConnectionList();
   releaseNotifyQueue();
   clearGhostRecords();
   releaseEvents();
   releaseDownloads();
   Parent::onRemove();
}

void NetConnection::releaseNotifyQueue()
{
   // Every packet still in flight counts as lost, so that its sections take back what it held.
   while (mNotifyQueueHead)
      handleNotify(false);
}

void NetConnection::destroySelf()
{
   // While a packet is being handled, callers up the stack still use this object, so the deletion
   // is only noted. Otherwise the object is gone on return and the caller must not touch it.
   if (mProcessingDepth > 0)
      mDestroyPending = true;
   else
      delete this;
}

//------------------------------------------------------------------------------
// Established connections

void NetConnection::setEstablished()
{
   // A second call would link the connection to itself and turn the list into a loop.
   if (mEstablished)
      return;
   mEstablished = true;
   mPrevConnection = nullptr;
   mNextConnection = mConnectionList;
   if (mConnectionList)
      mConnectionList->mPrevConnection = this;
   mConnectionList = this;

   if (mConnectionFlags & ViaHandshake)
   {
      // removeFromAddressHash computes the bucket again from mRemoteAddress, so the address must
      // not change while the connection is in the table; otherwise the search would miss it and
      // leave a dangling pointer.
      const U32 index = addressHashIndex(mRemoteAddress);
      mNextInAddressHash = mAddressHash[index];
      mAddressHash[index] = this;
      mInAddressHash = true;
   }
}

U32 NetConnection::addressHashIndex(const NetAddress& address)
{
   const U32 key = U32(address.netNum[0]) | U32(address.netNum[1]) << 8 | U32(address.netNum[2]) << 16 |
                   U32(address.netNum[3]) << 24;
   return key % AddressHashSize;
}

NetConnection* NetConnection::findByAddress(const NetAddress& address)
{
   for (NetConnection* walk = mAddressHash[addressHashIndex(address)]; walk; walk = walk->mNextInAddressHash)
      if (Net::compareAddresses(&address, &walk->mRemoteAddress))
         return walk;
   return nullptr;
}

void NetConnection::removeFromAddressHash()
{
   if (!mInAddressHash)
      return;
   // Walks the links rather than the connections, so the first of a chain is removed the same way
   // as a later one.
   for (NetConnection** link = &mAddressHash[addressHashIndex(mRemoteAddress)]; *link;
        link = &(*link)->mNextInAddressHash)
   {
      if (*link == this)
      {
         *link = mNextInAddressHash;
         break;
      }
   }
   mNextInAddressHash = nullptr;
   mInAddressHash = false;
}

void NetConnection::unlinkFromConnectionList()
{
   // The flag doubles as "is in the list". It is cleared below, so a second call does nothing and
   // isEstablishedConnection turns false.
   if (!mEstablished)
      return;
   if (mPrevConnection)
      mPrevConnection->mNextConnection = mNextConnection;
   else
      mConnectionList = mNextConnection;
   if (mNextConnection)
      mNextConnection->mPrevConnection = mPrevConnection;
   mNextConnection = mPrevConnection = nullptr;
   mEstablished = false;
}

NetConnection* NetConnection::getServerConnection()
{
   return serverConnection();
}

void NetConnection::setServerConnection(NetConnection* connection)
{
   serverConnection() = connection;
}

NetConnection* NetConnection::getLocalClientConnection()
{
   return localClientConnection();
}

void NetConnection::connect(const char* addressText)
{
   NetAddress address;
   // A text that does not parse leaves the stored address as it was and starts no handshake; the
   // caller learns of it only through the console error.
   if (!Net::stringToAddress(addressText, &address))
   {
      Con::errorf("NetConnection::connect: invalid address - %s", addressText);
      return;
   }
   mRemoteAddress = address;
   if (gNetInterface)
      gNetInterface->beginConnect(this);
}

void NetConnection::createStringMap()
{
   // An existing map is kept, since replacing it would lose the indices already agreed with the
   // peer.
   if (!mStringMap)
      mStringMap = new ConnectionStringMap(this);
}

//------------------------------------------------------------------------------
// Rates

void NetConnection::checkMaxRate()
{
   // Clamping writes back to the script variables, so script reads the values in force. It must
   // precede the divisions below: the lower bounds rule out a zero divisor and a negative rate
   // turned into a huge unsigned one.
   gPacketRateToServer = clampInt(gPacketRateToServer, 8, 32);
   gPacketRateToClient = clampInt(gPacketRateToClient, 1, 32);
   gPacketSize = clampInt(gPacketSize, 100, 450);
   // A second is taken as 1024 ms: 32 packets give a delay of 32 ms, 8 packets give 128 ms.
   gSendDelayToServer = 1024 / U32(gPacketRateToServer);

   const U32 delay = 1024 / U32(gPacketRateToClient);
   // Flagged only on a real difference, so repeated calls do not make the peer receive the same
   // rate again.
   if (delay != mMaxRate.updateDelay || gPacketSize != mMaxRate.packetSize)
   {
      mMaxRate.updateDelay = delay;
      mMaxRate.packetSize = gPacketSize;
      mMaxRate.changed = true;
   }
}

void NetConnection::setSimulatedNetParams(F32 packetLoss, S32 latency)
{
   mSimulatedPacketLoss = packetLoss;
   mSimulatedLatency = latency;
}

//------------------------------------------------------------------------------
// The connect request and accept of the base class: both ends must number their
// network classes alike.

void NetConnection::writeConnectRequest(BitStream* stream)
{
   // Group first, then check word: readConnectRequest reads them in this order.
   stream->writeU32(mNetClassGroup);
   stream->writeU32(AbstractClassRep::netClassGroupCheckWord[mNetClassGroup]);
}

bool NetConnection::readConnectRequest(BitStream* stream, const char** error)
{
   U32 classGroup = 0;
   U32 checkWord = 0;
   stream->readU32(&classGroup);
   stream->readU32(&checkWord);
   // The group is compared first: only then may it index the check words.
   if (classGroup == mNetClassGroup && checkWord == AbstractClassRep::netClassGroupCheckWord[classGroup])
      return true;
   *error = "CHR_INVALID";
   return false;
}

//------------------------------------------------------------------------------
// The in-process connection

NetConnection* NetConnection::createForPeer(const char* className)
{
   // Checked before anything is made: a name from a peer must not construct just any class.
   AbstractClassRep* rep = AbstractClassRep::findClassRep(className);
   if (!rep || !rep->isClass(NetConnection::getStaticClassRep()) || !rep->isCreatable())
      return nullptr;
   NetConnection* connection = dynamic_cast<NetConnection*>(rep->create());
   // canRemoteCreate is virtual and needs an instance, so the object is made first and dropped if
   // it refuses. It was never registered, hence a plain delete.
   if (connection && !connection->canRemoteCreate())
   {
      delete connection;
      connection = nullptr;
   }
   return connection;
}

// Plays both ends of the handshake in one call: creates the peer object, links the two, passes
// request and accept through the packet stream, then establishes both. This object must already be
// registered, since failure ends in deleteObject.
const char* NetConnection::connectLocal()
{
   const char* error = nullptr;
   NetConnection* server = createForPeer(getClassName());
   // Registration failed, so the object is deleted directly; once registered, it has to go through
   // deleteObject as below. The error stays null and the caller gets "Unknown Error".
   if (server && !server->registerObject())
   {
      delete server;
      server = nullptr;
   }
   bool connected = false;
   if (server)
   {
      server->setConnectionFlag(InProcessPeer);
      // The calling end started the connection: it is the one that talks to a server.
      setConnectionFlag(InitiatedHere);
      setConnectSequence(0);
      server->setConnectSequence(0);
      // Each end holds the other through a SimObjectPtr, so when one is deleted the other sees
      // null instead of a stale pointer.
      mRemoteConnection = server;
      server->mRemoteConnection = this;
      mLocalConnection = server->mLocalConnection = true;

      // Each message is read back before the next one is written. The accept is written only if
      // the request was taken, and either refusal leaves connected false.
      writeConnectRequest(BitStream::getPacketStream());
      if (server->readConnectRequest(BitStream::getPacketStream(), &error))
      {
         server->writeConnectAccept(BitStream::getPacketStream());
         connected = readConnectAccept(BitStream::getPacketStream(), &error);
      }
   }

   if (!connected)
   {
      if (server)
         server->deleteObject();
      // This object may be gone after this line, so only the local error is used. The text set by
      // the request and accept hooks must therefore outlive both connections.
      deleteObject();
      return error ? error : "Unknown Error";
   }

   // Both hooks run before the ends join the list of established connections, the calling end's
   // first.
   onConnectionEstablished(true);
   server->onConnectionEstablished(false);
   // Neither end has ViaHandshake set here, so both join the list but stay out of the address
   // table.
   setEstablished();
   server->setEstablished();
   setConnectSequence(0);
   server->setConnectSequence(0);
   // Replaces the end remembered from an earlier local connection without deleting that one.
   localClientConnection() = server;
   server->assignName("LocalClientConnection");
   return "";
}

//------------------------------------------------------------------------------

void NetConnection::setPacketError(const char* format, ...)
{
   va_list args;
   va_start(args, format);
   // All connections share this one buffer: a later error replaces the earlier text, and a long
   // one is cut to the buffer's size.
   Platform::vsprintf(mPacketError, sizeof(mPacketError), format, args);
   va_end(args);
}
