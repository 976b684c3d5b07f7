// Same scene, same bits: a scene of colliding objects inside world limits is run for
// 600 steps, twice in one process, and its final state is compared bit for bit with a
// table made once and committed (so other processes and other builds, optimised or
// not, must agree with it too).
#include "m2dRandomBodies.h"
#include "m2dSceneTestSupport.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace
{
// Writes the value's bit pattern as a space and eight hex digits, so 1.0f becomes " 3f800000".
// Values that print alike in decimal but differ in the last bit stay different here, as do 0.0 and
// -0.0.
std::string bitsOf(F32 value)
{
   U32 bits;
   std::memcpy(&bits, &value, sizeof(bits));
   // Ten bytes are exactly the space, eight digits and the terminating null.
   char word[10];
   std::snprintf(word, sizeof(word), " %08x", bits);
   return word;
}

class M2dSceneDeterminismTest : public M2dSceneTest
{
protected:
   void TearDown() override
   {
      // runScene() leaves this console variable set, so it is put back here for whatever test runs
      // next in the process.
      Con::setBoolVariable("$pref::Game::deterministic", false);
      M2dSceneTest::TearDown();
   }

   /// One run of the scene: each object's name, position, velocity and rotation.
   std::string runScene()
   {
      Con::setBoolVariable("$pref::Game::deterministic", true);
      m2dSceneGraph* graph = makeGraph();
      graph->setConstantForce(m2dVector(0.0f, 20.0f), true);
      // Each run starts a new generator from the same seed. Adding or removing a draw shifts the
      // numbers after it and so changes the committed table.
      m2dTest::Random random(4242);
      const m2dCollisionResponse responses[] = {m2dCollisionResponse::Bounce, m2dCollisionResponse::Clamp,
                                                m2dCollisionResponse::Rigid};
      std::vector<m2dSceneObject*> objects;
      for (U32 i = 0; i < 40; ++i)
      {
         const std::string name = "Body" + std::to_string(i);
         m2dSceneObject* object = makeObjectIn(graph, m2dVector(random.range(-180.0f, 180.0f), random.range(-180.0f, 180.0f)),
                                               m2dVector(random.range(6.0f, 24.0f), random.range(6.0f, 24.0f)),
                                               name.c_str());
         // The index picks both shape and response: body 3 is an ellipse that bounces, body 4 a
         // polygon that clamps, body 5 a rotated body with the default shape and the rigid
         // response.
         switch (i % 3)
         {
         case 0:
            object->getPhysics().setCollisionDetection(m2dCollisionDetection::Ellipse);
            object->getPhysics().setCollisionEllipseSuperscribed(false);
            break;
         case 1: object->setCollisionPolyPrimitive(S32(random.count(3, 8))); break;
         default: object->getPhysics().setRotation(random.range(0.0f, 360.0f)); break;
         }
         object->getPhysics().setCollisionResponse(responses[i % 3]);
         object->setCollisionActive(true, true);
         object->setCollisionPhysics(true, true);
         object->getPhysics().setLinearVelocity(m2dTest::randomVelocity(random, 200.0f));
         object->getPhysics().setAngularVelocity(random.range(-90.0f, 90.0f));
         // Centres start within 180 of the origin on each axis, inside these limits of 200.
         object->setWorldLimit(m2dWorldLimitMode::Bounce, m2dVector(-200.0f, -200.0f), m2dVector(200.0f, 200.0f),
                               false);
         objects.push_back(object);
      }
      // The uneven frame lengths add up to 0.097 s, so 600 steps go round them 100 times and cover
      // about 9.7 s.
      const F32 frames[] = {0.016f, 0.016f, 0.033f, 0.005f, 0.016f, 0.011f};
      for (U32 step = 0; step < 600; ++step)
         graph->onUpdateScene(frames[step % 6]);
      std::string table;
      // Rows follow the order of creation, which does not depend on how the graph orders its own
      // lists.
      for (m2dSceneObject* object : objects)
      {
         const m2dPhysics& body = object->getPhysics();
         table += object->getName();
         table += bitsOf(body.getPosition().x) + bitsOf(body.getPosition().y) + bitsOf(body.getLinearVelocity().x) +
                  bitsOf(body.getLinearVelocity().y) + bitsOf(body.getRotation()) + bitsOf(body.getAngularVelocity()) +
                  "\n";
      }
      // The table is complete before the graph goes; the next run builds its own graph and uses
      // the names Body0 to Body39 again.
      graph->deleteObject();
      return table;
   }
};

TEST_F(M2dSceneDeterminismTest, ASceneStepsToTheCommittedBits)
{
   const std::string first = runScene();
   EXPECT_EQ(runScene(), first) << "two runs in one process differ";
   std::ifstream file(std::string(MORVEL_FIXTURES) + "/M2d/sceneBits.txt");
   std::stringstream expected;
   // If the fixture cannot be opened, this stays empty and the comparison below fails. The failure
   // message holds the whole computed table, in the fixture's own format.
   expected << file.rdbuf();
   EXPECT_EQ(first, expected.str()) << "This build computes:\n" << first;
}
} // namespace
