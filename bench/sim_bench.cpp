// Object lookups and the event queue. Lookups by id and by name should not grow
// with the number of registered objects; compare the counts, and the std::unordered_map
// references measured in the same run (by id, and by the same name texts with letter
// case ignored, as object names are).
#include "console/console.h"
#include "console/objects/simBase.h"
#include "harness/consoleStartup.h"

#include "ratioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
/// A running console and Sim world with `count` named objects in the root group.
std::vector<SimObject*> populate(int count)
{
   morvel::test::startConsole();
   if (Sim::isInitialized())
      Sim::shutdown();
   Sim::init();
   std::vector<SimObject*> objects;
   for (int i = 0; i < count; i++)
   {
      SimObject* object = new SimObject;
      object->registerObject(("benchObject" + std::to_string(i)).c_str());
      Sim::getRootGroup()->addObject(object);
      objects.push_back(object);
   }
   return objects;
}

void BM_FindById(benchmark::State& state)
{
   std::vector<SimObject*> objects = populate(int(state.range(0)));
   size_t i = 0;
   for (auto _ : state)
      benchmark::DoNotOptimize(Sim::findObject(objects[i++ % objects.size()]->getId()));
}
BENCHMARK(BM_FindById)->Arg(100)->Arg(10000);

void BM_FindByName(benchmark::State& state)
{
   std::vector<SimObject*> objects = populate(int(state.range(0)));
   std::vector<std::string> names;
   for (SimObject* object : objects)
      names.push_back(object->getName());
   size_t i = 0;
   for (auto _ : state)
      benchmark::DoNotOptimize(Sim::findObject(names[i++ % names.size()].c_str()));
}
BENCHMARK(BM_FindByName)->Arg(100)->Arg(10000);

/// The interpreter's lookup: a few names found over and over, remembered until the
/// object tables change.
void BM_FindByNameRemembered(benchmark::State& state)
{
   std::vector<SimObject*> objects = populate(int(state.range(0)));
   const std::string names[] = {objects[0]->getName(), objects[objects.size() / 2]->getName(),
                                objects.back()->getName()};
   size_t i = 0;
   for (auto _ : state)
      benchmark::DoNotOptimize(Sim::findObjectRemembered(names[i++ % 3].c_str()));
}
BENCHMARK(BM_FindByNameRemembered)->Arg(100)->Arg(10000);

void BM_ReferenceUnorderedMapById(benchmark::State& state)
{
   std::unordered_map<U32, void*> map;
   for (U32 id = 0; id < U32(state.range(0)); id++)
      map[1027 + id] = &map;
   U32 i = 0;
   for (auto _ : state)
      benchmark::DoNotOptimize(map.find(1027 + (i++ % U32(state.range(0)))));
}
BENCHMARK(BM_ReferenceUnorderedMapById)->Arg(100)->Arg(10000);

/// Names that ignore letter case: a folding hash and comparison over the text, looked up
/// without copying it into a std::string.
struct FoldedNameHash
{
   using is_transparent = void;
   size_t operator()(std::string_view text) const
   {
      size_t hash = 14695981039346656037ull;
      for (char c : text)
         hash = (hash ^ size_t(fold(c))) * 1099511628211ull;
      return hash;
   }
   static unsigned char fold(char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : (unsigned char)c; }
};

struct FoldedNameEqual
{
   using is_transparent = void;
   bool operator()(std::string_view a, std::string_view b) const
   {
      if (a.size() != b.size())
         return false;
      for (size_t i = 0; i < a.size(); i++)
         if (FoldedNameHash::fold(a[i]) != FoldedNameHash::fold(b[i]))
            return false;
      return true;
   }
};

/// Case-sensitive names with the standard library's hash: the floor when case counts.
struct ExactNameHash
{
   using is_transparent = void;
   size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <class Hash, class Equal>
void BM_ReferenceUnorderedMapByName(benchmark::State& state)
{
   std::vector<SimObject*> objects = populate(int(state.range(0)));
   std::unordered_map<std::string, SimObject*, Hash, Equal> map;
   std::vector<std::string> names;
   for (SimObject* object : objects)
   {
      map[object->getName()] = object;
      names.push_back(object->getName());
   }
   size_t i = 0;
   for (auto _ : state)
      benchmark::DoNotOptimize(map.find(std::string_view(names[i++ % names.size()].c_str())));
}
BENCHMARK_TEMPLATE(BM_ReferenceUnorderedMapByName, FoldedNameHash, FoldedNameEqual)->Arg(100)->Arg(10000);
BENCHMARK_TEMPLATE(BM_ReferenceUnorderedMapByName, ExactNameHash, std::equal_to<>)->Arg(100)->Arg(10000);

class NoOpEvent : public SimEvent
{
public:
   void process(SimObject*) override {}
};

/// Posting and running cost the same whatever the queue holds (ordered by time and posting).
void BM_PostAndRunEvents(benchmark::State& state)
{
   std::vector<SimObject*> objects = populate(1);
   const U32 count = U32(state.range(0));
   for (auto _ : state)
   {
      for (U32 i = 0; i < count; i++)
         Sim::postEvent(objects[0], new NoOpEvent, Sim::getCurrentTime() + i % 32);
      Sim::advanceTime(32);
   }
   state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PostAndRunEvents)->Arg(16)->Arg(256);

/// Posting and cancelling one event while many others wait: should not grow with their number.
void BM_PostAndCancelWithPendingEvents(benchmark::State& state)
{
   std::vector<SimObject*> objects = populate(1);
   const U32 pending = U32(state.range(0));
   for (U32 i = 0; i < pending; i++)
      Sim::postEvent(objects[0], new NoOpEvent, Sim::getCurrentTime() + 1000 + i % 977);
   U32 i = 0;
   for (auto _ : state)
      Sim::cancelEvent(Sim::postEvent(objects[0], new NoOpEvent, Sim::getCurrentTime() + 1000 + (i++ * 7919) % 977));
}
BENCHMARK(BM_PostAndCancelWithPendingEvents)->Arg(100)->Arg(10000);

/// Script objects created and deleted by script beside `range(0)` live ones: the live ones and
/// the new ones are in the root group, in one set, and in the namespaces of one class. The
/// cost of a pair should not grow with the live objects.
void BM_ScriptCreateDeleteBesideLiveObjects(benchmark::State& state)
{
   populate(0);
   Con::evaluate("function fillLive(%count) { new SimSet(LiveSet); for (%i = 0; %i < %count; %i++) "
                 "LiveSet.add(new ScriptObject() { class = \"LiveThing\"; }); }"
                 "function createAndDelete(%count) { for (%i = 0; %i < %count; %i++) { "
                 "%thing = new ScriptObject() { class = \"LiveThing\"; }; LiveSet.add(%thing); %thing.delete(); } }",
                 false, nullptr);
   Con::executef(2, "fillLive", std::to_string(state.range(0)).c_str());
   for (auto _ : state)
      Con::executef(2, "createAndDelete", "1000");
   state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ScriptCreateDeleteBesideLiveObjects)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
   benchmark::Initialize(&argc, argv);
   RatioReporter reporter(benchmark::ConsoleReporter::OO_None);
   benchmark::RunSpecifiedBenchmarks(&reporter);

   const char* const comparisons[][3] = {
      {"by name / unordered_map by name, case folded", "BM_FindByName",
       "BM_ReferenceUnorderedMapByName<FoldedNameHash, FoldedNameEqual>"},
      {"by id / unordered_map by id", "BM_FindById", "BM_ReferenceUnorderedMapById"},
   };
   std::printf("\nLookup time / reference time, same run:\n");
   for (const auto& comparison : comparisons)
      for (const char* count : {"/100", "/10000"})
      {
         auto own = reporter.times.find(std::string(comparison[1]) + count);
         auto reference = reporter.times.find(std::string(comparison[2]) + count);
         if (own != reporter.times.end() && reference != reporter.times.end() && reference->second > 0)
            std::printf("  %-48s %-7s %5.2f\n", comparison[0], count + 1, own->second / reference->second);
      }
   auto empty = reporter.times.find("BM_ScriptCreateDeleteBesideLiveObjects/0");
   auto crowded = reporter.times.find("BM_ScriptCreateDeleteBesideLiveObjects/100000");
   if (empty != reporter.times.end() && crowded != reporter.times.end() && empty->second > 0)
      std::printf("\nScript create and delete beside 100000 live objects / beside none: %5.2f\n",
                  crowded->second / empty->second);
   benchmark::Shutdown();
   return 0;
}
