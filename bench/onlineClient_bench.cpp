// Messages per second through the client's Poll (TCP framing, parse, the receive queue and
// dispatch by connection) while a server end in this thread sends table list rows and
// chat member groups on the lobby connection, against AsyncPacket::Parse alone on the same
// texts in the same run. The counter ratio_to_parse is Poll's throughput over the parse's
// (1 = as fast), in processor time (the server end's writes included).
#include "loopbackListener.h"
#include "onlineTexts.h"
#include "sameRunRatio.h"

#include "online/client/asyncClient.h"
#include "online/client/textFraming.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace
{
constexpr int MessageCount = 100000;

size_t parseAlone(const std::string& stream)
{
   size_t counted = 0;
   for (size_t start = 0; start < stream.size();)
   {
      const size_t end = stream.find('\0', start);
      counted += AsyncPacket::Parse(LobbyConnectionNumber, std::string_view(stream).substr(start, end - start)).args.size();
      start = end + 1;
   }
   return counted;
}

/// A client logged on to a lobby played by this thread, counting what it dispatches.
class LobbyBench
{
public:
   bool open()
   {
      int port = 0;
      mListener = listenOnLoopback(port);
      mClient->SetOnLog(AsyncClient::TextDelegate([this](const std::string& line) {
         dispatched += line.starts_with("AsyncClient::ProcessSystemPacket") ? 1 : 0;
      }));
      mClient->BeginLobbyConnect("127.0.0.1", port, "token");
      for (int tries = 0; mPeer < 0 && tries < 100000; ++tries)
      {
         mClient->Poll();
         mPeer = ::accept4(mListener, nullptr, nullptr, SOCK_NONBLOCK);
      }
      return mPeer >= 0;
   }
   ~LobbyBench()
   {
      mClient.reset();
      if (mPeer >= 0)
         ::close(mPeer);
      if (mListener >= 0)
         ::close(mListener);
   }

   /// Sends the stream and polls until the client dispatched every message of it.
   void deliver(const std::string& stream)
   {
      const size_t goal = dispatched + MessageCount;
      for (size_t at = 0; at < stream.size() || dispatched < goal;)
      {
         if (at < stream.size())
         {
            const ssize_t sent = ::send(mPeer, stream.data() + at, stream.size() - at, MSG_NOSIGNAL);
            at += sent > 0 ? size_t(sent) : 0;
         }
         mClient->Poll();
      }
   }

   size_t dispatched = 0;

private:
   std::unique_ptr<AsyncClient> mClient = AsyncClient::create("pool", 1, 0);
   int mListener = -1;
   int mPeer = -1;
};

void BM_ClientPoll(benchmark::State& state)
{
   const std::string stream = tablesAndMembersStream(MessageCount);
   LobbyBench lobby;
   if (!lobby.open())
   {
      state.SkipWithError("the client did not connect");
      return;
   }
   timeAgainstReference(
      state, "ratio_to_parse", MessageCount, [&] { benchmark::DoNotOptimize(parseAlone(stream)); },
      [&] { lobby.deliver(stream); });
}
}

BENCHMARK(BM_ClientPoll)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
