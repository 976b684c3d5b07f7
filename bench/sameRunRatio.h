#pragma once
// Times a benchmark's own code against a reference in every iteration of the same run, in
// processor time (the kernel's share included): on a busy machine wall-clock time mostly
// measures waiting for a processor.
#include "threadClock.h"

#include <benchmark/benchmark.h>

/// Runs `prepare` (untimed), `reference`, `prepare` again and `ours` once per iteration.
/// The iteration's time is ours (use UseManualTime), and the counter `ratioName` is the
/// reference's time over ours. Both handle `itemsPerIteration` items.
template<class Prepare, class Reference, class Ours>
void timeAgainstReference(benchmark::State& state, const char* ratioName, int64_t itemsPerIteration,
                          Prepare&& prepare, Reference&& reference, Ours&& ours)
{
   double referenceTime = 0, ourTime = 0;
   for (auto _ : state)
   {
      prepare();
      const double t0 = threadSeconds();
      reference();
      const double t1 = threadSeconds();
      prepare();
      const double t2 = threadSeconds();
      ours();
      const double t3 = threadSeconds();
      referenceTime += t1 - t0;
      ourTime += t3 - t2;
      state.SetIterationTime(t3 - t2);
   }
   if (itemsPerIteration > 0)
      state.SetItemsProcessed(int64_t(state.iterations()) * itemsPerIteration);
   state.counters[ratioName] = ourTime > 0 ? referenceTime / ourTime : 0;
}

/// Runs `reference` then `ours` once per iteration. The iteration's time is ours (use
/// UseManualTime), and the counter `ratioName` is the reference's time over ours: our
/// throughput over the reference's (1 = as fast). Both handle `itemsPerIteration` items (0: not counted).
template<class Reference, class Ours>
void timeAgainstReference(benchmark::State& state, const char* ratioName, int64_t itemsPerIteration,
                          Reference&& reference, Ours&& ours)
{
   double referenceTime = 0, ourTime = 0;
   for (auto _ : state)
   {
      const double t0 = threadSeconds();
      reference();
      const double t1 = threadSeconds();
      ours();
      const double t2 = threadSeconds();
      referenceTime += t1 - t0;
      ourTime += t2 - t1;
      state.SetIterationTime(t2 - t1);
   }
   if (itemsPerIteration > 0)
      state.SetItemsProcessed(int64_t(state.iterations()) * itemsPerIteration);
   state.counters[ratioName] = ourTime > 0 ? referenceTime / ourTime : 0;
}
