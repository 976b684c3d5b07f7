// Compiling a large generated script (parse, count and emit): lines per second of
// processor time, both for code compiled to run (named, as exec compiles it: line table,
// break list, code block list) and for a compiled-script file, from the same script.
#include "console/script/codeBlock.h"
#include "console/console.h"
#include "core/memStream.h"
#include "harness/consoleStartup.h"

#include <benchmark/benchmark.h>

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
}
