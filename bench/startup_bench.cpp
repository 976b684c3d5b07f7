// The program's start-up cost: the processor time (user and system) of a whole run of the
// shortest entry script that ends, `quit();`, against Lua 5.4 starting on an empty chunk
// (`lua5.4 -e ""`), both measured in the same run. After the runs the two averages and
// their ratio are printed; the program's start should stay under 0.1 s.
#include "childProcessTime.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
struct Totals
{
   double seconds = 0;
   long runs = 0;
   double average() const { return runs ? seconds / double(runs) : 0; }
};
std::map<std::string, Totals> gTotals;

/// A working folder holding the entry script, removed at the end.
struct ScriptFolder
{
   std::string path;
   ScriptFolder()
   {
      char pattern[] = "/tmp/morvel-startup-XXXXXX";
      if (::mkdtemp(pattern))
         path = pattern;
      std::ofstream(path + "/main.cs") << "quit();\n";
   }
   ~ScriptFolder()
   {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
   }
};

void startProgram(benchmark::State& state, const char* name, std::vector<const char*> argv)
{
   static ScriptFolder folder;
   argv.push_back(nullptr);
   for (auto _ : state)
   {
      const double seconds = runProcessorSeconds(argv, folder.path);
      if (seconds < 0)
      {
         state.SkipWithError((std::string(argv[0]) + " did not run (bench/run.sh installs Lua)").c_str());
         break;
      }
      state.SetIterationTime(seconds);
      gTotals[name].seconds += seconds;
      gTotals[name].runs++;
   }
}
} // namespace

int main(int argc, char** argv)
{
   // No settings of the user's, and message boxes print instead of waiting for an answer.
   ::setenv("MORVEL_SETTINGS", "/nonexistent/morvel-startup-bench.ini", 1);
   ::setenv("CI", "1", 1);
   benchmark::RegisterBenchmark("Startup/morvel", startProgram, "morvel",
                                std::vector<const char*>{MORVEL_PROGRAM, "main.cs"})
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
   benchmark::RegisterBenchmark("Startup/lua", startProgram, "lua", std::vector<const char*>{"lua5.4", "-e", ""})
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
   benchmark::Initialize(&argc, argv);
   benchmark::RunSpecifiedBenchmarks();

   const Totals morvel = gTotals["morvel"], lua = gTotals["lua"];
   std::printf("\nStart-up processor time: morvel %.1f ms, lua5.4 %.1f ms", morvel.average() * 1e3,
               lua.average() * 1e3);
   if (lua.average() > 0)
      std::printf(" (%.1f times)", morvel.average() / lua.average());
   std::printf("; goal: morvel under 100 ms.\n");
   benchmark::Shutdown();
   return 0;
}
