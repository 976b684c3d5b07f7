// The script interpreter against Lua 5.4 on the same programs, side by side in one run.
// Each program is a pair of files in bench/scripts, NAME.cs and NAME.lua, that define a
// function run() returning a checksum; the two checksums must agree. Every program runs
// five times on each side and the best processor time counts (loading the files is not
// timed); after the runs the ratio of each script time to its Lua time is printed, with
// their geometric mean.
// Lua is optional at build time: without it only the script side runs.
#include "console/console.h"
#include "console/objects/simBase.h"
#include "harness/consoleStartup.h"

#include "ratioReporter.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifdef MORVEL_HAVE_LUA
extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
#endif

namespace
{
/// The first twenty are the measured set the interpreter was tuned on; the rest were written
/// afterwards, as games write scripts, to check that what made the first fast is general.
const char* const programs[] = {
   "fib27",          "countingLoop", "methodCalls", "twoStatementLoop", "branchingLoop",
   "stringBuilding", "fieldAccess",  "objectTree",  "sieve",            "particles",
   "mathCalls",      "commandSwitch", "setWalk",    "shapes",           "integerMix",
   "nestedCalls",    "threeFields",  "stringRecursion", "arraySort",
   "localArrays",
   "enemyWaves",     "unitTick",     "sparks",      "eventHandlers",    "floodFill",
   "aiStates",       "inventory",    "permutations", "lifeGrid",        "scoreTable",
   "shipSteering",   "starCluster",
};
constexpr size_t TunedPrograms = 20;

constexpr int Runs = 5;

std::string programPath(const char* name, const char* extension)
{
   return std::string(MORVEL_SOURCE_DIR) + "/bench/scripts/" + name + extension;
}

std::string readFile(const std::string& path)
{
   std::ifstream in(path, std::ios::binary);
   std::stringstream text;
   text << in.rdbuf();
   return text.str();
}

/// Checksums as their shortest decimal text, whichever side made them.
std::string checksumText(double value)
{
   char text[64];
   std::snprintf(text, sizeof(text), "%.15g", value);
   return text;
}

/// The checksum each side gave, by program, to compare the second side's with.
std::map<std::string, std::string>& checksums()
{
   static std::map<std::string, std::string> known;
   return known;
}

/// False (and the run skipped) when the other side gave another checksum.
bool agrees(benchmark::State& state, const char* name, const std::string& checksum)
{
   auto [known, added] = checksums().emplace(name, checksum);
   if (added || known->second == checksum)
      return true;
   state.SkipWithError(("checksums differ: " + known->second + " and " + checksum).c_str());
   return false;
}

void startEngine()
{
   static bool started = false;
   if (started)
      return;
   started = true;
   morvel::test::startConsole();
   Sim::init();
}

void runScript(benchmark::State& state, const char* name)
{
   startEngine();
   const std::string path = programPath(name, ".cs");
   Con::evaluate(readFile(path).c_str(), false, path.c_str());
   if (!agrees(state, name, checksumText(std::atof(Con::executef(1, "run")))))
      return;
   for (auto _ : state)
      benchmark::DoNotOptimize(Con::executef(1, "run"));
}

#ifdef MORVEL_HAVE_LUA
double callLuaRun(lua_State* lua)
{
   lua_getglobal(lua, "run");
   lua_call(lua, 0, 1);
   const double result = lua_tonumber(lua, -1);
   lua_pop(lua, 1);
   return result;
}

void runLua(benchmark::State& state, const char* name)
{
   lua_State* lua = luaL_newstate();
   luaL_openlibs(lua);
   if (luaL_dofile(lua, programPath(name, ".lua").c_str()) != LUA_OK)
   {
      state.SkipWithError(lua_tostring(lua, -1));
      lua_close(lua);
      return;
   }
   if (agrees(state, name, checksumText(callLuaRun(lua))))
      for (auto _ : state)
         benchmark::DoNotOptimize(callLuaRun(lua));
   lua_close(lua);
}
#endif

double best(const std::vector<double>& times)
{
   return *std::min_element(times.begin(), times.end());
}

void registerSide(const char* side, void (*run)(benchmark::State&, const char*), const char* name)
{
   benchmark::RegisterBenchmark((std::string(side) + "/" + name).c_str(), run, name)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(Runs)
      ->ComputeStatistics("best", best)
      ->ReportAggregatesOnly(true);
}
}

int main(int argc, char** argv)
{
   // Fixed allocator thresholds: by default the C library raises them the first time a large
   // block is freed, so one side's time would depend on what the other side freed before
   // (texts of ~100 KB are allocated and freed per step by both string programs).
   mallopt(M_MMAP_THRESHOLD, 4 << 20);
   mallopt(M_TRIM_THRESHOLD, 8 << 20);
   for (const char* name : programs)
   {
      registerSide("Script", runScript, name);
#ifdef MORVEL_HAVE_LUA
      registerSide("Lua", runLua, name);
#endif
   }
   benchmark::Initialize(&argc, argv);
   RatioReporter reporter;
   benchmark::RunSpecifiedBenchmarks(&reporter);

#ifdef MORVEL_HAVE_LUA
   std::printf("\nScript time / Lua time (best of %d):\n", Runs);
   // Geometric means of the tuned set, of the later set, and of all.
   double logSum[3] = {}, highest[3] = {};
   int measured[3] = {};
   for (size_t i = 0; i < std::size(programs); i++)
   {
      const char* name = programs[i];
      auto script = reporter.aggregates.find(std::string("Script/") + name + "_best");
      auto lua = reporter.aggregates.find(std::string("Lua/") + name + "_best");
      if (script == reporter.aggregates.end() || lua == reporter.aggregates.end() || lua->second <= 0)
         continue;
      const double ratio = script->second / lua->second;
      std::printf("  %-16s %6.2f\n", name, ratio);
      for (size_t set : {i < TunedPrograms ? size_t(0) : size_t(1), size_t(2)})
      {
         logSum[set] += std::log(ratio);
         highest[set] = std::max(highest[set], ratio);
         measured[set]++;
      }
   }
   const char* const setNames[] = {"mean, first 20", "mean, later 12", "geometric mean"};
   for (size_t set = 0; set < 3; set++)
      if (measured[set])
         std::printf("  %-16s %6.2f (highest %.2f)\n", setNames[set], std::exp(logSum[set] / measured[set]),
                     highest[set]);
#else
   std::printf("\nLua 5.4 was not found at build time: no ratios (bench/run.sh installs it).\n");
#endif
   benchmark::Shutdown();
   return 0;
}
