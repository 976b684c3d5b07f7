// Script callbacks that delete objects, their parent or the whole graph while the
// graph walks its objects: clearing, removal of the graph, the release of mounted
// objects and safe deletions. Every walk ends cleanly (the sanitizer build checks that
// nothing freed is touched) and the scene keeps working afterwards.
#include "m2dSceneTestSupport.h"

namespace
{
/// A mounted object whose release deletes another object and its parent.
class VandalChild : public m2dSceneObject
{
public:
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
   SimObjectPtr<m2dSceneObject> victim;
   SimObjectPtr<m2dSceneGraph> graph;
};

class M2dSceneDeletionTest : public M2dSceneTest
{
protected:
   /// A graph named Arena with five objects V0..V4 of the script class Vandal.
   void buildArena()
   {
      eval("new m2dSceneGraph(Arena);"
           "for (%i = 0; %i < 5; %i++) new m2dSceneObject(\"V\" @ %i) { scenegraph = Arena; class = Vandal; };");
   }
   /// The scene still works: objects join, step through queries and leave.
   void useAnotherScene()
   {
      m2dSceneGraph* graph = makeGraph();
      m2dSceneObject* object = makeObjectIn(graph, m2dVector(0.0f, 0.0f));
      place(object, m2dVector(30.0f, 0.0f));
      EXPECT_EQ(inRect(graph, RectF(29.0f, -1.0f, 2.0f, 2.0f)), std::vector<m2dSceneObject*>{object});
      object->safeDelete();
      graph->processDeleteRequests(false);
      graph->deleteObject();
   }
};

TEST_F(M2dSceneDeletionTest, ClearingWhileRemovalCallbacksDeleteOthersAndTheGraph)
{
   eval("function Vandal::onRemove(%this) {"
        "  if (isObject(V2) && %this.getName() !$= \"V2\") V2.delete();"
        "  if (%this.getName() $= \"V3\" && isObject(Arena)) Arena.delete(); }");
   buildArena();
   eval("Arena.clearScene();");
   for (const char* name : {"Arena", "V0", "V1", "V2", "V3", "V4"})
      EXPECT_EQ(Sim::findObject(name), nullptr) << name;
   buildArena();
   eval("Arena.delete();");
   EXPECT_EQ(Sim::findObject("V0"), nullptr);
   useAnotherScene();
   eval("function Vandal::onRemove(%this) {}");
}

TEST_F(M2dSceneDeletionTest, SafeDeletionCallbacksDeleteQueuedObjectsAndTheGraph)
{
   eval("function Arena::onSafeDelete(%this, %id) {"
        "  $deletedBy = $deletedBy @ %id.getName();"
        "  if (isObject(V3)) V3.delete();"
        "  if (%id.getName() $= \"V1\") Arena.delete(); }");
   Con::setVariable("$deletedBy", "");
   buildArena();
   eval("for (%i = 0; %i < 5; %i++) (\"V\" @ %i).safeDelete();");
   m2dSceneGraph* arena = dynamic_cast<m2dSceneGraph*>(Sim::findObject("Arena"));
   arena->processDeleteRequests(false);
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
      first->victim = second;
      third->victim = first;
      if (deleteGraph)
         first->graph = graph;
      for (m2dSceneObject* child : {static_cast<m2dSceneObject*>(first), second, static_cast<m2dSceneObject*>(third)})
         child->mount(parent, m2dVector(0.0f, 0.0f), 0.0f, true, true, true, true);
      const SimObjectId parentId = parent->getId();
      const SimObjectId secondId = second->getId();
      graph->removeFromScene(parent);
      EXPECT_EQ(Sim::findObject(parentId), nullptr);
      EXPECT_EQ(Sim::findObject(secondId), nullptr);
      if (!deleteGraph)
      {
         EXPECT_EQ(graph->getSceneObjectCount(), 1u);
         graph->deleteObject();
      }
   }
   useAnotherScene();
}
} // namespace
