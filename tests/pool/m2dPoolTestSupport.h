#pragma once
// Shared pieces of the pool ball tests: a scene with a ball configuration, balls and
// cushions made in one call, the pool game's shared state put back after each test, an
// online manager over a stand-in client, and the fixture table with its balls.
#include "pool/balls/m2dPoolBall.h"
#include "pool/table/m2dPoolFrame.h"
#include "pool/guide/m2dPoolPrediction.h"
#include "M2d/scene/m2dSceneStats.h"
#include "pool/balls/ruxBallHandOff.h"
#include "online/ruxNetManager.h"
#include "online/standInClient.h"
#include "m2dPoolTableFixture.h"
#include "M2d/m2dSceneTestSupport.h"
#include "M2d/m2dTestSupport.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

/// Every number of the ball's state is finite: position, velocity, english, spin and
/// the pocketing's sizes.
inline bool isFinite(const m2dPoolBall* ball)
{
   const m2dVector& p = ball->getPosition();
   const m2dVector& v = ball->getPhysics().getLinearVelocity();
   const Point3F& e = ball->getEnglish();
   const Point3F& w = ball->getSpin();
   for (F32 x : {p.x, p.y, v.x, v.y, e.x, e.y, e.z, w.x, w.y, w.z, ball->getDrawScale(), ball->getDrawScaleVelocity(),
                 ball->getRenderScale()})
      if (!std::isfinite(x))
         return false;
   return true;
}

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
      RuxNet::destroyManager();
      sentRecords.clear();
   }

   /// A client that keeps the contacts the manager sends in sentRecords.
   class ContactRecorder : public StandInClient
   {
   public:
      void SendUserMessage(const UserMessage& message, bool) override
      {
         if (message.command == std::to_string(RuxNet::PacketCollisions))
            sentRecords.push_back(sentBody(message, RuxNet::readCollisions));
      }
   };

   /// The online manager exists and is in that mode.
   static void setTurnMode(S32 mode)
   {
      if (!gRuxNetManager)
         makeStandInManager<ContactRecorder>();
      gRuxNetManager->setMode(mode);
   }
   /// The contacts the manager sent in this test.
   static inline std::vector<RuxCollisionRecord> sentRecords;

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
   static void runFixture(const char* name) { m2dPoolTableFixture::run(name); }
   /// The shared fixture table (tests/fixtures/pool/table.cs); its scene graph.
   static m2dSceneGraph* loadTable() { return m2dPoolTableFixture::load(); }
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

/// The fixture table (tests/fixtures/pool/table.cs), racked, its balls the cue ball first.
class M2dPoolTableTest : public M2dPoolTest
{
protected:
   static constexpr const char* BallNames[] = {"CueBall", "Ball1",  "Ball2",  "Ball3",  "Ball4",  "Ball5",
                                               "Ball6",   "Ball7",  "Ball8",  "Ball9",  "Ball10", "Ball11",
                                               "Ball12",  "Ball13", "Ball14", "Ball15"};

   void SetUp() override
   {
      M2dPoolTest::SetUp();
      table = loadTable();
      ASSERT_NE(table, nullptr);
      for (const char* name : BallNames)
      {
         balls.push_back(findBall(name));
         ASSERT_NE(balls.back(), nullptr) << name;
      }
   }

   void stepTable(U32 count = 1)
   {
      for (U32 i = 0; i < count; ++i)
         table->updatePhysics(m2dSceneGraph::FixedStep, stats);
   }
   bool allAtRest() const
   {
      for (const m2dPoolBall* ball : balls)
         if (!ball->isAtRest())
            return false;
      return true;
   }
   /// Every ball in the tray and the call record empty: a table to set a shot on.
   void clearTable()
   {
      for (const char* name : BallNames)
         eval(std::string("PoolTable.toTray(") + name + ");");
      eval("$ShotStats::calls = \"\";");
   }
   /// The ball back on the table there, moving at v.
   m2dPoolBall* place(const char* name, const m2dVector& position, const m2dVector& velocity = m2dVector::zero)
   {
      char command[160];
      std::snprintf(command, sizeof(command), "PoolTable.placeBall(%s, \"%.9g %.9g\");", name, position.x, position.y);
      eval(command);
      m2dPoolBall* placed = findBall(name);
      placed->getPhysics().setLinearVelocity(velocity);
      return placed;
   }
   static m2dSceneObject* findPocket(const char* name)
   {
      return dynamic_cast<m2dSceneObject*>(Sim::findObject(name));
   }
   /// The script calls recorded by the table, in order.
   static std::string calls() { return eval("return $ShotStats::calls;"); }

   m2dSceneGraph* table = nullptr;
   std::vector<m2dPoolBall*> balls;
};
