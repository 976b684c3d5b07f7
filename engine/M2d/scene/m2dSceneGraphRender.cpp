// The render pass of a scene graph and the scene windows that show it.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "console/objects/simDeferredDelete.h"

#include <algorithm>

namespace
{
/// Underlays are drawn just before this layer: above the layers behind it.
constexpr U32 UnderlayLayer = 18;

/// The objects of every graph's current pass that reported an underlay.
Vector<m2dSceneObject*> gUnderlays;

struct RenderGathering
{
   Vector<m2dSceneObject*>* layers;
   bool found = false;
};

void gatherForRender(m2dSceneObject* object, void* data)
{
   RenderGathering& gathering = *static_cast<RenderGathering*>(data);
   gathering.found = true;
   gathering.layers[object->getLayer()].push_back(object);
   if (object->hasUnderlay())
      gUnderlays.push_back(object);
}

/// Objects of one render run key waiting to be drawn together, with their clips.
struct RenderRun
{
   Vector<m2dSceneObject*> objects;
   Vector<RectF> clips;
   const void* key = nullptr;

   /// Draws what waits, as objects or as underlays.
   void flush(const RectF& view, bool underlays)
   {
      if (objects.empty())
         return;
      if (underlays)
         objects[0]->renderUnderlayRun(objects.address(), objects.size());
      else
         objects[0]->renderObjectRun(objects.address(), clips.address(), objects.size(), view);
      objects.clear();
      clips.clear();
   }

   /// Draws `object` in its turn: held while it joins the run, else after what waits.
   void add(m2dSceneObject* object, const RectF& clip, const RectF& view, bool underlays)
   {
      const void* objectKey = object->getRenderRunKey();
      if (objectKey != key)
         flush(view, underlays);
      key = objectKey;
      if (!objectKey)
      {
         if (underlays)
            object->renderUnderlay();
         else
            object->renderObject(view, clip);
         return;
      }
      objects.push_back(object);
      clips.push_back(clip);
   }
};

RenderRun gRenderRun;

bool drawsBefore(const m2dSceneObject* a, const m2dSceneObject* b)
{
   return a->getDrawOrderKey() < b->getDrawOrderKey();
}
} // namespace

void m2dSceneGraph::renderScene(const RectF& view, U32 layerMask, U32 groupMask, m2dSceneStats& stats)
{
   // The hook and objects drawing may run script that deletes them, or this graph:
   // freed only after the pass.
   SimDeferredDelete::Scope scope;
   onPreRenderScene(view, layerMask, groupMask, stats);
   stats.renderConsidered = 0;
   stats.renderDrawn = 0;
   stats.renderSorted = 0;
   for (Vector<m2dSceneObject*>& layer : mRenderLayers)
      layer.clear();
   gUnderlays.clear();

   RenderGathering gathering{mRenderLayers};
   mContainer.findObjectsInRect(view, layerMask, groupMask, false, false, gatherForRender, &gathering);
   if (gathering.found)
   {
      for (S32 layerIndex = S32(m2dSceneObject::MaxLayers) - 1; layerIndex >= 0; --layerIndex)
      {
         const U32 layer = U32(layerIndex);
         if (layer == UnderlayLayer)
         {
            gRenderRun.flush(view, false);
            for (m2dSceneObject* object : gUnderlays)
               if (!object->isRemoved())
                  gRenderRun.add(object, view, view, true);
            gRenderRun.flush(view, true);
         }
         Vector<m2dSceneObject*>& objects = mRenderLayers[layer];
         if (mUseLayerSorting && objects.size() > 1)
         {
            std::stable_sort(objects.begin(), objects.end(), drawsBefore);
            stats.renderSorted += objects.size();
         }
         for (m2dSceneObject* object : objects)
         {
            ++stats.renderConsidered;
            if (object->isRemoved() || object->isDeleteRequested() || !object->hasUpdated())
               continue;
            RectF clip = view;
            if (!object->isAlwaysScope() && !clip.intersect(object->getWorldClipRect()))
               continue;
            gRenderRun.add(object, object->isAlwaysScope() ? view : clip, view, false);
            ++stats.renderDrawn;
         }
         if (layer == 0 || drawsAfterLayer(layer))
            gRenderRun.flush(view, false);
         onLayerRendered(view, layer, stats);
      }
      m2dSceneObject::resetBlendOptions();
   }
   stats.renderHitPercent =
      stats.renderConsidered ? 100.0f / F32(stats.renderConsidered) * F32(stats.renderDrawn) : 100.0f;
}

//------------------------------------------------------------------------------
// Scene windows

void m2dSceneGraph::attachSceneWindow(m2dSceneWindow* window)
{
   if (!isSceneWindowAttached(window))
      mSceneWindows.push_back(window);
}

void m2dSceneGraph::detachSceneWindow(m2dSceneWindow* window)
{
   for (U32 i = 0; i < mSceneWindows.size();)
   {
      if (mSceneWindows[i].isNull() || mSceneWindows[i] == window)
         mSceneWindows.erase(i);
      else
         ++i;
   }
}

bool m2dSceneGraph::isSceneWindowAttached(m2dSceneWindow* window) const
{
   for (const SimObjectPtr<m2dSceneWindow>& attached : mSceneWindows)
      if (attached == window)
         return true;
   return false;
}

void m2dSceneGraph::detachSceneWindows()
{
   // Each window takes itself out of the list.
   const Vector<SimObjectPtr<m2dSceneWindow>> windows = mSceneWindows;
   for (m2dSceneWindow* window : windows)
      if (window)
         window->resetSceneGraph();
   mSceneWindows.clear();
}

m2dSceneWindow* m2dSceneGraph::getCurrentRenderWindow() const
{
   return mCurrentRenderWindow;
}

void m2dSceneGraph::setCurrentRenderWindow(m2dSceneWindow* window)
{
   mCurrentRenderWindow = window;
}
