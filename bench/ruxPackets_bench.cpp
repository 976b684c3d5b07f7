// Ball updates of 16 balls per second on their whole way: the shooter writes the body
// into the packet stream, carries it as Base64 in a user message's text; the other side
// parses the text, decodes the body, queues the packet and plays it at the next tick
// (reading every ball back). The reference writes and reads the same fields through a
// BitStream alone, in the same run. The counter ratio_to_bitstream is the whole way's
// throughput over the reference's (1 = as fast).
#include "harness/consoleStartup.h"
#include "sameRunRatio.h"

#include "console/console.h"
#include "online/ruxNetManager.h"
#include "online/ruxPacketCarriage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
constexpr int Balls = 16;
constexpr int UpdatesPerIteration = 1000;

RuxBallUpdateBody sixteenBalls()
{
   RuxBallUpdateBody body;
   for (int i = 0; i < Balls; ++i)
      body.balls.push_back(
         {StringTable->insert(("Ball" + std::to_string(i)).c_str()), i % 5 == 4, {F32(i) * 1.5f, -F32(i)}});
   return body;
}

/// Counts the balls that played, so nothing is optimised away.
class CountingReceiver : public RuxPacketReceiver
{
public:
   void receiveBallUpdate(const RuxBallUpdateBody& body) override { balls += body.balls.size(); }
   size_t balls = 0;
};

size_t bitStreamAlone(const RuxBallUpdateBody& body)
{
   size_t read = 0;
   for (int update = 0; update < UpdatesPerIteration; ++update)
   {
      BitStream& out = *BitStream::getPacketStream();
      out.writeInt(Balls, 5);
      for (const RuxBallUpdateEntry& ball : body.balls)
      {
         out.writeString(ball.name, RuxNet::LongTextLength);
         if (!out.writeFlag(ball.pocketed))
         {
            out.writeF32(ball.position.x);
            out.writeF32(ball.position.y);
         }
      }
      BitStream in(out.getBuffer(), S32(out.getPosition()));
      const S32 count = in.readInt(5);
      for (S32 i = 0; i < count; ++i)
      {
         read += in.readInternedString() != nullptr;
         if (!in.readFlag())
         {
            F32 x, y;
            in.readF32(&x);
            in.readF32(&y);
         }
      }
   }
   return read;
}

void BM_BallUpdateReplay(benchmark::State& state)
{
   morvel::test::startConsole();
   Con::setBoolVariable("Con::logBufferEnabled", false);
   const RuxBallUpdateBody body = sixteenBalls();
   RuxNetManager other(nullptr);
   other.setMode(RuxNet::ClientMode);
   CountingReceiver receiver;
   other.setReceiver(&receiver);
   size_t reference = 0;
   timeAgainstReference(
      state, "ratio_to_bitstream", UpdatesPerIteration, [&] { reference += bitStreamAlone(body); },
      [&] {
         for (int update = 0; update < UpdatesPerIteration; ++update)
         {
            const UserMessage sent =
               RuxNet::makeBodyMessage(RuxNet::PacketBallUpdate, 0, 0, RuxNet::writeBallUpdate, body);
            const std::string text =
               AsyncPacket::Build(GameConnectionNumber, false, sent.command, sent.params).text;
            other.onUserMessage(AsyncPacket::Parse(GameConnectionNumber, text).ToUserMessage());
            other.processTick();
         }
      });
   if (receiver.balls != reference)
      state.SkipWithError("the replay read other balls than the reference");
}
} // namespace

BENCHMARK(BM_BallUpdateReplay)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
