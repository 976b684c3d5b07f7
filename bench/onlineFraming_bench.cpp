// Texts per second through the TCP transport's framing (received into its growing buffer
// in the pieces the buffer offers, cut at each NUL, parsed and handed to a receiver),
// against a plain loop that splits the same bytes at each NUL and parses each text, in the
// same run. The counter ratio_to_plain_split is the framing's throughput over the plain
// loop's (1 = as fast), in processor time.
#include "onlineTexts.h"
#include "sameRunRatio.h"

#include "online/client/asyncConnection.h"
#include "online/client/textFraming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

namespace
{
constexpr int TextCount = 100000;

/// The transport's delivery (parse, then the receiver of the text's kind) without a socket.
class Delivery final : public AsyncConnection
{
public:
   explicit Delivery(size_t& counted)
   {
      begin(LobbyConnectionNumber, {});
      setSystemReceiver(SystemReceiver([&counted](const AsyncPacket& packet) { counted += packet.args.size() + 1; }));
      setUserReceiver(UserReceiver([&counted](const UserMessage& message) { counted += message.params.size() + 1; }));
   }
   using AsyncConnection::deliver;
   void connect(const std::string&, int32_t, uint32_t, const Completion&) override {}
   void close() override {}
   bool poll() override { return true; }
   bool send(const char*, size_t, bool) override { return false; }
};

size_t throughFraming(const std::string& stream)
{
   size_t counted = 0;
   Delivery delivery(counted);
   TextReceiveBuffer buffer;
   for (size_t at = 0; at < stream.size();)
   {
      const std::span<char> space = buffer.freeSpace();
      const size_t count = std::min(space.size(), stream.size() - at);
      std::memcpy(space.data(), stream.data() + at, count);
      buffer.commit(count);
      at += count;
      buffer.takeTexts([&](std::string_view text) { delivery.deliver(text); });
   }
   return counted;
}

size_t plainSplit(const std::string& stream)
{
   size_t counted = 0;
   for (size_t start = 0; start < stream.size();)
   {
      const size_t end = stream.find('\0', start);
      const AsyncPacket packet = AsyncPacket::Parse(LobbyConnectionNumber, std::string_view(stream).substr(start, end - start));
      counted += packet.args.size() + 1;
      start = end + 1;
   }
   return counted;
}

void BM_TcpFraming(benchmark::State& state)
{
   const std::string stream = typicalLobbyStream(TextCount);
   timeAgainstReference(
      state, "ratio_to_plain_split", TextCount, [&] { benchmark::DoNotOptimize(plainSplit(stream)); },
      [&] { benchmark::DoNotOptimize(throughFraming(stream)); });
}
}

BENCHMARK(BM_TcpFraming)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
