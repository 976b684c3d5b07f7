#pragma once
// A console reporter that also remembers each run's processor time per iteration, by
// benchmark name, so a benchmark can print its own time against a reference measured in
// the same run. Processor time, because on a busy machine the wall-clock time mostly
// measures waiting for a processor. Aggregates of repeated runs are also kept by the
// benchmark's own name and the aggregate ("Name_best"), without the repetition suffixes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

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
               aggregates[run.run_name.function_name + "_" + run.aggregate_name] = run.GetAdjustedCPUTime();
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

   std::map<std::string, double> times;
   std::map<std::string, double> aggregates;
};
