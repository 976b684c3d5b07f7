// The script interpreter against Lua 5.4 on the same small programs, side by side in
// one run; after the runs the ratio of each script time to its Lua time (processor time)
// is printed.
// Lua is optional at build time: without it only the script side runs.
#include "console/console.h"
#include "console/objects/simBase.h"
#include "harness/consoleStartup.h"

#include "ratioReporter.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <map>
#include <string>

#ifdef MORVEL_HAVE_LUA
extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
#endif

namespace
{
struct Program
{
   const char* name;
   const char* script; ///< defines function run() in our script language
   const char* lua;    ///< defines function run() in Lua
};

const Program programs[] = {
   {"fib27",
    "function fib(%n) { if (%n < 2) return %n; return fib(%n - 1) + fib(%n - 2); }"
    "function run() { return fib(27); }",
    "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end "
    "function run() return fib(27) end"},
   {"countingLoop",
    "function run() { %sum = 0; for (%i = 0; %i < 1000000; %i++) %sum += %i; return %sum; }",
    "function run() local sum = 0 for i = 0, 999999 do sum = sum + i end return sum end"},
   {"methodCalls",
    "function SimObject::bump(%this, %n) { return %n + 1; }"
    "function run() { %c = BenchCounter; %n = 0; for (%i = 0; %i < 100000; %i++) %n = %c.bump(%n); return %n; }",
    "local Counter = {} Counter.__index = Counter "
    "function Counter:bump(n) return n + 1 end "
    "local c = setmetatable({}, Counter) "
    "function run() local n = 0 for i = 1, 100000 do n = c:bump(n) end return n end"},
   // A loop body of more than one statement, run in place like a body of one.
   {"twoStatementLoop",
    "function run() { %a = 0; %b = 0; for (%i = 0; %i < 1000000; %i++) { %a += %i; %b += 2; } return %a + %b; }",
    "function run() local a, b = 0, 0 for i = 0, 999999 do a = a + i b = b + 2 end return a + b end"},
   // A loop body with a branch: no loop runs in place, so this one shows what the
   // step-by-step path costs.
   {"branchingLoop",
    "function run() { %a = 0; %b = 0; for (%i = 0; %i < 1000000; %i++) { if (%i < 500000) %a += %i; else %b += 2; } "
    "return %a + %b; }",
    "function run() local a, b = 0, 0 for i = 0, 999999 do if i < 500000 then a = a + i else b = b + 2 end end "
    "return a + b end"},
   {"stringBuilding",
    "function run() { %s = \"\"; for (%i = 0; %i < 20000; %i++) %s = %s @ \"x\" @ %i; return strlen(%s); }",
    "function run() local s = '' for i = 0, 19999 do s = s .. 'x' .. i end return #s end"},
   {"fieldAccess",
    "function run() { %o = BenchCounter; %o.value = 0; for (%i = 0; %i < 100000; %i++) %o.value = %o.value + 1; "
    "return %o.value; }",
    "local o = { value = 0 } "
    "function run() o.value = 0 for i = 1, 100000 do o.value = o.value + 1 end return o.value end"},
};

void startEngine()
{
   static bool started = false;
   if (started)
      return;
   started = true;
   morvel::test::startConsole();
   Sim::init();
   Con::evaluate("new SimObject(BenchCounter);", false, nullptr);
}

void runScript(benchmark::State& state, const Program* program)
{
   startEngine();
   Con::evaluate(program->script, false, nullptr);
   for (auto _ : state)
      benchmark::DoNotOptimize(Con::executef(1, "run"));
}

#ifdef MORVEL_HAVE_LUA
void runLua(benchmark::State& state, const Program* program)
{
   lua_State* lua = luaL_newstate();
   luaL_openlibs(lua);
   if (luaL_dostring(lua, program->lua) != LUA_OK)
   {
      state.SkipWithError(lua_tostring(lua, -1));
      lua_close(lua);
      return;
   }
   for (auto _ : state)
   {
      lua_getglobal(lua, "run");
      lua_call(lua, 0, 1);
      benchmark::DoNotOptimize(lua_tonumber(lua, -1));
      lua_pop(lua, 1);
   }
   lua_close(lua);
}
#endif
}

int main(int argc, char** argv)
{
   // Fixed allocator thresholds: by default the C library raises them the first time a large
   // block is freed, so one side's time would depend on what the other side freed before
   // (texts of ~100 KB are allocated and freed per step by both string programs).
   mallopt(M_MMAP_THRESHOLD, 4 << 20);
   mallopt(M_TRIM_THRESHOLD, 8 << 20);
   for (const Program& program : programs)
   {
      benchmark::RegisterBenchmark((std::string("Script/") + program.name).c_str(), runScript, &program)
         ->Unit(benchmark::kMillisecond);
#ifdef MORVEL_HAVE_LUA
      benchmark::RegisterBenchmark((std::string("Lua/") + program.name).c_str(), runLua, &program)
         ->Unit(benchmark::kMillisecond);
#endif
   }
   benchmark::Initialize(&argc, argv);
   RatioReporter reporter;
   benchmark::RunSpecifiedBenchmarks(&reporter);

#ifdef MORVEL_HAVE_LUA
   std::printf("\nScript time / Lua time:\n");
   for (const Program& program : programs)
   {
      auto script = reporter.times.find(std::string("Script/") + program.name);
      auto lua = reporter.times.find(std::string("Lua/") + program.name);
      if (script != reporter.times.end() && lua != reporter.times.end() && lua->second > 0)
         std::printf("  %-16s %6.2f\n", program.name, script->second / lua->second);
   }
#else
   std::printf("\nLua 5.4 was not found at build time: no ratios (bench/run.sh installs it).\n");
#endif
   benchmark::Shutdown();
   return 0;
}
