// Mouse events of the scene window: script callbacks on the window in world
// coordinates, and on every scene object under the mouse that asked for them, with
// enter and leave as the objects under the mouse change.
#include "M2d/scene/m2dMouseCallback.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "console/objects/simDeferredDelete.h"
#include "gui/core/guiCanvas.h"

namespace
{
// SimObjectPtr entries read null once their object is deleted, so a list can be walked while
// callbacks delete what it names.
typedef Vector<SimObjectPtr<m2dSceneObject>> ObjectList;

// Compares by identity. An entry whose object has gone reads null, so it matches no live object.
bool listHolds(const ObjectList& list, const m2dSceneObject* object)
{
   for (const SimObjectPtr<m2dSceneObject>& entry : list)
      if (entry == object)
         return true;
   return false;
}
} // namespace

void m2dSceneWindow::onMouseDown(const GuiEvent& event)
{
   // The lock is taken before the callbacks run: handleMouse may end with this window freed, so
   // nothing here may touch a member after it.
   if (mLockMouse)
      mouseLock();
   handleMouse("onMouseDown", event, true);
}

void m2dSceneWindow::onMouseUp(const GuiEvent& event)
{
   // Unlocked first for the same reason, and so that the script already meets the window without
   // the lock.
   if (mLockMouse)
      mouseUnlock();
   handleMouse("onMouseUp", event, true);
}

void m2dSceneWindow::onMouseMove(const GuiEvent& event)
{
   handleMouse("onMouseMove", event, true);
}

void m2dSceneWindow::onMouseDragged(const GuiEvent& event)
{
   handleMouse("onMouseDragged", event, true);
}

void m2dSceneWindow::onRightMouseDown(const GuiEvent& event)
{
   if (mLockMouse)
      mouseLock();
   handleMouse("onRightMouseDown", event, true);
}

void m2dSceneWindow::onRightMouseUp(const GuiEvent& event)
{
   if (mLockMouse)
      mouseUnlock();
   handleMouse("onRightMouseUp", event, true);
}

void m2dSceneWindow::onRightMouseDragged(const GuiEvent& event)
{
   handleMouse("onRightMouseDragged", event, true);
}

void m2dSceneWindow::onMouseEnter(const GuiEvent& event)
{
   // Objects are left out because their own enter and leave come from comparing picks in
   // sendObjectMouseEvent. Passing true would give a newly picked object onMouseEnter twice.
   handleMouse("onMouseEnter", event, false);
}

void m2dSceneWindow::onMouseLeave(const GuiEvent& event)
{
   handleMouse("onMouseLeave", event, false);
}

// Sends an event under a name the caller chooses along the same route as the window's own events,
// so both switches and the object filter apply to it.
void m2dSceneWindow::dispatchMouseEvent(const char* callback, const GuiEvent& event)
{
   handleMouse(callback, event, true);
}

void m2dSceneWindow::handleMouse(const char* callback, const GuiEvent& event, bool objectsToo)
{
   // Callbacks may delete this window: it is freed only after the event.
   SimDeferredDelete::Scope scope;
   if (mUseWindowMouseEvents)
      sendWindowMouseEvent(callback, event);
   // The window's callback has run by now and may have removed the window. Asking isRemoved() is
   // possible only because the scope above still holds the memory.
   if (objectsToo && mUseObjectMouseEvents && !isRemoved())
      sendObjectMouseEvent(callback, event);
}

// Turns the canvas position into one relative to the window, then into world coordinates. With the
// window's corner at (100, 50), an event at (130, 70) is local (30, 20). Without a scene graph
// that local point is the result.
m2dVector m2dSceneWindow::eventWorldPoint(const GuiEvent& event) const
{
   const Point2I local = globalToLocalCoord(event.mousePoint);
   const m2dVector point(F32(local.x), F32(local.y));
   return mSceneGraph.isNull() ? point : windowToWorldPoint(point);
}

void m2dSceneWindow::sendWindowMouseEvent(const char* callback, const GuiEvent& event)
{
   // Has to come before eventWorldPoint, as in getMousePosition, so that the point is converted
   // with the current view.
   calculateCurrentView();
   m2dExecuteMouseCallback(this, callback, event, eventWorldPoint(event));
}

// Picks the objects at the point, compares them with those of the last event, then sends leaves,
// enters and the event itself, in that order. With A and B before and B and C now, all wanting
// events, A gets onMouseLeave, C gets onMouseEnter, and then B and C get the callback.
void m2dSceneWindow::sendObjectMouseEvent(const char* callback, const GuiEvent& event)
{
   m2dSceneGraph* graph = mSceneGraph;
   if (!graph)
      return;
   const m2dVector world = eventWorldPoint(event);
   graph->pickPoint(world.x, world.y, mObjectMouseGroupMask, mObjectMouseLayerMask, mObjectMouseUseInvisible);
   // The graph's pick results are copied and cleared before any script runs, so a callback that
   // picks again cannot disturb the loops below.
   ObjectList picked;
   for (m2dSceneObject* object : graph->getPickResults())
      picked.push_back(object);
   graph->clearPickResults();

   // The old set is copied and the member rebuilt before the first callback. A script that asks
   // for the count sees the new set, and one that changes a mouse setting clears only the member,
   // not the lists being walked.
   const ObjectList previous = mObjectsUnderMouse;
   mObjectsUnderMouse.clear();
   // Only objects that want events are remembered. One that turns them on while already under the
   // mouse is therefore missing from the previous set and gets onMouseEnter with the next event.
   for (const SimObjectPtr<m2dSceneObject>& object : picked)
      if (object->getUseMouseEvents())
         mObjectsUnderMouse.push_back(object);

   // A callback may delete any object, this window or the graph: what is gone gets nothing.
   SimObjectPtr<m2dSceneGraph> liveGraph(graph);
   // Checks everything again before each call, since the callback just run may have deleted the
   // object, switched its events off or removed the window.
   auto deliver = [&](m2dSceneObject* object, const char* name) {
      if (isRemoved() || liveGraph.isNull() || !object || !object->getUseMouseEvents())
         return;
      object->sendMouseEvent(name, event, world);
   };
   for (const SimObjectPtr<m2dSceneObject>& object : previous)
      if (!listHolds(picked, object))
         deliver(object, "onMouseLeave");
   for (const SimObjectPtr<m2dSceneObject>& object : picked)
      if (!listHolds(previous, object))
         deliver(object, "onMouseEnter");
   // Goes to newly entered objects too, so an object hears onMouseEnter before, say, its first
   // onMouseDown.
   for (const SimObjectPtr<m2dSceneObject>& object : picked)
      deliver(object, callback);
}

void m2dSceneWindow::setUseWindowMouseEvents(bool on)
{
   // A real change forgets the objects without sending them onMouseLeave. Those still picked at
   // the next object event get onMouseEnter again, while setting the same value keeps the list.
   if (on != mUseWindowMouseEvents)
      mObjectsUnderMouse.clear();
   mUseWindowMouseEvents = on;
}

void m2dSceneWindow::setUseObjectMouseEvents(bool on)
{
   if (on != mUseObjectMouseEvents)
      mObjectsUnderMouse.clear();
   mUseObjectMouseEvents = on;
}

// Takes effect at the next event: a remembered object that the new filter no longer picks gets
// onMouseLeave then.
void m2dSceneWindow::setObjectMouseEventFilter(U32 groupMask, U32 layerMask, bool useInvisible)
{
   mObjectMouseGroupMask = groupMask;
   mObjectMouseLayerMask = layerMask;
   mObjectMouseUseInvisible = useInvisible;
}

m2dVector m2dSceneWindow::getMousePosition()
{
   calculateCurrentView();
   GuiCanvas* canvas = getRoot();
   // A window that is on no canvas has no cursor to ask, so the answer is (0, 0).
   if (!canvas)
      return m2dVector();
   GuiEvent event;
   event.mousePoint = canvas->getCursorPos();
   return eventWorldPoint(event);
}

U32 m2dSceneWindow::getObjectsUnderMouseCount() const
{
   U32 count = 0;
   // Objects deleted since the last event are still in the list as null entries and are not
   // counted.
   for (const SimObjectPtr<m2dSceneObject>& object : mObjectsUnderMouse)
      count += object.isNull() ? 0 : 1;
   return count;
}
