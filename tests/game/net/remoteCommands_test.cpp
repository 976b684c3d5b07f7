// Remote commands: the argument code with its bit counts, commands between the two ends
// of an in-process pair (tagged arguments expanded, trailing empties dropped, untagged
// commands refused, each string mapped once), 500 commands over a lossy, reordering
// virtual network, and crafted events that must call nothing.
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "game/net/remoteCommandEvent.h"
#include "harness/consoleHarness.h"
#include "harness/testNetConnection.h"
#include "harness/virtualNetwork.h"
#include "sim/netInterface.h"
#include "sim/netStringEvent.h"
#include "sim/netStringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
using Call = std::vector<std::string>;

// One log for both recorders, so it keeps the order of calls across the two ends. Tests that check
// several steps clear it between them.
std::vector<Call>& received()
{
   static std::vector<Call> calls;
   return calls;
}

void record(S32 argc, const char** argv)
{
   // Copies the texts. The first one is the function's name, so an entry shows whether the server
   // or the client function ran.
   received().emplace_back(argv, argv + argc);
}
} // namespace

// Called for commandToServer('Hello'). After the name it gets the id of the server's connection,
// which the client function below does not get.
ConsoleFunction(serverCmdHello, void, 1, 30, "Records a remote command.")
{
   record(argc, argv);
}

ConsoleFunction(clientCmdHello, void, 1, 30, "Records a remote command.")
{
   record(argc, argv);
}

/// A connection class without a string map, as a game's that sends no remote commands.
class MaplessTestConnection : public TestNetConnection
{
   typedef TestNetConnection Parent;

public:
   // Does nothing, so the connection comes up without a string map.
   void onConnectionEstablished(bool) override {}
   DECLARE_CONOBJECT(MaplessTestConnection);
};
IMPLEMENT_CONOBJECT(MaplessTestConnection);

namespace
{
using morvel::test::Impairment;
using morvel::test::LocalConnectionPair;
using morvel::test::VirtualNetwork;

// A tag is this character followed by a decimal number: a string table id in script arguments, a
// slot index in the packets crafted below.
const std::string Marker(1, NetStringTable::TagMarker);

std::string tagOf(U32 id)
{
   return Marker + std::to_string(id);
}

/// The tag of a text, as a tagged literal gives it (the table keeps it to the end).
std::string tag(const char* text)
{
   return tagOf(gNetStringTable->addString(text));
}

class RemoteCommandsTest : public morvel::test::ConsoleTest
{
protected:
   void SetUp() override
   {
      Sim::init();
      received().clear();
      TestNetEvent::log().clear();
   }
   void TearDown() override
   {
      Sim::shutdown();
      // Checked after the shutdown, so an event or note that is still alive here has leaked.
      EXPECT_EQ(TestNetEvent::liveCount, 0);
      EXPECT_EQ(NetEventNote::getLiveCount(), 0u);
   }

   static std::string id(NetConnection* connection) { return std::to_string(connection->getId()); }
   static U32 countOf(const std::vector<std::string>& texts, const std::string& text)
   {
      return U32(std::count(texts.begin(), texts.end(), text));
   }
};

TEST_F(RemoteCommandsTest, EachArgumentTakesItsShortestCodeAndReadsBackAsSent)
{
   struct Case
   {
      const char* text;
      S32 kind;
      S32 bits; ///< 0: a packed string, however long
   };
   // The bit counts include the two bits of the kind. Numbers grow in steps: 127 still takes 11
   // bits, 128 takes 20 and 32768 takes 36. Texts such as "007", "-0" or "5 " go as strings, since
   // a number would not give back their exact form. A tag's 7 bits leave 5 for the slot, 0 to 31.
   // Its literal is split so that the hex escape does not take in the digits.
   const Case cases[] = {
      {"", 0, 2},
      {"0", 3, 11},
      {"-5", 3, 11},
      {"127", 3, 11},
      {"128", 3, 20},
      {"-32767", 3, 20},
      {"32768", 3, 36},
      {"40000", 3, 36},
      {"2147483647", 3, 36},
      // Its magnitude does not fit 31 bits.
      {"-2147483648", 1, 0},
      {"99999999999", 1, 0},
      {"007", 1, 0},
      {"abc", 1, 0},
      {"-0", 1, 0},
      {"+5", 1, 0},
      {"5 ", 1, 0},
      {"\x01" "17", 2, 7},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.text);
      U8 buffer[512];
      BitStream out(buffer, sizeof(buffer));
      RemoteCommandEvent::writeArgument(&out, c.text);
      if (c.bits)
         EXPECT_EQ(out.getCurPos(), c.bits);
      BitStream in(buffer, sizeof(buffer));
      // Peeks at the kind, then rewinds so that readArgument sees the whole code.
      EXPECT_EQ(in.readInt(2), c.kind);
      in.setCurPos(0);
      char back[RemoteCommandEvent::ArgumentSize];
      RemoteCommandEvent::readArgument(&in, back);
      EXPECT_STREQ(back, c.text);
      // Reading must stop on the very bit where writing did, or the next argument of a command
      // would be misread.
      EXPECT_EQ(in.getCurPos(), out.getCurPos());
   }
}

TEST_F(RemoteCommandsTest, CommandsReachTheOtherEndWithTheirArgumentsExpanded)
{
   LocalConnectionPair pair;
   // The empty argument before "x" is kept because dropping it would move "x" forward; the two
   // after it are dropped.
   Con::evaluate("commandToServer('Hello', 1, \"\", \"x\", \"\", \"\");");
   pair.exchange();
   EXPECT_EQ(received(), (std::vector<Call>{{"serverCmdHello", id(pair.server), "1", "", "x"}}));

   // A tagged argument takes in the (expanded) arguments after it.
   received().clear();
   Con::evaluate("commandToServer('Hello', \"first\", '%1 greets %2', 'Bob', 42);");
   pair.exchange();
   const std::string bob = tag("Bob");
   const std::string greets = tag("%1 greets %2");
   // An expanded tag is its tag, a space and the text. In '%1 greets %2' the numbers count from
   // the argument after it, so %1 is Bob and %2 is 42, while "first" is not counted.
   EXPECT_EQ(received(), (std::vector<Call>{{"serverCmdHello", id(pair.server), "first",
                                             greets + " Bob greets 42", bob + " Bob", "42"}}));

   received().clear();
   Con::evaluatef("commandToClient(%u, 'Hello', 'Bob', \"\", 7);", pair.server->getId());
   pair.exchange();
   pair.exchange();
   EXPECT_EQ(received(), (std::vector<Call>{{"clientCmdHello", bob + " Bob", "", "7"}}));

   // Each end mapped each string once.
   Con::evaluatef("commandToServer('Hello'); commandToClient(%u, 'Hello');", pair.server->getId());
   pair.exchange();
   pair.exchange();
   EXPECT_EQ(received().size(), 3u);
   const std::vector<std::string> lines = capture.texts();
   // Slots are given in order of first use at each receiving end. The server's end got Hello, '%1
   // greets %2' and Bob as 0, 1 and 2; the client's end got Hello and Bob as 0 and 1. That makes
   // the five lines checked below, and the repeated Hello commands add none.
   EXPECT_EQ(countOf(lines, "Mapping string: Hello to index: 0"), 2u);
   EXPECT_EQ(countOf(lines, "Mapping string: Bob to index: 2"), 1u);
   EXPECT_EQ(countOf(lines, "Mapping string: Bob to index: 1"), 1u);
   EXPECT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
}

TEST_F(RemoteCommandsTest, UntaggedCommandsAndMissingConnectionsSendNothing)
{
   LocalConnectionPair pair;
   Con::evaluate("commandToServer(\"Hello\", 1);");
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"Remote Command Error - command must be a tag."});

   capture.clear();
   // An object that is no connection and a name that finds nothing are passed over silently,
   // unlike the untagged command above.
   Con::evaluate("commandToClient(RootGroup, 'Hello'); commandToClient(\"nobody\", 'Hello');");
   NetConnection::setServerConnection(nullptr);
   Con::evaluate("commandToServer('Hello');");
   pair.exchange();
   pair.exchange();
   EXPECT_TRUE(received().empty());
   // The streamed text is evaluated only when the check fails, so front() is not called on an
   // empty list.
   EXPECT_TRUE(capture.messages().empty()) << capture.texts().front();
}

TEST_F(RemoteCommandsTest, UnderTwentyPercentLossWithReorderingFiveHundredCommandsArriveInOrder)
{
   VirtualNetwork network(Impairment{0.2, 0.25, 0.01, 10, 60}, 83);
   NetInterface net;
   SimObjectPtr<TestNetConnection> initiator = new TestNetConnection;
   ASSERT_TRUE(initiator->registerObject());
   initiator->connect(VirtualNetwork::peerBText());
   NetConnection* acceptor = nullptr;
   // Waits for both ends: the acceptor is needed for its id in the expected calls, and the
   // initiator must be established before it sends.
   ASSERT_TRUE(network.runUntil(
      [&] {
         acceptor = NetConnection::findByAddress(VirtualNetwork::peerA());
         return acceptor && initiator->isEstablishedConnection();
      },
      60000));

   // Forty names through 32 slots: every name comes back after it lost its slot.
   const std::string command = tag("Hello");
   const std::string says = tag("%1 says %2");
   std::vector<Call> expected;
   for (U32 i = 0; i < 500; i++)
   {
      // "name 0" comes back at command 40. With the command and the format string, 42 texts
      // compete for the 32 slots, so slots must be reused while earlier commands may still be on
      // their way.
      const std::string name = "name " + std::to_string(i % 40);
      const std::string nameTag = tag(name.c_str());
      const std::string number = std::to_string(i);
      const char* argv[] = {command.c_str(), says.c_str(), nameTag.c_str(), number.c_str()};
      RemoteCommandEvent::sendRemoteCommand(initiator, 4, argv);
      expected.push_back(
         {"serverCmdHello", id(acceptor), says + " " + name + " says " + number, nameTag + " " + name, number});
   }
   U32 frames = 0;
   // The count is looked at on every 64th frame only, so the network usually runs on a little
   // after the last arrival and a command delivered twice can still show up. The result is not
   // checked here because a timeout shows in the comparison below.
   network.runUntil([&] { return ++frames % 64 == 0 && received().size() >= 500; }, 600000);
   EXPECT_EQ(received(), expected);
   initiator->deleteObject();
}

//------------------------------------------------------------------------------
// Crafted events

S32 eventClassBits()
{
   // The width of a class id on the wire. The receiver reads the same number of bits, so it is
   // asked from the class table and not written as a constant.
   return S32(AbstractClassRep::getClassBitSize(0, AbstractClassRep::NetClassTypeEvent));
}

void writeClass(BitStream& stream, AbstractClassRep* rep)
{
   // The true flag says that an event follows; the class id then tells the receiver how to read
   // it.
   stream.writeFlag(true);
   stream.writeInt(rep->getClassId(0), eventClassBits());
}

// Writes the event as a real one would be, except that `count` can announce a different number of
// arguments than are written. A negative count means the true number.
void writeCommand(BitStream& stream, std::initializer_list<const char*> arguments, S32 count = -1)
{
   writeClass(stream, RemoteCommandEvent::getStaticClassRep());
   stream.writeInt(count < 0 ? S32(arguments.size()) : count, 5);
   for (const char* argument : arguments)
      RemoteCommandEvent::writeArgument(&stream, argument);
}

/// A data packet from `from` to `to` with unordered events only: those `events` writes,
/// then a test event with the value 9.
void sendEvents(NetConnection* from, NetConnection* to, const std::function<void(BitStream&)>& events)
{
   U8 buffer[1500];
   BitStream stream(buffer, sizeof(buffer));
   // The header comes from the sender's own connection state, so the receiver takes the packet as
   // a genuine one from its peer.
   from->buildSendPacketHeader(&stream, ConnectionProtocol::DataPacket);
   stream.writeFlag(false);
   stream.writeFlag(false);
   events(stream);
   writeClass(stream, TestNetEvent::getStaticClassRep());
   stream.writeInt(9, 32);
   stream.writeInt(0, 14);
   stream.writeFlag(false);
   stream.writeFlag(false);
   // A second stream over just the written bytes starts reading at the front and ends where the
   // data ends.
   BitStream packet(buffer, S32(stream.getPosition()));
   to->processRawPacket(&packet);
}

TEST_F(RemoteCommandsTest, CraftedEventsCallNothingAndReadNothingPastABadOne)
{
   LocalConnectionPair pair;
   // Slot 0 of the server's remote table is "Hello".
   Con::evaluate("commandToServer('Hello');");
   // A genuine command fills slot 0 first, so that the crafted ones have a valid command name to
   // refer to.
   pair.exchange();
   received().clear();
   const std::string serverId = id(pair.server);
   const std::string helloIndex = Marker + "0";

   struct Case
   {
      const char* name;
      std::function<void(BitStream&)> events;
      std::vector<Call> calls;
      bool invalid;
   };
   // Two outcomes are told apart. A count of 31 fits the 5 bits but makes the packet invalid. A
   // command that names no function is read to its end and dropped, so the connection carries on.
   // "Hello" is such a case: an expanded tag has a space before its text, and a plain string here
   // has none.
   const Case cases[] = {
      {"a count of 31", [](BitStream& s) { writeCommand(s, {}, 31); }, {}, true},
      {"no space in the command", [](BitStream& s) { writeCommand(s, {"Hello", "5"}); }, {}, false},
      {"a tag outside the map",
       [&](BitStream& s) {
          writeCommand(s, {helloIndex.c_str()}, 3);
          // Plain texts that begin with the marker, as no honest peer sends them.
          for (const char* text : {"\x01" "40", "\x01-1"})
          {
             // Kind 1 is written by hand because writeArgument would turn these texts into tag
             // codes. Slot 40 lies above the 32 slots and -1 below them; both reach the script as
             // tag 0 with the text <NULL>.
             s.writeInt(1, 2);
             s.writeString(text);
          }
       },
       {{"serverCmdHello", serverId, Marker + "0 <NULL>", Marker + "0 <NULL>"}},
       false},
      {"no arguments", [](BitStream& s) { writeCommand(s, {}); }, {}, false},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      received().clear();
      TestNetEvent::log().clear();
      pair.server->calls.clear();
      sendEvents(pair.client, pair.server, c.events);
      EXPECT_EQ(received(), c.calls);
      // An invalid event gives exactly one packet error; the others must leave the connection's
      // log empty.
      if (c.invalid)
         EXPECT_EQ(pair.server->calls, std::vector<std::string>{"onPacketError Invalid packet."});
      else
         EXPECT_TRUE(pair.server->calls.empty());
      // The test event after a bad one is never read.
      EXPECT_EQ(TestNetEvent::values(S32(pair.server->getId()), TestEventRecord::Processed).size(),
                c.invalid ? 0u : 1u);
   }

   // A string event for a connection without a map.
   auto* client = new MaplessTestConnection;
   ASSERT_TRUE(client->registerObject());
   ASSERT_STREQ(client->connectLocal(), "");
   SimObjectPtr<MaplessTestConnection> server =
      dynamic_cast<MaplessTestConnection*>(NetConnection::getLocalClientConnection());
   ASSERT_TRUE(server);
   TestNetEvent::log().clear();
   // The event itself is well formed, with a slot of 3 in 5 bits and then its text, so the missing
   // map is what makes the packet invalid.
   sendEvents(client, server, [](BitStream& s) {
      writeClass(s, NetStringEvent::getStaticClassRep());
      s.writeInt(3, 5);
      s.writeString("no map for me");
   });
   EXPECT_EQ(server->calls.back(), "onPacketError Invalid packet.");
   // The test event that sendEvents puts after the string event must not have been read either.
   EXPECT_TRUE(TestNetEvent::log().empty());
   server->deleteObject();
   client->deleteObject();
}
} // namespace
