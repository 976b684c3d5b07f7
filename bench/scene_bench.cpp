// The scene update as games drive it, timed update by update (median and 99th
// percentile of processor time), each measurement run 12 times and reported as the
// median of its runs with their quartiles:
// - 1,500 sparse 10 × 10 boxes bouncing at up to 200 u/s in a 4,000 × 4,000 world with
//   BOUNCE limits, beside Box2D 2.4 stepping the matched scene (no gravity, restitution 1,
//   friction 0, no sleeping, one velocity and one position iteration, no continuous
//   collision) at a tenth of the scale, so its margins (made for metres) fit; goal: under
//   2 ms and at most Box2D's time;
// - 16 balls with 6 rails, a break racked again every 4 s; goal: 0.05 ms;
// - one 1,024 ms frame (64 fixed steps) of 200 movers at 2,500 u/s.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "benchRandom.h"
#include "console/objects/simBase.h"
#include "harness/consoleStartup.h"
#include "quartiles.h"
#include "threadClock.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#ifdef MORVEL_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace
{
constexpr F32 Step = 0.016f;

struct Timings
{
   double median = 0;
   double p99 = 0;
};

/// Times each of `runs` calls of update after `warmUp` untimed ones.
Timings timeUpdates(U32 warmUp, U32 runs, const std::function<void()>& update)
{
   for (U32 i = 0; i < warmUp; ++i)
      update();
   std::vector<double> times;
   for (U32 i = 0; i < runs; ++i)
   {
      const double start = threadSeconds() * 1e3;
      update();
      times.push_back(threadSeconds() * 1e3 - start);
   }
   std::sort(times.begin(), times.end());
   return Timings{times[times.size() / 2], times[std::min<size_t>(times.size() - 1, times.size() * 99 / 100)]};
}

constexpr U32 Runs = 12;

/// One figure over the runs: "median [first quartile-third quartile]".
void printSpread(const char* name, const std::vector<double>& values, const char* unit)
{
   std::printf("   %s %8.4f%s [%.4f-%.4f]", name, benchQuartiles::median(values), unit,
               benchQuartiles::firstQuartile(values), benchQuartiles::thirdQuartile(values));
}

/// The median and 99th percentile updates of each run, over the runs.
void printTimings(const char* label, const std::vector<Timings>& runs)
{
   std::vector<double> medians, p99s;
   for (const Timings& run : runs)
   {
      medians.push_back(run.median);
      p99s.push_back(run.p99);
   }
   std::printf("%-44s", label);
   printSpread("median", medians, " ms");
   printSpread("p99", p99s, " ms");
   std::printf("\n");
}

/// Runs times a measurement, the runs' timings in order.
std::vector<Timings> repeat(const std::function<Timings()>& measure)
{
   std::vector<Timings> runs;
   for (U32 i = 0; i < Runs; ++i)
      runs.push_back(measure());
   return runs;
}

/// An object that moves in whole fixed steps, as pool balls do.
class FixedStepObject : public m2dSceneObject
{
public:
   FixedStepObject() { setFixedTimeStep(true); }
};

m2dSceneGraph* makeGraph()
{
   m2dSceneGraph* graph = new m2dSceneGraph;
   graph->registerObject();
   return graph;
}

template <class T = m2dSceneObject>
T* addObject(m2dSceneGraph* graph, const m2dVector& position, const m2dVector& size)
{
   T* object = new T;
   object->registerObject();
   object->setSize(size);
   object->setPosition(position);
   graph->addToScene(object);
   return object;
}

//------------------------------------------------------------------------------
// Sparse boxes

constexpr U32 BoxCount = 1500;
constexpr F32 WorldSize = 4000.0f;
constexpr F32 BoxSize = 10.0f;
constexpr F32 MaxSpeed = 200.0f;
constexpr U32 BoxSteps = 1000;

struct Mover
{
   m2dVector position;
   m2dVector velocity;
};

/// One box per cell of a 40 × 40 grid, shifted at random within it: none overlap.
std::vector<Mover> sparseBoxes()
{
   BenchRandom random(7);
   std::vector<Mover> boxes;
   const F32 cell = WorldSize / 40.0f;
   for (U32 i = 0; i < BoxCount; ++i)
   {
      const m2dVector corner(F32(i % 40) * cell, F32(i / 40) * cell);
      const m2dVector shift(random.range(BoxSize, cell - BoxSize), random.range(BoxSize, cell - BoxSize));
      boxes.push_back(Mover{corner + shift, m2dPolarVector(random.range(0.0f, 360.0f), random.range(0.0f, MaxSpeed))});
   }
   return boxes;
}

struct SceneResult
{
   Timings timings;
   U32 collisions = 0;
};

SceneResult runOurBoxes()
{
   m2dSceneGraph* graph = makeGraph();
   for (const Mover& box : sparseBoxes())
   {
      m2dSceneObject* object = addObject(graph, box.position, m2dVector(BoxSize, BoxSize));
      object->setCollisionActive(true, true);
      object->setCollisionPhysics(true, true);
      object->getPhysics().setCollisionResponse(m2dCollisionResponse::Bounce);
      object->setFriction(0.0f);
      object->setRestitution(1.0f);
      object->getPhysics().setLinearVelocity(box.velocity);
      object->setWorldLimit(m2dWorldLimitMode::Bounce, m2dVector(0.0f, 0.0f), m2dVector(WorldSize, WorldSize), false);
   }
   SceneResult result;
   result.timings = timeUpdates(10, BoxSteps, [&] {
      graph->onUpdateScene(Step);
      result.collisions += graph->getStats().actualCollisions;
   });
   graph->deleteObject();
   return result;
}

#ifdef MORVEL_HAVE_BOX2D
constexpr F32 Box2dScale = 0.1f;

/// Counts contacts that begin between two moving boxes.
class BeginCounter : public b2ContactListener
{
public:
   void BeginContact(b2Contact* contact) override
   {
      if (contact->GetFixtureA()->GetBody()->GetType() == b2_dynamicBody &&
          contact->GetFixtureB()->GetBody()->GetType() == b2_dynamicBody)
         ++count;
   }
   U32 count = 0;
};

SceneResult runBox2dBoxes()
{
   b2World world(b2Vec2(0.0f, 0.0f));
   world.SetAllowSleeping(false);
   world.SetContinuousPhysics(false);
   BeginCounter counter;
   world.SetContactListener(&counter);

   // The limits: four walls around the world.
   b2BodyDef wallsDef;
   b2Body* walls = world.CreateBody(&wallsDef);
   const F32 size = WorldSize * Box2dScale;
   const b2Vec2 corners[] = {{0, 0}, {size, 0}, {size, size}, {0, size}};
   for (U32 i = 0; i < 4; ++i)
   {
      b2EdgeShape edge;
      edge.SetTwoSided(corners[i], corners[(i + 1) % 4]);
      b2FixtureDef fixture;
      fixture.shape = &edge;
      fixture.friction = 0.0f;
      fixture.restitution = 1.0f;
      walls->CreateFixture(&fixture);
   }

   b2PolygonShape square;
   square.SetAsBox(BoxSize * 0.5f * Box2dScale, BoxSize * 0.5f * Box2dScale);
   for (const Mover& box : sparseBoxes())
   {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(box.position.x * Box2dScale, box.position.y * Box2dScale);
      def.linearVelocity.Set(box.velocity.x * Box2dScale, box.velocity.y * Box2dScale);
      b2Body* body = world.CreateBody(&def);
      b2FixtureDef fixture;
      fixture.shape = &square;
      fixture.density = 1.0f;
      fixture.friction = 0.0f;
      fixture.restitution = 1.0f;
      body->CreateFixture(&fixture);
   }
   SceneResult result;
   result.timings = timeUpdates(10, BoxSteps, [&] { world.Step(Step, 1, 1); });
   result.collisions = counter.count;
   return result;
}
#endif

void sparseBoxScene()
{
   // Our run and Box2D's take turns, so a load that comes and goes weighs on both.
   std::vector<Timings> ours, box2d;
   std::vector<double> medianRatios, p99Ratios;
   U32 collisions = 0, contacts = 0;
   for (U32 i = 0; i < Runs; ++i)
   {
      const SceneResult our = runOurBoxes();
      ours.push_back(our.timings);
      collisions = our.collisions;
#ifdef MORVEL_HAVE_BOX2D
      const SceneResult their = runBox2dBoxes();
      box2d.push_back(their.timings);
      contacts = their.collisions;
      medianRatios.push_back(our.timings.median / their.timings.median);
      p99Ratios.push_back(our.timings.p99 / their.timings.p99);
#endif
   }
   printTimings("1,500 sparse boxes, one 16 ms update:", ours);
   std::printf("  box-box collisions in %u updates: %u\n", BoxSteps, collisions);
#ifdef MORVEL_HAVE_BOX2D
   printTimings("Box2D on the matched scene, one step:", box2d);
   std::printf("  box-box contacts begun in %u steps: %u\n", BoxSteps, contacts);
   std::printf("  our time / Box2D's (goal: at most 1):");
   printSpread("median", medianRatios, "");
   printSpread("p99", p99Ratios, "");
   std::printf("\n");
#else
   (void)contacts;
   std::printf("  (Box2D not installed: no comparison)\n");
#endif
}

//------------------------------------------------------------------------------
// Pool table

constexpr F32 TableLength = 200.0f;
constexpr F32 TableWidth = 100.0f;
constexpr F32 BallDiameter = 5.0f;
constexpr F32 PocketGap = 8.0f;
constexpr U32 RackSteps = 250;

/// The break: the cue ball from the left into a triangle of fifteen.
std::vector<m2dVector> rackPositions()
{
   std::vector<m2dVector> positions{m2dVector(-TableLength / 4.0f, 0.0f)};
   const F32 rowStep = BallDiameter * 0.8661f;
   for (U32 row = 0; row < 5; ++row)
      for (U32 i = 0; i <= row; ++i)
         positions.push_back(m2dVector(TableLength / 4.0f + F32(row) * rowStep,
                                       (F32(i) - F32(row) * 0.5f) * BallDiameter * 1.001f));
   return positions;
}

/// One run on a table of its own.
Timings runPoolTable()
{
   m2dSceneGraph* graph = makeGraph();
   const F32 halfLength = TableLength / 2.0f, halfWidth = TableWidth / 2.0f, rail = 6.0f;
   const F32 sideRail = halfLength - PocketGap * 1.5f;
   struct Rail
   {
      m2dVector position, size;
   } rails[] = {
      {{-halfLength / 2.0f, -halfWidth - rail / 2.0f}, {sideRail, rail}},
      {{halfLength / 2.0f, -halfWidth - rail / 2.0f}, {sideRail, rail}},
      {{-halfLength / 2.0f, halfWidth + rail / 2.0f}, {sideRail, rail}},
      {{halfLength / 2.0f, halfWidth + rail / 2.0f}, {sideRail, rail}},
      {{-halfLength - rail / 2.0f, 0.0f}, {rail, TableWidth - PocketGap * 2.0f}},
      {{halfLength + rail / 2.0f, 0.0f}, {rail, TableWidth - PocketGap * 2.0f}},
   };
   for (const Rail& r : rails)
   {
      m2dSceneObject* object = addObject(graph, r.position, r.size);
      object->getPhysics().setImmovable(true);
      object->setCollisionActive(false, true);
      object->setCollisionPhysics(false, true);
   }
   std::vector<m2dSceneObject*> balls;
   for (const m2dVector& position : rackPositions())
   {
      FixedStepObject* ball = addObject<FixedStepObject>(graph, position, m2dVector(BallDiameter, BallDiameter));
      ball->getPhysics().setCollisionDetection(m2dCollisionDetection::Ellipse);
      ball->getPhysics().setCollisionEllipseSuperscribed(false);
      ball->getPhysics().setCollisionResponse(m2dCollisionResponse::Rigid);
      ball->setCollisionActive(true, true);
      ball->setCollisionPhysics(true, true);
      ball->setRestitution(0.95f);
      ball->setFriction(0.05f);
      ball->setDamping(0.4f);
      // Balls that drop through a pocket come back off the table's outer edge.
      ball->setWorldLimit(m2dWorldLimitMode::Bounce, m2dVector(-halfLength - 20.0f, -halfWidth - 20.0f),
                          m2dVector(halfLength + 20.0f, halfWidth + 20.0f), false);
      balls.push_back(ball);
   }
   U32 step = 0;
   auto update = [&] {
      if (step++ % RackSteps == 0)
      {
         const std::vector<m2dVector> positions = rackPositions();
         for (U32 i = 0; i < balls.size(); ++i)
         {
            balls[i]->setPosition(positions[i]);
            balls[i]->getPhysics().setLinearVelocity(i == 0 ? m2dVector(900.0f, 3.0f) : m2dVector());
            balls[i]->getPhysics().setAngularVelocity(0.0f);
            balls[i]->updateSpatialConfig(false);
         }
      }
      graph->onUpdateScene(Step);
   };
   const Timings timings = timeUpdates(RackSteps, RackSteps * 8, update);
   graph->deleteObject();
   return timings;
}

void poolTable()
{
   printTimings("16 balls, 6 rails, one 16 ms update (goal 0.05):", repeat(runPoolTable));
}

//------------------------------------------------------------------------------
// A long frame

constexpr U32 FastMoverCount = 200;
constexpr F32 FastSpeed = 2500.0f;

/// One run on a scene of its own.
Timings runLongFrame()
{
   m2dSceneGraph* graph = makeGraph();
   BenchRandom random(11);
   for (U32 i = 0; i < FastMoverCount; ++i)
   {
      const m2dVector position(random.range(100.0f, WorldSize - 100.0f), random.range(100.0f, WorldSize - 100.0f));
      FixedStepObject* mover = addObject<FixedStepObject>(graph, position, m2dVector(BoxSize, BoxSize));
      mover->setCollisionActive(true, true);
      mover->setCollisionPhysics(true, true);
      mover->getPhysics().setCollisionResponse(m2dCollisionResponse::Bounce);
      mover->getPhysics().setLinearVelocity(m2dPolarVector(random.range(0.0f, 360.0f), FastSpeed));
      mover->setWorldLimit(m2dWorldLimitMode::Bounce, m2dVector(0.0f, 0.0f), m2dVector(WorldSize, WorldSize), false);
   }
   graph->onUpdateScene(Step); // the first update only marks the objects updated
   const Timings timings = timeUpdates(2, 30, [&] { graph->onUpdateScene(1.024f); });
   graph->deleteObject();
   return timings;
}

void longFrame()
{
   printTimings("200 movers at 2,500 u/s, one 1,024 ms frame:", repeat(runLongFrame));
}
} // namespace

int main()
{
   morvel::test::startConsole();
   Sim::init();
   sparseBoxScene();
   poolTable();
   longFrame();
   Sim::shutdown();
   return 0;
}
