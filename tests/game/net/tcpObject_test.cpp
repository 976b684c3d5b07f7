// Script TCP objects over loopback: lines split across receives, line ends, the line cap,
// the peer's close, listening and wrapping accepted connections, connecting, the tag
// table, and callbacks that delete their own object.
#include "game/net/tcpObject.h"
#include "harness/loopbackClient.h"
#include "netObjectTest.h"

#include <gtest/gtest.h>

#include <thread>

using morvel::test::LoopbackClient;

namespace
{
const char* const ServerScript = R"(
function Server::onConnectRequest(%this, %address, %tag)
{
   echo("request " @ %address);
   $conn = new TCPObject($connName, %tag);
}
function Conn::onLine(%this, %line)
{
   if (strlen(%line) > 100)
      echo("piece " @ strlen(%line));
   else
      echo("line [" @ %line @ "]");
}
function Conn::onDisconnect(%this)
{
   echo("disconnect");
}
)";
} // namespace

class TCPObjectTest : public NetObjectTest
{
protected:
   void SetUp() override
   {
      NetObjectTest::SetUp();
      Con::evaluate(ServerScript);
      Con::setVariable("$connName", "Conn");
      Con::evaluate("new TCPObject(Server);");
      for (int tries = 0; tries < 5 && object<TCPObject>("Server")->getTag() == InvalidSocket; tries++)
      {
         port = morvel::test::freeLoopbackPort();
         Con::evaluatef("Server.listen(%d);", port);
      }
      ASSERT_NE(object<TCPObject>("Server")->getTag(), InvalidSocket);
   }

   /// Connects the client and waits for the script to wrap the accepted connection.
   void connectClient(LoopbackClient& client)
   {
      capture.clear();
      Con::setVariable("$conn", "");
      ASSERT_TRUE(client.connect(port));
      ASSERT_TRUE(pumpUntil([&] { return Con::getIntVariable("$conn") != 0; }));
   }

   /// What Conn heard ("line [...]", "piece N", "disconnect"), in order.
   std::vector<std::string> heard() const
   {
      std::vector<std::string> lines;
      for (const std::string& text : capture.texts())
         if (text.rfind("line [", 0) == 0 || text.rfind("piece ", 0) == 0 || text == "disconnect")
            lines.push_back(text);
      return lines;
   }

   bool pumpUntilHeard(const std::vector<std::string>& expected)
   {
      return pumpUntil([&] { return heard().size() >= expected.size(); }) && heard() == expected;
   }

   int port = -1;
};

TEST_F(TCPObjectTest, LinesSplitAtLineFeedsAndNulsAcrossReceives)
{
   struct Step
   {
      std::string bytes; ///< sent; empty: the client closes
      std::vector<std::string> heardSoFar;
   };
   const std::vector<std::vector<Step>> cases = {
      {{"abc\r\ndef", {"line [abc]"}}, {"g\n", {"line [abc]", "line [defg]"}}},
      {{"\n\n", {"line []", "line []"}}, {std::string("x\0y\n", 4), {"line []", "line []", "line [x]", "line [y]"}}},
      {{"xyz", {}}, {"", {"line [xyz]", "disconnect"}}},
      {{"a\rb\r\r\n", {"line [a\rb\r]"}}},
   };
   for (const std::vector<Step>& steps : cases)
   {
      LoopbackClient client;
      connectClient(client);
      for (const Step& step : steps)
      {
         if (step.bytes.empty())
            client.close();
         else
            client.send(step.bytes);
         if (step.heardSoFar.empty())
            for (int pass = 0; pass < 20; pass++)
               Net::process();
         EXPECT_TRUE(pumpUntilHeard(step.heardSoFar)) << "after " << step.bytes;
      }
      Con::evaluate("$conn.delete();");
   }
}

TEST_F(TCPObjectTest, ListenerHearsTheRequestAndWrappedConnectionsAreNamedObjectsInTheGroup)
{
   LoopbackClient client;
   connectClient(client);
   const std::vector<std::string> texts = capture.texts();
   ASSERT_FALSE(texts.empty());
   EXPECT_EQ(texts[0].rfind("request IP:127.0.0.1:", 0), 0u) << texts[0];

   TCPObject* conn = object<TCPObject>("Conn");
   SimObject* group = Sim::findObject("TCPGroup");
   EXPECT_EQ(conn->getGroup(), group);
   EXPECT_EQ(object<TCPObject>("Server")->getGroup(), group);

   Con::evaluate("$conn.delete();");

   // Conn's callbacks belong to its name: an unnamed object hears nothing.
   Con::setVariable("$connName", "");
   LoopbackClient other;
   connectClient(other);
   other.send("quiet\n");
   for (int pass = 0; pass < 50; pass++)
      Net::process();
   EXPECT_TRUE(heard().empty());
   Con::evaluate("$conn.delete();");
}

TEST_F(TCPObjectTest, LinesLongerThanTheCapArriveInPieces)
{
   // Pieces far larger than one read; all of it fits in the loopback's buffers, so the
   // sender never blocks for good when the receiver gives up.
   Con::setIntVariable("$pref::Net::MaxLineBytes", 1 << 16);
   LoopbackClient client;
   connectClient(client);
   std::thread sender([&] {
      const std::string block(1 << 16, 'x');
      for (int i = 0; i < 20; i++)
         client.send(block);
      client.send("tail\n");
   });
   std::vector<std::string> expected(20, "piece 65536");
   expected.push_back("line [tail]");
   const bool heardAll = pumpUntil([&] { return heard().size() >= expected.size(); });
   sender.join();
   EXPECT_TRUE(heardAll);
   EXPECT_EQ(heard(), expected);
   EXPECT_EQ(printedCount("TCPObject " + std::to_string(object<TCPObject>("Conn")->getId()) +
                          ": a line reached the line cap ($pref::Net::MaxLineBytes); it is heard in pieces."),
             20u);
   Con::evaluate("$conn.delete();");
}

TEST_F(TCPObjectTest, ConnectSendsAndReportsTheConnectionsStates)
{
   Con::evaluate(R"(
      function Client::onDNSResolved(%this) { echo("client resolved"); }
      function Client::onConnected(%this) { echo("client connected"); %this.send("hel", "lo", "\n"); }
      function Client::onConnectFailed(%this) { echo("client failed"); }
      function Client::onDNSFailed(%this) { echo("client lookup failed"); }
      function Client::onLine(%this, %line) { echo("client line " @ %line); }
      function Conn::onLine(%this, %line) { echo("line [" @ %line @ "]"); %this.send("re:" @ %line @ "\n"); }
      new TCPObject(Client);
   )");
   Con::evaluatef("Client.connect(\"localhost:%d\");", port);
   ASSERT_TRUE(pumpUntilPrinted("client line re:hello"));
   EXPECT_EQ(printedStartingWith("client"),
             (std::vector<std::string>{"client resolved", "client connected", "client line re:hello"}));

   // A disconnect from the client side: the other side hears it; the client hears nothing more.
   Con::evaluate("Client.disconnect();");
   ASSERT_TRUE(pumpUntilPrinted("disconnect"));
   EXPECT_EQ(object<TCPObject>("Client")->getTag(), InvalidSocket);

   // Nobody listens on a free port.
   Con::evaluatef("Client.connect(\"127.0.0.1:%d\");", morvel::test::freeLoopbackPort());
   EXPECT_TRUE(pumpUntilPrinted("client failed"));

   // A name that cannot be looked up (a label over 63 characters fails without a query):
   // the socket layer closes the socket, and the object lets go of its number.
   Con::evaluatef("Client.connect(\"%s.invalid:80\");", std::string(70, 'a').c_str());
   EXPECT_NE(object<TCPObject>("Client")->getTag(), InvalidSocket);
   EXPECT_TRUE(pumpUntilPrinted("client lookup failed"));
   EXPECT_EQ(object<TCPObject>("Client")->getTag(), InvalidSocket);
   Con::evaluate("$conn.delete(); Client.delete();");
}

TEST_F(TCPObjectTest, ObjectsSharingABucketHearTheirOwnEventsAndUnknownTagsOneMessage)
{
   Con::evaluate(R"(
      function A::onLine(%this, %line) { echo("A " @ %line); }
      function B::onLine(%this, %line) { echo("B " @ %line); }
      function B::onDisconnect(%this) { echo("B disconnect"); }
      new TCPObject(A, 1000);
      new TCPObject(B, 1256);
   )");
   capture.clear();
   receive(1000, "one\n");
   receive(1256, "two\n");
   receive(744, "three\n");
   notify(1256, ConnectedNotifyEvent::Disconnected);
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"A one", "B two", "Got bad connected receive event.", "B disconnect"}));

   // Creation takes one tag at most.
   EXPECT_STREQ(Con::evaluate("return new TCPObject(C, 1, 2);"), "0");
   Con::evaluate("A.delete(); B.delete();");
   EXPECT_EQ(TCPObject::find(1000), nullptr);
   EXPECT_EQ(TCPObject::find(1256), nullptr);
}

TEST_F(TCPObjectTest, CallbacksMayDeleteTheirObject)
{
   Con::evaluate(R"(
      function A::onLine(%this, %line) { echo("A " @ %line); %this.delete(); }
      function B::onLine(%this, %line) { echo("B " @ %line); if (%line $= "last") %this.delete(); }
      function B::onDisconnect(%this) { echo("B disconnect"); }
      new TCPObject(A, 1000);
      new TCPObject(B, 1001);
   )");
   capture.clear();
   receive(1000, "a\nb\nc");
   receive(1001, "first\nla");
   receive(1001, "st");
   notify(1001, ConnectedNotifyEvent::Disconnected); // the pending line's callback deletes B: no onDisconnect
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"A a", "B first", "B last"}));
   EXPECT_EQ(Sim::findObject("A"), nullptr);
   EXPECT_EQ(Sim::findObject("B"), nullptr);
}
