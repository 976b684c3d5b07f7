// The figures a scene object derives from its body (corners, local rectangle, world
// bounds) and the small geometric helpers of the scene classes.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace
{
/// The upper edge of the bounds along one axis. The body is never smaller than a tiny
/// minimum, but far from the origin that minimum is below the spacing of the floats
/// there and both edges round to one value: the upper edge then keeps the next float,
/// so the bounds are never empty and rectangle queries (the render pass's among them)
/// still find the object wherever it is.
F32 upperEdgeAbove(F32 lower, F32 upper)
{
   return upper == lower ? std::nextafter(lower, std::numeric_limits<F32>::infinity()) : upper;
}

/// Finite and not zero: such a coordinate comes out of a turn by the identity unchanged.
bool isOrdinary(F32 value)
{
   return value != 0.0f && std::fabs(value) <= std::numeric_limits<F32>::max();
}
} // namespace

bool m2dSceneObject::placeInScene()
{
   computeSpatialFigures();
   mPhysics.clearSpatialDirty();
   return mSceneGraph->getContainer().checkSceneObjectBins(this);
}

void m2dSceneObject::computeLocalFigures()
{
   const m2dVector& size = mPhysics.getSize();
   const m2dVector& half = mPhysics.getHalfSize();
   m2dVector* p = mLocalCorners;
   p[0] = m2dVector(-half.x, -half.y);
   p[1] = m2dVector(size.x - half.x, -half.y);
   p[2] = m2dVector(size.x - half.x, size.y - half.y);
   p[3] = m2dVector(-half.x, size.y - half.y);
   if (mFlipX)
   {
      std::swap(p[0], p[1]);
      std::swap(p[2], p[3]);
   }
   if (mFlipY)
   {
      std::swap(p[0], p[3]);
      std::swap(p[1], p[2]);
   }
   // On a flipped axis the extent is negative, which mirrors the drawn image.
   mLocalRect.set(p[0].x, p[0].y, p[2].x - p[0].x, p[2].y - p[0].y);
   const bool ordinary = isOrdinary(p[0].x) && isOrdinary(p[2].x) && isOrdinary(p[0].y) && isOrdinary(p[2].y);
   mLocalFigures = {size, mFlipX, mFlipY, ordinary};
}

void m2dSceneObject::computeSpatialFigures()
{
   const LocalFigures& local = mLocalFigures;
   if (!(local.size == mPhysics.getSize()) || local.flipX != mFlipX || local.flipY != mFlipY)
      computeLocalFigures();
   const m2dVector& position = mPhysics.getPosition();
   const m2dVector* p = mLocalCorners;
   m2dVector* w = mWorldCorners;
   if (mLocalFigures.ordinary && mPhysics.getRotation() == 0.0f)
   {
      // Unturned (the matrix is the identity), a finite non-zero corner turns into itself
      // exactly, so the world corners are the local ones moved. Rounding keeps order: the
      // bounds are the local ones moved as well.
      for (U32 i = 0; i < 4; ++i)
         w[i] = p[i] + position;
      mWorldMinX = std::min(p[0].x, p[2].x) + position.x;
      mWorldMaxX = upperEdgeAbove(mWorldMinX, std::max(p[0].x, p[2].x) + position.x);
      mWorldMinY = std::min(p[0].y, p[2].y) + position.y;
      mWorldMaxY = upperEdgeAbove(mWorldMinY, std::max(p[0].y, p[2].y) + position.y);
   }
   else
   {
      transformRectPoints(mPhysics.getRotationMatrix(), p, position, w);
      mWorldMinX = std::min(std::min(w[0].x, w[1].x), std::min(w[2].x, w[3].x));
      mWorldMaxX = upperEdgeAbove(mWorldMinX, std::max(std::max(w[0].x, w[1].x), std::max(w[2].x, w[3].x)));
      mWorldMinY = std::min(std::min(w[0].y, w[1].y), std::min(w[2].y, w[3].y));
      mWorldMaxY = upperEdgeAbove(mWorldMinY, std::max(std::max(w[0].y, w[1].y), std::max(w[2].y, w[3].y)));
   }
   mState.worldClipRect.set(mWorldMinX, mWorldMinY, mWorldMaxX - mWorldMinX, mWorldMaxY - mWorldMinY);
}

void m2dSceneObject::setFlip(bool flipX, bool flipY)
{
   mFlipX = flipX;
   mFlipY = flipY;
   mPhysics.markSpatialDirty();
}

m2dVector m2dSceneObject::getLocalPoint(const m2dVector& world) const
{
   const m2dVector turned = (world - mPhysics.getPosition()).rotate(mPhysics.getInverseRotationMatrix());
   const m2dVector& half = mPhysics.getHalfSize();
   return m2dVector(turned.x / half.x, turned.y / half.y);
}

void m2dSceneObject::transformRectPoints(const m2dRotationMatrix& matrix, const m2dVector local[4],
                                         const m2dVector& position, m2dVector world[4])
{
   for (U32 i = 0; i < 4; ++i)
      world[i] = localToWorldPoint(matrix, local[i], position);
}

bool m2dSceneObject::isPointInBox(const m2dVector& point, const m2dVector& a, const m2dVector& b)
{
   return point.x >= std::min(a.x, b.x) && point.x <= std::max(a.x, b.x) && point.y >= std::min(a.y, b.y) &&
          point.y <= std::max(a.y, b.y);
}

bool m2dSceneObject::clipLineToBox(const m2dVector& start, const m2dVector& end, const m2dVector& boxMin,
                                   const m2dVector& boxMax, F32* fraction)
{
   F32 enter = 0.0f;
   F32 exit = 1.0f;
   const F32 starts[2] = {start.x, start.y};
   const F32 ends[2] = {end.x, end.y};
   const F32 lows[2] = {boxMin.x, boxMin.y};
   const F32 highs[2] = {boxMax.x, boxMax.y};
   for (U32 axis = 0; axis < 2; ++axis)
   {
      const F32 c = starts[axis];
      const F32 d = ends[axis];
      const F32 lo = lows[axis];
      const F32 hi = highs[axis];
      F32 axisEnter;
      F32 axisExit;
      if (c < d)
      {
         if (c > hi || d < lo)
            return false;
         axisEnter = c < lo ? (lo - c) / (d - c) : 0.0f;
         axisExit = d > hi ? (hi - c) / (d - c) : 1.0f;
      }
      else
      {
         if (d > hi || c < lo)
            return false;
         axisEnter = c > hi ? (hi - c) / (d - c) : 0.0f;
         axisExit = d < lo ? (lo - c) / (d - c) : 1.0f;
      }
      enter = std::max(enter, axisEnter);
      exit = std::min(exit, axisExit);
      if (exit < enter)
         return false;
   }
   if (fraction)
      *fraction = enter;
   return true;
}
