// The connect handshake over the tests' virtual network, on virtual time: both ends are
// in this process and share its interface (peer A at 127.0.0.2 starts, peer B at
// 127.0.0.3 accepts). Lost and altered handshake packets, refused and unknown classes,
// repeated and stale requests, allowConnections, disconnects, time-outs, the address
// digest and its key, and a connection that converges over a bad network.
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "core/md5.h"
#include "harness/consoleHarness.h"
#include "harness/testNetConnection.h"
#include "harness/virtualNetwork.h"
#include "platform/gameInterface.h"
#include "sim/netInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <string>

/// A plain object whose construction a test can see.
class TracingObject : public SimObject
{
   typedef SimObject Parent;

public:
   // Counted to show that a peer's request for this class is turned away before an object is made.
   // The counter is static and keeps its value between tests, so the test resets it.
   TracingObject() { constructed++; }
   static inline int constructed = 0;
   DECLARE_CONOBJECT(TracingObject);
};
IMPLEMENT_CONOBJECT(TracingObject);

/// A connection class that peers may not create, whose life a test can see.
class TracingLocalConnection : public NetConnection
{
   typedef NetConnection Parent;

public:
   // Unlike TracingObject this is a connection class, and the test expects one to be made and
   // destroyed again. Counting both ends shows that the refused connection is not leaked.
   TracingLocalConnection() { constructed++; }
   ~TracingLocalConnection() override { destroyed++; }
   static inline int constructed = 0;
   static inline int destroyed = 0;
   DECLARE_CONOBJECT(TracingLocalConnection);
};
IMPLEMENT_CONOBJECT(TracingLocalConnection);

namespace
{
using morvel::test::Impairment;
using morvel::test::VirtualNetwork;
using Datagram = VirtualNetwork::Datagram;

// Peer A's address with the last byte changed to 9. Neither end of the virtual network uses it, so
// whatever comes from it was injected by a test.
NetAddress peerC()
{
   NetAddress address = VirtualNetwork::peerA();
   address.netNum[3] = 9;
   return address;
}

// Writes the type in byte 0 and the sequence in bytes 1 to 4; what `rest` writes starts at byte 5.
// Without `rest` the packet is just these 5 bytes.
std::vector<U8> handshakePacket(U8 type, U32 sequence, const std::function<void(BitStream&)>& rest = {})
{
   U8 buffer[1500];
   BitStream stream(buffer, sizeof(buffer));
   stream.writeU8(type);
   stream.writeU32(sequence);
   if (rest)
      rest(stream);
   return std::vector<U8>(buffer, buffer + stream.getPosition());
}

class NetInterfaceTest : public morvel::test::ConsoleTest
{
protected:
   void SetUp() override
   {
      Sim::init();
      // The event log is static, so entries of an earlier test would otherwise count in this one.
      TestNetEvent::log().clear();
      network = std::make_unique<VirtualNetwork>();
      Con::evaluate("$calls = \"\";"
                    "function TestNetConnection::onConnectTimedOut(%this) { $calls = $calls @ \"timedOut \"; }"
                    "function TestNetConnection::onConnectionRejected(%this, %r) { $calls = $calls @ \"rejected \" @ %r @ \" \"; }"
                    "function TestNetConnection::onDisconnect(%this, %r) { $calls = $calls @ \"disconnect \" @ %r @ \" \"; }");
   }
   void TearDown() override
   {
      // The accepted connections are clients the object model deletes; the initiators are ours.
      for (SimObjectPtr<TestNetConnection>& initiator : initiators)
         if (initiator)
            initiator->deleteObject();
      network.reset();
      Sim::shutdown();
   }

   // The connection is also kept in `initiators`, through a pointer that turns null when it is
   // deleted, so TearDown deletes just those that are left. A test that waits for the deletion has
   // to hold a SimObjectPtr of its own, not the plain pointer returned here.
   TestNetConnection* startConnect(const char* address = VirtualNetwork::peerBText())
   {
      auto* connection = new TestNetConnection;
      EXPECT_TRUE(connection->registerObject());
      initiators.emplace_back(connection);
      connection->connect(address);
      return connection;
   }
   // Connections are found by the address of the other end, so the accepting connection of a
   // handshake is looked up under the initiator's address, peer A.
   static TestNetConnection* acceptedAt(const NetAddress& address)
   {
      return dynamic_cast<TestNetConnection*>(NetConnection::findByAddress(address));
   }
   /// The initiator and its accepted peer, both established.
   bool connected(NetConnection* initiator)
   {
      // The null test comes first because callers poll this while the initiator may be deleted by
      // a refusal or a time-out.
      return initiator && initiator->isEstablishedConnection() && acceptedAt(VirtualNetwork::peerA());
   }
   static std::string calls() { return Con::getVariable("calls"); }

   /// A connect request from `from` that carries the right digest (the key drawn first).
   std::vector<U8> connectRequest(const NetAddress& from, U32 sequence, const char* className)
   {
      // The key must be drawn before the digest is computed. The interface checks the request
      // under its drawn key, so a digest made earlier would not match.
      net.drawDigestKey();
      U32 digest[4];
      net.computeAddressDigest(&from, sequence, digest);
      // Behind the type and sequence come the four digest words, the class name, the class group
      // and the check word of that group. The digest covers the address and the sequence, so a
      // packet built for one sender is not valid from another.
      return handshakePacket(NetInterface::ConnectRequest, sequence, [&](BitStream& s) {
         for (U32 word : digest)
            s.writeU32(word);
         s.writeString(className);
         s.writeU32(0);
         s.writeU32(AbstractClassRep::netClassGroupCheckWord[0]);
      });
   }

   size_t sentCount() const { return network->sent.size(); }

   NetInterface net;
   std::unique_ptr<VirtualNetwork> network;
   std::vector<SimObjectPtr<TestNetConnection>> initiators;
};

TEST_F(NetInterfaceTest, ACleanHandshakeConnectsBothEndsAndEventsFlow)
{
   SimObjectPtr<TestNetConnection> initiator = startConnect();
   ASSERT_TRUE(network->runUntil([&] { return connected(initiator); }, 2000));
   // In order: the challenge request, the challenge response, the connect request and the accept.
   // Handshake types are even; a first byte with its lowest bit set belongs to a packet of an
   // established connection.
   EXPECT_EQ(network->handshakeTypes(), (std::vector<U8>{26, 30, 32, 36}));
   TestNetConnection* acceptor = acceptedAt(VirtualNetwork::peerA());
   // The argument tells the ends apart: 1 on the end that started the connection, 0 on the end
   // that accepted it.
   EXPECT_EQ(initiator->calls, (std::vector<std::string>{"onConnectionEstablished 1"}));
   EXPECT_EQ(acceptor->calls, (std::vector<std::string>{"onConnectionEstablished 0"}));
   EXPECT_EQ(initiator->getConnectionFlags(), U32(NetConnection::InitiatedHere | NetConnection::ViaHandshake));
   EXPECT_EQ(acceptor->getConnectionFlags(), U32(NetConnection::ViaHandshake));
   EXPECT_EQ(NetConnection::getServerConnection(), initiator.getObject());
   EXPECT_STREQ(Con::evaluatef("return %s.getAddress();", acceptor->getIdString()), "IP:127.0.0.2:28000");

   initiator->queueEvent(new TestNetEvent(1));
   acceptor->queueEvent(new TestNetEvent(2));
   ASSERT_TRUE(network->runUntil([&] { return TestNetEvent::log().size() >= 4; }, 2000));
   EXPECT_EQ(TestNetEvent::values(S32(acceptor->getId()), TestEventRecord::Processed), std::vector<U32>{1});
   EXPECT_EQ(TestNetEvent::values(S32(initiator->getId()), TestEventRecord::Processed), std::vector<U32>{2});
}

// Loses the first packet of one type and lets its repeats through. The expected lists include the
// lost packet, because the network records what was sent and not what arrived.
TEST_F(NetInterfaceTest, LostHandshakePacketsAreSentAgain)
{
   struct Case
   {
      U8 lostType;
      std::vector<U8> expect;
   };
   // With the challenge response (30) lost, the initiator asks again with 26. With the accept (36)
   // lost, it repeats the connect request, 32. In both lists the third entry is the type that has
   // to be sent twice, which the timing check below relies on.
   const Case cases[] = {
      {30, {26, 30, 26, 30, 32, 36}},
      // The repeated request gets a second accept from the connection it made.
      {36, {26, 30, 32, 36, 32, 36}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(int(c.lostType));
      // A new network for each case, so its record of sent packets starts empty and the previous
      // filter is gone.
      network = std::make_unique<VirtualNetwork>();
      bool lost = false;
      network->pass = [&](Datagram& datagram) {
         if (datagram.type() != c.lostType || lost)
            return true;
         lost = true;
         return false;
      };
      SimObjectPtr<TestNetConnection> initiator = startConnect();
      ASSERT_TRUE(network->runUntil([&] { return connected(initiator); }, 10000));
      EXPECT_EQ(network->handshakeTypes(), c.expect);

      // The resend waited 2.5 s, seen at the 1.5 s steps of the time-out check.
      std::vector<U32> resent;
      for (const Datagram& datagram : network->sent)
         if (datagram.type() == c.expect[2] && (datagram.type() & 1) == 0)
            resent.push_back(datagram.sentAt);
      ASSERT_EQ(resent.size(), 2u);
      // A packet sent at 0 is not yet due at the check at 1500 but is at the one at 3000. The
      // upper bound is the 2500 wait plus one step of 1500 and 16 to spare.
      EXPECT_GT(resent[1] - resent[0], 2500u);
      EXPECT_LE(resent[1] - resent[0], 2500u + 1516u);

      TestNetConnection* acceptor = acceptedAt(VirtualNetwork::peerA());
      EXPECT_EQ(acceptor->calls, (std::vector<std::string>{"onConnectionEstablished 0"}));
      // Both ends are deleted so that the next case, which uses the same addresses, does not meet
      // a connection that is already established.
      initiator->deleteObject();
      acceptor->deleteObject();
   }
}

TEST_F(NetInterfaceTest, AnAlteredDigestIsNeverAnsweredAndTheInitiatorGivesUp)
{
   network->pass = [](Datagram& datagram) {
      // Byte 0 is the type and bytes 1 to 4 the sequence, so byte 6 is the second byte of the
      // digest. The change is made to each connect request, including the repeats.
      if (datagram.type() == NetInterface::ConnectRequest)
         datagram.bytes[6] ^= 0x10;
      return true;
   };
   SimObjectPtr<TestNetConnection> initiator = startConnect();
   network->runUntil([&] { return initiator.isNull(); }, 30000);
   EXPECT_TRUE(initiator.isNull());
   EXPECT_EQ(calls(), "timedOut ");
   // The challenge is answered as usual. After that the request goes out five times without any
   // reply, not even a refusal, before the initiator times out.
   EXPECT_EQ(network->handshakeTypes(), (std::vector<U8>{26, 30, 32, 32, 32, 32, 32}));
   EXPECT_EQ(NetConnection::getConnectionList(), nullptr);
}

TEST_F(NetInterfaceTest, ARequestOfAnotherClassGroupIsRefused)
{
   SimObjectPtr<TestNetConnection> initiator = startConnect();
   // Set after connect() but still in time: the challenge request is already on its way, while the
   // class group goes out with the connect request that follows.
   initiator->setNetClassGroup(1);
   network->runUntil([&] { return initiator.isNull(); }, 2000);
   EXPECT_TRUE(initiator.isNull());
   EXPECT_EQ(network->handshakeTypes(), (std::vector<U8>{26, 30, 32, 34}));
   EXPECT_EQ(calls(), "rejected CHR_INVALID ");
   EXPECT_EQ(NetConnection::getConnectionList(), nullptr);
}

TEST_F(NetInterfaceTest, ClassesPeersMayNotCreateGetNoAnswerAndLeaveNothing)
{
   struct Case
   {
      const char* className;
      int constructed;   // of the tracing connection
   };
   // An unknown name, a class that is no connection, a connection class that peers may not create,
   // and the base connection class. The third is the one that has to be constructed before it can
   // be turned down.
   const Case cases[] = {{"NoSuchClass", 0}, {"TracingObject", 0}, {"TracingLocalConnection", 1}, {"NetConnection", 0}};
   U32 sequence = 100;
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.className);
      TracingObject::constructed = TracingLocalConnection::constructed = TracingLocalConnection::destroyed = 0;
      const size_t before = sentCount();
      network->inject(peerC(), connectRequest(peerC(), ++sequence, c.className));
      // Nothing at all is sent back, in contrast to a wrong class group, which gets a refusal.
      EXPECT_EQ(sentCount(), before);
      EXPECT_EQ(TracingObject::constructed, 0);
      EXPECT_EQ(TracingLocalConnection::constructed, c.constructed);
      EXPECT_EQ(TracingLocalConnection::destroyed, c.constructed);
      EXPECT_EQ(NetConnection::findByAddress(peerC()), nullptr);
   }
   // The same request for a class that may be created is accepted.
   network->inject(peerC(), connectRequest(peerC(), ++sequence, "TestNetConnection"));
   EXPECT_EQ(network->sent.back().type(), NetInterface::ConnectAccepted);
   EXPECT_NE(acceptedAt(peerC()), nullptr);
}

// Sequence 500 makes the connection. 499 is older, a late packet of an earlier attempt, and must
// not disturb it. 501 is newer, so the peer has started afresh, and its connection takes the place
// of the old one.
TEST_F(NetInterfaceTest, ARequestFromAnEstablishedAddressIsIgnoredWhenOlderAndReplacesWhenNewer)
{
   network->inject(peerC(), connectRequest(peerC(), 500, "TestNetConnection"));
   SimObjectPtr<TestNetConnection> first = acceptedAt(peerC());
   ASSERT_TRUE(first);

   size_t before = sentCount();
   network->inject(peerC(), connectRequest(peerC(), 499, "TestNetConnection"));
   EXPECT_EQ(sentCount(), before);
   EXPECT_EQ(acceptedAt(peerC()), first.getObject());

   network->inject(peerC(), connectRequest(peerC(), 501, "TestNetConnection"));
   EXPECT_TRUE(first.isNull());
   ASSERT_NE(acceptedAt(peerC()), nullptr);
   EXPECT_EQ(network->sent.back().type(), NetInterface::ConnectAccepted);
   // The new connection is the only one in the list, so the old one was unlinked and not merely
   // hidden behind it.
   EXPECT_EQ(NetConnection::getConnectionList(), acceptedAt(peerC()));
   EXPECT_EQ(NetConnection::getConnectionList()->getNextConnection(), nullptr);
}

TEST_F(NetInterfaceTest, WithoutAllowConnectionsOnlyTheInitiatorsPacketsAreHandled)
{
   Con::evaluate("allowConnections(false);");
   size_t before = sentCount();
   network->inject(peerC(), handshakePacket(NetInterface::ConnectChallengeRequest, 1));
   network->inject(peerC(), connectRequest(peerC(), 1, "TestNetConnection"));
   EXPECT_EQ(sentCount(), before);
   EXPECT_EQ(NetConnection::findByAddress(peerC()), nullptr);

   // Our own attempts still go on: a challenge response, an accept and a refusal.
   SimObjectPtr<TestNetConnection> accepted = startConnect();
   // Both attempts go to peer B, so the packets below reach the right one by its sequence alone.
   // The second attempt starts at a later virtual time than the first.
   morvel::test::advanceNetTime(1);
   SimObjectPtr<TestNetConnection> refused = startConnect();
   const U32 acceptedSequence = accepted->getConnectSequence();
   const U32 refusedSequence = refused->getConnectSequence();
   const NetAddress b = VirtualNetwork::peerB();
   before = sentCount();
   // The words 1 to 4 are no real digest. The initiator does not judge them; it goes on to send
   // its connect request.
   network->inject(b, handshakePacket(NetInterface::ConnectChallengeResponse, acceptedSequence, [](BitStream& s) {
                      for (U32 word = 1; word <= 4; word++)
                         s.writeU32(word);
                   }));
   ASSERT_EQ(sentCount(), before + 1);
   EXPECT_EQ(network->sent.back().type(), NetInterface::ConnectRequest);
   network->inject(b, handshakePacket(NetInterface::ConnectAccepted, acceptedSequence));
   EXPECT_TRUE(accepted->isEstablishedConnection());
   network->inject(b, handshakePacket(NetInterface::ConnectRefused, refusedSequence,
                                      [](BitStream& s) { s.writeString("Server full"); }));
   EXPECT_TRUE(refused.isNull());

   // A disconnect must name the connection's sequence.
   network->inject(b, handshakePacket(NetInterface::PeerDisconnect, acceptedSequence + 1,
                                      [](BitStream& s) { s.writeString("Bye"); }));
   EXPECT_TRUE(accepted);
   network->inject(b, handshakePacket(NetInterface::PeerDisconnect, acceptedSequence,
                                      [](BitStream& s) { s.writeString("Bye"); }));
   EXPECT_TRUE(accepted.isNull());
   EXPECT_EQ(calls(), "rejected Server full disconnect Bye ");
}

// Both attempts start at the same virtual time and come due in the same check. Giving up deletes a
// connection while the pending ones are being gone through, and the second must still be reached.
TEST_F(NetInterfaceTest, PendingConnectionsThatGiveUpInOneCheckLetTheNextBeExamined)
{
   network->pass = [](Datagram&) { return false; };
   SimObjectPtr<TestNetConnection> first = startConnect();
   SimObjectPtr<TestNetConnection> second = startConnect();
   ASSERT_TRUE(network->runUntil([&] { return first.isNull(); }, 60000));
   // Checked as soon as the first is gone, with no further waiting, so a second attempt that was
   // passed over until a later check would show up here.
   EXPECT_TRUE(second.isNull());
   EXPECT_EQ(calls(), "timedOut timedOut ");
   // Five challenge requests each.
   EXPECT_EQ(network->handshakeTypes(), std::vector<U8>(10, NetInterface::ConnectChallengeRequest));
}

TEST_F(NetInterfaceTest, DatagramsOfNoUseAreDroppedWithoutALine)
{
   SimObjectPtr<TestNetConnection> initiator = startConnect();
   ASSERT_TRUE(network->runUntil([&] { return connected(initiator); }, 2000));
   // Drops the lines printed while connecting, so that whatever is captured afterwards comes from
   // the injected datagrams.
   capture.clear();
   const size_t before = sentCount();
   const std::vector<std::vector<U8>> datagrams = {
      {},                 // no bytes at all
      {24, 1, 2, 3},      // a type of nothing
      {255},
      {0x01, 0x02},       // a connection packet from an address with no connection
      handshakePacket(NetInterface::ConnectAccepted, 12345),
      handshakePacket(NetInterface::ConnectChallengeResponse, 12345),
      handshakePacket(NetInterface::ConnectRefused, 12345),
      handshakePacket(NetInterface::PeerDisconnect, 12345),
   };
   for (const std::vector<U8>& datagram : datagrams)
      network->inject(peerC(), datagram);
   EXPECT_EQ(sentCount(), before);
   EXPECT_TRUE(capture.messages().empty());
   // The connection that was there before has come through all of them.
   EXPECT_TRUE(connected(initiator));
}

TEST_F(NetInterfaceTest, UnderLossReorderingAndDuplicationTheHandshakeCompletesAndEventsArriveInOrder)
{
   network = std::make_unique<VirtualNetwork>(Impairment{0.2, 0.25, 0.01, 10, 60}, 77);
   SimObjectPtr<TestNetConnection> initiator = startConnect();
   ASSERT_TRUE(network->runUntil([&] { return connected(initiator); }, 60000));
   SimObjectPtr<TestNetConnection> acceptor = acceptedAt(VirtualNetwork::peerA());
   for (U32 value = 0; value < 1000; value++)
   {
      // The two directions use separate ranges, 0 to 999 and 10000 to 10999, so an event that
      // turned up on the wrong end would be noticed.
      initiator->queueEvent(new TestNetEvent(value));
      acceptor->queueEvent(new TestNetEvent(10000 + value));
   }
   const auto processed = [](NetConnection* connection) {
      return TestNetEvent::values(S32(connection->getId()), TestEventRecord::Processed);
   };
   U32 frames = 0;
   network->runUntil(
      [&] { return ++frames % 64 == 0 && processed(acceptor).size() >= 1000 && processed(initiator).size() >= 1000; },
      600000);
   std::vector<U32> expected(1000);
   // Comparing whole lists proves three things at once: no event is missing, none was processed
   // twice, and the order is the one in which they were queued.
   std::iota(expected.begin(), expected.end(), 0u);
   EXPECT_EQ(processed(acceptor), expected);
   std::iota(expected.begin(), expected.end(), 10000u);
   EXPECT_EQ(processed(initiator), expected);
}

TEST_F(NetInterfaceTest, AfterTwentySecondsOfLossBothWaysOfSendingResume)
{
   SimObjectPtr<TestNetConnection> initiator = startConnect();
   ASSERT_TRUE(network->runUntil([&] { return connected(initiator); }, 2000));
   SimObjectPtr<TestNetConnection> acceptor = acceptedAt(VirtualNetwork::peerA());
   // Everything the initiator sends is lost, the acceptor's pings unanswered among it,
   // until both send windows are full; the time-out is still far.
   bool losing = true;
   const NetAddress initiatorAddress = VirtualNetwork::peerA();
   // Loses what comes from peer A for as long as `losing` is set. The filter refers to the
   // variable, so changing it further down lifts the loss without a new filter.
   network->pass = [&](Datagram& datagram) { return !(losing && Net::compareAddresses(&datagram.from, &initiatorAddress)); };
   // The condition is never met, so this runs the full 20000 ms of virtual time.
   network->runUntil([] { return false; }, 20000);
   // The initiator's window fills because its packets are lost. The acceptor's fills although its
   // packets arrive, because the acknowledgements travel in the initiator's packets.
   ASSERT_TRUE(initiator->windowFull() && acceptor->windowFull());

   losing = false;
   initiator->queueEvent(new TestNetEvent(1));
   acceptor->queueEvent(new TestNetEvent(2));
   // With full windows neither end can send its event straight away. The limit allows one ping
   // interval and a little more than one 1.5 s check for traffic to start again.
   ASSERT_TRUE(network->runUntil([&] { return TestNetEvent::log().size() >= 4; }, NetConnection::PingTimeout + 1600));
   EXPECT_EQ(TestNetEvent::values(S32(acceptor->getId()), TestEventRecord::Processed), std::vector<U32>{1});
   EXPECT_EQ(TestNetEvent::values(S32(initiator->getId()), TestEventRecord::Processed), std::vector<U32>{2});
}

//------------------------------------------------------------------------------
// The address digest

TEST(NetAddressDigest, TheTransformMatchesTheRfcVectors)
{
   const struct
   {
      const char* message;
      const char* digest;
   } vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
   };
   for (const auto& vector : vectors)
   {
      SCOPED_TRACE(vector.message);
      // RFC 1321 padding: a one bit, zeros to 56 bytes mod 64, the bit length.
      std::vector<U8> bytes(vector.message, vector.message + std::strlen(vector.message));
      const uint64_t bitLength = uint64_t(bytes.size()) * 8;
      bytes.push_back(0x80);
      // "abc" has 3 bytes, 4 with the 0x80, then zeros up to 56 and 8 bytes of length: one block
      // of 64. The text of 80 characters is padded to 120 and so makes two blocks.
      while (bytes.size() % 64 != 56)
         bytes.push_back(0);
      // The length is appended with its lowest byte first, the order MD5 asks for.
      for (int i = 0; i < 8; i++)
         bytes.push_back(U8(bitLength >> (8 * i)));

      // A copy of the initial state, because transform changes it in place and each block goes on
      // from the result of the one before.
      U32 state[4] = {MD5::InitialState[0], MD5::InitialState[1], MD5::InitialState[2], MD5::InitialState[3]};
      for (size_t block = 0; block < bytes.size(); block += 64)
      {
         U32 words[16];
         for (int i = 0; i < 16; i++)
         {
            const U8* at = &bytes[block + 4 * i];
            // The words are put together byte by byte, lowest first, so the result does not depend
            // on the byte order of the machine.
            words[i] = U32(at[0]) | U32(at[1]) << 8 | U32(at[2]) << 16 | U32(at[3]) << 24;
         }
         MD5::transform(state, words);
      }
      char hex[33];
      // Byte i of the digest is in word i / 4, again lowest byte first: byte 5 is bits 8 to 15 of
      // state[1]. Each call writes two digits and a terminator that the next call overwrites.
      for (int i = 0; i < 16; i++)
         std::snprintf(hex + 2 * i, 3, "%02x", unsigned(state[i / 4] >> (8 * (i % 4)) & 0xFF));
      EXPECT_STREQ(hex, vector.digest);
   }
}

TEST(NetAddressDigest, TheDigestDependsOnAddressPortAndSequenceAndTheKeyIsReplayedFromTheJournal)
{
   morvel::test::startConsole();
   ScratchDir dir;
   const std::string path = dir / "key.jrn";
   GameInterface game;
   U32 recorded[12];
   {
      NetInterface net;
      for (U32 word : std::vector<U32>(net.getDigestKey(), net.getDigestKey() + 12))
         EXPECT_EQ(word, 0u);   // not drawn before the first challenge
      // Recording must start before the key is drawn, or the key would not be in the journal for
      // the replay to find.
      ASSERT_TRUE(game.saveJournal(path.c_str()));
      net.drawDigestKey();
      // Copied out because this interface is destroyed at the end of the block, before the
      // replayed one is made.
      std::memcpy(recorded, net.getDigestKey(), sizeof(recorded));

      const NetAddress a = VirtualNetwork::peerA();
      NetAddress otherPort = a, otherHost = a;
      otherPort.port++;
      otherHost.netNum[2] = 1;
      U32 digest[4], again[4], other[4];
      net.computeAddressDigest(&a, 7, digest);
      net.computeAddressDigest(&a, 7, again);
      EXPECT_EQ(std::memcmp(digest, again, sizeof(digest)), 0);
      // Each entry differs from the first digest's input in one part only, the sequence, the port
      // or the host, so each part is shown to count by itself.
      for (const auto& [address, sequence] : {std::pair{a, 8u}, {otherPort, 7u}, {otherHost, 7u}})
      {
         net.computeAddressDigest(&address, sequence, other);
         EXPECT_NE(std::memcmp(digest, other, sizeof(digest)), 0);
      }
   }
   ASSERT_TRUE(game.playJournal(path.c_str(), false));
   NetInterface replayed;
   // While the journal plays, the same call yields the recorded key instead of a new one, so a
   // replayed session computes the same digests as the recorded one.
   replayed.drawDigestKey();
   EXPECT_EQ(std::memcmp(replayed.getDigestKey(), recorded, sizeof(recorded)), 0);
}
} // namespace
