// Texts per second from a client connection to a server over ENet, against the same texts
// over TCP, in the same run: both ends in this thread on loopback, the client sending game
// packets (user messages) and polling, the server end counting what arrives. The counter
// ratio_to_tcp is ENet's throughput over TCP's (1 = as fast), in processor time.
#include "sameRunRatio.h"

#include "online/client/asyncConnection.h"
#include "online/client/enetLibrary.h"
#include "online/client/textFraming.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <enet/enet.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
constexpr int TextCount = 20000;
/// Sends between two polls, as a game sends its packets between frames.
constexpr int SendsPerPoll = 32;

/// The receiving end of one transport, polled like the client.
class ServerEnd
{
public:
   virtual ~ServerEnd() = default;
   virtual int port() const = 0;
   virtual void poll() = 0;
   size_t received = 0;
};

class TcpServerEnd final : public ServerEnd
{
public:
   TcpServerEnd()
   {
      mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      socklen_t length = sizeof(address);
      ::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
      ::listen(mListener, 1);
      ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length);
      mPort = ntohs(address.sin_port);
   }
   ~TcpServerEnd() override
   {
      ::close(mListener);
      if (mPeer >= 0)
         ::close(mPeer);
   }
   int port() const override { return mPort; }
   void poll() override
   {
      if (mPeer < 0)
         mPeer = ::accept4(mListener, nullptr, nullptr, SOCK_NONBLOCK);
      if (mPeer >= 0)
         receiveTexts(mPeer, mBuffer, [this](std::string_view) { ++received; });
   }

private:
   int mListener = -1;
   int mPeer = -1;
   int mPort = 0;
   TextReceiveBuffer mBuffer;
};

class EnetServerEnd final : public ServerEnd
{
public:
   EnetServerEnd()
   {
      EnetLibrary::ready();
      ENetAddress address{htonl(INADDR_LOOPBACK), 0};
      mHost = enet_host_create(&address, 1, EnetLibrary::ChannelCount, 0, 0);
   }
   ~EnetServerEnd() override { enet_host_destroy(mHost); }
   int port() const override { return mHost->address.port; }
   void poll() override
   {
      ENetEvent event;
      while (enet_host_service(mHost, &event, 0) > 0)
         if (event.type == ENET_EVENT_TYPE_RECEIVE)
         {
            ++received;
            enet_packet_destroy(event.packet);
         }
   }

private:
   ENetHost* mHost = nullptr;
};

/// Connects the client to the server end; false when the connect fails.
bool connect(AsyncConnection& client, ServerEnd& server)
{
   int result = -1;
   client.connect("127.0.0.1", server.port(), GameConnectionNumber,
                  AsyncConnection::Completion([&](bool success) { result = success; }));
   while (result < 0)
   {
      client.poll();
      server.poll();
   }
   return result == 1;
}

/// Sends the texts and polls both ends until the server counted them all.
void transfer(AsyncConnection& client, ServerEnd& server)
{
   static const std::string text = "shot:17,0.25,0.75,12.5,-3.25,0,1";
   const size_t goal = server.received + TextCount;
   for (int i = 0; i < TextCount; ++i)
   {
      while (!client.send(text.c_str(), text.size() + 1, true))
      {
         client.poll();
         server.poll();
      }
      if (i % SendsPerPoll == SendsPerPoll - 1)
      {
         client.poll();
         server.poll();
      }
   }
   while (server.received < goal)
   {
      client.poll();
      server.poll();
   }
}

void BM_EnetAgainstTcp(benchmark::State& state)
{
   TcpServerEnd tcpServer;
   EnetServerEnd enetServer;
   const std::unique_ptr<AsyncConnection> tcp = makeTcpConnection();
   const std::unique_ptr<AsyncConnection> enet = makeEnetConnection();
   if (!connect(*tcp, tcpServer) || !connect(*enet, enetServer))
   {
      state.SkipWithError("a connection failed");
      return;
   }

   timeAgainstReference(
      state, "ratio_to_tcp", TextCount, [&] { transfer(*tcp, tcpServer); }, [&] { transfer(*enet, enetServer); });
}
}

BENCHMARK(BM_EnetAgainstTcp)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
