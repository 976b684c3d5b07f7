#pragma once
// A connection class for tests (never part of the program): peers may create it, and
// once established it has a string map for remote commands, and it is the server
// connection on the end that started it and a member of "ClientGroup" on the accepting
// end. The accepting end ghosts objects to the end that started (activateGhosting starts
// it, from script too). It records what its hooks hear, passes them on to script as
// callbacks of the same names, and can drop or keep the packets it sends. TestNetEvent is
// an event of any guarantee type and size that logs what happens to it. Neither depends on
// the test framework, so benchmarks and fuzz targets use them too.
#include "sim/netConnection.h"
#include "sim/netEvent.h"

#include <string>
#include <vector>

class TestNetConnection : public NetConnection
{
   typedef NetConnection Parent;

public:
   /// What the hooks heard, in order: "established 1", "packetError Invalid packet.", ...
   std::vector<std::string> calls;
   /// Outgoing packets (data, pings and acknowledgements) still to be dropped.
   U32 dropPackets = 0;
   /// When set, every packet sent, as sent.
   bool keepPackets = false;
   std::vector<std::vector<U8>> sentPackets;

   bool canRemoteCreate() override { return true; }
   void onConnectionEstablished(bool isInitiator) override;
   void onTimedOut() override;
   void onConnectTimedOut() override;
   void onDisconnect(const char* reason) override;
   void onConnectionRejected(const char* reason) override;
   void onAcceptError(const char* error) override;
   void onPacketError(const char* error) override;
   void sendPacket(BitStream* stream) override;
   void fileDownloadComplete() override;

   using NetConnection::activateGhosting;
   using NetConnection::getGhostRecords;
   using NetConnection::resetGhosting;
   using NetConnection::setScopeObject;

   /// Numbers its classes as another group would (nothing in the program does).
   void setNetClassGroup(U32 group) { mNetClassGroup = group; }
   /// Test access to the rates this end holds.
   NetRate& currentRate() { return mCurRate; }
   NetRate& maxRate() { return mMaxRate; }

   DECLARE_CONOBJECT(TestNetConnection);

private:
   /// Records the call and runs the script callback of that name.
   void report(const char* name, const char* argument = nullptr);
};

/// What happened to a TestNetEvent.
struct TestEventRecord
{
   enum Kind
   {
      Processed,
      Delivered,
      Lost,
   };
   S32 connection; ///< the id of the connection it was processed or reported on
   Kind kind;
   U32 value;

   bool operator==(const TestEventRecord&) const = default;
};

class TestNetEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   explicit TestNetEvent(U32 value = 0, U32 guarantee = OrderedReliable, U32 payloadBits = 0);
   ~TestNetEvent() override;

   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;
   void notifyDelivered(NetConnection* connection, bool madeIt) override;

   /// Everything that happened to test events, in order.
   static std::vector<TestEventRecord>& log();
   /// The values of one kind of record on one connection, in order.
   static std::vector<U32> values(S32 connection, TestEventRecord::Kind kind);
   /// Test events alive now.
   static S32 liveCount;

   DECLARE_CONOBJECT(TestNetEvent);

private:
   U32 mValue;
   U32 mPayloadBits;
};

namespace morvel::test
{
/// Advances the virtual clock and the simulation time together.
void advanceNetTime(U32 ms);

/// Two test connections in this process: `client` made by the test, `server` by its
/// connectLocal. Objects a test deleted are left alone.
struct LocalConnectionPair
{
   LocalConnectionPair();
   ~LocalConnectionPair();
   LocalConnectionPair(const LocalConnectionPair&) = delete;
   LocalConnectionPair& operator=(const LocalConnectionPair&) = delete;

   /// One forced data packet each way, client first.
   void exchange();

   SimObjectPtr<TestNetConnection> client;
   SimObjectPtr<TestNetConnection> server;
};
} // namespace morvel::test
