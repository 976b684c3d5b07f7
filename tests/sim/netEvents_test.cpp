// Events on an in-process connection pair, on virtual time: numbering and windows,
// loss and resending of each guarantee type, malformed event sections, events too big
// for a packet, convergence under loss, and what deleting a connection releases.
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "harness/consoleHarness.h"
#include "harness/testNetConnection.h"
#include "math/mRandom.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>

using morvel::test::advanceNetTime;
using morvel::test::LocalConnectionPair;

/// An event that only a server may send, and its reverse.
class TestServerToClientEvent : public TestNetEvent
{
   typedef TestNetEvent Parent;

public:
   using TestNetEvent::TestNetEvent;
   DECLARE_CONOBJECT(TestServerToClientEvent);
};
// The direction goes with the class registration, not with the body. On the wire such an event
// differs from a plain TestNetEvent in its class id alone, so writeTestEvent can write either one
// by taking another rep.
IMPLEMENT_CO_SERVEREVENT_V1(TestServerToClientEvent);

class TestClientToServerEvent : public TestNetEvent
{
   typedef TestNetEvent Parent;

public:
   using TestNetEvent::TestNetEvent;
   DECLARE_CONOBJECT(TestClientToServerEvent);
};
IMPLEMENT_CO_CLIENTEVENT_V1(TestClientToServerEvent);

namespace
{
using Kind = TestEventRecord::Kind;

// The second argument is a count and not an end: range(10000, 1000) runs from 10000 to 10999.
std::vector<U32> range(U32 first, U32 count)
{
   std::vector<U32> values(count);
   std::iota(values.begin(), values.end(), first);
   return values;
}

S32 eventClassId(AbstractClassRep* rep)
{
   return rep->getClassId(0);
}

// Bodies written by hand must give class ids exactly this width. One bit more or less would shift
// every field that follows.
S32 eventClassBits()
{
   return S32(AbstractClassRep::getClassBitSize(0, AbstractClassRep::NetClassTypeEvent));
}

// The log and the live counts are static, so they are shared by both ends of a pair and by all
// tests. SetUp empties the log, and TearDown requires the counts to be back at zero.
class NetEventsTest : public morvel::test::ConsoleTest
{
protected:
   void SetUp() override
   {
      Sim::init();
      TestNetEvent::log().clear();
   }
   // The counts are read after the shutdown, when the connection pairs, which are locals of the
   // test bodies, are gone as well. An event or note still counted here was leaked by the test.
   void TearDown() override
   {
      Sim::shutdown();
      EXPECT_EQ(TestNetEvent::liveCount, 0);
      EXPECT_EQ(NetEventNote::getLiveCount(), 0u);
   }

   // The log mixes the records of both ends, so the connection's id picks one of them. Pass the
   // receiving connection here and the sending one to delivered().
   static std::vector<U32> processed(NetConnection* connection)
   {
      return TestNetEvent::values(S32(connection->getId()), TestEventRecord::Processed);
   }
   static std::vector<U32> delivered(NetConnection* connection)
   {
      return TestNetEvent::values(S32(connection->getId()), TestEventRecord::Delivered);
   }

   // A failed ASSERT_TRUE returns from this helper and not from the test, which goes on with fewer
   // events queued.
   static void post(NetConnection* connection, U32 first, U32 count, U32 guarantee = NetEvent::OrderedReliable)
   {
      for (U32 value = first; value < first + count; value++)
         ASSERT_TRUE(connection->queueEvent(new TestNetEvent(value, guarantee)));
   }

   /// A data packet from the client whose body (after two clear rate flags) `body` writes.
   static void sendBody(LocalConnectionPair& pair, const std::function<void(BitStream&)>& body)
   {
      U8 buffer[1500];
      BitStream stream(buffer, sizeof(buffer));
      // The client builds the header, so the packet takes the next place in its numbering and the
      // server accepts it like a normal one.
      pair.client->buildSendPacketHeader(&stream, ConnectionProtocol::DataPacket);
      stream.writeFlag(false);
      stream.writeFlag(false);
      body(stream);
      // The second stream is only as long as what was written. A body that stops early makes the
      // reader run out of data instead of reading the rest of the buffer.
      BitStream packet(buffer, S32(stream.getPosition()));
      pair.server->processRawPacket(&packet);
   }

   // Writes the class id, the 32-bit value and a 14-bit zero, the same fields the numbering test
   // reads back. The caller writes the flag, and for ordered events the sequence number, in front
   // of it.
   static void writeTestEvent(BitStream& stream, U32 value, AbstractClassRep* rep = TestNetEvent::getStaticClassRep())
   {
      stream.writeInt(eventClassId(rep), eventClassBits());
      stream.writeInt(S32(value), 32);
      stream.writeInt(0, 14);
   }
};

TEST_F(NetEventsTest, AtMost126OrderedEventsAreInFlightBeyondTheLastAcknowledged)
{
   LocalConnectionPair pair;
   post(pair.client, 0, 200);
   // The server never answers: nothing is acknowledged.
   for (int packet = 0; packet < 10; packet++)
      pair.client->trySendPacket(true);
   // Ten packets had room for more, but without an acknowledgement the window stays shut: 0 to 125
   // arrive and the other 74 remain queued.
   EXPECT_EQ(processed(pair.server), range(0, 126));

   // Each exchange also brings acknowledgements back, which move the window on and let 126 to 199
   // go out.
   for (int round = 0; round < 10; round++)
      pair.exchange();
   EXPECT_EQ(processed(pair.server), range(0, 200));
   EXPECT_EQ(delivered(pair.client), range(0, 200));
}

TEST_F(NetEventsTest, ConsecutiveEventsInAPacketCostOneBitOfNumbering)
{
   // The first five events take numbers 0 to 4 and are acknowledged before packets are kept, so
   // sentPackets[0] is the packet with 5 to 7 and the numbers equal the values.
   LocalConnectionPair pair;
   post(pair.client, 0, 5);
   pair.exchange();
   post(pair.client, 5, 3);
   pair.client->keepPackets = true;
   pair.client->trySendPacket(true);
   ASSERT_EQ(pair.client->sentPackets.size(), 1u);

   std::vector<U8>& bytes = pair.client->sentPackets[0];
   BitStream stream(bytes.data(), S32(bytes.size()));
   // Skips the fixed part of the header. The acknowledgement bytes after it vary in number, so
   // their count is read first and then that many bytes are passed over.
   stream.setCurPos(22);
   const S32 ackBytes = stream.readInt(3);
   stream.readInt(ackBytes * 8);
   EXPECT_FALSE(stream.readFlag());   // no current rate
   EXPECT_FALSE(stream.readFlag());   // no maximum rate
   EXPECT_FALSE(stream.readFlag());   // no unordered events
   for (U32 value = 5; value < 8; value++)
   {
      SCOPED_TRACE(value);
      EXPECT_TRUE(stream.readFlag());
      // A set flag means one more than the number before. Event 5 has none before it in this
      // packet, so it has a clear flag and 7 bits of number; 6 and 7 have the flag alone.
      const bool follows = stream.readFlag();
      EXPECT_EQ(follows, value != 5);
      if (!follows)
      {
         EXPECT_EQ(stream.readInt(7), 5);
      }
      EXPECT_EQ(stream.readInt(eventClassBits()), eventClassId(TestNetEvent::getStaticClassRep()));
      EXPECT_EQ(U32(stream.readInt(32)), value);
      EXPECT_EQ(stream.readInt(14), 0);
   }
   // The clear flag ends the event list. Without the error check after it, reads past the end of
   // the packet could pass for zeros.
   EXPECT_FALSE(stream.readFlag());
   EXPECT_FALSE(stream.hasError());
}

TEST_F(NetEventsTest, EventsBehindALostPacketWaitForItsResendOnBothEnds)
{
   LocalConnectionPair pair;
   post(pair.client, 0, 3);
   pair.exchange();
   post(pair.client, 3, 2);
   pair.client->dropPackets = 1;
   pair.client->trySendPacket(true);   // 3 and 4, lost
   post(pair.client, 5, 2);
   pair.client->trySendPacket(true);   // 5 and 6 arrive and wait
   EXPECT_EQ(processed(pair.server), range(0, 3));

   pair.server->trySendPacket(true);   // 3 and 4 reported lost, 5 and 6 delivered
   // The server has acknowledged 5 and 6, yet the client does not report them: delivery is
   // reported in order too, so they wait until 3 and 4 are acknowledged.
   EXPECT_EQ(delivered(pair.client), range(0, 3));
   pair.exchange();                    // 3 and 4 again, then all acknowledged
   EXPECT_EQ(processed(pair.server), range(0, 7));
   EXPECT_EQ(delivered(pair.client), range(0, 7));
}

// The number on the wire has 7 bits, so 400 events pass through zero three times, at 128, 256 and
// 384. Batches of 40 stay well inside the window of 126.
TEST_F(NetEventsTest, SequenceNumbersWrapPast127)
{
   LocalConnectionPair pair;
   for (U32 first = 0; first < 400; first += 40)
   {
      post(pair.client, first, 40);
      pair.exchange();
      pair.exchange();
   }
   EXPECT_EQ(processed(pair.server), range(0, 400));
   EXPECT_EQ(delivered(pair.client), range(0, 400));
}

TEST_F(NetEventsTest, LostUnorderedEventsAreResentFirstAndLostUnreliableOnesReported)
{
   LocalConnectionPair pair;
   post(pair.client, 100, 1, NetEvent::UnorderedReliable);
   post(pair.client, 200, 1, NetEvent::Unreliable);
   pair.client->dropPackets = 1;
   pair.client->trySendPacket(true);
   // The server can report the first packet lost only after a later one shows the gap, so this one
   // is needed although it has no events.
   pair.client->trySendPacket(true);   // delivered, carrying nothing
   post(pair.client, 101, 1, NetEvent::UnorderedReliable);
   pair.server->trySendPacket(true);   // the first packet is reported lost
   // Only 200 is logged as lost. Event 100 is reliable and goes back to be sent again, ahead of
   // 101, which was queued before the loss was known.
   EXPECT_EQ(TestNetEvent::values(S32(pair.client->getId()), Kind::Lost), (std::vector<U32>{200}));

   pair.exchange();
   EXPECT_EQ(processed(pair.server), (std::vector<U32>{100, 101}));
   EXPECT_EQ(delivered(pair.client), (std::vector<U32>{100, 101}));
}

TEST_F(NetEventsTest, AMalformedEventSectionStopsThePacketAndKeepsTheConnection)
{
   AbstractClassRep* message = AbstractClassRep::findClassRep("ConnectionMessageEvent");
   const U32 eventClasses = AbstractClassRep::getClassCount(0, AbstractClassRep::NetClassTypeEvent);
   // The first case sends the class count itself as an id, so it must fit the field. With 8
   // classes in 3 bits, 8 would be cut to 0 and name a real class.
   ASSERT_LT(eventClasses, 1u << eventClassBits());
   struct Case
   {
      const char* name;
      const char* error;
      std::function<void(BitStream&)> body;
      // Set when the body must be the last thing in the packet; data added after it would fill the
      // gap the case depends on.
      bool endsPacket = false;
   };
   // Each body starts with a good unordered event of value 1, which has to be processed although
   // what follows it is bad. The error texts are compared exactly, down to the capital in "Invalid
   // Packet."
   const Case cases[] = {
      {"class id outside the group", "Invalid packet.",
       [&](BitStream& s) {
          s.writeFlag(true);
          writeTestEvent(s, 1);
          s.writeFlag(true);
          s.writeInt(S32(eventClasses), eventClassBits());
       }},
      {"sequence already waiting", "Invalid packet.",
       [&](BitStream& s) {
          // The clear flag ends the unordered events. Both copies then carry number 5: the first
          // waits, as 0 is still expected, and the second finds its place taken.
          s.writeFlag(true);
          writeTestEvent(s, 1, TestNetEvent::getStaticClassRep());
          s.writeFlag(false);
          for (int copy = 0; copy < 2; copy++)
          {
             s.writeFlag(true);
             s.writeFlag(false);
             s.writeInt(5, 7);
             writeTestEvent(s, 5);
          }
       }},
      {"connection message 6", "Invalid packet.",
       [&](BitStream& s) {
          s.writeFlag(true);
          writeTestEvent(s, 1);
          s.writeFlag(true);
          s.writeInt(eventClassId(message), eventClassBits());
          s.writeU32(0);
          s.writeInt(6, 3);
          s.writeInt(0, 13);
       }},
      {"a server's event on an accepted connection", "Invalid Packet.",
       [&](BitStream& s) {
          s.writeFlag(true);
          writeTestEvent(s, 1);
          s.writeFlag(true);
          writeTestEvent(s, 2, TestServerToClientEvent::getStaticClassRep());
       }},
      {"cut short", "Invalid packet.",
       [&](BitStream& s) {
          s.writeFlag(true);
          writeTestEvent(s, 1);
          s.writeFlag(true);
          s.writeInt(eventClassId(TestNetEvent::getStaticClassRep()), eventClassBits());
          // The value needs 32 bits and only 16 are written before the packet ends.
          s.writeInt(9, 16);
       },
       true},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      TestNetEvent::log().clear();
      LocalConnectionPair pair;
      sendBody(pair, [&](BitStream& s) {
         c.body(s);
         if (c.endsPacket)
            return;
         // What follows is never read.
         s.writeFlag(true);
         // If the reader went on after the error, a 3 would show up among the processed values.
         writeTestEvent(s, 3);
         s.writeFlag(false);
         s.writeFlag(false);
      });
      EXPECT_EQ(processed(pair.server), (std::vector<U32>{1}));
      EXPECT_EQ(pair.server->calls.back(), std::string("onPacketError ") + c.error);

      // The connection goes on: the next packet's events arrive.
      post(pair.client, 0, 1);
      pair.client->trySendPacket(true);
      // The client's own queue has sent no ordered event yet, so this one has number 0, which the
      // server expects. In the case with two copies of 5, that event still cannot follow, because
      // 1 to 4 are missing.
      EXPECT_EQ(processed(pair.server), (std::vector<U32>{1, 0}));
   }

   // The direction is checked on both ends.
   LocalConnectionPair pair;
   // Queueing an event of the wrong direction succeeds; it is the receiving end that refuses it.
   // The event after it, of the right direction, shows that the client's connection goes on as
   // well.
   ASSERT_TRUE(pair.server->queueEvent(new TestClientToServerEvent(1, NetEvent::UnorderedReliable)));
   pair.server->trySendPacket(true);
   EXPECT_EQ(pair.client->calls.back(), "onPacketError Invalid Packet.");
   ASSERT_TRUE(pair.server->queueEvent(new TestServerToClientEvent(0, NetEvent::UnorderedReliable)));
   pair.server->trySendPacket(true);
   EXPECT_EQ(processed(pair.client), (std::vector<U32>{0}));
}

TEST_F(NetEventsTest, AnEventPastTheWriteLimitWaitsForTheNextPacketAndOneTooBigIsRefused)
{
   LocalConnectionPair pair;
   pair.client->keepPackets = true;
   // The third argument adds bits to the event. 10500 bits are about 1312 bytes, which do not fit
   // behind the first event but do fit in a packet of their own.
   ASSERT_TRUE(pair.client->queueEvent(new TestNetEvent(1, NetEvent::OrderedReliable, 1400)));
   ASSERT_TRUE(pair.client->queueEvent(new TestNetEvent(2, NetEvent::OrderedReliable, 10500)));
   pair.client->trySendPacket(true);
   EXPECT_EQ(processed(pair.server), (std::vector<U32>{1}));
   pair.client->trySendPacket(true);
   EXPECT_EQ(processed(pair.server), (std::vector<U32>{1, 2}));
   EXPECT_TRUE(pair.server->calls.size() == 1);   // no packet error
   EXPECT_GT(pair.client->sentPackets[1].size(), 1300u);

   // Nobody here deletes the refused event, so the live count in TearDown also requires that
   // queueEvent released it.
   EXPECT_FALSE(pair.client->queueEvent(new TestNetEvent(3, NetEvent::OrderedReliable, 12000)));
   EXPECT_TRUE(capture.contains("NetConnection::queueEvent - a TestNetEvent is too big for a packet"));
   pair.exchange();
   EXPECT_EQ(processed(pair.server), (std::vector<U32>{1, 2}));
}

TEST_F(NetEventsTest, UnderTwentyPercentLossBothWaysAThousandEventsArriveOnceInOrder)
{
   // A fixed seed makes the losses the same in each run.
   gPlatformRandom.setSeed(4242);
   LocalConnectionPair pair;
   pair.client->setSimulatedNetParams(0.2f, 0);
   pair.server->setSimulatedNetParams(0.2f, 0);
   post(pair.client, 0, 1000);
   post(pair.server, 10000, 1000);
   // At 16 ms a frame this allows 320 seconds of virtual time. The log is searched only every 64th
   // frame, since each search goes through all its records.
   for (int frame = 0; frame < 20000; frame++)
   {
      advanceNetTime(16);
      pair.client->trySendPacket(false);
      pair.server->trySendPacket(false);
      if (frame % 64 == 0 && processed(pair.server).size() == 1000 && processed(pair.client).size() == 1000)
         break;
   }
   EXPECT_EQ(processed(pair.server), range(0, 1000));
   EXPECT_EQ(processed(pair.client), range(10000, 1000));
}

TEST_F(NetEventsTest, DeletingAConnectionReportsItsPacketsLostAndReleasesEveryEvent)
{
   {
      LocalConnectionPair pair;
      post(pair.client, 0, 3);
      post(pair.client, 50, 1, NetEvent::Unreliable);
      pair.client->dropPackets = 1;
      pair.client->trySendPacket(true);   // lost
      post(pair.client, 3, 3);
      post(pair.client, 60, 1, NetEvent::UnorderedReliable);
      pair.client->trySendPacket(true);   // 3 to 5 wait on the server
      post(pair.client, 6, 3);            // still queued
      // The unordered 60 does not wait for anything, while 3 to 5 need the lost 0 to 2. Events are
      // now held in three places: in the client's packets, waiting on the server and in the
      // client's queue.
      ASSERT_EQ(processed(pair.server), (std::vector<U32>{60}));

      pair.client->deleteObject();
      EXPECT_EQ(TestNetEvent::values(S32(pair.server->getId()), Kind::Processed), (std::vector<U32>{60}));
      // The unreliable 50 is the last record, so the ordered events of the same packet leave no
      // Lost record after it.
      EXPECT_EQ(TestNetEvent::log().back().kind, Kind::Lost);
      EXPECT_EQ(TestNetEvent::log().back().value, 50u);
   }
   EXPECT_EQ(TestNetEvent::liveCount, 0);
   EXPECT_EQ(NetEventNote::getLiveCount(), 0u);
}

TEST_F(NetEventsTest, AConnectionDeletedByScriptWhileItReadsAPacketGoesAtTheEnd)
{
   LocalConnectionPair pair;
   Con::evaluate("function TestNetConnection::onPacketError(%this, %error) { %this.delete(); }");
   post(pair.server, 0, 2);
   pair.server->trySendPacket(true);   // in flight when the server goes
   sendBody(pair, [](BitStream& s) {
      s.writeFlag(true);
      s.writeInt(S32(AbstractClassRep::getClassCount(0, AbstractClassRep::NetClassTypeEvent)), eventClassBits());
   });
   // The script deletes the connection from inside the read. The pointer is already null when
   // processRawPacket has returned, and the exchange below has to cope with an end that is gone.
   EXPECT_TRUE(pair.server.isNull());
   pair.exchange();
   // Replaces the deleting version, which would act on any later packet error for as long as it
   // stayed defined.
   Con::evaluate("function TestNetConnection::onPacketError(%this, %error) {}");
}
} // namespace
