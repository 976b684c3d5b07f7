// Compiling a large generated script (parse, count and emit): lines per second of
// processor time, both for code compiled to run (named, as exec compiles it: line table,
// break list, code block list) and for a compiled-script file, from the same script.
// Against Lua 5.4: a 100,000-line script compiled to a file, and the same program written
// in Lua checked by `luac5.4 -p` (its start included), both in processor time per line;
// the counter `luac_ratio` is our time over luac's (at most 1 is the goal).
#include "console/script/codeBlock.h"
#include "console/console.h"
#include "core/memStream.h"
#include "harness/consoleStartup.h"

#include "processRun.h"
#include "sameRunRatio.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr const char* GeneratedName = "bench/generated.cs";

/// About ten lines per function, with the statement kinds games use most.
std::string generateScript(int functions, int* lines)
{
   std::string script;
   *lines = 0;
   for (int i = 0; i < functions; ++i)
   {
      const std::string n = std::to_string(i);
      script += "function Game" + n + "::update(%this, %dt, %count)\n{\n"
                "   %total = 0;\n"
                "   for (%i = 0; %i < %count; %i++)\n"
                "      %total += %this.speed[%i] * %dt + " + n + ".5;\n"
                "   if (%total $= \"\" || %total > $limit" + n + ")\n"
                "      %this.state = \"over\" SPC %total @ \"tag" + n + "\";\n"
                "   else\n"
                "      %obj = new ScriptObject(Item" + n + ") { value = %total; };\n"
                "   return helper" + n + "(%obj, %this.getId(), $table[%i, " + n + "]);\n}\n";
      *lines += 11;
   }
   return script;
}

/// The same functions in Lua, line for line.
std::string generateLuaScript(int functions)
{
   std::string script;
   for (int i = 0; i < functions; ++i)
   {
      const std::string n = std::to_string(i);
      script += "function Game" + n + "_update(this, dt, count)\n"
                "   local total = 0\n"
                "   for i = 0, count - 1 do\n"
                "      total = total + this.speed[i] * dt + " + n + ".5 end\n"
                "   if total == \"\" or total > limit" + n + " then\n"
                "      this.state = \"over\" .. \" \" .. total .. \"tag" + n + "\"\n"
                "   else\n"
                "      obj = ScriptObject(\"Item" + n + "\", { value = total })\n"
                "   end\n"
                "   return helper" + n + "(obj, this:getId(), table[i .. \"_" + n + "\"])\n"
                "end\n";
   }
   return script;
}

void BM_CompileToRun(benchmark::State& state)
{
   morvel::test::startConsole();
   int lines = 0;
   const std::string script = generateScript(int(state.range(0)), &lines);
   for (auto _ : state)
   {
      CodeBlock* block = new CodeBlock();
      benchmark::DoNotOptimize(block->compileSource(GeneratedName, script.c_str()));
      delete block;
   }
   state.counters["lines_per_second"] =
      benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompileToRun)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_CompileToFile(benchmark::State& state)
{
   morvel::test::startConsole();
   int lines = 0;
   const std::string script = generateScript(int(state.range(0)), &lines);
   std::vector<U8> buffer(64u << 20);
   for (auto _ : state)
   {
      MemStream stream(U32(buffer.size()), buffer.data());
      benchmark::DoNotOptimize(CodeBlock::compileToStream(stream, GeneratedName, script.c_str()));
   }
   state.counters["lines_per_second"] =
      benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompileToFile)->Arg(3000)->Unit(benchmark::kMillisecond);

/// Loading the compiled file of the same script, and apart the translation that loading
/// includes (local slots and what runs at each position): processor time per line.
void BM_LoadAndTranslate(benchmark::State& state)
{
   morvel::test::startConsole();
   int lines = 0;
   const std::string script = generateScript(int(state.range(0)), &lines);
   std::vector<U8> buffer(64u << 20);
   MemStream written(U32(buffer.size()), buffer.data());
   if (!CodeBlock::compileToStream(written, GeneratedName, script.c_str()))
   {
      state.SkipWithError("the generated script did not compile");
      return;
   }
   const U32 size = written.getPosition();
   double loadTime = 0, translateTime = 0;
   for (auto _ : state)
   {
      MemStream stream(size, buffer.data());
      U32 version = 0;
      stream.readU32(&version);
      CodeBlock* block = new CodeBlock();
      double start = threadSeconds();
      benchmark::DoNotOptimize(block->read(nullptr, stream));
      loadTime += threadSeconds() - start;
      start = threadSeconds();
      block->translate();
      translateTime += threadSeconds() - start;
      delete block;
   }
   const double perLine = 1e9 / double(state.iterations()) / lines;
   state.counters["load_ns_per_line"] = loadTime * perLine;
   state.counters["translate_ns_per_line"] = translateTime * perLine;
}
BENCHMARK(BM_LoadAndTranslate)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_CompileAgainstLuac(benchmark::State& state)
{
   morvel::test::startConsole();
   constexpr int Functions = 100000 / 11 + 1;
   int lines = 0;
   const std::string script = generateScript(Functions, &lines);
   char folder[] = "/tmp/morvel-compile-XXXXXX";
   if (!::mkdtemp(folder))
   {
      state.SkipWithError("no temporary folder");
      return;
   }
   std::ofstream(std::string(folder) + "/generated.lua") << generateLuaScript(Functions);
   const std::vector<const char*> luac{"luac5.4", "-p", "generated.lua", nullptr};
   std::vector<U8> buffer(256u << 20);
   double ourTime = 0, luacTime = 0;
   for (auto _ : state)
   {
      benchProcess::Times luacTimes;
      if (!benchProcess::run(luac, folder, &luacTimes))
      {
         state.SkipWithError("luac5.4 did not run (bench/run.sh installs Lua)");
         break;
      }
      MemStream stream(U32(buffer.size()), buffer.data());
      const double start = threadSeconds();
      benchmark::DoNotOptimize(CodeBlock::compileToStream(stream, GeneratedName, script.c_str()));
      const double ours = threadSeconds() - start;
      state.SetIterationTime(ours);
      ourTime += ours;
      luacTime += luacTimes.processorSeconds;
   }
   std::filesystem::remove_all(folder);
   const double runs = double(state.iterations());
   state.counters["ns_per_line"] = runs > 0 ? ourTime / runs / lines * 1e9 : 0;
   state.counters["luac_ns_per_line"] = runs > 0 ? luacTime / runs / lines * 1e9 : 0;
   state.counters["luac_ratio"] = luacTime > 0 ? ourTime / luacTime : 0;
}
BENCHMARK(BM_CompileAgainstLuac)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
}
