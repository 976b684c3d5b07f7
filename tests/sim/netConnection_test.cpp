// Connections in one process on virtual time: rate preferences and pacing, rate
// negotiation, simulated loss and latency, pings of a silent peer, the in-process
// connection and its script methods, and the sample message event.
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "harness/consoleHarness.h"
#include "harness/testNetConnection.h"
#include "sim/netInterface.h"

#include <gtest/gtest.h>

#include <string>

using morvel::test::advanceNetTime;
using morvel::test::LocalConnectionPair;

namespace
{
class NetConnectionTest : public morvel::test::ConsoleTest
{
protected:
   void SetUp() override
   {
      Sim::init();
      // The event log is static and outlives a test, so records of an earlier test would be
      // counted in this one.
      TestNetEvent::log().clear();
   }
   void TearDown() override
   {
      // checkMaxRate writes clamped values back into these global preferences. Other tests count
      // on the defaults, for example 102 ms from 1024 / 10.
      Con::evaluate("$pref::Net::PacketRateToServer = 32; $pref::Net::PacketRateToClient = 10;"
                    "$pref::Net::PacketSize = 200;");
      gSendDelayToServer = 32;
      Sim::shutdown();
   }

   // Leaves out the changed flag, which tests check separately because it concerns what is sent,
   // not the rate itself.
   static bool sameRate(const NetConnection::NetRate& rate, U32 delay, S32 size)
   {
      return rate.updateDelay == delay && rate.packetSize == size;
   }
};

TEST_F(NetConnectionTest, CheckMaxRateClampsThePreferencesAndTakesThemAsTheMaximumRate)
{
   struct Case
   {
      S32 toServer, toClient, size;
      const char* stored;   // the three preferences afterwards
      U32 delayToServer, maxDelay;
      S32 maxSize;
      bool changed;
   };
   // The rates to the server are held to 8 to 32, those to the client to 1 to 32 and the size to
   // 100 to 450. A delay is 1024 divided by the clamped rate in whole numbers: 8 gives 128, 1
   // gives 1024 and 10 gives 102. The last row equals the default maximum of 102 and 200, so
   // changed stays false.
   const Case cases[] = {
      {0, 100, 1000, "8 32 450", 128, 32, 450, true},
      {40, 0, 50, "32 1 100", 32, 1024, 100, true},
      {32, 10, 200, "32 10 200", 32, 102, 200, false},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.stored);
      auto* connection = new TestNetConnection;
      ASSERT_TRUE(connection->registerObject());
      Con::evaluatef("$pref::Net::PacketRateToServer = %d; $pref::Net::PacketRateToClient = %d;"
                     "$pref::Net::PacketSize = %d; %s.checkMaxRate();",
                     c.toServer, c.toClient, c.size, connection->getIdString());
      EXPECT_STREQ(Con::evaluate("return $pref::Net::PacketRateToServer SPC $pref::Net::PacketRateToClient SPC "
                                 "$pref::Net::PacketSize;"),
                   c.stored);
      EXPECT_EQ(gSendDelayToServer, c.delayToServer);
      EXPECT_TRUE(sameRate(connection->getMaxRate(), c.maxDelay, c.maxSize));
      EXPECT_EQ(connection->getMaxRate().changed, c.changed);
      connection->deleteObject();
      // TearDown runs once, after the last case, so the preferences are put back here for the
      // connection that the next case creates.
      Con::evaluate("$pref::Net::PacketRateToServer = 32; $pref::Net::PacketRateToClient = 10;"
                    "$pref::Net::PacketSize = 200;");
   }
}

TEST_F(NetConnectionTest, UntilNegotiatedAClientSendsEvery32MsAndAServerEvery102Ms)
{
   LocalConnectionPair pair;
   std::vector<U32> clientSends, serverSends;
   // Steps of one millisecond show the exact time of each send. Both ends ask to send at every
   // step without forcing it, and a higher send sequence shows that a packet really went out.
   for (U32 ms = 1; ms <= 1000; ms++)
   {
      advanceNetTime(1);
      const U32 clientBefore = pair.client->getLastSendSequence();
      const U32 serverBefore = pair.server->getLastSendSequence();
      pair.client->trySendPacket(false);
      pair.server->trySendPacket(false);
      if (pair.client->getLastSendSequence() != clientBefore)
         clientSends.push_back(ms);
      if (pair.server->getLastSendSequence() != serverBefore)
         serverSends.push_back(ms);
   }
   // In 1000 ms the client fits 31 sends, the last at 31 * 32 = 992, and the server 9, the last at
   // 9 * 102 = 918; its tenth would be due at 1020.
   ASSERT_EQ(clientSends.size(), 31u);
   ASSERT_EQ(serverSends.size(), 9u);
   for (size_t i = 0; i < clientSends.size(); i++)
      EXPECT_EQ(clientSends[i], 32 * (i + 1));
   for (size_t i = 0; i < serverSends.size(); i++)
      EXPECT_EQ(serverSends[i], 102 * (i + 1));
   // The client's current rate says 102 although it sent every 32 ms, so before negotiation its
   // pace does not come from this rate.
   EXPECT_TRUE(sameRate(pair.client->getCurrentRate(), 102, 200));
}

TEST_F(NetConnectionTest, RatesFromThePeerAreHeldToOurMaximum)
{
   struct Case
   {
      const char* name;
      bool sendMaximum;   // else the current rate
      U32 delay;
      S32 size;
      U32 expectDelay;
      S32 expectSize;
   };
   // Each end keeps the slower delay and the smaller size. Against a maximum of 102 and 200, an
   // offer of 50 and 400 becomes 102 and 200, while 300 and 150 is taken unchanged.
   const Case cases[] = {
      {"faster and bigger maximum", true, 50, 400, 102, 200},
      {"faster and bigger current rate", false, 0, 1023, 102, 200},
      {"slower and smaller maximum", true, 300, 150, 300, 150},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      LocalConnectionPair pair;
      NetConnection::NetRate& sent = c.sendMaximum ? pair.server->maxRate() : pair.server->currentRate();
      // The third member is the changed flag; it makes the next packet carry the rate.
      sent = {c.delay, c.size, true};
      pair.server->trySendPacket(true);
      EXPECT_TRUE(sameRate(pair.client->getCurrentRate(), c.expectDelay, c.expectSize));
      // A changed current rate goes back to the peer, which takes it.
      const bool changed = !sameRate(pair.client->getCurrentRate(), 102, 200);
      // Only the last case sets the flag. The first leaves the client at 102 and 200, so there is
      // nothing to report, and a current rate sent by the peer is not sent back to it.
      EXPECT_EQ(pair.client->getCurrentRate().changed, changed && c.sendMaximum);
   }

   // A maximum that slows this end is sent back as the current rate and taken there.
   LocalConnectionPair pair;
   pair.server->maxRate() = {300, 150, true};
   pair.server->trySendPacket(true);
   pair.client->trySendPacket(true);
   EXPECT_TRUE(sameRate(pair.server->getCurrentRate(), 300, 150));
   // Sending the rate clears the flag, so later packets don't repeat it unless it changes or is
   // lost.
   EXPECT_FALSE(pair.client->getCurrentRate().changed);
}

TEST_F(NetConnectionTest, ALostPacketThatCarriedARateMakesTheNextCarryIt)
{
   LocalConnectionPair pair;
   pair.client->currentRate() = {300, 150, true};
   // Drops just the next packet; the one sent by exchange gets through and lets the server's reply
   // tell what was missed.
   pair.client->dropPackets = 1;
   pair.client->trySendPacket(true);   // lost, with the rate
   pair.exchange();                    // the server reports it lost
   EXPECT_TRUE(sameRate(pair.server->getCurrentRate(), 102, 200));
   // The flag was cleared by the send and is set again by the loss notice. Without that, the two
   // ends would go on with different rates.
   EXPECT_TRUE(pair.client->getCurrentRate().changed);
   pair.client->trySendPacket(true);
   EXPECT_TRUE(sameRate(pair.server->getCurrentRate(), 300, 150));
}

TEST_F(NetConnectionTest, FullSimulatedLossSendsNothingYetEachBuildTakesASequenceAndANotifyRecord)
{
   LocalConnectionPair pair;
   // A loss of 1.0 drops each packet after it has been built, so sequence numbers and notify
   // records are used up as in a real loss.
   pair.client->setSimulatedNetParams(1.0f, 0);
   const U32 firstSequence = pair.client->getLastSendSequence();
   for (U32 value = 0; value < 3; value++)
   {
      // Each packet holds one unreliable event in its notify record.
      pair.client->queueEvent(new TestNetEvent(value, NetEvent::Unreliable));
      pair.client->trySendPacket(true);
   }
   EXPECT_EQ(pair.client->getLastSendSequence(), firstSequence + 3);
   EXPECT_EQ(pair.server->getLastReceivedSequence(), 0u);

   pair.client->setSimulatedNetParams(0.0f, 0);
   pair.exchange();
   // The losses become known only when a packet gets through and is answered. They are reported in
   // the order of sending, and since the events are unreliable they are not sent again, so the
   // server processes none.
   EXPECT_EQ(TestNetEvent::values(pair.client->getId(), TestEventRecord::Lost), (std::vector<U32>{0, 1, 2}));
   EXPECT_TRUE(TestNetEvent::values(pair.server->getId(), TestEventRecord::Processed).empty());
}

TEST_F(NetConnectionTest, SimulatedLatencyDelaysDeliveryInSimulationTime)
{
   LocalConnectionPair pair;
   Con::evaluatef("%s.setSimulatedNetParams(0, 100);", pair.client->getIdString());
   pair.client->queueEvent(new TestNetEvent(7));
   pair.client->trySendPacket(true);
   // One millisecond short of the latency. The packet must still be held, which shows that the
   // delay follows simulation time and not the real clock.
   advanceNetTime(99);
   EXPECT_EQ(pair.server->getLastReceivedSequence(), 0u);
   advanceNetTime(1);
   EXPECT_EQ(TestNetEvent::values(pair.server->getId(), TestEventRecord::Processed), (std::vector<U32>{7}));
}

TEST_F(NetConnectionTest, ASilentPeerIsPingedEvery4500MsAndExpiresAfterTheFifteenthPing)
{
   auto* connection = new TestNetConnection;
   ASSERT_TRUE(connection->registerObject());
   // Without this flag checkSilence would ignore the connection, as the second half of the test
   // shows.
   connection->setConnectionFlag(NetConnection::ViaHandshake);
   connection->keepPackets = true;
   const U32 start = Platform::getVirtualMilliseconds();
   std::vector<U32> pingTimes;
   U32 expiredAt = 0;
   // The time is handed to checkSilence directly. The loop stops at expiry, and its limit of
   // 200000 ms only keeps a connection that never expires from looping for ever.
   for (U32 now = start; now < start + 200000 && !expiredAt; now += 100)
   {
      const size_t before = connection->sentPackets.size();
      if (connection->checkSilence(now))
         expiredAt = now;
      if (connection->sentPackets.size() != before)
      {
         // Header bits 20 and 21: the packet type, 1 for a ping.
         BitStream header(connection->sentPackets.back().data(), S32(connection->sentPackets.back().size()));
         header.setCurPos(20);
         EXPECT_EQ(header.readInt(2), 1);
         pingTimes.push_back(now);
      }
   }
   ASSERT_EQ(pingTimes.size(), 15u);
   U32 previous = start;
   for (U32 time : pingTimes)
   {
      // Pings come 4600 ms apart, not 4500, because the loop moves in steps of 100 and a silence
      // of exactly 4500 is not yet too long; the next step is the first beyond it.
      EXPECT_EQ(time - previous, 4600u);
      previous = time;
   }
   // The fifteenth ping gets a full interval for its answer as well, so expiry comes 16 * 4600 =
   // 73600 ms after the start.
   EXPECT_EQ(expiredAt, pingTimes.back() + 4600);

   // Only connections made by the handshake or with an in-process peer are pinged.
   auto* local = new TestNetConnection;
   ASSERT_TRUE(local->registerObject());
   // 100000 ms is beyond the 73600 after which the other connection expired, so a false here comes
   // from the missing flag and not from too short a wait.
   EXPECT_FALSE(local->checkSilence(start + 100000));
   EXPECT_TRUE(local->sentPackets.empty());
   local->deleteObject();
   connection->deleteObject();
}

TEST_F(NetConnectionTest, ConnectLocalPairsTwoObjectsOfTheClass)
{
   LocalConnectionPair pair;
   ASSERT_TRUE(pair.client && pair.server);
   EXPECT_STREQ(pair.server->getName(), "LocalClientConnection");
   EXPECT_EQ(pair.client->getConnectionFlags(), U32(NetConnection::InitiatedHere));
   EXPECT_EQ(pair.server->getConnectionFlags(), U32(NetConnection::InProcessPeer));
   // The argument tells the two ends apart: 1 for the end that started the connection and 0 for
   // its peer.
   EXPECT_EQ(pair.client->calls, (std::vector<std::string>{"onConnectionEstablished 1"}));
   EXPECT_EQ(pair.server->calls, (std::vector<std::string>{"onConnectionEstablished 0"}));
   EXPECT_EQ(NetConnection::getServerConnection(), pair.client.getObject());
   // Both joined the established list, the newer first.
   EXPECT_EQ(NetConnection::getConnectionList(), pair.server.getObject());
   EXPECT_EQ(pair.server->getNextConnection(), pair.client.getObject());

   const std::string client = pair.client->getIdString();
   EXPECT_STREQ(Con::evaluatef("return %s.getAddress();", client.c_str()), "local");
   EXPECT_STREQ(Con::evaluatef("return %s.getPacketLoss() SPC %s.getPing();", client.c_str(), client.c_str()),
                "0 0");

   // Deleted, a connection leaves the list, and its peer sends into nothing.
   pair.server->deleteObject();
   EXPECT_EQ(NetConnection::getConnectionList(), pair.client.getObject());
   // The client still exists but has no peer now; the send must simply go nowhere instead of
   // reaching the deleted object.
   pair.client->trySendPacket(true);
   pair.client->deleteObject();
   EXPECT_EQ(NetConnection::getConnectionList(), nullptr);
   EXPECT_EQ(NetConnection::getServerConnection(), nullptr);
}

TEST_F(NetConnectionTest, APlainNetConnectionCannotConnectLocallyAndIsDeleted)
{
   const char* result = Con::evaluate("%c = new NetConnection(); %r = %c.connectLocal();"
                                      "return %r @ \"|\" @ isObject(%c) @ \"|\" @ isObject(LocalClientConnection);");
   // The three parts are the error text, whether the connection still exists and whether a server
   // end was left behind. A failed connectLocal deletes the object it was called on, so a script
   // must not use it afterwards.
   EXPECT_STREQ(result, "Unknown Error|0|0");
   EXPECT_EQ(NetConnection::getConnectionList(), nullptr);
}

TEST_F(NetConnectionTest, MsgPrintsTheMessageOnTheOtherEnd)
{
   LocalConnectionPair pair;
   // Besides the real connection, msg gets an object of another class and an id that finds
   // nothing; both calls must leave the texts out of the console.
   Con::evaluatef("msg(%s, \"hi\"); msg(RootGroup, \"not a connection\"); msg(999999, \"nothing\");",
                  pair.client->getIdString());
   pair.client->trySendPacket(true);
   // The id is that of the receiving connection object, not of the one given to msg, which shows
   // that the text was printed at the far end.
   const std::string expected = "RMSG " + std::string(pair.server->getIdString()) + "  hi";
   EXPECT_TRUE(capture.contains(expected));
   EXPECT_FALSE(capture.contains("not a connection"));
   EXPECT_FALSE(capture.contains("nothing"));
}
} // namespace

TEST_F(NetConnectionTest, AnInProcessPairWhoseSendWindowFilledUnderSimulatedLossRecoversOnceItEnds)
{
   // Beyond the 30-packet window neither end builds data packets any more, so only the
   // ping of a silent peer acknowledges the lost ones; a shorter loss needs none.
   const struct
   {
      U32 lost;   // forced exchanges under full loss of the client's packets
      U32 recoveryMs;   // the most it may take, frame by frame as the program runs
   } cases[] = {{10, 200}, {40, NetConnection::PingTimeout + 1600}};
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.lost);
      NetInterface net;
      LocalConnectionPair pair;
      pair.client->setSimulatedNetParams(1.0f, 0);
      for (U32 i = 0; i < c.lost; i++)
         pair.exchange();
      // 10 lost exchanges stay within the window of 30 and 40 go beyond it, so the two cases take
      // the two different ways to recover.
      EXPECT_EQ(pair.client->windowFull(), c.lost > NetConnection::MaxWindow);
      pair.client->setSimulatedNetParams(0.0f, 0);

      pair.client->queueEvent(new TestNetEvent(1));
      pair.server->queueEvent(new TestNetEvent(2));
      U32 waited = 0;
      // Stops at four log records or at the case's limit, whichever comes first. Running out of
      // time is not an error here; the checks below fail if an event was not processed.
      while (waited < c.recoveryMs && TestNetEvent::log().size() < 4)
      {
         advanceNetTime(100);
         waited += 100;
         net.processPacketSends();
         net.checkTimeouts();
      }
      EXPECT_EQ(TestNetEvent::values(pair.server->getId(), TestEventRecord::Processed), std::vector<U32>{1});
      EXPECT_EQ(TestNetEvent::values(pair.client->getId(), TestEventRecord::Processed), std::vector<U32>{2});
      // The pointers are still set, so neither end was dropped as timed out while the window was
      // blocked.
      EXPECT_TRUE(pair.client && pair.server);
      // The loop above counts records from zero, so those of this case must not end the next one's
      // wait early.
      TestNetEvent::log().clear();
   }
}
