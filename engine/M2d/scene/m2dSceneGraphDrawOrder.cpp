// Draw order: within a layer the objects are drawn by ascending key; reordering
// exchanges keys among the layer's objects, so other layers keep theirs.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "console/console.h"
#include "platform/platform.h"

#include <algorithm>

m2dSceneGraph::DrawOrderCommand m2dSceneGraph::drawOrderCommandFromName(const char* name)
{
   // The position of each name is its DrawOrderCommand value, so this table must follow the enum's
   // order, and DrawInvalid must equal the number of names. Case is ignored: "back" matches index
   // 1 and returns DrawBack.
   static const char* const names[] = {"FRONT", "BACK", "FORWARD", "BACKWARD"};
   for (U32 i = 0; i < DrawInvalid; ++i)
      if (Platform::stricmp(names[i], name) == 0)
         return DrawOrderCommand(i);
   return DrawInvalid;
}

void m2dSceneGraph::collectLayer(U32 layer, Vector<m2dSceneObject*>& objects) const
{
   objects.clear();
   // The process list is a ring closed by mProcessHead, which holds no object; the walk ends on
   // coming back to it.
   for (const m2dSceneLink* link = mProcessHead.next; link != &mProcessHead; link = link->next)
      if (link->object->getLayer() == layer)
         objects.push_back(link->object);
   // Stable, so objects with equal keys stay in process-list order.
   std::stable_sort(objects.begin(), objects.end(), [](const m2dSceneObject* a, const m2dSceneObject* b) {
      return a->getDrawOrderKey() < b->getDrawOrderKey();
   });
}

// Finds the object's place in its sorted layer, then hands the layer's existing keys out again.
// With keys 3, 5, 9 and the object first, DrawFront gives it 9 and the other two 3 and 5. False
// means there was no place to move to.
bool m2dSceneGraph::reorderWithinLayer(m2dSceneObject* object, DrawOrderCommand command)
{
   // An unlinked object would be absent from the collected layer, and its index would then lie
   // past the end.
   if (mObjectCount == 1 || !object->mProcessLink.isLinked())
      return false;
   Vector<m2dSceneObject*> layer;
   collectLayer(object->getLayer(), layer);
   const U32 count = layer.size();
   const U32 index = U32(std::find(layer.begin(), layer.end(), object) - layer.begin());
   // A copy taken before any key is written: the cases below read old keys after overwriting some
   // of them.
   Vector<S32> keys;
   for (m2dSceneObject* member : layer)
      keys.push_back(member->getDrawOrderKey());
   switch (command)
   {
   case DrawFront:
      // The last index has the highest key, is drawn last and so is already in front.
      if (index + 1 >= count)
         return false;
      object->setDrawOrderKey(keys[count - 1]);
      for (U32 i = index + 1; i < count; ++i)
         layer[i]->setDrawOrderKey(keys[i - 1]);
      return true;
   case DrawBack:
      if (index == 0)
         return false;
      object->setDrawOrderKey(keys[0]);
      for (U32 i = 0; i < index; ++i)
         layer[i]->setDrawOrderKey(keys[i + 1]);
      return true;
   case DrawForward:
      if (index + 1 >= count)
         return false;
      object->setDrawOrderKey(keys[index + 1]);
      layer[index + 1]->setDrawOrderKey(keys[index]);
      return true;
   case DrawBackward:
      if (index == 0)
         return false;
      object->setDrawOrderKey(keys[index - 1]);
      layer[index - 1]->setDrawOrderKey(keys[index]);
      return true;
   default: return false;
   }
}

bool m2dSceneGraph::setLayerDrawOrder(m2dSceneObject* object, DrawOrderCommand command)
{
   if (object->getSceneGraph() != this)
   {
      Con::warnf("m2dSceneGraph::setLayerDrawOrder - Selected object is not in specified scene! '%s'.",
                 object->getIdString());
      return false;
   }
   return reorderWithinLayer(object, command);
}

bool m2dSceneGraph::setSceneDrawOrder(m2dSceneObject* object, DrawOrderCommand command)
{
   if (object->getSceneGraph() != this)
   {
      Con::warnf("m2dSceneGraph::setSceneDrawOrder - Selected object is not in specified scene! '%s'.",
                 object->getIdString());
      return false;
   }
   // Layers are rendered from the highest number down to 0, so layer 0 ends up on top.
   const U32 frontLayer = 0;
   const U32 backLayer = m2dSceneObject::MaxLayers - 1;
   bool layerChanged = false;
   switch (command)
   {
   case DrawFront:
   case DrawBack:
   {
      const U32 target = command == DrawFront ? frontLayer : backLayer;
      if (object->getLayer() != target)
      {
         object->setLayer(target);
         layerChanged = true;
      }
      // The reordering must stand first in this expression: after a layer change, the other order
      // would skip it.
      return reorderWithinLayer(object, command) || layerChanged;
   }
   case DrawForward:
   case DrawBackward:
   {
      // Passes exactly one object: the nearest one of the layers in that direction.
      const bool forward = command == DrawForward;
      if (reorderWithinLayer(object, command))
         return true;
      // Reached when the object is already at its layer's edge. Each turn enters the next layer at
      // its near edge, then passes one object there. Going forward into a layer with keys 10 and
      // 20 while holding 30, DrawBack gives the object 10 and the others 20 and 30; the forward
      // step then swaps 10 for 20. An empty layer lets neither call succeed, so the loop goes on.
      for (;;)
      {
         if (object->getLayer() == (forward ? frontLayer : backLayer))
            return layerChanged;
         object->setLayer(forward ? object->getLayer() - 1 : object->getLayer() + 1);
         layerChanged = true;
         reorderWithinLayer(object, forward ? DrawBack : DrawFront);
         if (reorderWithinLayer(object, command))
            return true;
      }
   }
   default: return false;
   }
}
