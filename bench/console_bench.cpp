// Console symbol lookups. A method lookup should cost the same however deep the class
// hierarchy is (the lookup table flattens the parent chain): compare the depths.
#include "console/core/consoleInternal.h"
#include "core/stringTable.h"
#include "harness/consoleStartup.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
void noOp(SimObject*, S32, const char**) {}

/// A chain of `depth` namespaces, each with 20 methods; the root defines "target".
Namespace* buildChain(int depth)
{
   std::string prefix = "BenchDepth" + std::to_string(depth) + "_";
   Namespace* parent = nullptr;
   for (int level = 0; level < depth; level++)
   {
      Namespace* ns = Con::lookupNamespace((prefix + std::to_string(level)).c_str());
      for (int m = 0; m < 20; m++)
         ns->addCommand(StringTable->insert((prefix + "m" + std::to_string(level) + "_" + std::to_string(m)).c_str()),
                        noOp, "", 0, 0);
      if (level == 0)
         ns->addCommand(StringTable->insert("target"), noOp, "", 0, 0);
      if (parent)
         ns->classLinkTo(parent);
      parent = ns;
   }
   return parent;
}

void BM_NamespaceLookupByDepth(benchmark::State& state)
{
   morvel::test::startConsole();
   Namespace* leaf = buildChain(int(state.range(0)));
   StringTableEntry target = StringTable->insert("target");
   leaf->lookup(target);
   for (auto _ : state)
      benchmark::DoNotOptimize(leaf->lookup(target));
}
BENCHMARK(BM_NamespaceLookupByDepth)->Arg(1)->Arg(4)->Arg(16);

void BM_GlobalVariableRead(benchmark::State& state)
{
   morvel::test::startConsole();
   for (int i = 0; i < state.range(0); i++)
      Con::setIntVariable(("benchVar" + std::to_string(i)).c_str(), i);
   StringTableEntry name = StringTable->insert("$benchVar7");
   for (auto _ : state)
      benchmark::DoNotOptimize(gEvalState.globalVars.lookup(name)->getIntValue());
}
BENCHMARK(BM_GlobalVariableRead)->Arg(16)->Arg(4096);
} // namespace
