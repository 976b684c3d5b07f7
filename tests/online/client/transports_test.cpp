// The TCP and ENet transports against the lobby server program, whose fault script makes
// it frame its texts in every awkward way.
#include "childProcess.h"

#include "online/client/asyncConnection.h"
#include "online/client/textFraming.h"

#include <gtest/gtest.h>

namespace
{
using morvel::test::LobbyServerProcess;

class Transports : public ::testing::Test
{
protected:
   void SetUp() override { ASSERT_TRUE(server.start()); }
   // The server also passes its part: it ends when its standard input closes.
   void TearDown() override
   {
      connection.reset();
      EXPECT_EQ(server.stop(), 0);
   }

   /// Opens the connection on a service's port and waits until the server accepted it.
   void open(std::unique_ptr<AsyncConnection> made, const std::string& service)
   {
      connection = std::move(made);
      connection->setSystemReceiver(AsyncConnection::SystemReceiver([this](const AsyncPacket& packet) {
         received.push_back("$" + packet.name + args(packet.args));
      }));
      connection->setUserReceiver(AsyncConnection::UserReceiver(
         [this](const UserMessage& message) { received.push_back(message.command + args(message.params)); }));
      connection->connect("127.0.0.1", server.port(service), LobbyConnectionNumber,
                          AsyncConnection::Completion([this](bool success) { completions.push_back(success); }));
      ASSERT_TRUE(server.waitForLine(service + ": peer 1 connected", pump()));
      ASSERT_TRUE(server.pumpUntil([&] { return !completions.empty(); }, pump()));
      ASSERT_EQ(completions, std::vector<bool>{true});
   }

   static std::string args(const std::vector<std::string>& values)
   {
      std::string joined;
      for (const std::string& value : values)
         joined += (joined.empty() ? ":" : ",") + value;
      return joined;
   }

   /// Polls the connection. A TCP connection reports its end through one poll only (later
   /// ones have nothing to report), and that poll may fall in any wait, even one for the
   /// server's answer to the command that ended it: the end is kept once seen.
   LobbyServerProcess::Pump pump()
   {
      return [this] {
         if (connection && !connection->poll())
            alive = false;
      };
   }
   bool pumpUntilReceived(size_t count)
   {
      return server.pumpUntil([&] { return received.size() >= count || !alive; }, pump()) && alive;
   }
   bool send(const std::string& text) { return connection->send(text.c_str(), text.size() + 1, true); }

   LobbyServerProcess server;
   std::unique_ptr<AsyncConnection> connection;
   std::vector<std::string> received;
   std::vector<bool> completions;
   bool alive = true; ///< false once a poll reported the connection failed or ended
};

TEST_F(Transports, TwoTextsInOneSegmentArriveInOrderInOnePoll)
{
   open(makeTcpConnection(), "lobby");
   ASSERT_TRUE(server.command("send lobby $chat:hi,there user:x%2cy"));
   ASSERT_TRUE(server.pumpUntil([&] { return !received.empty(); }, pump()));
   EXPECT_EQ(received, (std::vector<std::string>{"$chat:hi,there", "user:x,y"}));
}

TEST_F(Transports, ATextSplitOverSegmentsArrivesWithItsNul)
{
   open(makeTcpConnection(), "lobby");
   ASSERT_TRUE(server.command("raw lobby $cha", pump()));
   for (int i = 0; i < 20; ++i)
      EXPECT_TRUE(connection->poll());
   EXPECT_TRUE(received.empty());
   ASSERT_TRUE(server.command("raw lobby t:1\\0$sta", pump()));
   ASSERT_TRUE(pumpUntilReceived(1));
   ASSERT_TRUE(server.command("raw lobby t\\0", pump()));
   // What is sent while a text goes out in pieces follows its last piece (both lines in
   // one write: the server reads them in one pass).
   ASSERT_TRUE(server.writeLine("split lobby 2 $quit\nsend lobby $after"));
   ASSERT_TRUE(pumpUntilReceived(4));
   EXPECT_EQ(received, (std::vector<std::string>{"$chat:1", "$stat", "$quit", "$after"}));
}

TEST_F(Transports, ASendIsQueuedAndArrivesInOrder)
{
   open(makeTcpConnection(), "lobby");
   ASSERT_TRUE(server.command("echo lobby on", pump()));
   const std::string large = "long:" + std::string(2994, 'a'); // 3000 bytes with its NUL
   EXPECT_TRUE(send(large));
   EXPECT_TRUE(send("short"));
   ASSERT_TRUE(server.waitForLine("lobby: peer 1 sent 2999 bytes", pump()));
   ASSERT_TRUE(server.waitForLine("lobby: peer 1 sent 5 bytes", pump()));
   ASSERT_TRUE(pumpUntilReceived(2));
   EXPECT_EQ(received, (std::vector<std::string>{large, "short"}));
}

TEST_F(Transports, TextsGrowTheBufferUpToTheCap)
{
   open(makeTcpConnection(), "lobby");
   ASSERT_TRUE(server.command("big lobby 5000", pump()));
   ASSERT_TRUE(server.command("big lobby " + std::to_string(TextFraming::MaxTextBytes - 1), pump()));
   ASSERT_TRUE(pumpUntilReceived(2));
   EXPECT_EQ(received[0], "big:" + std::string(4996, 'x'));
   EXPECT_EQ(received[1].size(), TextFraming::MaxTextBytes - 1);

   // One byte more and the text with its NUL passes the cap: the connection fails.
   ASSERT_TRUE(server.command("big lobby " + std::to_string(TextFraming::MaxTextBytes), pump()));
   EXPECT_TRUE(server.pumpUntil([&] { return !alive; }, pump()));
   EXPECT_EQ(completions, (std::vector<bool>{true, false}));
   EXPECT_EQ(received.size(), 2u);
}

TEST_F(Transports, ARefusedConnectFails)
{
   ASSERT_TRUE(server.command("refuse lobbyChat"));
   connection = makeTcpConnection();
   connection->connect("127.0.0.1", server.port("lobbyChat"), LobbyChatConnectionNumber,
                       AsyncConnection::Completion([this](bool success) { completions.push_back(success); }));
   ASSERT_TRUE(server.pumpUntil([&] { return !completions.empty(); }, pump()));
   EXPECT_EQ(completions, std::vector<bool>{false});
}

TEST_F(Transports, AHostThatDoesNotResolveFailsAtOnce)
{
   for (auto make : {makeTcpConnection, makeEnetConnection})
   {
      completions.clear();
      connection = make();
      connection->connect("", server.port("gameUdp"), GameConnectionNumber,
                          AsyncConnection::Completion([this](bool success) { completions.push_back(success); }));
      EXPECT_EQ(completions, std::vector<bool>{false});
      EXPECT_TRUE(connection->poll());
   }
}

TEST_F(Transports, AServerThatClosesFailsTheConnection)
{
   open(makeTcpConnection(), "lobby");
   ASSERT_TRUE(server.command("close lobby", pump()));
   ASSERT_TRUE(server.pumpUntil([&] { return !alive; }, pump()));
   EXPECT_EQ(completions, (std::vector<bool>{true, false}));
   // The end is reported by one poll only; later ones, made while the test waits for
   // something else, must not hide it.
   ASSERT_TRUE(server.command("send lobbyChat unheard", pump()));
   EXPECT_FALSE(alive);
   EXPECT_TRUE(connection->poll()); // closed: nothing more to report
   EXPECT_FALSE(send("late"));
}

TEST_F(Transports, AServerThatClosesDuringASendFailsTheConnectionWithoutSignal)
{
   open(makeTcpConnection(), "lobby");
   ASSERT_TRUE(server.command("pause lobby", pump()));
   // Fill the server's side, so the client still has bytes to write when it is closed.
   for (int i = 0; i < 64 && alive; ++i)
   {
      send("fill:" + std::string(60000, 'f'));
      connection->poll();
   }
   ASSERT_TRUE(server.command("close lobby"));
   ASSERT_TRUE(server.pumpUntil([&] { return !alive; }, pump()));
   EXPECT_EQ(completions, (std::vector<bool>{true, false}));
}

TEST_F(Transports, AServerThatAcceptsAndClosesFailsTheConnection)
{
   ASSERT_TRUE(server.command("closeAfterAccept gameChat"));
   connection = makeTcpConnection();
   connection->connect("127.0.0.1", server.port("gameChat"), GameChatConnectionNumber,
                       AsyncConnection::Completion([this](bool success) { completions.push_back(success); }));
   ASSERT_TRUE(server.pumpUntil([&] { return !alive; }, pump()));
   EXPECT_EQ(completions, (std::vector<bool>{true, false}));
}

TEST_F(Transports, SendsStopAtTheCapWhenTheServerStopsReading)
{
   open(makeTcpConnection(), "lobby");
   ASSERT_TRUE(server.command("pause lobby", pump()));
   const std::string piece = "fill:" + std::string(64 * 1024 - 6, 'f'); // 64 KB with its NUL

   // 2 MB at once: the queue takes what fits under the cap, and no send waits.
   size_t queued = 0;
   for (size_t offered = 0; offered < 2 * TextFraming::MaxTextBytes; offered += piece.size() + 1)
      queued += send(piece) ? piece.size() + 1 : 0;
   EXPECT_EQ(queued, TextFraming::MaxTextBytes);

   // Polled in between, the sends fill the socket too, and then stop at the cap again.
   bool refused = false;
   for (size_t offered = 0; offered < 64 * TextFraming::MaxTextBytes && !refused; offered += piece.size() + 1)
   {
      refused = !send(piece);
      EXPECT_TRUE(connection->poll());
   }
   EXPECT_TRUE(refused);
   EXPECT_EQ(completions, std::vector<bool>{true});
}

TEST_F(Transports, EnetSendsATextAsAPacketWithoutItsNul)
{
   open(makeEnetConnection(), "gameUdp");
   ASSERT_TRUE(server.command("echo gameUdp on", pump()));
   EXPECT_TRUE(send("0123456789"));
   ASSERT_TRUE(server.waitForLine("gameUdp: peer 1 sent 10 bytes", pump()));
   ASSERT_TRUE(pumpUntilReceived(1));
   EXPECT_EQ(received, std::vector<std::string>{"0123456789"});

   ASSERT_TRUE(server.command("send gameUdp $turn:0,30", pump()));
   ASSERT_TRUE(pumpUntilReceived(2));
   EXPECT_EQ(received[1], "$turn:0,30");
}

TEST_F(Transports, AnEnetPeerDroppedByTheServerEndsWithoutCompletion)
{
   open(makeEnetConnection(), "gameUdp");
   ASSERT_TRUE(server.command("close gameUdp", pump()));
   ASSERT_TRUE(server.pumpUntil([&] { return !alive; }, pump()));
   EXPECT_EQ(completions, std::vector<bool>{true});
   EXPECT_FALSE(connection->poll()) << "an ended connection stays ended";
}
}
