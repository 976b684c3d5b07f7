// Ghost updates on an in-process connection pair: a thousand ghosted objects change, the
// dirty list is collapsed into their records, and the accepting end sends packets (each
// handed to the peer and read there, which updates the ghosts) until none is pending,
// the peer acknowledging each. The reference packs and unpacks the same updates (entry
// flag, index, deletion flag, the object's fields) through a plain BitStream in packets
// of the same size, in the same run; the counter is its time over ours.
#include "console/objects/simBase.h"
#include "core/bitStream.h"
#include "harness/consoleStartup.h"
#include "harness/testNetConnection.h"
#include "sim/netGhostRecords.h"
#include "sim/netObject.h"

#include "sameRunRatio.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr U32 ObjectCount = 1000;
constexpr S32 PacketSize = 450;
constexpr S32 IndexBits = 10;
constexpr S32 CoordinateBits = 16;
constexpr S32 StateBits = 8;

/// The fields of a small moving game object.
struct BenchState
{
   S32 x = 0;
   S32 y = 0;
   U32 state = 0;

   void move(U32 step)
   {
      x = S32((U32(x) + step) & 0x7FFF);
      y = S32((U32(y) + 3 * step) & 0x7FFF);
      state = step & 0xFF;
   }
   void pack(BitStream* stream) const
   {
      stream->writeInt(x, CoordinateBits);
      stream->writeInt(y, CoordinateBits);
      stream->writeInt(S32(state), StateBits);
   }
   void unpack(BitStream* stream)
   {
      x = stream->readInt(CoordinateBits);
      y = stream->readInt(CoordinateBits);
      state = U32(stream->readInt(StateBits));
   }
};
} // namespace

class BenchGhostObject : public NetObject
{
   typedef NetObject Parent;

public:
   BenchGhostObject() { mNetFlags = Ghostable; }

   void move(U32 step)
   {
      fields.move(step);
      setMaskBits(1);
   }
   U32 packUpdate(NetConnection*, U32, BitStream* stream) override
   {
      fields.pack(stream);
      return 0;
   }
   void unpackUpdate(NetConnection*, BitStream* stream) override { fields.unpack(stream); }

   BenchState fields;
   DECLARE_CONOBJECT(BenchGhostObject);
};
IMPLEMENT_CO_NETOBJECT_V1(BenchGhostObject);

namespace
{
void BM_GhostUpdates(benchmark::State& state)
{
   morvel::test::startObjectModel();
   {
      morvel::test::LocalConnectionPair pair;
      pair.server->currentRate().packetSize = PacketSize;
      pair.server->activateGhosting();
      for (int i = 0; i < 8; i++)
         pair.exchange();
      std::vector<BenchGhostObject*> objects;
      for (U32 i = 0; i < ObjectCount; i++)
      {
         auto* object = new BenchGhostObject;
         object->registerObject();
         pair.server->objectLocalScopeAlways(object);
         objects.push_back(object);
      }
      const auto sendUntilIdle = [&] {
         while (pair.server->getGhostRecords()->getUpdateCount() > 0)
         {
            pair.server->trySendPacket(true);
            pair.client->sendAckPacket();
         }
      };
      NetObject::collapseDirtyList();
      sendUntilIdle();
      if (pair.client->getGhostsActive() != ObjectCount)
         state.SkipWithError("the objects were not ghosted");

      std::vector<BenchState> reference(ObjectCount);
      std::vector<BenchState> received(ObjectCount);
      U8 buffer[1500];
      U32 step = 1;
      timeAgainstReference(
         state, "reference_over_ghosts", ObjectCount,
         [&] {
            for (U32 first = 0; first < ObjectCount;)
            {
               BitStream out(buffer, PacketSize, sizeof(buffer));
               U32 last = first;
               while (last < ObjectCount && !out.isFull())
               {
                  reference[last].move(step);
                  out.writeFlag(true);
                  out.writeInt(S32(last), IndexBits);
                  out.writeFlag(false);
                  reference[last].pack(&out);
                  last++;
               }
               out.writeFlag(false);
               BitStream in(buffer, S32(out.getPosition()));
               while (in.readFlag())
               {
                  const U32 index = U32(in.readInt(IndexBits));
                  in.readFlag();
                  received[index < ObjectCount ? index : 0].unpack(&in);
               }
               first = last;
            }
            benchmark::DoNotOptimize(received.data());
         },
         [&] {
            for (BenchGhostObject* object : objects)
               object->move(step);
            NetObject::collapseDirtyList();
            sendUntilIdle();
            step++;
         });
   }
}
BENCHMARK(BM_GhostUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
