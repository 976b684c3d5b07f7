// Objects moved by the scene's update as a game runs them: fast objects against thin
// walls, whatever the frames, and a box coming to rest on a floor under gravity.
#include "m2dSceneTestSupport.h"

namespace
{
/// An object that moves only in whole fixed steps, as the pool balls do.
class FixedStepObject : public m2dSceneObject
{
public:
   // The flag is set during construction, so it already holds when makeObjectIn adds the object to
   // a graph.
   FixedStepObject() { setFixedTimeStep(true); }
};

class M2dSceneMotionTest : public M2dSceneTest
{
protected:
   // This and makeMover set up the two sides of a contact: movers only send collision checks and
   // these bodies only receive them, so a hit is found from the mover's side. The object is
   // returned so that a test can still change it, as the floor's response is below.
   m2dSceneObject* immovable(m2dSceneGraph* graph, const m2dVector& position, const m2dVector& size)
   {
      m2dSceneObject* object = makeObjectIn(graph, position, size);
      object->getPhysics().setImmovable(true);
      object->setCollisionActive(false, true);
      object->setCollisionPhysics(false, true);
      return object;
   }
   static void makeMover(m2dSceneObject* object)
   {
      object->setCollisionActive(true, false);
      object->setCollisionPhysics(true, false);
   }
};

// The wall spans x 99.5 to 100.5 and the object is 10 wide. At 2500 units a second a 16 ms step
// covers 40 units, which puts the centre at 0, 40, 80, then 120. The last step would clear the
// wall if only end positions were compared, so the path between them has to be tested.
TEST_F(M2dSceneMotionTest, FastObjectsNeverPassAThinWall)
{
   struct Frames
   {
      const char* name;
      std::vector<F32> times;
   };
   const Frames patterns[] = {
      {"16 ms frames", std::vector<F32>(80, 0.016f)},
      {"one 1024 ms frame", {0.016f, 1.024f, 0.016f}},
      {"uneven frames", {0.005f, 0.033f, 0.1f, 0.007f, 0.25f, 0.016f, 0.6f}},
   };
   for (const Frames& frames : patterns)
   {
      for (bool fixed : {false, true})
      {
         for (const char* shape : {"box", "circle"})
         {
            for (m2dCollisionResponse response : {m2dCollisionResponse::Clamp, m2dCollisionResponse::Bounce})
            {
               SCOPED_TRACE(testing::Message() << frames.name << " " << (fixed ? "fixed" : "variable") << " " << shape
                                               << " " << U32(response));
               m2dSceneGraph* graph = makeGraph();
               immovable(graph, m2dVector(100.0f, 0.0f), m2dVector(1.0f, 200.0f));
               m2dSceneObject* object = fixed ? makeObjectIn<FixedStepObject>(graph, m2dVector(0.0f, 0.0f))
                                              : makeObjectIn(graph, m2dVector(0.0f, 0.0f));
               makeMover(object);
               if (std::string(shape) == "circle")
               {
                  object->getPhysics().setCollisionDetection(m2dCollisionDetection::Ellipse);
                  object->getPhysics().setCollisionEllipseSuperscribed(false);
               }
               object->getPhysics().setCollisionResponse(response);
               object->getPhysics().setLinearVelocity(m2dVector(2500.0f, 0.0f));
               for (F32 time : frames.times)
               {
                  graph->onUpdateScene(time);
                  // Only the right edge is bounded, because a Bounce may carry the object back to
                  // the left. The 0.001 allows for float rounding at the contact.
                  ASSERT_LE(object->getPosition().x + 5.0f, 99.5f + 0.001f);
               }
            }
         }
      }
   }
}

TEST_F(M2dSceneMotionTest, ABoxDroppedOnAFloorComesToRestOnIt)
{
   struct Case
   {
      m2dCollisionResponse box;
      m2dCollisionResponse floor;
   } cases[] = {
      {m2dCollisionResponse::Clamp, m2dCollisionResponse::Clamp},
      {m2dCollisionResponse::Rigid, m2dCollisionResponse::Rigid},
      {m2dCollisionResponse::Rigid, m2dCollisionResponse::Clamp},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << U32(c.box) << " on " << U32(c.floor));
      m2dSceneGraph* graph = makeGraph();
      graph->setConstantForce(m2dVector(0.0f, 100.0f), true);
      // The floor's top is at 100 - 5 = 95 and y grows downwards. The box's lower edge starts at
      // 5, which gives the fall of 90 units.
      m2dSceneObject* floor = immovable(graph, m2dVector(0.0f, 100.0f), m2dVector(400.0f, 10.0f));
      floor->getPhysics().setCollisionResponse(c.floor);
      m2dSceneObject* box = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
      makeMover(box);
      box->getPhysics().setCollisionResponse(c.box);
      box->getPhysics().setRestitution(0.2f);
      // Falling 90 units takes about 1.34 s; then 1,000 steps at rest.
      for (U32 step = 0; step < 1200; ++step)
      {
         graph->onUpdateScene(0.016f);
         // Landing takes sqrt(2 * 90 / 100) = 1.34 s. Rebounds at restitution 0.2 would add about
         // 0.54, 0.11 and 0.02 s, so even a bouncing response is at rest well before step 200, at
         // 3.2 s.
         if (step >= 200)
         {
            ASSERT_NEAR(box->getPosition().y + 5.0f, 95.0f, 0.01f) << "step " << step;
            ASSERT_NEAR(box->getPosition().x, 0.0f, 0.01f);
         }
      }
   }
}
} // namespace
