// The tile layer in the scene's step: auto pan, and the collision shapes of its
// receiving tiles offered to objects that move over it.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/tiles/m2dTileLayer.h"

#include <algorithm>
#include <cmath>

void m2dTileLayer::updateObject(F32 sceneTime, F32 elapsed, m2dSceneStats& stats)
{
   // The auto pan is a rate: 10 over an elapsed time of 0.05 moves the pan by 0.5. An axis whose
   // rate is near zero is left exactly as it was.
   if (m2dIsNotZero(mAutoPan.x))
      mPan.x += mAutoPan.x * elapsed;
   if (m2dIsNotZero(mAutoPan.y))
      mPan.y += mAutoPan.y * elapsed;
   Parent::updateObject(sceneTime, elapsed, stats);
}

void m2dTileLayer::setAutoPanPolar(F32 angle, F32 speed)
{
   // Whole turns are dropped first, so 450 acts as 90. An angle of 0 gives (0, -speed) and 90
   // gives (speed, 0), but for rounding.
   const F32 radians = std::fmod(angle, 360.0f) * (F32(M_PI) / 180.0f);
   mAutoPan = m2dVector(speed * std::sin(radians), -(speed * std::cos(radians)));
}

bool m2dTileLayer::checkCollisions(F32, m2dCollisionStatus&, m2dSceneStats&)
{
   // The layer starts no collision itself; its tiles take part as shapes that
   // getCollisionPhysicsList hands out.
   return false;
}

void m2dTileLayer::placeShape(m2dTile& tile, const m2dVector quad[4], bool rotated)
{
   // Drawing and collision queries both come here, and the first in a step places the shape for
   // the rest of it. The position is the middle of the quad: corners (0, 0) and (32, 16) give (16,
   // 8).
   const U32 step = getSceneGraph() ? getSceneGraph()->getStepCounter() : 0;
   if (tile.updateStamp == step)
      return;
   tile.updateStamp = step;
   tile.shape.setPosition(quad[0] + (quad[2] - quad[0]) * 0.5f);
   tile.shape.setRotation(rotated ? getPhysics().getRotation() : 0.0f);
}

Vector<m2dPhysics*>& m2dTileLayer::getCollisionPhysicsList(const RectF& sweptRect)
{
   // The returned list is a member reused by every call, so a caller must be done with it before
   // asking again.
   mCollisionPhysicsList.clear();
   if (!hasGrid())
      return mCollisionPhysicsList;
   // 0 marks a tile never offered.
   if (++mCollisionQuery == 0)
      mCollisionQuery = 1;
   const auto offer = [&](bool rotated) {
      return [this, rotated](m2dTile& tile, U32, U32, const m2dVector* quad) {
         // If the walk meets a tile again in the same query, the stamp keeps its shape to one
         // entry, offered for the first quad.
         if (!tile.receiveCollision || tile.queryStamp == mCollisionQuery)
            return;
         tile.queryStamp = mCollisionQuery;
         placeShape(tile, quad, rotated);
         mCollisionPhysicsList.push_back(&tile.shape);
      };
   };
   const m2dVector queryMin(sweptRect.point.x, sweptRect.point.y);
   const m2dVector queryMax = queryMin + m2dVector(sweptRect.extent.x, sweptRect.extent.y);
   if (!m2dIsNotZero(getPhysics().getRotation()))
   {
      const F32 left = std::max(queryMin.x, getWorldMinX());
      const F32 top = std::max(queryMin.y, getWorldMinY());
      const F32 right = std::min(queryMax.x, getWorldMaxX());
      const F32 bottom = std::min(queryMax.y, getWorldMaxY());
      if (right < left || bottom < top)
         return mCollisionPhysicsList;
      walk(planAxisAligned(RectF(left, top, right - left, bottom - top)), offer(false));
      return mCollisionPhysicsList;
   }
   const auto receive = offer(true);
   walk(planRotated(), [&](m2dTile& tile, U32 column, U32 row, const m2dVector* quad) {
      if (m2dQuadMeetsBox(quad, queryMin, queryMax))
         receive(tile, column, row, quad);
   });
   return mCollisionPhysicsList;
}
