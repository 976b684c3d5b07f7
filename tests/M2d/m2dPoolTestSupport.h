#pragma once
// Shared pieces of the pool ball tests: a scene with a ball configuration, balls and
// cushions made in one call, and the pool game's shared state put back after each test.
#include "M2d/m2dPoolBall.h"
#include "M2d/m2dPoolFrame.h"
#include "M2d/m2dPoolPrediction.h"
#include "M2d/m2dSceneStats.h"
#include "M2d/ruxBallHandOff.h"
#include "m2dSceneTestSupport.h"
#include "m2dTestSupport.h"

#include <fstream>
#include <sstream>
#include <string>

class M2dPoolTest : public M2dSceneTest
{
protected:
   void SetUp() override
   {
      M2dSceneTest::SetUp();
      resetShared();
      eval("datablock m2dPoolBallDatablock(BallConfig) { ballSize = 2.25; };");
      graph = makeGraph();
   }
   void TearDown() override
   {
      resetShared();
      M2dSceneTest::TearDown();
   }
   static void resetShared()
   {
      m2dPoolBall::resetGlobalsForTests();
      m2dPoolBall::resetSoundsForTests();
      m2dPoolPrediction::resetSharedForTests();
      gPoolFrame = m2dPoolFrameState();
      RuxNet::resetHooks();
      gRuxNetManager = nullptr;
   }

   /// A ball of the usual size (diameter 2.25) configured by BallConfig, moving at v.
   m2dPoolBall* ball(const m2dVector& position, const m2dVector& velocity = m2dVector::zero,
                     const char* name = nullptr, const char* config = "BallConfig")
   {
      // Made as scripts make them: the configuration applies when the ball registers.
      const std::string id = eval(std::string("return new m2dPoolBall(") + (name ? name : "") + ") { config = \"" +
                                  config + "\"; typeMask = 1; };");
      m2dPoolBall* object = dynamic_cast<m2dPoolBall*>(Sim::findObject(id.c_str()));
      EXPECT_NE(object, nullptr);
      object->setSize(m2dVector(2.25f, 2.25f));
      object->setPosition(position);
      m2dPhysics& body = object->getPhysics();
      body.setCollisionDetection(m2dCollisionDetection::Ellipse);
      body.setCollisionEllipseSuperscribed(false);
      object->setCollisionActive(true, true);
      object->setCollisionPhysics(true, true);
      object->setCollisionCallback(true);
      graph->addToScene(object);
      object->getPhysics().setLinearVelocity(velocity);
      return object;
   }

   /// An immovable cushion (type 2) whose near face lies along the box.
   m2dSceneObject* cushion(const m2dVector& position, const m2dVector& size, const char* name = nullptr)
   {
      const std::string id = eval(std::string("return new m2dSceneObject(") + (name ? name : "") + ") { typeMask = 2; };");
      m2dSceneObject* object = dynamic_cast<m2dSceneObject*>(Sim::findObject(id.c_str()));
      object->setSize(size);
      object->setPosition(position);
      graph->addToScene(object);
      object->getPhysics().setImmovable(true);
      object->setCollisionActive(false, true);
      object->setCollisionPhysics(false, true);
      return object;
   }

   /// Runs a script of tests/fixtures/pool.
   static void runFixture(const char* name)
   {
      std::ifstream in(std::string(MORVEL_FIXTURES) + "/pool/" + name, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      eval(text.str());
   }
   /// The shared fixture table (tests/fixtures/pool/table.cs); its scene graph.
   static m2dSceneGraph* loadTable()
   {
      runFixture("table.cs");
      return dynamic_cast<m2dSceneGraph*>(Sim::findObject("PoolTable"));
   }
   static m2dPoolBall* findBall(const char* name) { return dynamic_cast<m2dPoolBall*>(Sim::findObject(name)); }

   /// Whole fixed steps of the scene.
   void step(U32 count = 1)
   {
      for (U32 i = 0; i < count; ++i)
         graph->updatePhysics(m2dSceneGraph::FixedStep, stats);
   }

   m2dSceneGraph* graph = nullptr;
   m2dSceneStats stats;
};
