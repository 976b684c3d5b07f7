// A race to three frames of the computer against itself without a window
// (`main.cs -autoplay -headless -race 3`, seeds 1 to 5 in turn), run by the program
// itself in a copy of game/. Frames of a fixed time step need not wait for the clock, so
// the wall time of a match should be its processor time: the ratio printed is wall time
// over processor time (1 = the match never waits). Goal: a match under 1 s of wall time.
#include "gameCopy.h"
#include "processRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
benchProcess::Times gTotal;
long gMatches = 0;

void BM_HeadlessRaceToThree(benchmark::State& state)
{
   static GameCopy game;
   int seed = 0;
   for (auto _ : state)
   {
      const std::string seedText = std::to_string(seed % 5 + 1);
      seed++;
      const std::vector<const char*> argv = {MORVEL_PROGRAM, "main.cs", "-autoplay", "-headless", "-seed",
                                             seedText.c_str(), "-race", "3", nullptr};
      benchProcess::Times times;
      if (!benchProcess::run(argv, game.path, &times))
      {
         state.SkipWithError("the match did not run to its end");
         break;
      }
      state.SetIterationTime(times.wallSeconds);
      gTotal.wallSeconds += times.wallSeconds;
      gTotal.processorSeconds += times.processorSeconds;
      gMatches++;
   }
}
} // namespace

BENCHMARK(BM_HeadlessRaceToThree)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
   // No settings of the user's, and message boxes print instead of waiting for an answer.
   ::setenv("MORVEL_SETTINGS", "/nonexistent/morvel-match-bench.ini", 1);
   ::setenv("CI", "1", 1);
   benchmark::Initialize(&argc, argv);
   benchmark::RunSpecifiedBenchmarks();
   if (gMatches > 0 && gTotal.processorSeconds > 0)
      std::printf("\nHeadless race to 3: %.2f s wall, %.2f s processor a match; wall / processor %.2f; "
                  "goal: under 1 s wall.\n",
                  gTotal.wallSeconds / double(gMatches), gTotal.processorSeconds / double(gMatches),
                  gTotal.wallSeconds / gTotal.processorSeconds);
   benchmark::Shutdown();
   return 0;
}
