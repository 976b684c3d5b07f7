// What a table frame asks of the heap under the GL driver: about 120 blocks of 65,552
// bytes taken, written and freed again, beside a few small blocks that stay. The frame is
// measured with the heap settings the program sets at start-up (Platform::keepHeapMemory)
// against glibc's default settings in the same run; processor time, so the page faults
// and heap trimming of the default settings count. The ratio printed is ours over the
// default's (below 1 = the start-up settings save that work).
#include "platform/platform.h"
#include "ratioReporter.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr int BlocksPerFrame = 120;
constexpr size_t BlockBytes = 65552;

void drawFrame(std::vector<void*>& blocks, std::vector<void*>& kept)
{
   for (int i = 0; i < BlocksPerFrame; i++)
   {
      blocks[i] = std::malloc(BlockBytes);
      std::memset(blocks[i], i, BlockBytes);
      // Now and then a small block that outlives the frame, as the driver's state does.
      if (i % 40 == 0)
         kept.push_back(std::malloc(48));
   }
   for (void* block : blocks)
      std::free(block);
   benchmark::ClobberMemory();
}

void frames(benchmark::State& state, bool startUpSettings)
{
   if (startUpSettings)
      Platform::keepHeapMemory();
   else
   {
      ::mallopt(M_TRIM_THRESHOLD, 128 * 1024);
      ::mallopt(M_TOP_PAD, 0);
   }
   ::malloc_trim(0);
   std::vector<void*> blocks(BlocksPerFrame), kept;
   for (auto _ : state)
   {
      drawFrame(blocks, kept);
      // The small blocks go from time to time, leaving holes in the heap.
      if (kept.size() > 300)
      {
         for (size_t i = 0; i < kept.size(); i += 2)
            std::free(kept[i]);
         std::vector<void*> rest;
         for (size_t i = 1; i < kept.size(); i += 2)
            rest.push_back(kept[i]);
         kept.swap(rest);
      }
   }
   for (void* block : kept)
      std::free(block);
}
} // namespace

BENCHMARK_CAPTURE(frames, glibcDefaults, false)->Name("Heap/glibcDefaults")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frames, startUpSettings, true)->Name("Heap/startUpSettings")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
   benchmark::Initialize(&argc, argv);
   RatioReporter reporter;
   benchmark::RunSpecifiedBenchmarks(&reporter);
   reporter.printRatio("\nA table frame's driver blocks, start-up heap settings / glibc's defaults:",
                       "Heap/startUpSettings", "Heap/glibcDefaults");
   benchmark::Shutdown();
   return 0;
}
