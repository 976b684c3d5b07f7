// The scene's update: fixed steps from an accumulator, which objects get which calls
// and when, the online pump, pauses, statistics, forces, lifetimes and the collision
// iterations of one step.
#include "M2d/scene/m2dOnlinePump.h"
#include "M2d/scene/m2dSceneStats.h"
#include "console/script/stringStack.h"
#include "m2dSceneTestSupport.h"
#include "m2dTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <string>
#include <type_traits>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of what is allocated (its header does not come with g++).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using m2dTest::expectNear;

namespace
{
std::vector<std::string> gLog;
/// Full steps the online pump was run for, and the graph it was last handed.
U32 gPumps = 0;
m2dSceneGraph* gPumpedGraph = nullptr;

/// Bytes the program holds on its heap now.
size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
   return __sanitizer_get_current_allocated_bytes();
#else
   return mallinfo2().uordblks;
#endif
}

std::string format(const char* pattern, F32 a, F32 b = 0.0f)
{
   char text[64];
   std::snprintf(text, sizeof(text), pattern, a, b);
   return text;
}

/// Records the step's calls (times to a thousandth).
class StepRecorder : public m2dSceneObject
{
public:
   using m2dSceneObject::setChecksCollisionsAfterUpdate;
   using m2dSceneObject::setFixedTimeStep;
   void applyForces(F32 time, F32 elapsed, m2dSceneStats& stats) override
   {
      gLog.push_back(format("forces %.3f %.3f", time, elapsed));
      m2dSceneObject::applyForces(time, elapsed, stats);
   }
   void updateObject(F32 time, F32 elapsed, m2dSceneStats& stats) override
   {
      gLog.push_back(format("update %.3f %.3f", time, elapsed));
      m2dSceneObject::updateObject(time, elapsed, stats);
   }
   void interpolateRemainder(F32 time, F32 leftover, m2dSceneStats& stats) override
   {
      gLog.push_back(format("remainder %.3f", leftover));
      m2dSceneObject::interpolateRemainder(time, leftover, stats);
   }
   bool checkCollisions(F32 elapsed, m2dCollisionStatus& status, m2dSceneStats& stats) override
   {
      gLog.push_back(format("check %.3f", elapsed));
      return m2dSceneObject::checkCollisions(elapsed, status, stats);
   }
};

/// A class that keeps the scene object's forces and says so.
class BodyForcesOnly : public m2dSceneObject
{
public:
   BodyForcesOnly() { setAppliesBodyForcesOnly(true); }
};

class M2dSceneStepTest : public M2dSceneTest
{
protected:
   void SetUp() override
   {
      M2dSceneTest::SetUp();
      gLog.clear();
      gPumps = 0;
      m2dOnlinePump::install([](m2dSceneGraph& pumped) {
         ++gPumps;
         gPumpedGraph = &pumped;
      });
      graph = makeGraph();
   }
   void TearDown() override
   {
      m2dOnlinePump::install(nullptr);
      M2dSceneTest::TearDown();
   }
   StepRecorder* recorder(bool fixed)
   {
      StepRecorder* object = makeObjectIn<StepRecorder>(graph, m2dVector(0.0f, 0.0f));
      object->setFixedTimeStep(fixed);
      object->setCollisionActive(true, true);
      return object;
   }
   /// A wall of the given size that does not move, meets movers and responds to them.
   m2dSceneObject* wall(const m2dVector& position, const m2dVector& size) { return wall(graph, position, size); }
   m2dSceneObject* wall(m2dSceneGraph* in, const m2dVector& position, const m2dVector& size = m2dVector(10.0f, 10.0f))
   {
      m2dSceneObject* object = makeObjectIn(in, position, size);
      object->getPhysics().setImmovable(true);
      object->setCollisionActive(false, true);
      object->setCollisionPhysics(false, true);
      return object;
   }
   /// A mover that meets walls and responds by its response mode.
   m2dSceneObject* mover(const m2dVector& position, const m2dVector& velocity)
   {
      m2dSceneObject* object = makeObjectIn(graph, position);
      object->setCollisionActive(true, false);
      object->setCollisionPhysics(true, false);
      object->getPhysics().setLinearVelocity(velocity);
      return object;
   }

   m2dSceneGraph* graph = nullptr;
};

TEST_F(M2dSceneStepTest, AShortUpdateIsOnePartialIteration)
{
   recorder(false);
   recorder(true);
   graph->onUpdateScene(0.010f);
   // The variable-step object's first update lets its collision check run.
   EXPECT_EQ(gLog, (std::vector<std::string>{"forces 0.010 0.010", "update 0.010 0.010", "check 0.010",
                                             "remainder 0.010"}));
   EXPECT_EQ(gPumps, 0u);
   EXPECT_EQ(graph->getStepCounter(), 1u);
}

TEST_F(M2dSceneStepTest, FullStepsComeFirstThenTheRemainderStays)
{
   StepRecorder* variable = recorder(false);
   StepRecorder* fixed = recorder(true);
   // One update so both have updated once and their collision checks run.
   graph->onUpdateScene(0.016f);
   gLog.clear();
   gPumps = 0;
   graph->onUpdateScene(0.050f);
   // Each update checks twice: while moving, and once more after.
   const std::vector<std::string> expected = {
      "forces 0.066 0.050", "forces 0.016 0.016", // step 1: every force first
      "update 0.066 0.050", "check 0.050", "check 0.050", // the variable-step object once, with the whole time
      "update 0.016 0.016", "check 0.016", "check 0.016", //
      "forces 0.032 0.016", "update 0.032 0.016", "check 0.016", "check 0.016", // step 2
      "forces 0.048 0.016", "update 0.048 0.016", "check 0.016", "check 0.016", // step 3
      "remainder 0.002",
   };
   EXPECT_EQ(gLog, expected);
   EXPECT_EQ(gPumps, 3u);
   EXPECT_EQ(gPumpedGraph, graph);
   EXPECT_EQ(graph->getStepCounter(), 5u);
   EXPECT_FLOAT_EQ(graph->getSceneTime(), 0.066f);
   EXPECT_FLOAT_EQ(graph->getFrameTime(), 0.050f);
   EXPECT_FLOAT_EQ(fixed->getLeftoverTime(), 0.050f - 3.0f * 0.016f);
   EXPECT_FLOAT_EQ(variable->getLeftoverTime(), 0.0f);
}

TEST_F(M2dSceneStepTest, AnObjectThatMeetsAllWithinItsMoveIsNotCheckedAfter)
{
   StepRecorder* fixed = recorder(true);
   fixed->setChecksCollisionsAfterUpdate(false);
   graph->onUpdateScene(0.016f);
   gLog.clear();
   graph->onUpdateScene(0.016f);
   EXPECT_EQ(gLog, (std::vector<std::string>{"forces 0.016 0.016", "update 0.016 0.016", "check 0.016",
                                             "remainder 0.000"}));
}

TEST_F(M2dSceneStepTest, AnEmptySceneStillPumpsOncePerFullStep)
{
   graph->onUpdateScene(0.050f);
   EXPECT_EQ(gPumps, 3u);
   graph->onUpdateScene(0.014f); // with the 0.002 left: one more step
   EXPECT_EQ(gPumps, 4u);
}

TEST_F(M2dSceneStepTest, APausedSceneStandsStillAndKeepsItsDeletions)
{
   eval("function Paused::onUpdateScene(%this, %elapsed) { $updated++; }");
   graph = dynamic_cast<m2dSceneGraph*>(Sim::findObject(eval("return new m2dSceneGraph(Paused);").c_str()));
   m2dSceneObject* doomed = recorder(false);
   const SimObjectId id = doomed->getId();
   doomed->safeDelete();
   Con::setIntVariable("$updated", 0);
   graph->setScenePause(true);
   graph->onUpdateScene(0.5f);
   EXPECT_NE(Sim::findObject(id), nullptr);
   EXPECT_FLOAT_EQ(graph->getSceneTime(), 0.0f);
   EXPECT_EQ(Con::getIntVariable("$updated"), 0);
   EXPECT_EQ(gPumps, 0u);
   graph->setScenePause(false);
   graph->onUpdateScene(0.016f);
   EXPECT_EQ(Sim::findObject(id), nullptr);
   EXPECT_EQ(Con::getIntVariable("$updated"), 1);
}

TEST_F(M2dSceneStepTest, ConstantForcesOfObjectAndScene)
{
   struct Case
   {
      m2dVector own;
      bool ownGravitic;
      m2dVector scene;
      bool sceneGravitic;
      F32 mass;
      m2dVector velocity; // after one 0.1 s update that applies them
   } cases[] = {
      {m2dVector(10.0f, 0.0f), false, m2dVector(), false, 2.0f, m2dVector(0.5f, 0.0f)},
      {m2dVector(10.0f, 0.0f), true, m2dVector(), false, 2.0f, m2dVector(1.0f, 0.0f)},
      {m2dVector(), false, m2dVector(0.0f, 100.0f), true, 4.0f, m2dVector(0.0f, 10.0f)},
      {m2dVector(), false, m2dVector(0.0f, 100.0f), false, 4.0f, m2dVector(0.0f, 2.5f)},
   };
   // Plain objects and a class that keeps their forces are called only for a body with
   // a force on it: the forces reach both.
   for (bool plain : {true, false})
   {
      for (const Case& c : cases)
      {
         SCOPED_TRACE(c.mass);
         SCOPED_TRACE(plain);
         m2dSceneGraph* scene = makeGraph();
         m2dSceneObject* object = plain ? makeObjectIn(scene, m2dVector(0.0f, 0.0f))
                                        : makeObjectIn<BodyForcesOnly>(scene, m2dVector(0.0f, 0.0f));
         object->getPhysics().setAutoMassInertia(false);
         object->getPhysics().setMass(c.mass);
         object->getPhysics().setConstantForce(c.own, c.ownGravitic);
         scene->setConstantForce(c.scene, c.sceneGravitic);
         scene->onUpdateScene(0.1f);
         expectNear(object->getPhysics().getLinearVelocity(), c.velocity);
         // A push alone, once.
         object->getPhysics().setConstantForce(m2dVector(), false);
         scene->setConstantForce(m2dVector(), false);
         object->getPhysics().addForce(m2dVector(0.0f, -10.0f * c.mass));
         scene->onUpdateScene(0.1f);
         scene->onUpdateScene(0.1f);
         expectNear(object->getPhysics().getLinearVelocity(), c.velocity + m2dVector(0.0f, -1.0f));
         object->getPhysics().setConstantForce(c.own, c.ownGravitic);
         scene->setConstantForce(c.scene, c.sceneGravitic);

         // A rigidly mounted object gets no forces.
         m2dSceneObject* parent = makeObjectIn(scene, m2dVector(50.0f, 0.0f));
         object->mount(parent, m2dVector(), 0.0f, false, false, false, false);
         object->getPhysics().stopMotion();
         scene->onUpdateScene(0.1f);
         expectNear(object->getPhysics().getLinearVelocity(), m2dVector());
      }
   }
}

TEST_F(M2dSceneStepTest, OnlyAStillPlainObjectThatNothingActsOnIsPassedBy)
{
   using Act = void (*)(m2dSceneObject*, m2dSceneGraph*);
   struct Case
   {
      const char* what;
      Act act;
   } cases[] = {
      {"velocity", [](m2dSceneObject* o, m2dSceneGraph*) { o->getPhysics().setLinearVelocity(m2dVector(1.0f, 0.0f)); }},
      {"spin", [](m2dSceneObject* o, m2dSceneGraph*) { o->getPhysics().setAngularVelocity(10.0f); }},
      {"auto rotation", [](m2dSceneObject* o, m2dSceneGraph*) { o->getPhysics().setAutoRotation(10.0f); }},
      {"own force", [](m2dSceneObject* o, m2dSceneGraph*) { o->getPhysics().setConstantForce(m2dVector(1.0f, 0.0f), false); }},
      {"scene force", [](m2dSceneObject*, m2dSceneGraph* g) { g->setConstantForce(m2dVector(0.0f, 1.0f), false); }},
      {"pushed", [](m2dSceneObject* o, m2dSceneGraph*) { o->getPhysics().addForce(m2dVector(1.0f, 0.0f)); }},
      {"lifetime", [](m2dSceneObject* o, m2dSceneGraph*) { o->setLifetime(1.0f); }},
      {"world limits",
       [](m2dSceneObject* o, m2dSceneGraph*) {
          o->setWorldLimit(m2dWorldLimitMode::Null, m2dVector(-50.0f, -50.0f), m2dVector(50.0f, 50.0f), false);
       }},
      {"mount rotation", [](m2dSceneObject* o, m2dSceneGraph*) { o->setAutoMountRotation(10.0f); }},
      {"link point", [](m2dSceneObject* o, m2dSceneGraph*) { o->addLinkPoint(m2dVector(1.0f, 0.0f)); }},
      {"collision search", [](m2dSceneObject* o, m2dSceneGraph*) { o->setCollisionActive(true, false); }},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      m2dSceneGraph* scene = makeGraph();
      m2dSceneObject* object = makeObjectIn(scene, m2dVector(0.0f, 0.0f));
      object->setCollisionActive(false, true);
      // Its first update marks it updated: until then the step has that to do.
      EXPECT_FALSE(object->isIdleInStep());
      scene->onUpdateScene(0.1f);
      EXPECT_TRUE(object->isIdleInStep());
      c.act(object, scene);
      EXPECT_FALSE(object->isIdleInStep());
   }
   m2dSceneObject* parent = makeObjectIn(graph, m2dVector(50.0f, 0.0f));
   m2dSceneObject* mounted = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
   mounted->setCollisionActive(false, true);
   mounted->mount(parent, m2dVector(), 0.0f, false, false, false, false);
   // A class of its own steps itself, still or not.
   StepRecorder* own = recorder(false);
   own->setCollisionActive(false, true);
   graph->onUpdateScene(0.1f);
   EXPECT_FALSE(mounted->isIdleInStep());
   EXPECT_FALSE(own->isIdleInStep());
   EXPECT_EQ(std::count(gLog.begin(), gLog.end(), std::string("update 0.100 0.100")), 1);
}

TEST_F(M2dSceneStepTest, EveryFieldTheIdleTestReadsWakesAnObjectTheStepPassesBy)
{
   // Each case: what the object is before it stands still, what then wakes it, the scene
   // to update afterwards, and what a step does to it once woken.
   using Test = std::remove_reference_t<decltype(*this)>;
   using Prepare = void (*)(m2dSceneObject*);
   using Act = m2dSceneGraph* (*)(Test&, m2dSceneObject*, m2dSceneGraph*);
   using Check = void (*)(m2dSceneObject*);
   struct Case
   {
      const char* what;
      Prepare prepare;
      Act act;
      Check check;
   } cases[] = {
      {"velocity", nullptr,
       [](Test&, m2dSceneObject* o, m2dSceneGraph* g) {
          o->getPhysics().setLinearVelocity(m2dVector(10.0f, 0.0f));
          return g;
       },
       [](m2dSceneObject* o) { expectNear(o->getPosition(), m2dVector(1.0f, 0.0f)); }},
      {"velocity while disabled", nullptr,
       [](Test&, m2dSceneObject* o, m2dSceneGraph* g) {
          o->setEnabled(false);
          o->getPhysics().setLinearVelocity(m2dVector(10.0f, 0.0f));
          o->setEnabled(true);
          return g;
       },
       [](m2dSceneObject* o) { expectNear(o->getPosition(), m2dVector(1.0f, 0.0f)); }},
      {"spin", nullptr,
       [](Test&, m2dSceneObject* o, m2dSceneGraph* g) {
          o->getPhysics().setAngularVelocity(10.0f);
          return g;
       },
       [](m2dSceneObject* o) { EXPECT_NEAR(o->getPhysics().getRotation(), 1.0f, 1e-4f); }},
      {"auto rotation", nullptr,
       [](Test&, m2dSceneObject* o, m2dSceneGraph* g) {
          o->getPhysics().setAutoRotation(10.0f);
          return g;
       },
       [](m2dSceneObject* o) { EXPECT_NEAR(o->getPhysics().getRotation(), -1.0f, 1e-4f); }},
      {"own force", nullptr,
       [](Test&, m2dSceneObject* o, m2dSceneGraph* g) {
          o->getPhysics().setConstantForce(m2dVector(10.0f, 0.0f), false);
          return g;
       },
       [](m2dSceneObject* o) { EXPECT_GT(o->getPhysics().getLinearVelocity().x, 0.0f); }},
      {"scene force", nullptr,
       [](Test&, m2dSceneObject*, m2dSceneGraph* g) {
          g->setConstantForce(m2dVector(0.0f, 10.0f), false);
          return g;
       },
       [](m2dSceneObject* o) { EXPECT_GT(o->getPhysics().getLinearVelocity().y, 0.0f); }},
      {"added to a scene with a force", nullptr,
       [](Test& test, m2dSceneObject* o, m2dSceneGraph* g) {
          g->removeFromScene(o);
          m2dSceneGraph* other = test.makeGraph();
          other->setConstantForce(m2dVector(0.0f, 10.0f), false);
          other->addToScene(o);
          return other;
       },
       [](m2dSceneObject* o) { EXPECT_GT(o->getPhysics().getLinearVelocity().y, 0.0f); }},
      {"pushed", nullptr,
       [](Test&, m2dSceneObject* o, m2dSceneGraph* g) {
          o->getPhysics().addForce(m2dVector(10.0f, 0.0f));
          return g;
       },
       [](m2dSceneObject* o) { EXPECT_GT(o->getPhysics().getLinearVelocity().x, 0.0f); }},
      {"moved", nullptr,
       [](Test&, m2dSceneObject* o, m2dSceneGraph* g) {
          o->setPosition(m2dVector(20.0f, 0.0f));
          return g;
       },
       [](m2dSceneObject* o) { EXPECT_NEAR(o->getWorldMinX(), 15.0f, 1e-4f); }},
      {"resized", nullptr,
       [](Test&, m2dSceneObject* o, m2dSceneGraph* g) {
          o->setSize(m2dVector(20.0f, 20.0f));
          return g;
       },
       [](m2dSceneObject* o) { EXPECT_NEAR(o->getWorldMinX(), -10.0f, 1e-4f); }},
      {"lifetime", nullptr,
       [](Test&, m2dSceneObject* o, m2dSceneGraph* g) {
          o->setLifetime(0.05f);
          return g;
       },
       [](m2dSceneObject* o) { EXPECT_TRUE(o->isDeleteRequested()); }},
      {"world limits", nullptr,
       [](Test&, m2dSceneObject* o, m2dSceneGraph* g) {
          o->setWorldLimit(m2dWorldLimitMode::Clamp, m2dVector(-3.0f, -50.0f), m2dVector(50.0f, 50.0f), false);
          return g;
       },
       [](m2dSceneObject* o) { EXPECT_GT(o->getPosition().x, 1.0f); }},
      {"mount rotation", nullptr,
       [](Test&, m2dSceneObject* o, m2dSceneGraph* g) {
          o->setAutoMountRotation(10.0f);
          return g;
       },
       [](m2dSceneObject* o) { EXPECT_NE(o->getMountRotation(), 0.0f); }},
      {"mounted", nullptr,
       [](Test& test, m2dSceneObject* o, m2dSceneGraph* g) {
          m2dSceneObject* parent = test.makeObjectIn(g, m2dVector(20.0f, 0.0f));
          parent->getPhysics().setLinearVelocity(m2dVector(10.0f, 0.0f));
          // Its first update only marks it updated.
          g->onUpdateScene(0.1f);
          o->mount(parent, m2dVector(), 0.0f, false, false, false, false);
          return g;
       },
       [](m2dSceneObject* o) { expectNear(o->getPosition(), m2dVector(21.0f, 0.0f)); }},
      // Its link rotation is worked out only while it has link points.
      {"link point", [](m2dSceneObject* o) { o->getPhysics().setRotation(90.0f); },
       [](Test&, m2dSceneObject* o, m2dSceneGraph* g) {
          o->addLinkPoint(m2dVector(1.0f, 0.0f));
          return g;
       },
       [](m2dSceneObject* o) { EXPECT_NEAR(o->getMountNode(0)->world.x, 0.0f, 1e-4f); }},
      {"collision search", nullptr,
       [](Test& test, m2dSceneObject* o, m2dSceneGraph* g) {
          test.wall(g, m2dVector(8.0f, 0.0f));
          o->setCollisionActive(true, false);
          return g;
       },
       [](m2dSceneObject* o) { EXPECT_LT(o->getPosition().x, 0.0f); }},
      {"collisions no longer suppressed", [](m2dSceneObject* o) { o->setCollisionSuppress(true); },
       [](Test& test, m2dSceneObject* o, m2dSceneGraph* g) {
          test.wall(g, m2dVector(8.0f, 0.0f));
          o->setCollisionActive(true, false);
          o->setCollisionSuppress(false);
          return g;
       },
       [](m2dSceneObject* o) { EXPECT_LT(o->getPosition().x, 0.0f); }},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      m2dSceneGraph* scene = makeGraph();
      m2dSceneObject* object = makeObjectIn(scene, m2dVector(0.0f, 0.0f));
      object->setCollisionActive(false, true);
      object->setCollisionPhysics(true, true);
      if (c.prepare)
         c.prepare(object);
      // The first update marks it updated; the second finds it idle.
      scene->onUpdateScene(0.1f);
      scene->onUpdateScene(0.1f);
      EXPECT_TRUE(object->isNotedIdleInStep());
      c.act(*this, object, scene)->onUpdateScene(0.1f);
      c.check(object);
   }
}

TEST_F(M2dSceneStepTest, ALifetimeEndsThroughTheDeleteQueue)
{
   m2dSceneObject* object = recorder(false);
   object->setLifetime(0.5f);
   const SimObjectId id = object->getId();
   for (U32 update = 1; update <= 32; ++update)
   {
      graph->onUpdateScene(0.016f);
      EXPECT_NE(Sim::findObject(id), nullptr) << update;
   }
   EXPECT_TRUE(object->isDeleteRequested());
   EXPECT_FALSE(object->isLifetimeActive());
   graph->onUpdateScene(0.016f);
   EXPECT_EQ(Sim::findObject(id), nullptr);
}

TEST_F(M2dSceneStepTest, AnObjectWithoutSendCollisionsMovesItsWholeStepUnchecked)
{
   StepRecorder* object = recorder(false);
   object->setCollisionActive(false, true);
   object->getPhysics().setLinearVelocity(m2dVector(100.0f, 0.0f));
   wall(m2dVector(8.0f, 0.0f), m2dVector(1.0f, 50.0f));
   graph->onUpdateScene(0.016f);
   graph->onUpdateScene(0.1f);
   expectNear(object->getPosition(), m2dVector(10.0f, 0.0f));
   EXPECT_EQ(std::count(gLog.begin(), gLog.end(), std::string("check 0.100")), 0);
}

TEST_F(M2dSceneStepTest, OneIterationStopsAtTheCollisionPoint)
{
   // A 10-unit box at x = 0 moving at 100 units per second for 0.1 s meets the wall
   // (its face at x = 10) half way, at x = 5 (less the 0.0001 it stops short).
   struct Case
   {
      const char* boxResponse;
      const char* wallResponse;
      bool boxResponds;
      bool wallResponds;
      U32 maxIterations;
      F32 x;
   } cases[] = {
      {"CLAMP", "CLAMP", true, true, 1, 4.9999f}, // stops at the collision point
      {"CLAMP", "CLAMP", false, false, 1, 10.0f}, // nobody responds: it goes on
      // Only the wall responds: the box goes on, and only as far as its speed takes it.
      {"CLAMP", "CLAMP", false, true, 1, 9.9999f},
      // Bounced at half the step, then moved back for the collision time once more.
      {"BOUNCE", "CLAMP", true, true, 1, -0.0001f},
      {"BOUNCE", "CLAMP", true, true, 0, -5.0001f}, // no maximum: the rest of the step too
      // Two rigid bodies: the impulse is the response (restitution 0.2 of the box).
      {"RIGID", "RIGID", true, true, 1, 3.9999f},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.boxResponse << " " << c.wallResponse << " " << c.boxResponds << " "
                                      << c.wallResponds << " " << c.maxIterations);
      graph = makeGraph();
      m2dSceneObject* box = mover(m2dVector(0.0f, 0.0f), m2dVector(100.0f, 0.0f));
      box->getPhysics().setCollisionResponse(m2dCollisionResponseFromName(c.boxResponse));
      box->getPhysics().setCollisionMaxIterations(c.maxIterations);
      box->setCollisionPhysics(c.boxResponds, false);
      m2dSceneObject* block = wall(m2dVector(15.0f, 0.0f), m2dVector(10.0f, 50.0f));
      block->getPhysics().setCollisionResponse(m2dCollisionResponseFromName(c.wallResponse));
      block->setCollisionPhysics(false, c.wallResponds);
      graph->onUpdateScene(0.0f);
      graph->onUpdateScene(0.1f);
      EXPECT_NEAR(box->getPosition().x, c.x, 2e-4f);
      EXPECT_GE(graph->getStats().actualCollisions, 1u);
   }
}

TEST_F(M2dSceneStepTest, AWedgedOverlapWithoutAMaximumStillEnds)
{
   // Pushed into an immovable wall by a force every step, never cleared by the push-out.
   m2dSceneObject* box = mover(m2dVector(0.0f, 0.0f), m2dVector(50.0f, 0.0f));
   box->getPhysics().setCollisionMaxIterations(0);
   box->getPhysics().setCollisionResponse(m2dCollisionResponse::Sticky);
   box->getPhysics().setConstantForce(m2dVector(1.0e6f, 0.0f), false);
   wall(m2dVector(8.0f, 0.0f), m2dVector(10.0f, 50.0f));
   graph->onUpdateScene(0.016f);
   for (U32 i = 0; i < 10; ++i)
      graph->onUpdateScene(0.016f);
   EXPECT_LT(box->getPosition().x, 8.0f);
}
TEST_F(M2dSceneStepTest, AnIdleSceneUpdatedForLongKeepsItsMemory)
{
   // Every update calls back "onUpdateScene" with its time as an argument text; nothing
   // else runs script meanwhile. Whether the callback is missing, empty or does work, the
   // argument room is given back and the string stack stops growing.
   graph = dynamic_cast<m2dSceneGraph*>(Sim::findObject(eval("return new m2dSceneGraph(IdleBoard);").c_str()));
   ASSERT_NE(graph, nullptr);
   const char* callbacks[] = {
      "",
      "function IdleBoard::onUpdateScene(%this, %elapsed) {}",
      "function IdleBoard::onUpdateScene(%this, %elapsed) { $idleUpdates++; }",
   };
   for (const char* callback : callbacks)
   {
      SCOPED_TRACE(callback);
      eval(callback);
      for (U32 i = 0; i < 1000; ++i)
         graph->onUpdateScene(0.016f);
      const U32 buffer = gStringStack.bufferSize();
      const U32 retired = gStringStack.retiredCount();
      const size_t heap = heapInUse();
      for (U32 i = 0; i < 100000; ++i)
         graph->onUpdateScene(0.016f);
      EXPECT_EQ(gStringStack.bufferSize(), buffer);
      EXPECT_EQ(gStringStack.retiredCount(), retired);
      EXPECT_LT(heapInUse(), heap + 256 * 1024);
   }
   EXPECT_EQ(eval("return $idleUpdates;"), "101000");
}
} // namespace
