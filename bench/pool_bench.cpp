// The pool game's simulation, headless on the tests' fixture table
// (tests/fixtures/pool/table.cs), as a game plays it:
// - a full break simulated until every ball is at rest or pocketed (goal: under 5 ms a
//   break), its steps counted;
// - one fixed step with all sixteen balls moving apart on the table;
// - one fixed step of a table at rest where a break left it (most steps of a game are
//   between shots or wind down to them), without a counterpart.
// Beside each, Box2D 2.4 steps the same sixteen balls and six cushions the same number
// of times in the same run (no gravity, restitution 1, friction 0, its recommended 8
// velocity and 3 position iterations, at a tenth of the scale so its margins, made for
// metres, fit); the ratios printed at the end are our processor time over Box2D's, of
// the medians of several runs in random order (each case sets up all it uses).
#include "pool/balls/m2dPoolBall.h"
#include "pool/table/m2dPoolFrame.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneStats.h"
#include "../tests/pool/m2dPoolTableFixture.h"
#include "benchRandom.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "harness/consoleStartup.h"
#include "ratioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#ifdef MORVEL_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace
{
const char* const BallNames[] = {"CueBall", "Ball1",  "Ball2",  "Ball3",  "Ball4",  "Ball5",  "Ball6",  "Ball7",
                                 "Ball8",   "Ball9",  "Ball10", "Ball11", "Ball12", "Ball13", "Ball14", "Ball15"};
const char* const CushionNames[] = {"EastCushion",      "WestCushion",      "NorthWestCushion",
                                    "NorthEastCushion", "SouthWestCushion", "SouthEastCushion"};
/// The break: the cue ball a little off the rack's axis, at 0.9 of the top speed, with
/// some follow and side.
const char* const BreakShot = "PoolTable.rack(); PoolTable.strike(90.3, 0.9, 30, 0.5);";
/// Ball speed of the sixteen-ball step.
constexpr F32 MovingSpeed = 30.0f;
/// Steps played after a break before a table counts as at rest (ten seconds).
constexpr U32 RestingLeadSteps = 625;

struct Table
{
   m2dSceneGraph* graph = nullptr;
   std::vector<m2dPoolBall*> balls;
   m2dSceneStats stats;
   /// Steps the break takes to come to rest (the same in every run).
   U32 breakSteps = 0;
};

Table gTable;

/// The fixture table loaded afresh, played in the game's break-shot frame: what another
/// case left on it (balls moving where a rack does not reach) has no say in the next.
Table& freshTable()
{
   static const bool started = [] {
      morvel::test::startConsole();
      Sim::init();
      return true;
   }();
   (void)started;
   if (gTable.graph)
      Con::evaluate("PoolTable.delete(); Game.delete(); ShotStats.delete();");
   const U32 breakSteps = gTable.breakSteps;
   gTable = Table();
   gTable.breakSteps = breakSteps;
   gTable.graph = m2dPoolTableFixture::load();
   for (const char* name : BallNames)
      gTable.balls.push_back(dynamic_cast<m2dPoolBall*>(Sim::findObject(name)));
   gPoolFrame.inPlay = true;
   gPoolFrame.breakShot = true;
   return gTable;
}

/// The table as the last case left it (loaded when none was yet).
Table& table()
{
   return gTable.graph ? gTable : freshTable();
}

bool settled(const Table& t)
{
   for (const m2dPoolBall* ball : t.balls)
      if (!ball->isAtRest() && !ball->isPocketed())
         return false;
   return true;
}

/// The table racked and the cue ball struck as the break does, with the record of the
/// table script's callbacks emptied (it grows with every contact).
void strikeBreak()
{
   Con::setVariable("$ShotStats::calls", "");
   Con::evaluate(BreakShot);
}

/// One break from the rack to rest; the steps it took.
U32 playBreak(Table& t)
{
   strikeBreak();
   U32 steps = 0;
   while (!settled(t))
   {
      t.graph->updatePhysics(m2dSceneGraph::FixedStep, t.stats);
      ++steps;
   }
   return steps;
}

/// A fresh table with one break played: the first break of a loaded table takes other
/// steps than every later one from the rack, so the timed breaks all follow one.
Table& tableAfterABreak()
{
   Table& t = freshTable();
   playBreak(t);
   return t;
}

/// The steps of a break (counted once).
U32 breakSteps()
{
   if (gTable.breakSteps == 0)
   {
      const U32 steps = playBreak(tableAfterABreak());
      gTable.breakSteps = steps;
   }
   return gTable.breakSteps;
}

/// Sixteen balls on a four-by-four grid over the table, each moving its own way.
struct Mover
{
   m2dVector position;
   m2dVector velocity;
};
std::vector<Mover> spreadBalls()
{
   BenchRandom random(56);
   std::vector<Mover> movers;
   for (U32 i = 0; i < 16; ++i)
      movers.push_back(Mover{m2dVector(-30.0f + F32(i % 4) * 20.0f, -24.0f + F32(i / 4) * 12.0f),
                             m2dPolarVector(random.range(0.0f, 360.0f), MovingSpeed)});
   return movers;
}

void breakToRest(benchmark::State& state)
{
   Table& t = tableAfterABreak();
   U32 steps = 0;
   for (auto _ : state)
      steps = playBreak(t);
   state.counters["steps"] = F64(steps);
}

void sixteenMovingStep(benchmark::State& state)
{
   Table& t = freshTable();
   const std::vector<Mover> movers = spreadBalls();
   for (auto _ : state)
   {
      state.PauseTiming();
      Con::setVariable("$ShotStats::calls", "");
      Con::evaluate("PoolTable.rack();");
      for (U32 i = 0; i < t.balls.size(); ++i)
      {
         t.balls[i]->setPosition(movers[i].position);
         t.balls[i]->updateSpatialConfig(false);
      }
      // A step at rest where the balls stand: the timed step then follows one from
      // another place, as every step of a game does. Repeating the very step of the last
      // round would land each ball where its previous step left it, which the ball takes
      // for being stuck, and it would search its way again.
      t.graph->updatePhysics(m2dSceneGraph::FixedStep, t.stats);
      for (U32 i = 0; i < t.balls.size(); ++i)
         t.balls[i]->getPhysics().setLinearVelocity(movers[i].velocity);
      state.ResumeTiming();
      t.graph->updatePhysics(m2dSceneGraph::FixedStep, t.stats);
   }
}

void restingStep(benchmark::State& state)
{
   Table& t = tableAfterABreak();
   // Balls that dropped go on through their pockets for a while after the rest are
   // still: the timed steps begin once every one has come out.
   for (U32 i = 0; i < RestingLeadSteps; ++i)
      t.graph->updatePhysics(m2dSceneGraph::FixedStep, t.stats);
   for (auto _ : state)
      t.graph->updatePhysics(m2dSceneGraph::FixedStep, t.stats);
}

#ifdef MORVEL_HAVE_BOX2D
constexpr F32 Box2dScale = 0.1f;

b2Vec2 scaled(const m2dVector& v)
{
   return b2Vec2(v.x * Box2dScale, v.y * Box2dScale);
}

/// The table's six cushions and sixteen balls in a Box2D world.
struct Box2dTable
{
   b2World world{b2Vec2(0.0f, 0.0f)};
   std::vector<b2Body*> balls;

   Box2dTable()
   {
      // The cushions and balls are measured on our table.
      table();
      for (const char* name : CushionNames)
      {
         const m2dSceneObject* cushion = dynamic_cast<m2dSceneObject*>(Sim::findObject(name));
         b2BodyDef def;
         def.position = scaled(cushion->getPosition());
         b2PolygonShape box;
         const m2dVector half = cushion->getPhysics().getHalfSize();
         box.SetAsBox(half.x * Box2dScale, half.y * Box2dScale);
         b2FixtureDef fixture;
         fixture.shape = &box;
         fixture.friction = 0.0f;
         fixture.restitution = 1.0f;
         world.CreateBody(&def)->CreateFixture(&fixture);
      }
      b2CircleShape circle;
      circle.m_radius = table().balls[0]->getPhysics().getHalfSize().x * Box2dScale;
      for (U32 i = 0; i < 16; ++i)
      {
         b2BodyDef def;
         def.type = b2_dynamicBody;
         def.bullet = true;
         b2Body* body = world.CreateBody(&def);
         b2FixtureDef fixture;
         fixture.shape = &circle;
         fixture.density = 1.0f;
         fixture.friction = 0.0f;
         fixture.restitution = 1.0f;
         body->CreateFixture(&fixture);
         balls.push_back(body);
      }
   }
   void place(U32 index, const m2dVector& position, const m2dVector& velocity)
   {
      balls[index]->SetTransform(scaled(position), 0.0f);
      balls[index]->SetLinearVelocity(scaled(velocity));
      balls[index]->SetAngularVelocity(0.0f);
      balls[index]->SetAwake(true);
   }
   void step() { world.Step(m2dSceneGraph::FixedStep, 8, 3); }
};

/// Our racked table's balls, and the cue ball as struck, in the Box2D table.
void rackLikeOurs(Box2dTable& box2d)
{
   Table& t = table();
   strikeBreak();
   for (U32 i = 0; i < t.balls.size(); ++i)
      box2d.place(i, t.balls[i]->getPosition(), t.balls[i]->getPhysics().getLinearVelocity());
}

void box2dBreakSteps(benchmark::State& state)
{
   const U32 steps = breakSteps();
   Box2dTable box2d;
   for (auto _ : state)
   {
      state.PauseTiming();
      rackLikeOurs(box2d);
      state.ResumeTiming();
      for (U32 i = 0; i < steps; ++i)
         box2d.step();
   }
   state.counters["steps"] = F64(steps);
}

void box2dSixteenMovingStep(benchmark::State& state)
{
   Box2dTable box2d;
   const std::vector<Mover> movers = spreadBalls();
   for (auto _ : state)
   {
      state.PauseTiming();
      for (U32 i = 0; i < movers.size(); ++i)
         box2d.place(i, movers[i].position, movers[i].velocity);
      state.ResumeTiming();
      box2d.step();
   }
}
#endif
} // namespace

int main(int argc, char** argv)
{
   benchRepeats::repeatedRuns(benchmark::RegisterBenchmark("Pool/breakToRest", breakToRest))
      ->Unit(benchmark::kMicrosecond);
   benchRepeats::repeatedRuns(benchmark::RegisterBenchmark("Pool/sixteenMovingStep", sixteenMovingStep))
      ->Unit(benchmark::kMicrosecond);
   benchRepeats::repeatedRuns(benchmark::RegisterBenchmark("Pool/restingStep", restingStep))
      ->Unit(benchmark::kMicrosecond);
#ifdef MORVEL_HAVE_BOX2D
   benchRepeats::repeatedRuns(benchmark::RegisterBenchmark("Box2D/breakSteps", box2dBreakSteps))
      ->Unit(benchmark::kMicrosecond);
   benchRepeats::repeatedRuns(benchmark::RegisterBenchmark("Box2D/sixteenMovingStep", box2dSixteenMovingStep))
      ->Unit(benchmark::kMicrosecond);
#endif
   std::vector<char*> args = benchRepeats::interleaved(argc, argv);
   int count = int(args.size()) - 1;
   benchmark::Initialize(&count, args.data());
   RatioReporter reporter;
   benchmark::RunSpecifiedBenchmarks(&reporter);
   std::printf("\nA break takes %u fixed steps to come to rest (goal: under 5 ms a break).\n", breakSteps());
#ifdef MORVEL_HAVE_BOX2D
   reporter.printMedianRatio("Break to rest, our time / Box2D's for as many steps:", "Pool/breakToRest",
                             "Box2D/breakSteps");
   reporter.printMedianRatio("One step of sixteen moving balls, our time / Box2D's (goal: at most 0.5):",
                             "Pool/sixteenMovingStep", "Box2D/sixteenMovingStep");
#else
   std::printf("Box2D was not found at build time: no ratio (bench/run.sh installs it).\n");
#endif
   benchmark::Shutdown();
   Sim::shutdown();
   return 0;
}
