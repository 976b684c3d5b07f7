/*
 * Bounds the area a drawn sprite covers and tests whether two such areas could touch. A footprint
 * is the overlap of one or two convex outlines, with a box around it for a quick first test. The
 * builders fill both, and the footprint test then compares boxes before it tries the outlines pair
 * by pair. A false result proves the areas apart by more than the margin, while a true one only
 * says that no separation was found.
 */
#include "pool/balls/m2dPoolBallFootprint.h"

#include "M2d/sprites/m2dImageMapDatablock.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

m2dDrawFootprint m2dDrawFootprint::ofDisc(const m2dVector& centre, F32 radius)
{
   m2dDrawFootprint footprint;
   Outline& disc = footprint.mOutlines[footprint.mOutlineCount++];
   disc.disc = true;
   disc.centre = centre;
   disc.radius = radius;
   footprint.mBox.include(centre.x, centre.y, radius);
   return footprint;
}

// Bounds the ink by two outlines at once, the inked rectangle laid on the quad and a disc round
// the oval. The quad is taken as a parallelogram with its corners in order round it: only corners
// 0, 1 and 3 are read.
m2dDrawFootprint m2dDrawFootprint::ofInk(const m2dVector quad[4], const m2dImageMapRegion& region,
                                         const m2dImageMapRegion& inked, const m2dImageMapOval& oval)
{
   m2dDrawFootprint footprint;
   const F32 width = region.maxX - region.minX;
   const F32 height = region.maxY - region.minY;
   const bool spread = width > 0.0f && height > 0.0f;
   // Inked edges as fractions of the region: a region from 0 to 64 inked from 16 to 48 gives 0.25
   // and 0.75. A region without area would divide by zero, so the whole quad counts instead.
   const F32 across[2] = {spread ? (inked.minX - region.minX) / width : 0.0f,
                          spread ? (inked.maxX - region.minX) / width : 1.0f};
   const F32 down[2] = {spread ? (inked.minY - region.minY) / height : 0.0f,
                        spread ? (inked.maxY - region.minY) / height : 1.0f};
   const m2dVector alongX = quad[1] - quad[0];
   const m2dVector alongY = quad[3] - quad[0];
   const auto at = [&](F32 s, F32 t) { return quad[0] + alongX * s + alongY * t; };
   Outline& parallelogram = footprint.mOutlines[footprint.mOutlineCount++];
   parallelogram.corners[0] = at(across[0], down[0]);
   parallelogram.corners[1] = at(across[1], down[0]);
   parallelogram.corners[2] = at(across[1], down[1]);
   parallelogram.corners[3] = at(across[0], down[1]);
   for (const m2dVector& corner : parallelogram.corners)
      footprint.mBox.include(corner.x, corner.y);
   // The oval's scale also divides by the region's size, so here the parallelogram stays the only
   // outline.
   if (!spread)
      return footprint;

   // The ellipse's half-axes on the quad; the disc round it has the longer half-axis of
   // the ellipse they span as its radius.
   const m2dVector axisX = alongX * (oval.radiusX / width);
   const m2dVector axisY = alongY * (oval.radiusY / height);
   const F32 lengthsX = axisX.lenSquared();
   const F32 lengthsY = axisY.lenSquared();
   const F32 skew = axisX.dot(axisY);
   const F32 spreadOfLengths = lengthsX - lengthsY;
   // The longer half-axis also holds when the quad is skewed. For axes (3, 0) and (0, 2) the
   // squares are 9 and 4 and the skew is 0, giving the root of 0.5 * (13 + 5), which is 3.
   const F32 radius = std::sqrt(
      0.5f * (lengthsX + lengthsY + std::sqrt(spreadOfLengths * spreadOfLengths + 4.0f * skew * skew)));
   Outline& disc = footprint.mOutlines[footprint.mOutlineCount++];
   disc.disc = true;
   disc.centre = at((oval.centreX - region.minX) / width, (oval.centreY - region.minY) / height);
   disc.radius = radius;
   VgxDrawBox discBox;
   discBox.include(disc.centre.x, disc.centre.y, radius);
   // The ink lies in both outlines, so the box shrinks to the part their boxes share.
   footprint.mBox.minX = std::max(footprint.mBox.minX, discBox.minX);
   footprint.mBox.minY = std::max(footprint.mBox.minY, discBox.minY);
   footprint.mBox.maxX = std::min(footprint.mBox.maxX, discBox.maxX);
   footprint.mBox.maxY = std::min(footprint.mBox.maxY, discBox.maxY);
   return footprint;
}

// The axis must have unit length, or the radius would be out of scale with the projected centre.
void m2dDrawFootprint::Outline::project(const m2dVector& axis, F32& low, F32& high) const
{
   if (disc)
   {
      low = centre.dot(axis) - radius;
      high = centre.dot(axis) + radius;
      return;
   }
   low = high = corners[0].dot(axis);
   for (U32 i = 1; i < 4; ++i)
   {
      low = std::min(low, corners[i].dot(axis));
      high = std::max(high, corners[i].dot(axis));
   }
}

m2dVector m2dDrawFootprint::Outline::nearestTo(const m2dVector& point) const
{
   if (disc)
      return centre;
   const m2dVector* nearest = &corners[0];
   for (const m2dVector& corner : corners)
      if ((corner - point).lenSquared() < (*nearest - point).lenSquared())
         nearest = &corner;
   return *nearest;
}

bool m2dDrawFootprint::Outline::meets(const Outline& other, F32 margin) const
{
   // Convex shapes that do not meet are parted along some axis; the ones to try are the
   // parallelograms' edge normals and, for a disc, the way to the other's nearest corner
   // or centre.
   m2dVector axes[10];
   // Two parallelograms give the most axes, eight, which fits the array.
   U32 count = 0;
   const auto addAxis = [&](const m2dVector& axis) {
      const F32 length = axis.len();
      // A collapsed edge or coinciding points give no direction. If no axis is left, the outlines
      // count as meeting.
      if (length > 0.0f)
         axes[count++] = axis * (1.0f / length);
   };
   for (const Outline* outline : {this, &other})
      if (!outline->disc)
         for (U32 i = 0; i < 4; ++i)
         {
            const m2dVector edge = outline->corners[(i + 1) % 4] - outline->corners[i];
            addAxis(m2dVector(-edge.y, edge.x));
         }
   if (disc)
      addAxis(other.nearestTo(centre) - centre);
   if (other.disc)
      addAxis(nearestTo(other.centre) - other.centre);
   for (U32 i = 0; i < count; ++i)
   {
      F32 low, high, otherLow, otherHigh;
      project(axes[i], low, high);
      other.project(axes[i], otherLow, otherHigh);
      // A gap equal to the margin still meets: discs of radius 1 with centres 3 apart have a gap
      // of 1, so they are parted at margin 0.5 but not at margin 1.
      if (high + margin < otherLow || otherHigh + margin < low)
         return false;
   }
   return true;
}

bool m2dDrawFootprint::meets(const m2dDrawFootprint& other, F32 margin) const
{
   if (!mBox.meets(other.mBox, margin))
      return false;
   // Each footprint lies in every one of its outlines: any two outlines apart keep the
   // footprints apart.
   for (U32 i = 0; i < mOutlineCount; ++i)
      for (U32 j = 0; j < other.mOutlineCount; ++j)
         if (!mOutlines[i].meets(other.mOutlines[j], margin))
            return false;
   return true;
}
