// The connection packet header: sequence widening, the acknowledgement window, and
// delivered/lost notifications between two protocols wired back to back.
#include "core/bitStream.h"
#include "core/dnet.h"
#include "core/memStream.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace
{
typedef std::vector<U8> Packet;

/// A protocol whose sends land in a list and whose callbacks are counted.
class TestProtocol : public ConnectionProtocol
{
public:
   std::vector<Packet> sent;
   // Outcomes in the order reported. With a fresh protocol, entry 0 belongs to sequence 1.
   std::vector<bool> notifications;
   std::vector<U32> handledBodies;
   S32 keepAlives = 0;
   S32 establishedCalls = 0;

   void sendPacket(BitStream* stream) override
   {
      // The bytes are copied out because the stream's buffer is not owned here and may be reused
      // for the next packet.
      sent.emplace_back(stream->getBuffer(), stream->getBuffer() + stream->getPosition());
   }
   void keepAlive() override { keepAlives++; }
   void handleConnectionEstablished() override { establishedCalls++; }
   void handleNotify(bool delivered) override { notifications.push_back(delivered); }
   // Reads the 32-bit sequence that buildData put in the body, so a test can tell which packet was
   // handled.
   void handlePacket(BitStream* stream) override { handledBodies.push_back(U32(stream->readInt(32))); }

   /// A data packet whose body is its own send sequence.
   Packet buildData()
   {
      // The packet is returned rather than added to sent, so the caller decides whether it
      // arrives. The header has to be built first, because that step advances mLastSendSeq, which
      // then becomes the body.
      U8 buffer[64];
      BitStream stream(buffer, sizeof(buffer));
      buildSendPacketHeader(&stream, DataPacket);
      stream.writeInt(S32(mLastSendSeq), 32);
      return Packet(buffer, buffer + stream.getPosition());
   }

   void receive(const Packet& packet)
   {
      // The stream works on a private copy, so the caller's packet stays intact and may even live
      // in a list that grows while it is processed.
      Packet copy = packet;
      BitStream stream(copy.data(), S32(copy.size()));
      processRawPacket(&stream);
   }

   // Puts the protocol in mid-conversation without exchanging packets. lastSent must not be below
   // highestAcked, or the unsigned difference in outstanding() wraps to a huge number.
   void setSequences(U32 lastReceived, U32 lastSent, U32 highestAcked)
   {
      mLastSeqRecvd = lastReceived;
      mLastSendSeq = lastSent;
      mHighestAckedSeq = highestAcked;
   }
   U32 ackMask() const { return mAckMask; }
   U32 outstanding() const { return mLastSendSeq - mHighestAckedSeq; }
};

/// A raw header as a peer would send it.
Packet header(U32 connectBit, U32 sequence, U32 highestAck, U32 type, U32 ackBytes, U32 mask)
{
   // The fixed fields take 1 + 1 + 9 + 9 + 2 + 3 = 25 bits. With no ack bytes the mask adds
   // nothing, and the packet is 4 bytes long.
   U8 buffer[16] = {};
   BitStream stream(buffer, sizeof(buffer));
   stream.writeFlag(true);
   stream.writeInt(S32(connectBit), 1);
   stream.writeInt(S32(sequence), 9);
   stream.writeInt(S32(highestAck), 9);
   stream.writeInt(S32(type), 2);
   stream.writeInt(S32(ackBytes), 3);
   stream.writeInt(S32(mask), S32(ackBytes * 8));
   return Packet(buffer, buffer + stream.getPosition());
}
}

TEST(ConnectionProtocol, FirstDataPacketHeader)
{
   TestProtocol a;
   U8 buffer[16] = {};
   BitStream stream(buffer, sizeof(buffer));
   a.buildSendPacketHeader(&stream, ConnectionProtocol::DataPacket);
   EXPECT_EQ(stream.getCurPos(), 25);
   stream.setPosition(0);
   EXPECT_TRUE(stream.readFlag());
   EXPECT_EQ(stream.readInt(1), 0);
   // Data numbering starts at 1, which leaves 0 to mean that nothing has been received or
   // acknowledged yet.
   EXPECT_EQ(stream.readInt(9), 1);
   EXPECT_EQ(stream.readInt(9), 0);
   EXPECT_EQ(stream.readInt(2), ConnectionProtocol::DataPacket);
   EXPECT_EQ(stream.readInt(3), 0);
}

TEST(ConnectionProtocol, WindowFullAtThirtyOutstanding)
{
   TestProtocol a;
   // Building a header is enough to use up a sequence number; the packets themselves are thrown
   // away, and none is ever acknowledged.
   for (S32 i = 0; i < 29; i++)
      a.buildData();
   EXPECT_FALSE(a.windowFull());
   a.buildData();
   EXPECT_TRUE(a.windowFull());
}

TEST(ConnectionProtocol, WidensWrappedSequences)
{
   TestProtocol a;
   // Only the low 9 bits of a sequence travel. A 3 arriving after 510 is taken as the next number
   // ending in those bits, 512 + 3 = 515, which is 5 ahead.
   a.setSequences(510, 0, 0);
   a.receive(header(0, 3, 0, ConnectionProtocol::DataPacket, 0, 0));
   EXPECT_EQ(a.getLastReceivedSequence(), 515u);
   EXPECT_EQ(a.handledBodies.size(), 1u);
   EXPECT_EQ(a.ackMask(), 1u);   // 510 was not data; 515 is
}

TEST(ConnectionProtocol, DropsForeignAndOutOfWindowPackets)
{
   // Each entry differs in one field from header(0, 1, 0, DataPacket, 0, 0), which a new protocol
   // would accept, so each shows one reason for refusal.
   const Packet dropped[] = {
      header(0, 40, 0, ConnectionProtocol::DataPacket, 0, 0),   // 40 ahead
      header(1, 1, 0, ConnectionProtocol::DataPacket, 0, 0),    // other connection attempt
      header(0, 1, 0, ConnectionProtocol::InvalidPacketType, 0, 0),
      header(0, 1, 0, ConnectionProtocol::DataPacket, 5, 0),    // ack bytes > 4
      header(0, 1, 3, ConnectionProtocol::DataPacket, 0, 0),    // acks a packet never sent
   };
   for (const Packet& packet : dropped)
   {
      // A new protocol for each packet keeps one case from changing the state that the next one is
      // judged by.
      TestProtocol a;
      a.receive(packet);
      EXPECT_EQ(a.keepAlives, 0);
      EXPECT_TRUE(a.handledBodies.empty());
      EXPECT_TRUE(a.notifications.empty());
      EXPECT_EQ(a.getLastReceivedSequence(), 0u);
   }
}

TEST(ConnectionProtocol, CutHeaderIsDropped)
{
   // One ack byte makes the header 33 bits, or 5 bytes. The longest cut, 4 bytes, still holds all
   // fixed fields but only 7 of the 8 mask bits, and must be dropped too.
   const Packet full = header(0, 1, 0, ConnectionProtocol::DataPacket, 1, 0);
   for (size_t size = 0; size < full.size(); size++)
   {
      TestProtocol a;
      a.receive(Packet(full.begin(), full.begin() + S64(size)));
      EXPECT_EQ(a.keepAlives, 0) << size;
      EXPECT_EQ(a.ackMask(), 0u) << size;
   }
}

TEST(ConnectionProtocol, PingKeepsAliveAndIsAnsweredWithAck)
{
   TestProtocol a;
   // The ping carries the number already received last. It must still be accepted, since a ping
   // repeats the latest data sequence instead of using a new one.
   a.setSequences(7, 0, 0);
   a.receive(header(0, 7, 0, ConnectionProtocol::PingPacket, 0, 0));
   EXPECT_EQ(a.keepAlives, 1);
   EXPECT_TRUE(a.handledBodies.empty());
   ASSERT_EQ(a.sent.size(), 1u);
   BitStream reply(a.sent[0].data(), S32(a.sent[0].size()));
   // Skips the flag, the connect bit and both 9-bit sequences to reach the packet type.
   reply.readInt(20);
   EXPECT_EQ(reply.readInt(2), ConnectionProtocol::AckPacket);
}

TEST(ConnectionProtocol, NotifiesEachAcknowledgedSequenceInOrder)
{
   TestProtocol a;
   // Sequences 5, 6 and 7 are unaccounted for. They are reported oldest first, so the mask is
   // walked from bit 2 down to bit 0.
   a.setSequences(0, 7, 4);
   // Highest ack 7; mask bits for 7, 6, 5 from bit 0 up: 1, 0, 1.
   a.receive(header(0, 1, 7, ConnectionProtocol::AckPacket, 1, 0x5));
   EXPECT_EQ(a.notifications, (std::vector<bool>{true, false, true}));
   EXPECT_EQ(a.establishedCalls, 1);
   EXPECT_TRUE(a.isEstablished());
}

TEST(ConnectionProtocol, AckAnsweringAPingMatchesItsMask)
{
   TestProtocol sender, receiver;
   receiver.receive(sender.buildData());   // 1 arrives
   sender.buildData();                     // 2 is lost
   // The ping tells the receiver that 2 was sent. As no data with that number came, the answer
   // acknowledges up to 2 with only the bit for 1 set, and the sender reports 1 delivered and 2
   // lost.
   sender.sendPingPacket();                // ping carries 2
   receiver.receive(sender.sent.back());
   ASSERT_EQ(receiver.sent.size(), 1u);
   sender.receive(receiver.sent.back());
   EXPECT_EQ(sender.notifications, (std::vector<bool>{true, false}));
}

TEST(ConnectionProtocol, LateDataAfterPingWithItsNumberIsNotAcknowledged)
{
   TestProtocol sender, receiver;
   const Packet data = sender.buildData();   // sequence 1, held up on the way
   U8 buffer[16];
   BitStream ping(buffer, sizeof(buffer));
   sender.buildSendPacketHeader(&ping, ConnectionProtocol::PingPacket);
   receiver.receive(Packet(buffer, buffer + ping.getPosition()));
   // The ping has already moved the receiver on to sequence 1, so this data is no longer new and
   // is dropped. Handling it would contradict the loss that the acknowledgement reports to the
   // sender.
   receiver.receive(data);
   EXPECT_TRUE(receiver.handledBodies.empty());
   receiver.sendAckPacket();
   sender.receive(receiver.sent.back());
   EXPECT_EQ(sender.notifications, (std::vector<bool>{false}));
}

TEST(ConnectionProtocol, StateRoundTrip)
{
   TestProtocol a, b;
   a.setSequences(12, 9, 3);
   a.setConnectSequence(5);
   U8 bytes[256];
   MemStream out(sizeof(bytes), bytes, false, true);
   a.writeState(&out);
   const U32 size = out.getPosition();
   // 128 + 24 + 1 = 153 bytes. A change to the saved fields changes this number and the layout
   // that readState expects.
   EXPECT_EQ(size, 32 * 4 + 6 * 4 + 1u);

   MemStream in(size, bytes, true, false);
   EXPECT_TRUE(b.readState(&in));
   EXPECT_EQ(b.getLastReceivedSequence(), 12u);
   EXPECT_EQ(b.getLastSendSequence(), 9u);
   EXPECT_EQ(b.getConnectSequence(), 5u);

   // With just the last byte missing, the read must still report failure.
   MemStream cut(size - 1, bytes, true, false);
   EXPECT_FALSE(b.readState(&cut));
}

// Two protocols exchange data under loss and reordering: every data packet is reported
// exactly once, as delivered exactly when the peer handled its body.
TEST(ConnectionProtocol, BackToBackWithLossAndReordering)
{
   struct InFlight
   {
      Packet packet;
      TestProtocol* to;
   };
   TestProtocol a, b;
   std::deque<InFlight> wire;
   U32 seed = 12345;
   // A fixed seed makes every run the same. The low bits of such a generator repeat after short
   // periods, so they are shifted out before the remainder is taken.
   auto random = [&seed](U32 range) {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) % range;
   };
   auto flushSends = [&wire](TestProtocol& from, TestProtocol& to) {
      for (const Packet& p : from.sent)
         wire.push_back({p, &to});
      from.sent.clear();
   };

   auto step = [&](bool lossy) {
      for (TestProtocol* side : {&a, &b})
      {
         TestProtocol* other = side == &a ? &b : &a;
         // A side with room sends data two times out of three. Otherwise, and also when its window
         // is full, it pings one time in four; the answering ack is what can open a full window
         // again.
         if (!side->windowFull() && random(3) != 0)
            side->sent.push_back(side->buildData());
         else if (random(4) == 0)
            side->sendPingPacket();
         flushSends(*side, *other);
         EXPECT_LE(side->outstanding(), ConnectionProtocol::MaxWindow);
      }
      // Of ten rolls, two lose the packet and two hold it back. A held packet waits for the next
      // step, so packets sent after it can overtake it.
      std::deque<InFlight> heldBack;
      while (!wire.empty())
      {
         InFlight f = wire.front();
         wire.pop_front();
         const U32 roll = random(10);
         if (lossy && roll < 2)
            continue;
         if (lossy && roll < 4)
         {
            heldBack.push_back(f);
            continue;
         }
         f.to->receive(f.packet);
         // Answers join the wire that is being emptied and face the same losses. The loop still
         // ends, because acks are not answered in turn.
         flushSends(*f.to, f.to == &a ? b : a);   // acks answering pings
      }
      wire = heldBack;
   };

   for (S32 i = 0; i < 2000; i++)
      step(true);
   // Drain: no more data, pings both ways until every packet is accounted for.
   for (S32 i = 0; i < 10; i++)
   {
      // Receiving only adds to the sent lists, not to the wire, so the loop's iterators stay
      // valid. The answers go out with the flushes below.
      for (const InFlight& f : wire)
         f.to->receive(f.packet);
      wire.clear();
      a.sendPingPacket();
      flushSends(a, b);
      b.sendPingPacket();
      flushSends(b, a);
      while (!wire.empty())
      {
         InFlight f = wire.front();
         wire.pop_front();
         f.to->receive(f.packet);
         flushSends(*f.to, f.to == &a ? b : a);
      }
   }

   for (TestProtocol* side : {&a, &b})
   {
      const TestProtocol* peer = side == &a ? &b : &a;
      // Every sequence must have exactly one outcome. This has to hold before the loop below,
      // which looks up sequence seq at index seq - 1.
      ASSERT_EQ(side->notifications.size(), side->getLastSendSequence());
      std::vector<S32> handled(side->getLastSendSequence() + 1, 0);
      for (U32 body : peer->handledBodies)
      {
         ASSERT_LE(body, side->getLastSendSequence());
         handled[body]++;
      }
      S32 delivered = 0, lost = 0;
      for (U32 seq = 1; seq <= side->getLastSendSequence(); seq++)
      {
         EXPECT_LE(handled[seq], 1) << seq;
         EXPECT_EQ(side->notifications[seq - 1], handled[seq] == 1) << seq;
         (side->notifications[seq - 1] ? delivered : lost)++;
      }
      // The two lower bounds make sure the run really exercised both outcomes, so the checks above
      // were not met by a nearly idle or lossless exchange.
      EXPECT_GT(delivered, 500);
      EXPECT_GT(lost, 100);
      EXPECT_EQ(side->establishedCalls, 1);
   }
}

TEST(ConnectionProtocol, TraceLines)
{
   morvel::test::startConsole();
   morvel::test::ConsoleCapture capture;
   TestProtocol a;
   ConnectionProtocol::setLogging(true);
   a.buildData();
   // Sequence 3 arrives after nothing, so 1 and 2 are logged as missing first. The packet also
   // acknowledges 1, and the ping is answered last, which gives the order expected below.
   a.receive(header(0, 3, 1, ConnectionProtocol::PingPacket, 0, 0));
   ConnectionProtocol::setLogging(false);
   // Built with logging off, so it must leave no line in the capture.
   a.buildData();
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"build hdr 1 0", "Not recv 1", "Not recv 2", "Recv 3 PingPacket",
                                                        "Ack 1 0", "build hdr 1 2", "send ack 1"}));
}
