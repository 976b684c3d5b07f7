/*
 * Steps the listed scene graphs through one ticker object, held in a file-level pointer from
 * create to destroy. The first graph added registers that object and the removal of the last one
 * unregisters it, without deleting it. A frame calls beginFrame and later advanceScenes, which
 * runs the second hook only when advanceTime reports an unpaused step.
 */
#include "M2d/scene/m2dSceneTicker.h"

#include "M2d/scene/m2dSceneGraph.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "console/objects/simDeferredDelete.h"

IMPLEMENT_CO_NETOBJECT_V1(m2dSceneTicker);

namespace
{
m2dSceneTicker* gTicker = nullptr;
m2dSceneTicker::FrameHooks gFrameHooks;

// A nonzero id is not enough: the id may by now belong to another object, so the lookup must
// return this very one.
bool isRegistered(SimObject* object)
{
   return object->getId() && Sim::isInitialized() && Sim::findObject(object->getId()) == object;
}
} // namespace

void m2dSceneTicker::create()
{
   if (!gTicker)
      gTicker = new m2dSceneTicker;
}

void m2dSceneTicker::destroy()
{
   if (!gTicker)
      return;
   if (isRegistered(gTicker))
      gTicker->unregisterObject();
   delete gTicker;
   gTicker = nullptr;
}

m2dSceneTicker* m2dSceneTicker::get()
{
   return gTicker;
}

bool m2dSceneTicker::onAdd()
{
   // create sets the pointer without registering, so the engine's ticker already matches when
   // addSceneGraph registers it.
   if (this != gTicker)
   {
      Con::errorf("m2dSceneTicker::onAdd() - The scene ticker is made by the engine, not by script.");
      return false;
   }
   return Parent::onAdd();
}

void m2dSceneTicker::addSceneGraph(m2dSceneGraph* graph)
{
   if (!isRegistered(this))
   {
      // A new object model may have given the old id away.
      if (getId() && Sim::findObject(getId()))
         setId(0);
      registerObject();
   }
   if (mGraphs.find_next(graph) < 0)
      mGraphs.push_back(graph);
}

void m2dSceneTicker::removeSceneGraph(m2dSceneGraph* graph)
{
   const S32 index = mGraphs.find_next(graph);
   if (index >= 0)
      mGraphs.erase(U32(index));
   if (mGraphs.empty() && isRegistered(this))
      unregisterObject();
}

bool m2dSceneTicker::advanceTime(F32 elapsed)
{
   if (mSkipFirst)
   {
      mSkipFirst = false;
      return false;
   }
   // Graphs that a callback deletes meanwhile are skipped, and freed when all is done.
   SimDeferredDelete::Scope scope;
   // Callbacks may add or remove graphs during the loop, which would disturb mGraphs. The copy
   // stays fixed, and its pointers turn null for deleted graphs.
   Vector<SimObjectPtr<m2dSceneGraph>> graphs;
   for (m2dSceneGraph* graph : mGraphs)
      graphs.push_back(graph);
   for (m2dSceneGraph* graph : graphs)
      if (graph && !graph->isRemoved() && (!mSimPaused || graph->getDoUpdateWhenPaused()))
         graph->onUpdateScene(elapsed);
   return !mSimPaused;
}

void m2dSceneTicker::setFrameHooks(const FrameHooks& hooks)
{
   gFrameHooks = hooks;
}

void m2dSceneTicker::beginFrame()
{
   if (gFrameHooks.beforeFrame)
      gFrameHooks.beforeFrame();
}

bool m2dSceneTicker::advanceScenes(F32 elapsed)
{
   if (!gTicker || !gTicker->advanceTime(elapsed))
      return false;
   if (gFrameHooks.afterScenes)
      gFrameHooks.afterScenes();
   return true;
}
