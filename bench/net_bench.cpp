// Data packets on an in-process connection pair: per packet one small ordered event is
// posted, the packet built, handed to the peer and read there, and the peer's
// acknowledgement read back, which reports the event delivered. The reference writes
// and reads the same fields of both packets through a plain BitStream in the same run,
// so the ratio is what the connection costs beyond its bits.
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "harness/consoleStartup.h"
#include "harness/testNetConnection.h"

#include "ratioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>

/// An event that carries one number and does nothing with it.
class BenchNetEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   explicit BenchNetEvent(U32 value = 0) : mValue(value) {}
   void pack(NetConnection*, BitStream* stream) override { stream->writeInt(S32(mValue), 32); }
   void unpack(NetConnection*, BitStream* stream) override { mValue = U32(stream->readInt(32)); }
   void process(NetConnection*) override { benchmark::DoNotOptimize(mValue); }

   DECLARE_CONOBJECT(BenchNetEvent);

private:
   U32 mValue;
};
IMPLEMENT_CO_NETEVENT_V1(BenchNetEvent);

namespace
{
void BM_LocalPairPackets(benchmark::State& state)
{
   morvel::test::startObjectModel();
   {
      morvel::test::LocalConnectionPair pair;
      U32 value = 0;
      for (auto _ : state)
      {
         pair.client->queueEvent(new BenchNetEvent(value++));
         pair.client->trySendPacket(true);
         pair.server->sendAckPacket();
      }
   }
   state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocalPairPackets);

/// The header of a packet as the connection writes it (one acknowledgement byte).
void writeHeader(BitStream& stream, U32 sequence, U32 type)
{
   stream.writeFlag(true);
   stream.writeInt(0, 1);
   stream.writeInt(S32(sequence & 511), 9);
   stream.writeInt(S32(sequence & 511), 9);
   stream.writeInt(S32(type), 2);
   stream.writeInt(1, 3);
   stream.writeInt(1, 8);
}

U32 readHeader(BitStream& stream)
{
   U32 sum = stream.readFlag();
   for (S32 bits : {1, 9, 9, 2})
      sum += U32(stream.readInt(bits));
   sum += U32(stream.readInt(stream.readInt(3) * 8));
   return sum;
}

void BM_ReferenceBitStream(benchmark::State& state)
{
   const S32 classBits = S32(AbstractClassRep::getClassBitSize(0, AbstractClassRep::NetClassTypeEvent));
   U8 buffer[1500];
   U32 value = 0;
   for (auto _ : state)
   {
      // The data packet: header, no rates, no unordered events, one ordered event.
      BitStream out(buffer, 200, 1500);
      writeHeader(out, value, 0);
      out.writeFlag(false);
      out.writeFlag(false);
      out.writeFlag(false);
      out.writeFlag(true);
      out.writeFlag(false);
      out.writeInt(S32(value & 127), 7);
      out.writeInt(0, classBits);
      out.writeInt(S32(value), 32);
      out.writeFlag(false);
      BitStream in(buffer, S32(out.getPosition()));
      U32 sum = readHeader(in);
      for (int flag = 0; flag < 5; flag++)
         sum += in.readFlag();
      sum += U32(in.readInt(7)) + U32(in.readInt(classBits)) + U32(in.readInt(32)) + in.readFlag();

      // The acknowledgement: a header alone.
      BitStream ack(buffer, 16);
      writeHeader(ack, value, 2);
      BitStream ackIn(buffer, S32(ack.getPosition()));
      sum += readHeader(ackIn);
      benchmark::DoNotOptimize(sum);
      value++;
   }
   state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReferenceBitStream);
} // namespace

int main(int argc, char** argv)
{
   benchmark::Initialize(&argc, argv);
   morvel::test::startObjectModel();
   RatioReporter reporter(benchmark::ConsoleReporter::OO_None);
   benchmark::RunSpecifiedBenchmarks(&reporter);
   std::printf("\nTime per packet / the same bits through a BitStream, same run:\n");
   reporter.printRatio("  in-process packet with one event", "BM_LocalPairPackets", "BM_ReferenceBitStream");
   benchmark::Shutdown();
   return 0;
}
