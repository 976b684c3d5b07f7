// The socket layer over loopback: address texts, datagrams as packet events, stream
// sockets as connected events in order, host lookups, and journal playback.
#include "core/bitStream.h"
#include "harness/consoleHarness.h"
#include "harness/socketPump.h"
#include "platform/gameInterface.h"
#include "platform/platformNet.h"
#include "platform/platformShell.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using morvel::test::ConsoleTest;
using morvel::test::pumpSocketsUntil;

namespace
{
/// Keeps a copy of every socket event it is handed.
class RecordingGame : public GameInterface
{
public:
   // One byte copy for each event, in order of arrival. Pointers handed out by all() point into
   // these copies; they stay valid while events grows, because the inner vectors are moved without
   // moving their bytes.
   std::vector<std::vector<U8>> events;

   void processPacketReceiveEvent(PacketReceiveEvent* event) override { keep(event); }
   void processConnectedAcceptEvent(ConnectedAcceptEvent* event) override { keep(event); }
   void processConnectedReceiveEvent(ConnectedReceiveEvent* event) override { keep(event); }
   void processConnectedNotifyEvent(ConnectedNotifyEvent* event) override { keep(event); }

   // T must be the event struct that belongs to the given type, since the bytes are simply viewed
   // as a T.
   template <class T> std::vector<const T*> all(U16 type) const
   {
      std::vector<const T*> found;
      for (const std::vector<U8>& bytes : events)
         if (reinterpret_cast<const Event*>(bytes.data())->type == type)
            found.push_back(reinterpret_cast<const T*>(bytes.data()));
      return found;
   }

   /// What happened to one stream socket, as "notify:2", "recv:text" and "accept".
   std::vector<std::string> historyOf(NetSocket socket) const
   {
      // Notify and receive events become entries here; accepts are looked up through all(). As the
      // tests below show, state 0 means the host name was resolved, 1 that the lookup failed, 2
      // connected, 3 that the connect failed and 4 disconnected.
      std::vector<std::string> history;
      for (const std::vector<U8>& bytes : events)
      {
         const Event* event = reinterpret_cast<const Event*>(bytes.data());
         if (event->type == ConnectedNotifyEventType && reinterpret_cast<const ConnectedNotifyEvent*>(event)->tag == U32(socket))
            history.push_back("notify:" + std::to_string(reinterpret_cast<const ConnectedNotifyEvent*>(event)->state));
         else if (event->type == ConnectedReceiveEventType)
         {
            const auto* receive = reinterpret_cast<const ConnectedReceiveEvent*>(event);
            if (receive->tag == U32(socket))
               history.push_back("recv:" + std::string(reinterpret_cast<const char*>(receive->data), receive->getDataSize()));
         }
      }
      return history;
   }

private:
   // The size in the event counts from the start of its header through the payload, so this one
   // copy takes both. Copying is needed because the handler is given just a pointer, and the tests
   // look at the events long after it has returned.
   void keep(const Event* event)
   {
      const U8* bytes = reinterpret_cast<const U8*>(event);
      events.emplace_back(bytes, bytes + event->size);
   }
};

// Asks the system which port a socket really has, which is how tests that open port 0 learn the
// number to connect to. The port is stored in network byte order, hence ntohs.
U16 localPort(int socket)
{
   sockaddr_in address;
   socklen_t length = sizeof(address);
   getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
   return ntohs(address.sin_port);
}

// Port 0 is meant for bind, where the system then picks a free port.
sockaddr_in loopback(U16 port)
{
   sockaddr_in address;
   std::memset(&address, 0, sizeof(address));
   address.sin_family = AF_INET;
   address.sin_port = htons(port);
   address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   return address;
}

// The count includes the entries "." and ".." and the descriptor opendir holds itself. That
// surplus is the same on each call, so two results can be compared, but one result alone is not
// the number of open files.
S32 openDescriptorCount()
{
   S32 count = 0;
   if (DIR* dir = opendir("/proc/self/fd"))
   {
      while (readdir(dir))
         count++;
      closedir(dir);
   }
   return count;
}

// Parses a text and formats it again, which gives the normal form of an address or a fixed text
// when parsing fails.
std::string text(const char* addressText)
{
   NetAddress address;
   if (!Net::stringToAddress(addressText, &address))
      return "(not an address)";
   char formatted[Net::AddressStringSize];
   Net::addressToString(&address, formatted);
   return formatted;
}

class NetTest : public ConsoleTest
{
protected:
   RecordingGame game;
   // A derived destructor body runs before its members are destroyed, so the sockets are shut down
   // while game can still receive events.
   ~NetTest() override { Net::shutdown(); }

   /// Opens the datagram socket on a free port; its loopback address.
   NetAddress openDatagramPort()
   {
      EXPECT_TRUE(Net::openPort(0));
      NetAddress self;
      EXPECT_TRUE(Net::stringToAddress("127.0.0.1", &self));
      // The port the system chose is known from the console message alone. The prefix is 24
      // characters long, so substr(24) starts at the number. When several messages match, the last
      // one wins. The result replaces the default port that the address text without a port was
      // given.
      for (const auto& message : capture.messages())
         if (message.text.rfind("UDP initialized on port ", 0) == 0)
            self.port = U16(std::stoi(message.text.substr(24)));
      return self;
   }
};
}

TEST(NetAddress, TextForms)
{
   // At 258 characters this must be refused as a whole rather than cut to a shorter number.
   const std::string tooLong = "1.2.3.4:" + std::string(250, '1');
   // The table covers the optional prefix in either case, the default port 28000 and the
   // hexadecimal digits of IPX, which come out as capitals. Only localhost needs a name lookup.
   const struct
   {
      const char* input;
      const char* formatted;
   } cases[] = {
      {"ip:10.0.0.5:28001", "IP:10.0.0.5:28001"},
      {"IP:10.0.0.5:28001", "IP:10.0.0.5:28001"},
      {"10.0.0.5:28001", "IP:10.0.0.5:28001"},
      {"10.0.0.5", "IP:10.0.0.5:28000"},
      {"broadcast:28000", "IP:Broadcast:28000"},
      {"localhost:7", "IP:127.0.0.1:7"},
      {"ipx:broadcast", "IPX:00000000:FFFFFFFFFFFF:28000"},
      {"IPX:broadcast:5", "IPX:00000000:FFFFFFFFFFFF:5"},
      {"ipx:01020304:0a0b0c0d0e0f:99", "IPX:01020304:0A0B0C0D0E0F:99"},
      {"ipx:01020304:0a0b0c0d0e0f", "IPX:01020304:0A0B0C0D0E0F:28000"},
      {"ipx:0102", "(not an address)"},
      {tooLong.c_str(), "(not an address)"},
   };
   for (const auto& c : cases)
      EXPECT_EQ(text(c.input), c.formatted) << c.input;
}

TEST(NetAddress, Comparison)
{
   NetAddress a, b;
   ASSERT_TRUE(Net::stringToAddress("10.0.0.5:1", &a));
   ASSERT_TRUE(Net::stringToAddress("ip:10.0.0.5:1", &b));
   b.nodeNum[0] = 9;   // not part of an IP address
   EXPECT_TRUE(Net::compareAddresses(&a, &b));
   b.port = 2;
   EXPECT_FALSE(Net::compareAddresses(&a, &b));

   ASSERT_TRUE(Net::stringToAddress("ipx:01020304:0a0b0c0d0e0f:9", &a));
   b = a;
   EXPECT_TRUE(Net::compareAddresses(&a, &b));
   // For IPX the node number is part of the address, so one changed byte is enough to make the two
   // differ.
   b.nodeNum[5] = 0;
   EXPECT_FALSE(Net::compareAddresses(&a, &b));
}

TEST(NetAddress, NumericFormsNeverLookUpNames)
{
   NetAddress address;
   // The same text is accepted by stringToAddress, which may look the name up.
   EXPECT_FALSE(Net::stringToNumericAddress("localhost:28000", &address));
   for (const char* numeric : {"ip:10.0.0.5:1", "IP:Broadcast:7", "ipx:01020304:0a0b0c0d0e0f:9"})
   {
      NetAddress expected;
      ASSERT_TRUE(Net::stringToAddress(numeric, &expected)) << numeric;
      ASSERT_TRUE(Net::stringToNumericAddress(numeric, &address)) << numeric;
      EXPECT_TRUE(Net::compareAddresses(&address, &expected)) << numeric;
   }
}

TEST_F(NetTest, AWindowlessPassWaitingForItsNextEventWakesForADatagram)
{
   NetAddress self = openDatagramPort();
   // The next event a minute away and frames a second apart: only the datagram can end
   // the pass's wait early.
   PlatformShell::hooks().millisecondsToNextEvent = [] { return 60000u; };
   // One frame a second means a pass that ignores the socket waits about 1000 ms, which the limit
   // of 900 ms below tells apart from an early wake.
   Con::setIntVariable("$pref::Video::maxFrameRate", 1);
   const int peer = socket(AF_INET, SOCK_DGRAM, 0);
   const sockaddr_in target = loopback(self.port);
   // Sent before the pass begins, so the datagram is already waiting in the socket when the wait
   // starts.
   sendto(peer, "wake", 4, 0, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
   const auto start = std::chrono::steady_clock::now();
   Platform::process();
   const auto waited = std::chrono::steady_clock::now() - start;
   close(peer);
   // The hooks and the frame rate are shared by the whole process and must be put back for later
   // tests.
   PlatformShell::resetHooks();
   Con::setIntVariable("$pref::Video::maxFrameRate", 0);
   EXPECT_LT(waited, std::chrono::milliseconds(900));
}

TEST_F(NetTest, DatagramsBecomePacketEvents)
{
   NetAddress self = openDatagramPort();

   const int peer = socket(AF_INET, SOCK_DGRAM, 0);
   const sockaddr_in peerAddress = loopback(0);
   // Binding gives the peer a fixed loopback port before it sends, and the source address in the
   // event is compared with that port further down.
   ASSERT_EQ(bind(peer, reinterpret_cast<const sockaddr*>(&peerAddress), sizeof(peerAddress)), 0);
   const sockaddr_in target = loopback(self.port);
   auto sendFromPeer = [&](const void* data, size_t size) {
      sendto(peer, data, size, 0, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
   };

   // Too long for one event (dropped, never cut short), our own echo and an empty
   // datagram come first; only the last one is delivered.
   const std::vector<U8> oversized(2000, 'x');
   sendFromPeer(oversized.data(), oversized.size());
   sendFromPeer("", 0);
   EXPECT_EQ(Net::sendto(&self, reinterpret_cast<const U8*>("echo"), 4), Net::NoError);
   sendFromPeer("hello", 5);

   // Loopback keeps the order of the datagrams, so once "hello" has arrived the three before it
   // have been read and dropped.
   ASSERT_TRUE(pumpSocketsUntil([&] { return !game.events.empty(); }));
   // One more pass gives any unwanted event a chance to show up before the count is checked.
   Net::process();
   const auto packets = game.all<PacketReceiveEvent>(PacketReceiveEventType);
   ASSERT_EQ(packets.size(), 1u);
   // The 5 bytes of text plus 20 bytes for the rest of the event.
   EXPECT_EQ(packets[0]->size, 25);
   EXPECT_EQ(std::string(reinterpret_cast<const char*>(packets[0]->data), 5), "hello");
   char from[Net::AddressStringSize];
   Net::addressToString(&packets[0]->sourceAddress, from);
   EXPECT_EQ(std::string(from), "IP:127.0.0.1:" + std::to_string(localPort(peer)));

   // And the other way round.
   EXPECT_EQ(Net::sendto(&packets[0]->sourceAddress, reinterpret_cast<const U8*>("back"), 4), Net::NoError);
   // The zero fill ends the text after the 4 received bytes, as the string comparison needs.
   char reply[8] = {};
   EXPECT_EQ(recv(peer, reply, sizeof(reply), 0), 4);
   EXPECT_STREQ(reply, "back");

   // The shared packet stream sends the bytes it used.
   BitStream* packet = BitStream::getPacketStream();
   // 13 bits round up to 2 bytes. The value 0x1234 fits, since 13 bits reach 0x1FFF, and it goes
   // out low byte first as 0x34, 0x12.
   packet->writeInt(0x1234, 13);
   BitStream::sendPacketStream(&packets[0]->sourceAddress);
   U8 sentBytes[8] = {};
   EXPECT_EQ(recv(peer, sentBytes, sizeof(sentBytes), 0), 2);
   EXPECT_EQ(sentBytes[0] | sentBytes[1] << 8, 0x1234);
   close(peer);
}

TEST_F(NetTest, HandlerThatPollsAgainKeepsItsBytes)
{
   // A handler that runs the socket layer again (a modal loop) still reads its own datagram.
   struct PollingGame : RecordingGame
   {
      // Each entry holds the datagram as read before and after the inner pass. If that pass reused
      // the buffer, an entry would read "one/two".
      std::vector<std::string> seen;
      void processPacketReceiveEvent(PacketReceiveEvent* event) override
      {
         const std::string before(reinterpret_cast<const char*>(event->data), event->getDataSize());
         // This can call the same handler again for the second datagram. The nesting ends when no
         // datagram is left.
         Net::process();
         seen.push_back(before + "/" + std::string(reinterpret_cast<const char*>(event->data), event->getDataSize()));
      }
   } polling;
   const NetAddress self = openDatagramPort();

   const int peer = socket(AF_INET, SOCK_DGRAM, 0);
   const sockaddr_in target = loopback(self.port);
   for (const char* datagram : {"one", "two"})
      sendto(peer, datagram, 3, 0, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
   ASSERT_TRUE(pumpSocketsUntil([&] { return polling.seen.size() == 2; }));
   // Loopback delivers at once, so the second datagram is normally taken by the inner pass.
   std::sort(polling.seen.begin(), polling.seen.end());
   EXPECT_EQ(polling.seen, (std::vector<std::string>{"one/one", "two/two"}));
   close(peer);
}

TEST_F(NetTest, StreamSocketEventsInOrder)
{
   const NetSocket listener = Net::openListenPort(0);
   ASSERT_NE(listener, InvalidSocket);
   const std::string target = "127.0.0.1:" + std::to_string(localPort(listener));
   const NetSocket client = Net::openConnectTo(target.c_str());
   ASSERT_NE(client, InvalidSocket);

   // The accept and the connected notice belong to different sockets and may come in either order,
   // so the wait is for both.
   ASSERT_TRUE(pumpSocketsUntil([&] {
      return !game.all<ConnectedAcceptEvent>(ConnectedAcceptEventType).empty() && !game.historyOf(client).empty();
   }));
   const ConnectedAcceptEvent* accept = game.all<ConnectedAcceptEvent>(ConnectedAcceptEventType)[0];
   EXPECT_EQ(accept->portTag, U32(listener));
   // The accepted connection is a new socket; the listener stays open and is named by portTag.
   const NetSocket server = NetSocket(accept->connectionTag);
   EXPECT_EQ(accept->address.port, localPort(client));
   EXPECT_EQ(game.historyOf(client), (std::vector<std::string>{"notify:2"}));

   EXPECT_EQ(Net::sendtoSocket(client, reinterpret_cast<const U8*>("ping"), 4), Net::NoError);
   ASSERT_TRUE(pumpSocketsUntil([&] { return !game.historyOf(server).empty(); }));
   EXPECT_EQ(game.historyOf(server), (std::vector<std::string>{"recv:ping"}));

   // Data sent just before a close arrives before the disconnected notice.
   EXPECT_EQ(Net::sendtoSocket(server, reinterpret_cast<const U8*>("bye"), 3), Net::NoError);
   // The close must not throw away the 3 bytes just sent, and the client has to see them before
   // notify:4.
   Net::closeConnectTo(server);
   ASSERT_TRUE(pumpSocketsUntil([&] { return game.historyOf(client).size() >= 3; }));
   EXPECT_EQ(game.historyOf(client), (std::vector<std::string>{"notify:2", "recv:bye", "notify:4"}));

   Net::closeConnectTo(client);
   EXPECT_EQ(Net::closeSocket(client), Net::NotASocket);   // already closed: left alone
   Net::closeConnectTo(listener);
}

TEST_F(NetTest, HostLookupResolvesBeforeConnecting)
{
   const NetSocket listener = Net::openListenPort(0);
   ASSERT_NE(listener, InvalidSocket);
   // A name instead of a number forces a lookup, which adds notify:0 ahead of the notify:2 that a
   // numeric address gives alone.
   const std::string target = "ip:localhost:" + std::to_string(localPort(listener));
   const NetSocket client = Net::openConnectTo(target.c_str());
   ASSERT_NE(client, InvalidSocket);
   ASSERT_TRUE(pumpSocketsUntil([&] { return game.historyOf(client).size() >= 2; }));
   EXPECT_EQ(game.historyOf(client), (std::vector<std::string>{"notify:0", "notify:2"}));
   Net::closeConnectTo(client);
   Net::closeConnectTo(listener);
}

TEST_F(NetTest, BadHostNameReportsLookupFailure)
{
   // A label longer than 63 characters fails inside the resolver, without a query.
   const std::string badHost = std::string(70, 'a') + ".invalid:80";
   const NetSocket client = Net::openConnectTo(badHost.c_str());
   // The handle is valid although the name is not: the lookup ends later, and its failure arrives
   // as an event.
   ASSERT_NE(client, InvalidSocket);
   ASSERT_TRUE(pumpSocketsUntil([&] { return !game.historyOf(client).empty(); }));
   EXPECT_EQ(game.historyOf(client), (std::vector<std::string>{"notify:1"}));
   EXPECT_EQ(Net::closeSocket(client), Net::NotASocket);   // the layer closed it
}

TEST_F(NetTest, RefusedConnectAndAddressesThatCannotConnect)
{
   // Baseline for the three refused addresses below, none of which may leave a socket open behind
   // it.
   const S32 descriptors = openDescriptorCount();
   EXPECT_EQ(Net::openConnectTo("ipx:broadcast"), InvalidSocket);
   EXPECT_EQ(Net::openConnectTo("broadcast:28000"), InvalidSocket);
   EXPECT_EQ(Net::openConnectTo(("1.2.3.4:" + std::string(300, '9')).c_str()), InvalidSocket);
   EXPECT_EQ(openDescriptorCount(), descriptors);

   // A port nobody listens on: the connect fails asynchronously.
   const int probe = socket(AF_INET, SOCK_STREAM, 0);
   const sockaddr_in any = loopback(0);
   // Binding without listening obtains a free port number; after the close below, nothing accepts
   // connections there.
   bind(probe, reinterpret_cast<const sockaddr*>(&any), sizeof(any));
   const std::string target = "127.0.0.1:" + std::to_string(localPort(probe));
   close(probe);
   const NetSocket client = Net::openConnectTo(target.c_str());
   ASSERT_NE(client, InvalidSocket);
   ASSERT_TRUE(pumpSocketsUntil([&] { return !game.historyOf(client).empty(); }));
   EXPECT_EQ(game.historyOf(client), (std::vector<std::string>{"notify:3"}));
   Net::closeConnectTo(client);
}

TEST_F(NetTest, JournalPlaybackTouchesNoSocket)
{
   const std::string journal = tempDir / "net.jrn";
   // Recording has to start before the first socket call, because playback answers the calls from
   // the journal in the same order.
   ASSERT_TRUE(game.saveJournal(journal.c_str()));

   // Recorded: the answers and the events between them.
   const NetSocket listener = Net::openListenPort(0);
   const std::string target = "127.0.0.1:" + std::to_string(localPort(listener));
   const NetSocket client = Net::openConnectTo(target.c_str());
   ASSERT_TRUE(pumpSocketsUntil([&] { return game.events.size() >= 2; }));
   // Marks where the send fell among the events, so that playback can make the same call at the
   // same point.
   const size_t eventsBeforeSend = game.events.size();
   const Net::Error sent = Net::sendtoSocket(client, reinterpret_cast<const U8*>("data"), 4);
   ASSERT_TRUE(pumpSocketsUntil([&] { return game.events.size() > eventsBeforeSend; }));
   // Copied before the sockets are closed, so events caused by the cleanup are not part of the
   // comparison.
   const std::vector<std::vector<U8>> recorded = game.events;
   Net::closeConnectTo(NetSocket(game.all<ConnectedAcceptEvent>(ConnectedAcceptEventType)[0]->connectionTag));
   Net::closeConnectTo(client);
   Net::closeConnectTo(listener);
   // With the real sockets gone, playback can get its answers from nowhere but the journal.
   Net::shutdown();

   RecordingGame player;   // the application object from here on
   ASSERT_TRUE(player.playJournal(journal.c_str(), false));
   // Counted after playJournal, so whatever that call opens is already in the baseline.
   const S32 descriptors = openDescriptorCount();
   // The handles come out equal to the recorded ones although no socket is opened.
   EXPECT_EQ(Net::openListenPort(0), listener);
   EXPECT_EQ(Net::openConnectTo(target.c_str()), client);
   for (size_t i = 0; i < eventsBeforeSend; i++)
      player.journalProcess();
   EXPECT_EQ(Net::sendtoSocket(client, reinterpret_cast<const U8*>("data"), 4), sent);
   // The check of the mode ends the loop if the journal runs out early, so a missing event shows
   // as a failed comparison and not as a hang.
   while (player.events.size() < recorded.size() && player.getJournalMode() == GameInterface::JournalPlay)
      player.journalProcess();
   Net::closeConnectTo(client);
   // A normal socket pass during playback must add no event of its own.
   Net::process();
   EXPECT_EQ(player.events, recorded);
   EXPECT_EQ(openDescriptorCount(), descriptors);
}

TEST_F(NetTest, StreamSendsKeepWhatTheSocketCannotTakeYet)
{
   int pair[2];
   ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
   Net::setBlocking(pair[0], false);
   // A small send buffer ensures that most of the 600000 bytes cannot be taken at once and have to
   // wait in the layer's queue.
   Net::setBufferSize(pair[0], 4096);
   std::vector<U8> message(600000);
   // The i / 251 term shifts the pattern, which would otherwise repeat every 256 bytes: byte 0 is
   // 0 and byte 256 is 1793 modulo 256 = 1. Lost or swapped pieces therefore show up.
   for (size_t i = 0; i < message.size(); i++)
      message[i] = U8(i * 7 + i / 251);

   EXPECT_EQ(Net::send(pair[0], message.data(), S32(message.size())), Net::NoError);
   EXPECT_EQ(Net::send(pair[0], message.data(), 100), Net::NoError);   // queued behind
   const std::vector<U8> tooMuch(700000);
   // Too much to queue behind what is waiting, so the whole message is refused; the stream below
   // must hold the two accepted messages and nothing in between.
   EXPECT_EQ(Net::send(pair[0], tooMuch.data(), S32(tooMuch.size())), Net::WouldBlock);

   std::vector<U8> received;
   ASSERT_TRUE(pumpSocketsUntil([&] {
      U8 chunk[65536];
      // MSG_DONTWAIT returns at once when nothing is there, leaving the pump free to send more.
      // Each read makes room for the next queued piece.
      const ssize_t n = recv(pair[1], chunk, sizeof(chunk), MSG_DONTWAIT);
      if (n > 0)
         received.insert(received.end(), chunk, chunk + n);
      return received.size() >= message.size() + 100;
   }));
   std::vector<U8> expected = message;
   expected.insert(expected.end(), message.begin(), message.begin() + 100);
   EXPECT_TRUE(received == expected);
   close(pair[0]);
   close(pair[1]);
}

TEST_F(NetTest, BindAddressPreference)
{
   Con::setVariable("Pref::Net::BindAddress", "not-an-address");
   // An address that cannot be parsed is reported on the console, but the port still opens.
   EXPECT_TRUE(Net::openPort(0));
   EXPECT_TRUE(capture.contains("inet_addr() failed for not-an-address while binding!"));
   Con::setVariable("Pref::Net::BindAddress", "127.0.0.1");
   // The port is opened again without a close in between, and the changed preference takes effect
   // on that call.
   EXPECT_TRUE(Net::openPort(0));
   EXPECT_TRUE(capture.contains("Binding server port to 127.0.0.1"));
   Con::setVariable("Pref::Net::BindAddress", "");
   EXPECT_TRUE(Net::openPort(0));
   EXPECT_TRUE(capture.contains("Binding server port to default IP"));
}
