// Collisions of scene objects: which candidate is resolved, the callbacks both sides
// get and when they run, who responds, casting without moving, and world limits.
#include "m2dSceneTestSupport.h"
#include "m2dTestSupport.h"

#include <limits>

using m2dTest::expectNear;

namespace
{
// Fixture that logs script callbacks as text so a test can compare whole sequences. Objects made
// by named() have the script class Scene, whose onCollision appends "Mover>Target " to $collisions
// (receiver first, with a trailing space) and whose onWorldLimit appends "CLAMP right;" to
// $limits. A test places its objects, calls settle(), then steps the graph and reads the strings.
class M2dSceneCollisionTest : public M2dSceneTest
{
protected:
   void SetUp() override
   {
      M2dSceneTest::SetUp();
      eval("function Scene::onCollision(%this, %other, %mine, %theirs, %time, %normal, %count, %contacts) {"
           "  $collisions = $collisions @ %this.getName() @ \">\" @ %other.getName() @ \" \"; }"
           "function Scene::onWorldLimit(%this, %mode, %side) { $limits = $limits @ %mode SPC %side @ \";\"; }");
      Con::setVariable("$collisions", "");
      Con::setVariable("$limits", "");
      graph = makeGraph();
   }
   void TearDown() override
   {
      // The deterministic test switches this preference on, and an ASSERT failing there returns
      // before its loop can switch it off again. Resetting it here keeps name ordering from
      // leaking into later tests.
      Con::setBoolVariable("$pref::Game::deterministic", false);
      M2dSceneTest::TearDown();
   }
   /// A named object of the script class Scene, its collisions on in both directions.
   m2dSceneObject* named(const char* name, const m2dVector& position, const m2dVector& size = m2dVector(10, 10))
   {
      // The script expression returns the new object's id as text, which is looked up at once.
      // Creating it in script is what links it to the Scene callbacks through the class field.
      m2dSceneObject* object = m2dSceneObject::findSceneObject(
         eval(std::string("return new m2dSceneObject(") + name + ") { class = Scene; };").c_str());
      object->setSize(size);
      object->setPosition(position);
      graph->addToScene(object);
      object->setCollisionActive(true, true);
      object->setCollisionCallback(true);
      return object;
   }
   // An update of zero elapsed time: a body with a velocity covers no distance, so positions
   // worked out from the setup still hold when the measured step begins.
   void settle() { graph->onUpdateScene(0.0f); }

   m2dSceneGraph* graph = nullptr;
};

TEST_F(M2dSceneCollisionTest, BothSidesHearOfACollisionWithThemselvesFirst)
{
   // Both boxes are 10 wide, so the mover's right face is at 5 and the target's left face at 10.
   // The gap of 5 at 100 units per second takes 0.05 s, half of the 0.1 s step, which is the time
   // expected in $args.
   m2dSceneObject* mover = named("Mover", m2dVector(0.0f, 0.0f));
   m2dSceneObject* target = named("Target", m2dVector(15.0f, 0.0f));
   // The target receives but does not send, so it starts no collision of its own. Its log entry
   // therefore comes from the mover's collision being reported to both sides.
   target->setCollisionActive(false, true);
   mover->setCollisionPhysics(true, false); // stops at the target: one collision
   mover->getPhysics().setLinearVelocity(m2dVector(100.0f, 0.0f));
   settle();
   // A function in the namespace of the object's name takes precedence over the one of its class.
   // The Parent call passes on to Scene::onCollision; without it "Target>Mover " would be missing
   // from $collisions.
   eval("function Target::onCollision(%this, %other, %mine, %theirs, %time, %normal, %count, %contacts) {"
        "  $args = %other SPC %time SPC %normal SPC %count SPC %contacts; Parent::onCollision(%this, %other); }");
   graph->onUpdateScene(0.1f);
   EXPECT_EQ(Con::getVariable("$collisions"), std::string("Mover>Target Target>Mover "));
   // The target's view: the mover's id, half the step, the normal as the mover saw it,
   // and the target's own contacts on its face at x = 10.
   EXPECT_EQ(Con::getVariable("$args"),
             std::string(mover->getIdString()) +  " 0.05 -1.000000 -0.000000 2 10.000000 5.000000 10.000000 -5.000000");
   EXPECT_GE(graph->getStats().actualCollisions, 1u);
   EXPECT_GE(graph->getStats().potentialCollisions, 1u);
}

/// Mover runs into Target (one collision, both sides hear of it) and Roamer, last in
/// the process list, bounces off its right world limit, all in one step.
class M2dStepCallbackTest : public M2dSceneCollisionTest
{
protected:
   void SetUp() override
   {
      // The base must run first: it defines the same two Scene functions, and the definitions
      // below replace them. In the opposite order the log would go to $collisions and $limits, and
      // $log would stay empty.
      M2dSceneCollisionTest::SetUp();
      // Every callback logs whether Roamer has moved yet; afterCollision is each test's.
      eval("function Scene::onCollision(%this, %other) {"
           "  logCallback(%this.getName() @ \">\" @ %other.getName()); afterCollision(%this, %other); }"
           "function Scene::onWorldLimit(%this, %mode, %side) { logCallback(%this.getName() SPC %mode SPC %side); }"
           "function logCallback(%text) {"
           "  %moved = isObject(Roamer) && getWord(Roamer.getPosition(), 0) != 40 ? \"moved\" : \"still\";"
           "  $log = $log @ %text @ \" (Roamer \" @ %moved @ \"); \"; }"
           "function afterCollision(%this, %other) {}");
   }
   void buildScene()
   {
      // One test builds this scene several times, so each build starts from an empty log.
      Con::setVariable("$log", "");
      m2dSceneObject* mover = named("Mover", m2dVector(0.0f, 0.0f));
      m2dSceneObject* target = named("Target", m2dVector(15.0f, 0.0f));
      // The starting x of 40 is also written into logCallback, which reports "moved" when Roamer's
      // x differs from it. Change both together.
      m2dSceneObject* roamer = named("Roamer", m2dVector(40.0f, 0.0f));
      target->setCollisionActive(false, true);
      mover->setCollisionPhysics(true, false);
      mover->getPhysics().setLinearVelocity(m2dVector(100.0f, 0.0f));
      // With its collisions off, Roamer can add nothing to the log but its world limit callback.
      roamer->setCollisionActive(false, false);
      // Roamer's right edge starts at 45 and would travel 10 units in a step of 0.1 s, to 55, so
      // it crosses the limit at 50 within the first step.
      roamer->setWorldLimit(m2dWorldLimitMode::Bounce, m2dVector(-50.0f, -50.0f), m2dVector(50.0f, 50.0f), true);
      roamer->getPhysics().setLinearVelocity(m2dVector(100.0f, 0.0f));
      settle();
   }
};

// Roamer is processed after Mover, so a callback run at the moment of the collision would find
// Roamer still at 40 and log "still". Reading "moved" in the collision entries shows that
// callbacks wait until the whole step is done.
TEST_F(M2dStepCallbackTest, CallbacksOfAStepRunAfterItInTheOrderTheyWereRaised)
{
   buildScene();
   graph->onUpdateScene(0.1f);
   EXPECT_EQ(Con::getVariable("$log"), std::string("Mover>Target (Roamer moved); Target>Mover (Roamer moved); "
                                                   "Roamer BOUNCE right (Roamer moved); "));
   // Mover's right face stops against Target's left face at x = 10; the extra 0.001 allows for
   // rounding.
   EXPECT_LE(m2dSceneObject::findSceneObject("Mover")->getWorldMaxX(), 10.001f);
   expectNear(m2dSceneObject::findSceneObject("Roamer")->getPhysics().getLinearVelocity(), m2dVector(-100.0f, 0.0f));
}

TEST_F(M2dStepCallbackTest, CallbacksThatDeleteMeetAFinishedStep)
{
   struct Case
   {
      const char* action; // after Mover's onCollision
      const char* log;
      // Names that no longer resolve after the step, separated by spaces, in the order Mover,
      // Target, Roamer used by the loop that collects them.
      const char* gone;
   } cases[] = {
      // A deleted object hears nothing more; the others' callbacks still run.
      {"%this.delete(); %other.delete();", "Mover>Target (Roamer moved); Roamer BOUNCE right (Roamer moved); ",
       "Mover Target"},
      {"Target.delete();", "Mover>Target (Roamer moved); Roamer BOUNCE right (Roamer moved); ", "Target"},
      {"Arena.delete();", "Mover>Target (Roamer moved); ", "Mover Target Roamer"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.action);
      // The graph needs the name Arena because one case deletes it from script by that name.
      graph = makeGraph("Arena");
      buildScene();
      // afterCollision also runs for Target's callback, so the action is limited to Mover's.
      // Otherwise it would run a second time in a case where Target still hears of the collision.
      eval(std::string("function afterCollision(%this, %other) { if (%this.getName() $= \"Mover\") {") + c.action +
           "} }");
      // This pointer becomes null when its object is deleted, while the plain member graph would
      // be left dangling after "Arena.delete();". Test alive, not graph, before using the scene
      // again.
      const SimObjectPtr<m2dSceneGraph> alive(graph);
      graph->onUpdateScene(0.1f);
      EXPECT_EQ(Con::getVariable("$log"), std::string(c.log));
      std::string gone;
      for (const char* name : {"Mover", "Target", "Roamer"})
         if (!Sim::findObject(name))
            gone += gone.empty() ? name : std::string(" ") + name;
      EXPECT_EQ(gone, c.gone);
      // A scene that is left steps on.
      if (alive)
      {
         graph->onUpdateScene(0.1f);
         // Deleting the graph takes its objects with it, as the Arena case shows, so the names
         // Mover, Target and Roamer are free for the next case.
         graph->deleteObject();
      }
   }
}

TEST_F(M2dSceneCollisionTest, TheLastOfEqualHitsIsResolvedInNameOrderWhenDeterministic)
{
   // Two targets met at the same time, one above the other.
   m2dSceneObject* mover = named("Mover", m2dVector(0.0f, 0.0f), m2dVector(10.0f, 20.0f));
   // The mover's right face at x = 5 spans y from -10 to 10, and both targets have their left face
   // at x = 10, so both are hit after 0.05 s. Making beta before Alpha keeps creation order
   // different from name order.
   named("beta", m2dVector(15.0f, -5.0f));
   named("Alpha", m2dVector(15.0f, 5.0f));
   mover->getPhysics().setLinearVelocity(m2dVector(100.0f, 0.0f));
   settle();
   for (const char* deterministic : {"1", "0"})
   {
      Con::setVariable("$pref::Game::deterministic", deterministic);
      Con::setVariable("$collisions", "");
      m2dCollisionStatus status;
      // Called directly instead of through a scene update because the status tells which target
      // was resolved.
      ASSERT_TRUE(mover->checkCollisions(0.1f, status, graph->getStats()));
      // By name: Alpha, then beta, and the last wins; else the container's order, in
      // which beta (the upper one) comes first.
      EXPECT_STREQ(status.targetObject->getName(), *deterministic == '1' ? "beta" : "Alpha");
      // Resolving a hit can change the mover's velocity and position. Both are put back so that
      // the second pass meets the same tie.
      mover->getPhysics().setLinearVelocity(m2dVector(100.0f, 0.0f));
      place(mover, m2dVector(0.0f, 0.0f));
   }
}

// Each case runs one collision between a mover that only sends and a target that only receives,
// then reads both speeds. Whether a side detects a collision (setCollisionActive) is kept apart
// from whether it responds to it (setCollisionPhysics), so the hit is found even when the mover
// keeps its speed of 100.
TEST_F(M2dSceneCollisionTest, RespondingIsEachSidesOwnChoice)
{
   struct Case
   {
      bool moverSends, targetReceives, rigidlyMounted;
      F32 moverSpeed, targetSpeed; // after one step at 100 units per second into a resting target
   } cases[] = {
      {true, true, false, 0.0f, 0.0f},      // both clamp: the mover stops, the target stays
      {false, true, false, 100.0f, 0.0f},   // only the target, which cannot move
      {true, false, false, 0.0f, 0.0f},     // only the mover
      {true, true, true, 100.0f, 0.0f},     // a rigidly mounted mover does not respond
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.moverSends << c.targetReceives << c.rigidlyMounted);
      graph = makeGraph();
      m2dSceneObject* mover = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
      m2dSceneObject* target = makeObjectIn(graph, m2dVector(15.0f, 0.0f));
      mover->setCollisionActive(true, false);
      target->setCollisionActive(false, true);
      mover->setCollisionPhysics(c.moverSends, false);
      target->setCollisionPhysics(false, c.targetReceives);
      if (c.rigidlyMounted)
      {
         m2dSceneObject* parent = makeObjectIn(graph, m2dVector(-100.0f, 0.0f));
         // The mount has to leave the mover at its usual start: it travels 10 units in the check,
         // and from much further left it would miss the target and fail the ASSERT below.
         mover->mount(parent, m2dVector(20.0f, 0.0f), 0.0f, false, false, false, false); // its node at x = 0
      }
      mover->getPhysics().setLinearVelocity(m2dVector(100.0f, 0.0f));
      m2dCollisionStatus status;
      graph->onUpdateScene(0.0f);
      ASSERT_TRUE(mover->checkCollisions(0.1f, status, graph->getStats()));
      EXPECT_FLOAT_EQ(mover->getPhysics().getLinearVelocity().x, c.moverSpeed);
      EXPECT_FLOAT_EQ(target->getPhysics().getLinearVelocity().x, c.targetSpeed);
   }
}

TEST_F(M2dSceneCollisionTest, CastsReportWithoutMovingOrCallingBack)
{
   m2dSceneObject* mover = named("Mover", m2dVector(0.0f, 0.0f));
   // Out of order on purpose, so that a list in creation order would fail. From the mover's face
   // at 5 the gaps are 25, 5 and 15, giving hits after 0.25, 0.05 and 0.15 s and so the order 1,
   // 2, 0. Hit1 does not hide the two behind it from the list.
   const m2dVector distances[] = {m2dVector(35.0f, 0.0f), m2dVector(15.0f, 0.0f), m2dVector(25.0f, 0.0f)};
   std::vector<std::string> ids;
   for (U32 i = 0; i < 3; ++i)
      ids.push_back(named(("Hit" + std::to_string(i)).c_str(), distances[i])->getIdString());
   mover->getPhysics().setLinearVelocity(m2dVector(100.0f, 0.0f));
   // Hit times 0.3, 0.1 and 0.2 of the cast.
   EXPECT_EQ(eval("return Mover.castCollisionList(1);"), ids[1] + " " + ids[2] + " " + ids[0] + " ");
   // The result is the nearest object's id, the time of the hit, the mover's position at that time
   // (0 + 100 * 0.05 = 5) and the normal.
   EXPECT_EQ(eval("return Mover.castCollision(1);"),
             ids[1] + " 0.050000 5.000000 0.000000 -1.000000 -0.000000");
   expectNear(mover->getPosition(), m2dVector(0.0f, 0.0f));
   EXPECT_EQ(Con::getVariable("$collisions"), std::string());
   // In 0.01 s the mover would cover 1 unit of the 5 to the nearest target, and a cast without a
   // hit returns an empty string.
   EXPECT_EQ(eval("return Mover.castCollision(0.01);"), "");
}

// The cases share one object and depend on their order. The first sets a valid CLAMP limit, and
// each rejected call after it must leave that limit, its area and its callback flag as they were.
// The last turns the limit off, which needs no area, clears the stored one and accepts the mode in
// lower case.
TEST_F(M2dSceneCollisionTest, WorldLimitSetUpsFromScript)
{
   named("Limited", m2dVector(0.0f, 0.0f));
   struct Case
   {
      const char* call;
      const char* limit;
      const char* warning; // null: none
   } cases[] = {
      {"Limited.setWorldLimit(CLAMP, \"-50 -50 50 50\", true);", "CLAMP -50.000000 -50.000000 50.000000 50.000000 true",
       nullptr},
      {"Limited.setWorldLimit(CLAMP, \"0 0 20000 10\");", "CLAMP -50.000000 -50.000000 50.000000 50.000000 true",
       "m2dSceneObject::setWorldLimit - World Limit Area is too large!  Maximum width/height is 10000.000000!"},
      {"Limited.setWorldLimit(BOUNCE);", "CLAMP -50.000000 -50.000000 50.000000 50.000000 true",
       "m2dSceneObject::setWorldLimit - Invalid number of parameters for area!"},
      {"Limited.setWorldLimit(BOUNCE, \"1 2 3\");", "CLAMP -50.000000 -50.000000 50.000000 50.000000 true",
       "m2dSceneObject::setWorldLimit - Invalid number of parameters!"},
      {"Limited.setWorldLimit(SIDEWAYS);", "CLAMP -50.000000 -50.000000 50.000000 50.000000 true",
       "m2dSceneObject::setWorldLimit - Invalid World Limit!"},
      {"Limited.setWorldLimit(off);", "OFF 0.000000 0.000000 0.000000 0.000000 false", nullptr},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.call);
      // Drops earlier console output, so that lines() holds what this call logged; a case without
      // a warning expects no line.
      clearLines();
      eval(c.call);
      EXPECT_EQ(eval("return Limited.getWorldLimit();"), c.limit);
      EXPECT_EQ(lines(), c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
   }
   clearLines();
   // A mode cast from a number bypasses the lookup of mode names in script, so this covers the
   // setter's own check of its argument.
   m2dSceneObject::findSceneObject("Limited")->setWorldLimit(m2dWorldLimitMode(99), m2dVector(), m2dVector(), false);
   EXPECT_EQ(lines(), std::vector<std::string>{"m2dSceneObject::setWorldLimit - Invalid World Limit!"});
}

TEST_F(M2dSceneCollisionTest, ObjectsReactWhenTheyCrossAWorldLimit)
{
   struct Case
   {
      const char* mode;
      m2dVector velocity; // after the update that crosses the right limit
      bool deleted;
      const char* callbacks;
   } cases[] = {
      {"KILL", m2dVector(100.0f, 0.0f), true, "KILL right;"},
      {"NULL", m2dVector(100.0f, 0.0f), false, "NULL right;"},
      {"CLAMP", m2dVector(0.0f, 0.0f), false, "CLAMP right;"},
      {"BOUNCE", m2dVector(-100.0f, 0.0f), false, "BOUNCE right;"},
      {"STICKY", m2dVector(0.0f, 0.0f), false, "STICKY right;"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.mode);
      graph = makeGraph();
      Con::setVariable("$limits", "");
      m2dSceneObject* object = named("Roamer", m2dVector(40.0f, 0.0f));
      object->setWorldLimit(m2dWorldLimitModeFromName(c.mode), m2dVector(-50.0f, -50.0f), m2dVector(50.0f, 50.0f),
                            true);
      object->getPhysics().setLinearVelocity(m2dVector(100.0f, 0.0f));
      // Kept because a killed object no longer exists after the second update, when its pointer
      // may not be used.
      const SimObjectId id = object->getId();
      settle();
      graph->onUpdateScene(0.1f); // the right edge from 45 to 55
      EXPECT_EQ(Con::getVariable("$limits"), std::string(c.callbacks));
      // KILL only requests deletion during the step that crosses the limit, so the object can
      // still be read here. It is gone after the next update.
      EXPECT_EQ(object->isDeleteRequested(), c.deleted);
      expectNear(object->getPhysics().getLinearVelocity(), c.velocity);
      // NULL reports the crossing but lets the object through, so its edge may lie beyond 50. The
      // other surviving modes must bring it back to the limit.
      if (!c.deleted && std::string(c.mode) != "NULL")
      {
         EXPECT_LE(object->getWorldMaxX(), 50.001f);
      }
      graph->onUpdateScene(0.016f);
      EXPECT_EQ(Sim::findObject(id) == nullptr, c.deleted);
      if (!c.deleted)
         Sim::findObject(id)->deleteObject();
   }

   // Exactly on the limit is not across it.
   graph = makeGraph();
   Con::setVariable("$limits", "");
   // The right edge is 45 + 5 = 50, equal to the limit. The callback is on, so an empty $limits
   // shows that the edge has to go beyond the limit to count as crossing.
   m2dSceneObject* edge = named("Edge", m2dVector(45.0f, 0.0f));
   edge->setWorldLimit(m2dWorldLimitMode::Null, m2dVector(-50.0f, -50.0f), m2dVector(50.0f, 50.0f), true);
   settle();
   graph->onUpdateScene(0.016f);
   EXPECT_EQ(Con::getVariable("$limits"), std::string());
}
} // namespace
