// The scene graph: draw-order keys and their reordering, the process list, the
// constant force, configuration, safe deletion and its script methods.
#include "M2d/scene/m2dSceneGraphDatablock.h"
#include "m2dSceneTestSupport.h"
#include "m2dTestSupport.h"

using m2dTest::expectNear;

namespace
{
/// An object that is still busy and asks its safe deletion to wait.
class BusyObject : public m2dSceneObject
{
public:
   // The object starts out not ready, so processDeleteRequests(false) leaves it alive until
   // finish() is called; passing true deletes it regardless.
   BusyObject() { setDeleteReady(false); }
   void finish() { setDeleteReady(true); }
};

class M2dSceneGraphTest : public M2dSceneTest
{
protected:
   // Keys come back in the order the objects are passed, not in drawing order, so each expected
   // entry belongs to a known object.
   std::vector<S32> keysOf(std::initializer_list<m2dSceneObject*> objects)
   {
      std::vector<S32> keys;
      for (m2dSceneObject* object : objects)
         keys.push_back(object->getDrawOrderKey());
      return keys;
   }
};

// A lower key is drawn further back. With the last object in front, keys count up from 0;
// otherwise they count down from -1, so each new object goes behind the earlier ones without
// changing their keys.
TEST_F(M2dSceneGraphTest, LaterObjectsAreDrawnInFrontOrBehind)
{
   for (bool lastInFront : {true, false})
   {
      m2dSceneGraph* graph = makeGraph();
      graph->initialise(20.0f, 256, true, lastInFront);
      m2dSceneObject* p = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
      m2dSceneObject* q = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
      m2dSceneObject* r = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
      EXPECT_EQ(keysOf({p, q, r}), lastInFront ? (std::vector<S32>{0, 1, 2}) : (std::vector<S32>{-1, -2, -3}));
   }
}

// Reordering hands the layer's existing keys round among its objects and makes no new ones, so
// each expected list is an arrangement of 0, 1 and 2.
TEST_F(M2dSceneGraphTest, ReorderingWithinALayerExchangesItsKeys)
{
   struct Case
   {
      const char* command;
      U32 moved; // 0 rear .. 2 front
      bool changed;
      std::vector<S32> keys;
   } cases[] = {
      {"FRONT", 2, false, {0, 1, 2}}, {"FRONT", 0, true, {2, 0, 1}},    {"BACK", 2, true, {1, 2, 0}},
      {"BACK", 0, false, {0, 1, 2}},  {"forward", 0, true, {1, 0, 2}}, {"FORWARD", 2, false, {0, 1, 2}},
      {"Backward", 1, true, {1, 0, 2}}, {"BACKWARD", 0, false, {0, 1, 2}},
   };
   // For example, FRONT on object 0 gives it key 2 and moves the others down one, {2, 0, 1}, while
   // FORWARD only swaps it with the next, {1, 0, 2}. An object already at that end reports no
   // change. Command names match in upper, lower or mixed case.
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.command << " " << c.moved);
      m2dSceneGraph* graph = makeGraph();
      m2dSceneObject* objects[3];
      for (m2dSceneObject*& object : objects)
         object = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
      // Made last, it has key 3. Moving it to layer 4 takes it out of the reordering, and its key
      // must stay as it is.
      m2dSceneObject* otherLayer = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
      otherLayer->setLayer(4);
      EXPECT_EQ(graph->setLayerDrawOrder(objects[c.moved], m2dSceneGraph::drawOrderCommandFromName(c.command)),
                c.changed);
      EXPECT_EQ(keysOf({objects[0], objects[1], objects[2]}), c.keys);
      EXPECT_EQ(otherLayer->getDrawOrderKey(), 3);
   }
}

TEST_F(M2dSceneGraphTest, ReorderingRefusesWhatItCannotOrder)
{
   m2dSceneGraph* graph = makeGraph();
   m2dSceneObject* single = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
   // An object alone in its layer has no other to change places with, so the call returns false.
   EXPECT_FALSE(graph->setLayerDrawOrder(single, m2dSceneGraph::DrawBack));
   m2dSceneObject* second = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
   m2dSceneObject* third = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
   // Taken off the process list, third can no longer be ordered, though it still belongs to the
   // scene. The two left are enough for the call on second to succeed.
   graph->removeFromProcessList(third);
   EXPECT_FALSE(graph->setLayerDrawOrder(third, m2dSceneGraph::DrawBack));
   EXPECT_TRUE(graph->setLayerDrawOrder(second, m2dSceneGraph::DrawBack));

   m2dSceneGraph* other = makeGraph();
   clearLines();
   // The object belongs to graph, not to other, so this is refused with a warning that names its
   // id.
   EXPECT_FALSE(other->setSceneDrawOrder(second, m2dSceneGraph::DrawFront));
   EXPECT_EQ(lines(), std::vector<std::string>{"m2dSceneGraph::setSceneDrawOrder - Selected object is not in "
                                               "specified scene! '" + std::string(second->getIdString()) + "'."});
}

// A lower layer number is nearer the front. The test follows mover from layer 5 into layer 2, then
// to the rearmost and the foremost layer.
TEST_F(M2dSceneGraphTest, SceneDrawOrderPassesOneObjectOfTheNearestLayer)
{
   m2dSceneGraph* graph = makeGraph();
   m2dSceneObject* rear = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
   m2dSceneObject* front = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
   m2dSceneObject* behind = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
   m2dSceneObject* mover = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
   rear->setLayer(2);
   front->setLayer(2);
   behind->setLayer(5);
   mover->setLayer(5);

   // With nothing before it in layer 5, mover goes on to the next layer that holds objects, which
   // is 2, skipping the empty layers 4 and 3. It passes only rear, the hindmost object there, and
   // so ends up between rear and front.
   EXPECT_TRUE(graph->setSceneDrawOrder(mover, m2dSceneGraph::DrawForward));
   EXPECT_EQ(mover->getLayer(), 2u);
   Vector<m2dSceneObject*> order;
   std::vector<m2dSceneObject*> layer2;
   graph->getProcessList(order);
   for (m2dSceneObject* object : order)
      if (object->getLayer() == 2)
         layer2.push_back(object);
   // The sort is stable, so objects with equal keys would keep their process list order.
   std::stable_sort(layer2.begin(), layer2.end(),
                    [](m2dSceneObject* a, m2dSceneObject* b) { return a->getDrawOrderKey() < b->getDrawOrderKey(); });
   EXPECT_EQ(layer2, (std::vector<m2dSceneObject*>{rear, mover, front}));

   // Back and front go to the ends of the layer range, 31 and 0, and not just to the last layer in
   // use.
   EXPECT_TRUE(graph->setSceneDrawOrder(mover, m2dSceneGraph::DrawBack));
   EXPECT_EQ(mover->getLayer(), 31u);
   EXPECT_TRUE(graph->setSceneDrawOrder(mover, m2dSceneGraph::DrawFront));
   EXPECT_EQ(mover->getLayer(), 0u);
   // Now mover is alone in layer 0 with nothing in front of it, so both commands report no change.
   EXPECT_FALSE(graph->setSceneDrawOrder(mover, m2dSceneGraph::DrawForward));
   EXPECT_FALSE(graph->setSceneDrawOrder(mover, m2dSceneGraph::DrawFront));
}

// Being on the process list and being in the scene are separate: the first can be switched off and
// on again, and neither can be changed through another graph.
TEST_F(M2dSceneGraphTest, ProcessListMethodsKeepToTheirOwnScene)
{
   m2dSceneGraph* graph = makeGraph();
   m2dSceneGraph* other = makeGraph();
   m2dSceneObject* object = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
   m2dSceneObject* stranger = makeObjectIn(other, m2dVector(0.0f, 0.0f));

   EXPECT_TRUE(graph->removeFromProcessList(object));
   EXPECT_EQ(graph->getSceneObjectCount(), 0u);
   EXPECT_EQ(object->getSceneGraph(), graph);
   // Off the process list, the object still belongs to the graph and is still found by a search of
   // the area.
   EXPECT_EQ(inRect(graph, RectF(-1.0f, -1.0f, 2.0f, 2.0f)), std::vector<m2dSceneObject*>{object});
   EXPECT_FALSE(graph->removeFromProcessList(object));
   // A graph neither adds nor removes an object of another scene; the count of other further down
   // confirms that it lost nothing.
   EXPECT_FALSE(graph->addToProcessList(stranger));
   EXPECT_FALSE(graph->removeFromProcessList(stranger));
   EXPECT_TRUE(graph->addToProcessList(object));
   EXPECT_EQ(graph->getSceneObjectCount(), 1u);
   EXPECT_EQ(other->getSceneObjectCount(), 1u);

   clearLines();
   // The object is in a scene, but not in this one, so it stays where it is and a warning is
   // logged.
   graph->removeFromScene(stranger);
   EXPECT_EQ(stranger->getSceneGraph(), other);
   EXPECT_EQ(lines(), std::vector<std::string>{"m2dSceneGraph::removeFromScene - Object '" +
                                               std::string(stranger->getIdString()) + "' is not in a SceneGraph!."});
   clearLines();
   // An object must leave its scene before it can join another; adding it directly is refused.
   graph->addToScene(stranger);
   EXPECT_EQ(lines(), std::vector<std::string>{"m2dSceneGraph::addToScene - Object '" +
                                               std::string(stranger->getIdString()) +
                                               "' is already in a SceneGraph!."});
}

TEST_F(M2dSceneGraphTest, AConfigurationSetsUpTheContainerAndSettings)
{
   eval("datablock m2dSceneGraphDatablock(Wide) { containerBinSize = 50; containerBinCount = 64;"
        "  useLayerSorting = false; scenePhysicsTargetFPS = 120; scenePhysicsFPSActive = true; };"
        "datablock m2dCollisionMaterialDatablock(Wrong) { friction = 1; };"
        "new m2dSceneGraph(Configured) { config = Wide; }; new m2dSceneGraph(Misconfigured) { config = Wrong; };");
   m2dSceneGraph* configured = dynamic_cast<m2dSceneGraph*>(Sim::findObject("Configured"));
   EXPECT_EQ(configured->getContainer().getBinSize(), 50.0f);
   EXPECT_EQ(configured->getContainer().getBinCount(), 64u);
   EXPECT_FALSE(configured->getUseLayerSorting());
   EXPECT_EQ(eval("return Configured.getScenePhysicsTargetFPS();"), "120");
   EXPECT_EQ(eval("return Configured.getScenePhysicsFPSActive();"), "1");
   // Wide does not set this field, so the value is the default of 3.
   EXPECT_EQ(eval("return Configured.getScenePhysicsMaxIterations();"), "3");

   // Wrong is a datablock of another class. The graph is still registered, but it logs a warning
   // and keeps the default of 256 bins.
   m2dSceneGraph* misconfigured = dynamic_cast<m2dSceneGraph*>(Sim::findObject("Misconfigured"));
   EXPECT_TRUE(capture.contains("m2dSceneGraph::onAdd() - m2dSceneGraph Datablock is invalid! (" +
                                std::string(misconfigured->getIdString()) + ")"));
   EXPECT_EQ(misconfigured->getContainer().getBinCount(), 256u);
   // The settings can still be changed afterwards, so a graph with a bad configuration remains
   // usable.
   eval("Misconfigured.setScenePhysicsLimitFPS(15); Misconfigured.setScenePhysicsMaxIterations(7);");
   EXPECT_EQ(eval("return Misconfigured.getScenePhysicsLimitFPS() SPC Misconfigured.getScenePhysicsMaxIterations();"),
             "15 7");
}

TEST_F(M2dSceneGraphTest, ConstantForcesFromScript)
{
   eval("new m2dSceneGraph(Pull);");
   m2dSceneGraph* graph = dynamic_cast<m2dSceneGraph*>(Sim::findObject("Pull"));
   // The angle is in degrees and wraps: 450 - 360 = 90, which points along positive x, giving (10,
   // 0). With no third argument the force is not gravitic.
   eval("Pull.setConstantForcePolar(450, 10);");
   expectNear(graph->getConstantForce(), m2dVector(10.0f, 0.0f));
   EXPECT_TRUE(graph->getConstantForceActive());
   EXPECT_FALSE(graph->getConstantForceGravitic());
   // A force of zero strength is inactive, yet the gravitic argument is still taken over.
   eval("Pull.setConstantForcePolar(90, 0, true);");
   EXPECT_FALSE(graph->getConstantForceActive());
   EXPECT_TRUE(graph->getConstantForceGravitic());
   eval("Pull.setConstantForce(\"3 -4\", 1);");
   EXPECT_EQ(eval("return Pull.getConstantForce();"), "3.000000 -4.000000");
   clearLines();
   // One number without a gravitic argument is too few parameters. The call only warns, and the
   // force of (3, -4) set before stays.
   eval("Pull.setConstantForce(\"3\");");
   EXPECT_EQ(lines(), std::vector<std::string>{"m2dSceneGraph::setConstantForce - Invalid number of parameters!"});
   expectNear(graph->getConstantForce(), m2dVector(3.0f, -4.0f));
}

TEST_F(M2dSceneGraphTest, ObjectListsFromScript)
{
   eval("new m2dSceneGraph(Listed);");
   m2dSceneGraph* graph = dynamic_cast<m2dSceneGraph*>(Sim::findObject("Listed"));
   EXPECT_EQ(eval("return Listed.getSceneObjectList();"), "");
   std::vector<m2dSceneObject*> objects;
   // The ids are chosen here so that the printed lists can be compared literally. An id must be
   // set before registration, which is why these objects are built step by step. Only the second
   // gets a name; the others print as (null).
   for (SimObjectId id : {100001u, 100002u, 100003u})
   {
      m2dSceneObject* object = new m2dSceneObject;
      object->setId(id);
      ASSERT_TRUE(object->registerObject(id == 100002u ? "Middle" : nullptr));
      Sim::getRootGroup()->addObject(object);
      graph->addToScene(object);
   }
   // Each id is followed by a space, the last one too.
   EXPECT_EQ(eval("return Listed.getSceneObjectList();"), "100001 100002 100003 ");
   EXPECT_EQ(eval("return Listed.getSceneObjectCount();"), "3");
   clearLines();
   eval("Listed.printProcessList();");
   EXPECT_EQ(lines(), (std::vector<std::string>{"processList - #0 - m2dSceneObject((null)) - 100001",
                                                "processList - #1 - m2dSceneObject(Middle) - 100002",
                                                "processList - #2 - m2dSceneObject((null)) - 100003"}));
   struct Case
   {
      const char* script;
      const char* warning;
   } cases[] = {
      {"Listed.addToScene(Nowhere);", "m2dSceneGraph::addToScene - Couldn't find/Invalid object 'Nowhere'."},
      {"Listed.removeFromScene(Listed);", "m2dSceneGraph::removeFromScene - Couldn't find/Invalid object 'Listed'."},
      {"Listed.setLayerDrawOrder(Middle, UP);", "m2dSceneGraph::setLayerDrawOrder - Invalid Draw-Order Command! 'UP'."},
      {"Listed.setSceneDrawOrder(Gone, BACK);", "m2dSceneGraph::setSceneDrawOrder - Couldn't find/Invalid object 'Gone'."},
   };
   // Each call must log exactly one line. Listed exists but is a graph and not a scene object, so
   // it gets the same warning as a name that is not found.
   for (const Case& c : cases)
   {
      clearLines();
      eval(c.script);
      EXPECT_EQ(lines(), std::vector<std::string>{c.warning});
   }
   eval("Listed.removeFromProcessList(Middle); Listed.removeFromProcessList(Nowhere);");
   EXPECT_EQ(eval("return Listed.getSceneObjectList();"), "100001 100003 ");
   // With false the scene lets its objects go without deleting them, so 100001 still exists and
   // can be added again; without an argument clearScene() deletes them.
   eval("Listed.clearScene(false);");
   EXPECT_EQ(eval("return Listed.getSceneObjectCount() SPC isObject(100001);"), "0 1");
   eval("Listed.addToScene(100001); Listed.clearScene();");
   EXPECT_EQ(eval("return isObject(100001);"), "0");
}

TEST_F(M2dSceneGraphTest, SafeDeletionsWaitForTheNextPassAndForTheObject)
{
   // The callback appends each id to a variable, which records how often and in which order it
   // ran.
   eval("new m2dSceneGraph(Stage);"
        "function Stage::onSafeDelete(%this, %id) { $safeDeleted = $safeDeleted @ %id @ \" \"; }");
   m2dSceneGraph* graph = dynamic_cast<m2dSceneGraph*>(Sim::findObject("Stage"));
   m2dSceneObject* object = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
   BusyObject* busy = makeObjectIn<BusyObject>(graph, m2dVector(0.0f, 0.0f));
   const SimObjectId objectId = object->getId();
   const std::string id = object->getIdString();
   Con::setVariable("$safeDeleted", "");

   // Asking twice must not delete twice: the callback's record below holds the id once.
   object->safeDelete();
   object->safeDelete();
   busy->safeDelete();
   EXPECT_TRUE(object->isDeleteRequested());
   // Both objects vanish from area searches at the request, before either is deleted.
   EXPECT_TRUE(inRect(graph, RectF(-1.0f, -1.0f, 2.0f, 2.0f)).empty());
   graph->processDeleteRequests(false);
   EXPECT_EQ(Sim::findObject(objectId), nullptr);
   EXPECT_EQ(Con::getVariable("$safeDeleted"), id + " ");
   EXPECT_TRUE(busy->isProperlyAdded());
   // A request that had to wait stays pending; it is neither dropped nor carried out by a further
   // pass while the object is busy.
   graph->processDeleteRequests(false);
   EXPECT_TRUE(busy->isProperlyAdded());

   // The id is copied first, because the pass below deletes busy and its own string may not be
   // read after that.
   const std::string busyId = busy->getIdString();
   busy->finish();
   graph->processDeleteRequests(false);
   EXPECT_EQ(Con::getVariable("$safeDeleted"), id + " " + busyId + " ");

   BusyObject* forced = makeObjectIn<BusyObject>(graph, m2dVector(0.0f, 0.0f));
   const SimObjectId forcedId = forced->getId();
   forced->safeDelete();
   // With true the pass does not wait for the object to be ready, so even one that never calls
   // finish() is deleted.
   graph->processDeleteRequests(true);
   EXPECT_EQ(Sim::findObject(forcedId), nullptr);
   eval("Stage.delete();");
   // Console variables outlive the graph, so the record is emptied for later tests.
   Con::setVariable("$safeDeleted", "");
}
} // namespace
