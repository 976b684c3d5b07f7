// Object lookups and the event queue. Lookups by id and by name should not grow
// with the number of registered objects (hashed on the id's low bits and on the
// interned name's address); compare the counts, and a std::unordered_map
// reference measured in the same run.
#include "console/objects/simBase.h"
#include "harness/consoleStartup.h"

#include <benchmark/benchmark.h>

#include <string>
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
} // namespace
