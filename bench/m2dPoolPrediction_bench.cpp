// The aiming guide's prediction of one frame on the fixture table with the cue ball
// aimed into the full rack: simulated (the real balls run through the motion model and
// the contact response, then are put back) and linear (straight casts). The reference,
// measured in the same run, is 625 fixed steps of the cue ball rolling alone on the
// table: the most motion steps a simulated prediction makes for the cue ball. Goal:
// under 1 ms a frame; the ratios are reported, never asserted.
#include "pool/balls/m2dPoolBall.h"
#include "pool/guide/m2dPoolPrediction.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "harness/consoleStartup.h"

#include "ratioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
constexpr U32 ReferenceSteps = 625;

void runFixture(const char* name)
{
   std::ifstream in(std::string(MORVEL_SOURCE_DIR "/tests/fixtures/pool/") + name, std::ios::binary);
   std::stringstream text;
   text << in.rdbuf();
   Con::evaluate(text.str().c_str());
}

/// The fixture table with its guide, in a fresh Sim world.
struct Table
{
   Table()
   {
      morvel::test::startConsole();
      if (Sim::isInitialized())
         Sim::shutdown();
      Sim::init();
      m2dPoolBall::resetGlobalsForTests();
      m2dPoolPrediction::resetSharedForTests();
      runFixture("table.cs");
      runFixture("guide.cs");
      graph = dynamic_cast<m2dSceneGraph*>(Sim::findObject("PoolTable"));
      guide = dynamic_cast<m2dPoolPrediction*>(Sim::findObject("Guide"));
      cueBall = dynamic_cast<m2dPoolBall*>(Sim::findObject("CueBall"));
   }
   ~Table() { Sim::shutdown(); }

   void putCueBall(const m2dVector& position)
   {
      cueBall->setPosition(position);
      cueBall->updateSpatialConfig(false);
   }

   m2dSceneGraph* graph = nullptr;
   m2dPoolPrediction* guide = nullptr;
   m2dPoolBall* cueBall = nullptr;
};

void predictIntoTheRack(benchmark::State& state, bool linear)
{
   Table table;
   // A slight cut at the rack's apex from 15 units away.
   table.putCueBall(m2dVector(5.0f, -5.0f));
   Con::setVariable("$Guide::shot", "25 0");
   table.guide->setLinear(linear);
   for (auto _ : state)
      table.guide->update();
   if (!table.guide->getHitObject())
      state.SkipWithError("the prediction missed the rack");
}

void BM_SimulatedPrediction(benchmark::State& state)
{
   predictIntoTheRack(state, false);
}

void BM_LinearPrediction(benchmark::State& state)
{
   predictIntoTheRack(state, true);
}

void BM_CueBallRollingAlone(benchmark::State& state)
{
   Table table;
   for (S32 i = 1; i <= 15; ++i)
      Sim::findObject(("Ball" + std::to_string(i)).c_str())->deleteObject();
   m2dSceneStats stats;
   for (auto _ : state)
   {
      table.cueBall->resetBallMotion();
      table.putCueBall(m2dVector(-20.0f, -5.0f));
      table.cueBall->getPhysics().setLinearVelocity(m2dVector(40.0f, 30.0f));
      for (U32 step = 0; step < ReferenceSteps; ++step)
         table.graph->updatePhysics(m2dSceneGraph::FixedStep, stats);
   }
}
} // namespace

BENCHMARK(BM_SimulatedPrediction)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinearPrediction)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CueBallRollingAlone)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
   benchmark::Initialize(&argc, argv);
   RatioReporter reporter;
   benchmark::RunSpecifiedBenchmarks(&reporter);
   reporter.printRatio("\nSimulated prediction / 625 steps of the cue ball alone:", "BM_SimulatedPrediction",
                       "BM_CueBallRollingAlone");
   reporter.printRatio("Linear prediction / 625 steps of the cue ball alone:", "BM_LinearPrediction",
                       "BM_CueBallRollingAlone");
   benchmark::Shutdown();
   return 0;
}
