// Picking: the objects under a point, along a line, inside a rectangle or an ellipse.
// The container gives the candidates by their bounds; the point, rectangle and ellipse
// picks then test each candidate's collision shape.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "console/console.h"

#include <algorithm>

namespace
{
/// How long the pick body "moves" against a candidate: long enough for the collision
/// test, which then finds an overlap.
constexpr F32 PickTestTime = 1.0f / 300.0f;

// The untyped pointer is the array mPickLayers, indexed by the object's layer; the cast holds only
// for that array.
void collectIntoLayer(m2dSceneObject* object, void* layers)
{
   static_cast<Vector<m2dSceneObject*>*>(layers)[object->getLayer()].push_back(object);
}

void collectResult(m2dSceneObject* object, void* results)
{
   static_cast<Vector<m2dSceneObject*>*>(results)->push_back(object);
}

/// A body of fixed unit mass at rest: a thin or tiny pick area would otherwise make it
/// static, and a static body meets no immovable object.
m2dPhysics pickBody(const m2dVector& position, const m2dVector& size, m2dCollisionDetection detection)
{
   m2dPhysics body;
   body.initialise(0, "");
   body.setPosition(position);
   body.setCollisionDetection(detection);
   body.setCollisionEllipseSuperscribed(false);
   body.setSize(size);
   // Switched off so that the mass set next stands, whatever the size given above.
   body.setAutoMassInertia(false);
   body.setMass(1.0f);
   return body;
}
} // namespace

// Empties the result list and the per-layer candidate lists together. Both hold plain pointers
// that stay from one pick until the next call of this.
void m2dSceneGraph::clearPickResults()
{
   mPickResults.clear();
   for (Vector<m2dSceneObject*>& layer : mPickLayers)
      layer.clear();
}

// Drops the previous results even when nothing is found, so a caller that returns 0 leaves an
// empty list.
bool m2dSceneGraph::collectPickCandidates(const RectF& area, U32 groupMask, U32 layerMask, bool showInvisible)
{
   clearPickResults();
   // The container takes the layer mask before the group mask, the reverse of this method; both
   // are U32, so an exchange would compile.
   return mContainer.pickArea(area, layerMask, groupMask, showInvisible, collectIntoLayer, mPickLayers) != 0;
}

// Needs the layer lists filled by collectPickCandidates. Results come out in rising layer order
// and, with layer sorting on, by draw order key within a layer.
template <class Passes>
U32 m2dSceneGraph::pickCandidates(Passes&& passes)
{
   for (Vector<m2dSceneObject*>& layer : mPickLayers)
   {
      // The stable sort keeps objects with equal keys in the order in which the container
      // delivered them.
      if (mUseLayerSorting && layer.size() > 1)
         std::stable_sort(layer.begin(), layer.end(), [](const m2dSceneObject* a, const m2dSceneObject* b) {
            return a->getDrawOrderKey() < b->getDrawOrderKey();
         });
      for (m2dSceneObject* candidate : layer)
         if (passes(candidate))
            mPickResults.push_back(candidate);
   }
   return mPickResults.size();
}

// The pick body is the source and the candidate the target. Each candidate gets a fresh status, so
// nothing found for one carries over to the next.
U32 m2dSceneGraph::pickWithBody(m2dPhysics& body)
{
   return pickCandidates([&](m2dSceneObject* candidate) {
      m2dCollisionStatus status;
      status.sourcePhysics = &body;
      status.targetPhysics = &candidate->getPhysics();
      return m2dPhysics::processCollision(PickTestTime, status);
   });
}

U32 m2dSceneGraph::pickPoint(F32 x, F32 y, U32 groupMask, U32 layerMask, bool showInvisible)
{
   // The one-unit square only gathers candidates: the point (10, 20) searches 10 to 11 by 20 to
   // 21, and the test below then drops objects that do not contain the point itself.
   if (!collectPickCandidates(RectF(x, y, 1.0f, 1.0f), groupMask, layerMask, showInvisible))
      return 0;
   const m2dVector point(x, y);
   return pickCandidates([&](m2dSceneObject* candidate) { return candidate->getIsPointInObject(point); });
}

U32 m2dSceneGraph::pickRect(F32 x1, F32 y1, F32 x2, F32 y2, U32 groupMask, U32 layerMask, bool showInvisible)
{
   // Corners may come in either order: (8, 2) and (3, 6) become 3 to 8 by 2 to 6, which gives a
   // body of size 5 by 4 centred on (5.5, 4).
   if (x1 > x2)
      std::swap(x1, x2);
   if (y1 > y2)
      std::swap(y1, y2);
   if (!collectPickCandidates(RectF(x1, y1, x2 - x1, y2 - y1), groupMask, layerMask, showInvisible))
      return 0;
   m2dPhysics body = pickBody(m2dVector((x1 + x2) * 0.5f, (y1 + y2) * 0.5f), m2dVector(x2 - x1, y2 - y1),
                              m2dCollisionDetection::Polygon);
   return pickWithBody(body);
}

U32 m2dSceneGraph::pickRadius(F32 x, F32 y, F32 radiusX, F32 radiusY, U32 groupMask, U32 layerMask,
                              bool showInvisible)
{
   // Written as a negated comparison so that NaN is refused too, which a test for <= 0 would let
   // through.
   if (!(radiusX > 0.0f) || !(radiusY > 0.0f))
   {
      Con::warnf("m2dSceneGraph::pickRadius() - Radii must be greater than 0! (%f,%f)", radiusX, radiusY);
      // Without this the results of an earlier pick would remain readable after a refused one.
      clearPickResults();
      return 0;
   }
   // The box around the ellipse: centre (10, 10) with radii 3 and 2 searches from (7, 8) over 6 by
   // 4.
   if (!collectPickCandidates(RectF(x - radiusX, y - radiusY, 2.0f * radiusX, 2.0f * radiusY), groupMask, layerMask,
                              showInvisible))
      return 0;
   m2dPhysics body = pickBody(m2dVector(x, y), m2dVector(2.0f * radiusX, 2.0f * radiusY), m2dCollisionDetection::Ellipse);
   return pickWithBody(body);
}

U32 m2dSceneGraph::pickLine(F32 startX, F32 startY, F32 endX, F32 endY, U32 groupMask, U32 layerMask,
                            bool showInvisible)
{
   clearPickResults();
   // Objects go straight into the results, bypassing the layer lists and the candidate test.
   mContainer.findObjectsOnLine(m2dVector(startX, startY), m2dVector(endX, endY), layerMask, groupMask,
                                showInvisible, collectResult, &mPickResults);
   // Ordered by the pickFraction in each container entry, smallest first; layer and draw order key
   // play no part.
   std::stable_sort(mPickResults.begin(), mPickResults.end(), [](const m2dSceneObject* a, const m2dSceneObject* b) {
      return a->getContainerEntry().pickFraction < b->getContainerEntry().pickFraction;
   });
   return mPickResults.size();
}
