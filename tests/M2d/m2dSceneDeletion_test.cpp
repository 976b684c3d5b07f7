// Script callbacks that delete objects, their parent or the whole graph while the
// graph walks its objects: clearing, removal of the graph, the release of mounted
// objects and safe deletions. Every walk ends cleanly (the sanitizer build checks that
// nothing freed is touched) and the scene keeps working afterwards.
#include "M2d/scene/m2dSceneTicker.h"
#include "m2dSceneTestSupport.h"

namespace
{
/// A mounted object whose release deletes another object and its parent.
class VandalChild : public m2dSceneObject
{
public:
   // The base release runs first, then the deletions go outwards: a sibling, the parent whose
   // removal is under way, and the graph that walks them both. The isProperlyAdded() tests keep an
   // object that is already being removed from being deleted a second time.
   void onMountParentRemoved(m2dSceneObject* parent) override
   {
      m2dSceneObject::onMountParentRemoved(parent);
      if (victim && victim->isProperlyAdded())
         victim->deleteObject();
      if (parent->isProperlyAdded())
         parent->deleteObject();
      if (graph && graph->isProperlyAdded())
         graph->deleteObject();
   }
   // A SimObjectPtr turns null when its object is deleted, so a victim that another callback took
   // first is skipped instead of reached through a stale pointer. Left unset, it makes the release
   // spare that target.
   SimObjectPtr<m2dSceneObject> victim;
   SimObjectPtr<m2dSceneGraph> graph;
};

class M2dSceneDeletionTest : public M2dSceneTest
{
protected:
   /// A graph named Arena with five objects V0..V4 of the script class Vandal.
   void buildArena()
   {
      // The class field links each object to the script namespace Vandal, which is how a test's
      // Vandal::onRemove gets called. The names are global, so an earlier Arena and its objects
      // must be gone before this runs again.
      eval("new m2dSceneGraph(Arena);"
           "for (%i = 0; %i < 5; %i++) new m2dSceneObject(\"V\" @ %i) { scenegraph = Arena; class = Vandal; };");
   }
   /// The scene still works: objects join, step through queries and leave.
   void useAnotherScene()
   {
      m2dSceneGraph* graph = makeGraph();
      m2dSceneObject* object = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
      // The query covers x from 29 to 31, around the new position and not the old one at 0, so a
      // hit shows that the move reached the container.
      place(object, m2dVector(30.0f, 0.0f));
      EXPECT_EQ(inRect(graph, RectF(29.0f, -1.0f, 2.0f, 2.0f)), std::vector<m2dSceneObject*>{object});
      // safeDelete() only queues the object; the deletion happens in processDeleteRequests().
      object->safeDelete();
      graph->processDeleteRequests(false);
      graph->deleteObject();
   }
};

TEST_F(M2dSceneDeletionTest, ClearingWhileRemovalCallbacksDeleteOthersAndTheGraph)
{
   // Whichever object other than V2 is removed first takes V2 with it, so the walk loses a member
   // it may not have reached. V3's removal then deletes the graph from inside its own
   // clearScene(). The name test stops V2 from deleting itself again.
   eval("function Vandal::onRemove(%this) {"
        "  if (isObject(V2) && %this.getName() !$= \"V2\") V2.delete();"
        "  if (%this.getName() $= \"V3\" && isObject(Arena)) Arena.delete(); }");
   buildArena();
   eval("Arena.clearScene();");
   for (const char* name : {"Arena", "V0", "V1", "V2", "V3", "V4"})
      EXPECT_EQ(Sim::findObject(name), nullptr) << name;
   // The names are free again, so the same callbacks now run with the graph's own deletion as the
   // start.
   buildArena();
   eval("Arena.delete();");
   EXPECT_EQ(Sim::findObject("V0"), nullptr);
   useAnotherScene();
   // The empty body replaces the deleting one, so Vandal objects built later are removed without
   // side effects.
   eval("function Vandal::onRemove(%this) {}");
}

TEST_F(M2dSceneDeletionTest, SafeDeletionCallbacksDeleteQueuedObjectsAndTheGraph)
{
   // V0's callback deletes V3 while V3 is still queued, and V1's deletes the graph whose queue is
   // being worked through.
   eval("function Arena::onSafeDelete(%this, %id) {"
        "  $deletedBy = $deletedBy @ %id.getName();"
        "  if (isObject(V3)) V3.delete();"
        "  if (%id.getName() $= \"V1\") Arena.delete(); }");
   Con::setVariable("$deletedBy", "");
   buildArena();
   eval("for (%i = 0; %i < 5; %i++) (\"V\" @ %i).safeDelete();");
   m2dSceneGraph* arena = dynamic_cast<m2dSceneGraph*>(Sim::findObject("Arena"));
   // The graph is deleted during this call, so arena dangles afterwards and the checks below look
   // objects up by name.
   arena->processDeleteRequests(false);
   // V0 and V1 are reported in queue order. V3 died without a turn, and V2 and V4 went with the
   // graph, so none of these three adds its name.
   EXPECT_EQ(Con::getVariable("$deletedBy"), std::string("V0V1"));
   for (const char* name : {"Arena", "V0", "V1", "V2", "V3", "V4"})
      EXPECT_EQ(Sim::findObject(name), nullptr) << name;
   useAnotherScene();
}

TEST_F(M2dSceneDeletionTest, ReleasedMountsDeleteTheirParentSiblingsAndGraph)
{
   for (bool deleteGraph : {false, true})
   {
      SCOPED_TRACE(deleteGraph);
      m2dSceneGraph* graph = makeGraph();
      m2dSceneObject* parent = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
      VandalChild* first = makeObjectIn<VandalChild>(graph, m2dVector(10.0f, 0.0f));
      m2dSceneObject* second = makeObjectIn(graph, m2dVector(20.0f, 0.0f));
      VandalChild* third = makeObjectIn<VandalChild>(graph, m2dVector(30.0f, 0.0f));
      // The victims form a chain: first deletes second, and third deletes first.
      first->victim = second;
      third->victim = first;
      if (deleteGraph)
         first->graph = graph;
      for (m2dSceneObject* child : {static_cast<m2dSceneObject*>(first), second, static_cast<m2dSceneObject*>(third)})
         child->mount(parent, m2dVector(0.0f, 0.0f), 0.0f, true, true, true, true);
      // The ids are read while the objects live, since both pointers dangle after the removal.
      const SimObjectId parentId = parent->getId();
      const SimObjectId secondId = second->getId();
      // This only takes the parent out of the scene; its deletion, checked next, comes from a
      // child's release callback.
      graph->removeFromScene(parent);
      EXPECT_EQ(Sim::findObject(parentId), nullptr);
      EXPECT_EQ(Sim::findObject(secondId), nullptr);
      if (!deleteGraph)
      {
         // Of the four objects, the parent, second and first are deleted by callbacks, which
         // leaves third, nobody's victim. In the other round the graph is gone too, and its
         // pointer must not be used.
         EXPECT_EQ(graph->getSceneObjectCount(), 1u);
         graph->deleteObject();
      }
   }
   useAnotherScene();
}
TEST_F(M2dSceneDeletionTest, StepCallbacksDeleteAnythingAndTheStepsGoOn)
{
   // The action is read from $action at each call, so one set of functions serves all the cases. A
   // world limit has no partner and passes the object twice, which is why "partner" makes Far
   // delete itself.
   eval("function Crasher::onCollision(%this, %other) { doAction(%this, %other); }"
        "function Crasher::onWorldLimit(%this, %mode, %side) { doAction(%this, %this); }"
        "function doAction(%this, %other) {"
        "  switch$ ($action) {"
        "  case \"self\": %this.delete();"
        "  case \"partner\": if (isObject(%other)) %other.delete();"
        "  case \"others\": if (isObject(Bystander)) Bystander.delete(); if (isObject(Mover)) Mover.delete();"
        "  case \"graph\": if (isObject(Arena)) Arena.delete();"
        "  case \"otherGraph\": if (isObject(Elsewhere)) Elsewhere.delete(); } }");
   m2dSceneTicker::create();
   m2dSceneTicker::get()->advanceTime(0.0f); // the first time event of the process
   struct Case
   {
      const char* action;
      // Compared as one string, so the names must stand in the order of the lookup loop below,
      // with single spaces between them.
      const char* gone; // after the frames
   } cases[] = {
      // Far deletes itself at its world limit; Mover falls onto Bystander. The objects
      // start on top of each other; callbacks run after the step, so Bystander, deleted
      // by Left's, has pushed Left away from Right by then.
      {"self", "Left Right Mover Far"},
      {"partner", "Mover Bystander Far"},
      {"others", "Mover Bystander"},
      {"graph", "Arena Left Right Mover Bystander"},
      {"otherGraph", "Elsewhere Far"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.action);
      Con::setVariable("$action", c.action);
      // Bystander has no script class and so deletes nothing itself. Far lives in a second graph,
      // so that a callback raised in one graph can delete the other between steps.
      eval("new m2dSceneGraph(Arena); new m2dSceneGraph(Elsewhere);"
           "new m2dSceneObject(Left) { scenegraph = Arena; class = Crasher; };"
           "new m2dSceneObject(Right) { scenegraph = Arena; class = Crasher; };"
           "new m2dSceneObject(Mover) { scenegraph = Arena; class = Crasher; };"
           "new m2dSceneObject(Bystander) { scenegraph = Arena; };"
           "new m2dSceneObject(Far) { scenegraph = Elsewhere; class = Crasher; };");
      struct Setup
      {
         const char* name;
         m2dVector position, velocity;
      } setups[] = {
         {"Left", m2dVector(-20.0f, 0.0f), m2dVector(500.0f, 0.0f)},
         {"Right", m2dVector(20.0f, 0.0f), m2dVector(-500.0f, 0.0f)},
         {"Mover", m2dVector(0.0f, 40.0f), m2dVector(0.0f, -900.0f)},
         {"Bystander", m2dVector(0.0f, -40.0f), m2dVector()},
         {"Far", m2dVector(0.0f, 0.0f), m2dVector(2000.0f, 0.0f)},
      };
      for (const Setup& setup : setups)
      {
         m2dSceneObject* object = m2dSceneObject::findSceneObject(setup.name);
         object->setCollisionActive(true, true);
         object->setCollisionPhysics(true, true);
         object->setCollisionCallback(true);
         object->getPhysics().setLinearVelocity(setup.velocity);
      }
      m2dSceneObject::findSceneObject("Far")->setWorldLimit(m2dWorldLimitMode::Clamp, m2dVector(-50.0f, -50.0f),
                                                            m2dVector(50.0f, 50.0f), true);
      // Twenty frames make 0.32 seconds, in which Far would cover 640 units at its speed of 2000,
      // far more than the 100 between its limits.
      for (U32 frame = 0; frame < 20; ++frame)
         m2dSceneTicker::get()->advanceTime(0.016f);
      std::string gone;
      for (const char* name : {"Arena", "Elsewhere", "Left", "Right", "Mover", "Bystander", "Far"})
         if (!Sim::findObject(name))
            gone += gone.empty() ? name : std::string(" ") + name;
      EXPECT_EQ(gone, c.gone);
      // Which graph survives depends on the case. Deleting a graph takes its objects along, which
      // frees the names for the next case.
      eval("if (isObject(Arena)) Arena.delete(); if (isObject(Elsewhere)) Elsewhere.delete();");
   }
   useAnotherScene();
   m2dSceneTicker::destroy();
}
} // namespace
