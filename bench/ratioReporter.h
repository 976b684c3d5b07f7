#pragma once
// A console reporter that also remembers each run's processor time per iteration, by
// benchmark name, so a benchmark can print its own time against a reference measured in
// the same run. Processor time, because on a busy machine the wall-clock time mostly
// measures waiting for a processor. Aggregates of repeated runs are also kept by the
// benchmark's own name and the aggregate ("Name_best"), without the repetition suffixes.
#include "quartiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

/// Times a benchmark runs for its medians and quartiles (see benchRepeats::repeatedRuns).
constexpr int benchRepeatCount = 12;

class RatioReporter : public benchmark::ConsoleReporter
{
public:
   explicit RatioReporter(OutputOptions options = OO_Defaults) : ConsoleReporter(options) {}
   void ReportRuns(const std::vector<Run>& runs) override
   {
      for (const Run& run : runs)
         if (run.iterations > 0)
         {
            times[run.benchmark_name()] = run.GetAdjustedCPUTime();
            if (run.run_type == Run::RT_Aggregate)
            {
               const std::string name = run.run_name.function_name + "_" + run.aggregate_name;
               aggregates[name] = run.GetAdjustedCPUTime();
               aggregateNanoseconds[name] = run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
         }
      ConsoleReporter::ReportRuns(runs);
   }
   /// Prints "label ratio" of the two runs' times when both ran.
   void printRatio(const char* label, const std::string& ours, const std::string& theirs) const
   {
      auto our = times.find(ours);
      auto their = times.find(theirs);
      if (our != times.end() && their != times.end() && their->second > 0)
         std::printf("%s %.2f\n", label, our->second / their->second);
   }

   /// Prints "label ratio" of the two sides' median times over repeated runs (see
   /// repeatedRuns), with each side's median and quartiles, when both ran.
   void printMedianRatio(const char* label, const std::string& ours, const std::string& theirs) const
   {
      const double* our[3] = {aggregate(ours, "q1"), aggregate(ours, "median"), aggregate(ours, "q3")};
      const double* their[3] = {aggregate(theirs, "q1"), aggregate(theirs, "median"), aggregate(theirs, "q3")};
      for (int i = 0; i < 3; i++)
         if (!our[i] || !their[i] || *their[i] <= 0)
            return;
      std::printf("%s %.2f\n   ours %.0f ns [%.0f-%.0f], theirs %.0f ns [%.0f-%.0f] (median [quartiles] of %d runs)\n",
                  label, *our[1] / *their[1], *our[1], *our[0], *our[2], *their[1], *their[0], *their[2],
                  benchRepeatCount);
   }

   std::map<std::string, double> times;
   std::map<std::string, double> aggregates;
   /// The same in nanoseconds.
   std::map<std::string, double> aggregateNanoseconds;

private:
   const double* aggregate(const std::string& name, const char* statistic) const
   {
      auto found = aggregateNanoseconds.find(name + "_" + statistic);
      return found == aggregateNanoseconds.end() ? nullptr : &found->second;
   }
};

namespace benchRepeats
{

/// Repetitions of the benchmark reported as their mean, median, quartiles ("q1", "q3")
/// and spread only. With the program's --benchmark_enable_random_interleaving the runs of
/// all benchmarks are mixed in random order, so a load that comes and goes weighs on
/// every side alike.
inline benchmark::internal::Benchmark* repeatedRuns(benchmark::internal::Benchmark* benchmark)
{
   return benchmark->Repetitions(benchRepeatCount)
      ->ComputeStatistics("q1", benchQuartiles::firstQuartile)
      ->ComputeStatistics("q3", benchQuartiles::thirdQuartile)
      ->ReportAggregatesOnly(true);
}

/// The program's arguments with random interleaving of the repetitions turned on, unless
/// the command line says otherwise.
inline std::vector<char*> interleaved(int argc, char** argv)
{
   static char flag[] = "--benchmark_enable_random_interleaving=true";
   std::vector<char*> args(argv, argv + argc);
   bool given = false;
   for (int i = 1; i < argc; i++)
      given = given || std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
   if (!given)
      args.insert(args.begin() + 1, flag);
   args.push_back(nullptr);
   return args;
}
} // namespace benchRepeats
