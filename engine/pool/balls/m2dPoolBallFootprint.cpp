#include "pool/balls/m2dPoolBallFootprint.h"

#include "M2d/sprites/m2dImageMapDatablock.h"

#include <algorithm>
#include <initializer_list>

m2dDrawFootprint m2dDrawFootprint::ofDisc(const m2dVector& centre, F32 radius)
{
   m2dDrawFootprint footprint;
   footprint.mDisc = true;
   footprint.mCentre = centre;
   footprint.mRadius = radius;
   footprint.mBox.include(centre.x, centre.y, radius);
   return footprint;
}

m2dDrawFootprint m2dDrawFootprint::ofInk(const m2dVector quad[4], const m2dImageMapRegion& region,
                                         const m2dImageMapRegion& inked)
{
   m2dDrawFootprint footprint;
   const F32 width = region.maxX - region.minX;
   const F32 height = region.maxY - region.minY;
   const bool spread = width > 0.0f && height > 0.0f;
   const F32 across[2] = {spread ? (inked.minX - region.minX) / width : 0.0f,
                          spread ? (inked.maxX - region.minX) / width : 1.0f};
   const F32 down[2] = {spread ? (inked.minY - region.minY) / height : 0.0f,
                        spread ? (inked.maxY - region.minY) / height : 1.0f};
   const auto at = [&](F32 s, F32 t) { return quad[0] + (quad[1] - quad[0]) * s + (quad[3] - quad[0]) * t; };
   footprint.mCorners[0] = at(across[0], down[0]);
   footprint.mCorners[1] = at(across[1], down[0]);
   footprint.mCorners[2] = at(across[1], down[1]);
   footprint.mCorners[3] = at(across[0], down[1]);
   for (const m2dVector& corner : footprint.mCorners)
      footprint.mBox.include(corner.x, corner.y);
   return footprint;
}

void m2dDrawFootprint::project(const m2dVector& axis, F32& low, F32& high) const
{
   if (mDisc)
   {
      low = mCentre.dot(axis) - mRadius;
      high = mCentre.dot(axis) + mRadius;
      return;
   }
   low = high = mCorners[0].dot(axis);
   for (U32 i = 1; i < 4; ++i)
   {
      low = std::min(low, mCorners[i].dot(axis));
      high = std::max(high, mCorners[i].dot(axis));
   }
}

m2dVector m2dDrawFootprint::nearestTo(const m2dVector& point) const
{
   if (mDisc)
      return mCentre;
   const m2dVector* nearest = &mCorners[0];
   for (const m2dVector& corner : mCorners)
      if ((corner - point).lenSquared() < (*nearest - point).lenSquared())
         nearest = &corner;
   return *nearest;
}

bool m2dDrawFootprint::meets(const m2dDrawFootprint& other, F32 margin) const
{
   if (!mBox.meets(other.mBox, margin))
      return false;
   // Convex shapes that do not meet are parted along some axis; the ones to try are the
   // parallelograms' edge normals and, for a disc, the way to the other's nearest corner
   // or centre.
   m2dVector axes[10];
   U32 count = 0;
   const auto addAxis = [&](const m2dVector& axis) {
      const F32 length = axis.len();
      if (length > 0.0f)
         axes[count++] = axis * (1.0f / length);
   };
   for (const m2dDrawFootprint* footprint : {this, &other})
      if (!footprint->mDisc)
         for (U32 i = 0; i < 4; ++i)
         {
            const m2dVector edge = footprint->mCorners[(i + 1) % 4] - footprint->mCorners[i];
            addAxis(m2dVector(-edge.y, edge.x));
         }
   if (mDisc)
      addAxis(other.nearestTo(mCentre) - mCentre);
   if (other.mDisc)
      addAxis(nearestTo(other.mCentre) - other.mCentre);
   for (U32 i = 0; i < count; ++i)
   {
      F32 low, high, otherLow, otherHigh;
      project(axes[i], low, high);
      other.project(axes[i], otherLow, otherHigh);
      if (high + margin < otherLow || otherHigh + margin < low)
         return false;
   }
   return true;
}
