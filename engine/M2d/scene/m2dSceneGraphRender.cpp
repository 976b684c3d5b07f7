// The render pass of a scene graph and the scene windows that show it.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "console/objects/simDeferredDelete.h"
#include "vgx/vgxDrawPlan.h"

#include <algorithm>
#include <vector>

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

/// Objects waiting to be drawn, in runs of one render run key. Objects that say where
/// they draw are placed by a plan: one joins an earlier run of its key unless it meets
/// an object drawn after that run, so objects that may share a pixel keep their order.
/// An object that does not say meets every other: what waits is drawn before it, and
/// only the objects of its key that follow it at once join its run. Objects without a
/// key draw alone.
struct RenderRun
{
   struct Held
   {
      m2dSceneObject* object;
      RectF clip;
   };
   std::vector<Held> held;
   /// Whether what waits is a run of objects that do not say where they draw, all of
   /// `blindKey`; otherwise the plan has placed every object that waits.
   bool blind = false;
   const void* blindKey = nullptr;
   /// The plan's kinds: a run key's place in `keys` plus one.
   std::vector<const void*> keys;
   VgxDrawPlan plan;
   /// Boxes nearer than this (a window pixel in world units) count as meeting; with
   /// none, no object is placed.
   F32 margin = 0.0f;
   /// The objects of a pass, handed to its run.
   Vector<m2dSceneObject*> objects;
   Vector<RectF> clips;

   U32 kindOf(const void* key)
   {
      if (!key)
         return VgxDrawPlan::AloneKind;
      const auto found = std::find(keys.begin(), keys.end(), key);
      if (found != keys.end())
         return U32(found - keys.begin()) + 1;
      keys.push_back(key);
      return U32(keys.size());
   }

   /// Draws the objects gathered for a pass: as a run of the key, or each alone.
   void drawPass(const void* key, const RectF& view, bool underlays)
   {
      if (key && underlays)
         objects[0]->renderUnderlayRun(objects.address(), objects.size());
      else if (key)
         objects[0]->renderObjectRun(objects.address(), clips.address(), objects.size(), view);
      else
         for (U32 i = 0; i < objects.size(); ++i)
         {
            if (underlays)
               objects[i]->renderUnderlay();
            else
               objects[i]->renderObject(view, clips[i]);
         }
      objects.clear();
      clips.clear();
   }

   /// Draws what waits, as objects or as underlays.
   void flush(const RectF& view, bool underlays)
   {
      if (held.empty())
         return;
      if (blind)
      {
         for (const Held& waiting : held)
         {
            objects.push_back(waiting.object);
            clips.push_back(waiting.clip);
         }
         drawPass(blindKey, view, underlays);
      }
      else
      {
         plan.settle([](U32, U32) { return true; });
         for (U32 pass = 0; pass < plan.passCount(); ++pass)
         {
            for (U32 i = 0; i < held.size(); ++i)
               if (plan.passOf(i) == pass)
               {
                  objects.push_back(held[i].object);
                  clips.push_back(held[i].clip);
               }
            const U32 kind = plan.passKind(pass);
            drawPass(kind == VgxDrawPlan::AloneKind ? nullptr : keys[kind - 1], view, underlays);
         }
         plan.clear();
         keys.clear();
      }
      held.clear();
      blind = false;
   }

   /// Holds `object` to be drawn in its turn; underlays keep their order.
   void add(m2dSceneObject* object, const RectF& clip, const RectF& view, bool underlays)
   {
      const void* key = object->getRenderRunKey();
      VgxDrawBox box;
      const bool placed = !underlays && margin > 0.0f && object->getRenderFootprint(box);
      const bool joinsBlindRun = !placed && blind && key && key == blindKey;
      if (!held.empty() && (placed ? blind : !joinsBlindRun))
         flush(view, underlays);
      held.push_back({object, clip});
      if (placed)
      {
         plan.startGroup();
         plan.place(kindOf(key), box, margin);
      }
      else
      {
         blind = true;
         blindKey = key;
      }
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

   // Without a window's pixel size, no object says where it draws: all keep their order.
   const m2dSceneWindow* window = getCurrentRenderWindow();
   gRenderRun.margin =
      window ? std::max(window->getCurrentCamera().scaleX, window->getCurrentCamera().scaleY) : 0.0f;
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
