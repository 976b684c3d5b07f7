// The computer opponent's decisions on the fixture table, in milliseconds per
// decision (goal: under 10 ms), beside as many bare casts on the same table measured
// in the same run:
//  - selectShot on a full rack: fifteen object balls, all valid, six pockets with two
//    targets each, the cue ball behind the head string;
//  - the worst selectSafeShot: the cue ball shut in by six balls, so the legal safe
//    search and the search without a pocket both find nothing and the random ball is
//    taken after both.
// The ratio printed is the decision's time over the time of the same number of bare
// castCollision calls (processor time; 1 = the search costs no more than its casts).
#include "../tests/pool/m2dPoolAITable.h"
#include "../tests/pool/m2dPoolTableFixture.h"
#include "M2d/scene/m2dSceneStats.h"
#include "harness/consoleStartup.h"
#include "math/mRandom.h"
#include "ratioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace m2dPoolAITest;

namespace
{
struct Table
{
   m2dSceneGraph* graph = nullptr;
   m2dPoolAI* ai = nullptr;
   std::vector<m2dSceneObject*> balls;
};

Table gTable;

void buildTable()
{
   gTable.graph = m2dPoolTableFixture::load();
   Con::evaluate("datablock m2dPoolAIDatablock(BenchAIConfig) { debug = false; };");
   gTable.ai = makeOpponent("BenchAI", "BenchAIConfig");
   describeBalls(*gTable.ai);
   describePockets(*gTable.ai, 2);
   for (U32 number = 1; number <= 15; ++number)
      gTable.ai->getValidBallList().push_back(idOf(rackBallName(number).c_str()));
   for (S32 id : gTable.ai->getBallList())
      gTable.balls.push_back(dynamic_cast<m2dSceneObject*>(Sim::findObject(SimObjectId(id))));
   m2dSceneStats stats;
   gTable.graph->updatePhysics(m2dSceneGraph::FixedStep, stats);
}

/// The cue ball shut in by Ball1 to Ball6: every cast of it meets one of them first.
void shutInCueBall()
{
   const m2dVector cue = gTable.balls[0]->getPosition();
   for (U32 i = 0; i < 6; ++i)
      placeAt(rackBallName(1 + i).c_str(), cue + m2dPoolAIGeometry::headingDirection(F32(60 * i)) * 2.26f);
}

/// Casts one decision makes.
U32 castsOf(bool (m2dPoolAI::*decide)())
{
   const U32 before = gTable.ai->getCastCount();
   (gTable.ai->*decide)();
   return gTable.ai->getCastCount() - before;
}

void decision(benchmark::State& state, bool (m2dPoolAI::*decide)())
{
   Math::setRandomSeed(58);
   const U32 casts = castsOf(decide);
   for (auto _ : state)
      benchmark::DoNotOptimize((gTable.ai->*decide)());
   state.counters["casts"] = casts;
}

/// `count` bare casts of the table's balls in turn, along headings all round, as the
/// searches cast them: from where each ball lies at the cast speed for one second.
void bareCasts(benchmark::State& state, U32 count)
{
   m2dCollisionStatus status;
   for (auto _ : state)
      for (U32 i = 0; i < count; ++i)
      {
         m2dSceneObject* ball = gTable.balls[i % gTable.balls.size()];
         const m2dPhysics::LinearMotion motion = ball->getPhysics().getLinearMotion();
         ball->getPhysics().setLinearVelocity(m2dPoolAIGeometry::headingDirection(F32(i * 7 % 360)) * 500.0f);
         benchmark::DoNotOptimize(ball->castCollision(1.0f, status));
         ball->getPhysics().restoreLinearMotion(motion);
      }
}

/// Registers a decision and its bare casts; returns the two benchmark names.
std::pair<std::string, std::string> registerPair(const char* name, bool (m2dPoolAI::*decide)())
{
   Math::setRandomSeed(58);
   const U32 casts = castsOf(decide);
   const std::string ours = std::string("Decision/") + name;
   const std::string bare = std::string("BareCasts/") + name + "/" + std::to_string(casts);
   benchmark::RegisterBenchmark(ours.c_str(), decision, decide)->Unit(benchmark::kMillisecond);
   benchmark::RegisterBenchmark(bare.c_str(), bareCasts, casts)->Unit(benchmark::kMillisecond);
   return {ours, bare};
}
} // namespace

int main(int argc, char** argv)
{
   morvel::test::startConsole();
   Sim::init();
   buildTable();
   benchmark::Initialize(&argc, argv);
   RatioReporter reporter;

   const auto full = registerPair("selectShot/fullRack", &m2dPoolAI::selectShot);
   benchmark::RunSpecifiedBenchmarks(&reporter);
   benchmark::ClearRegisteredBenchmarks();
   shutInCueBall();
   const auto safe = registerPair("selectSafeShot/bothFallbacks", &m2dPoolAI::selectSafeShot);
   benchmark::RunSpecifiedBenchmarks(&reporter);

   std::printf("\nDecision time / time of as many bare castCollision calls:\n");
   reporter.printRatio("  selectShot, full rack:", full.first, full.second);
   reporter.printRatio("  selectSafeShot, both fallbacks:", safe.first, safe.second);
   benchmark::Shutdown();
   Sim::shutdown();
   return 0;
}
