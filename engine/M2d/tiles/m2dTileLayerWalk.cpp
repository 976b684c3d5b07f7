// Which cells of a tile layer a draw, a collision query or a pick visits: the cell
// arithmetic applied to the layer's corners, pan and tile size.
#include "M2d/tiles/m2dTileLayer.h"

#include "console/console.h"

#include <cmath>
#include <cstdio>

namespace
{
/// The edge's direction at the given length; a zero-length edge stays zero.
m2dVector edgeStep(const m2dVector& edge, F32 length)
{
   // Works on a copy because normalise() changes the vector in place. An edge of (3, 4) with
   // length 10 becomes (0.6, 0.8) and then (6, 8).
   m2dVector step = edge;
   step.normalise();
   return step * length;
}
} // namespace

// Starts the plan at the cell under the area's first corner and moves the origin back to where
// that cell begins. With 32-wide tiles and a start offset of 6, an area 100 wide is counted as 106
// units, and the origin lies 6 left of it.
m2dTilePlan m2dTileLayer::planAxisAligned(const RectF& area) const
{
   const m2dVector& c0 = getWorldCorners()[0];
   m2dTilePlan plan;
   plan.startX = m2dTileAxis(area.point.x - c0.x + mPan.x, mTileSizeX, mTileCountX);
   plan.startY = m2dTileAxis(area.point.y - c0.y + mPan.y, mTileSizeY, mTileCountY);
   plan.columns = m2dTileVisitCount(area.extent.x + plan.startX.offset, mTileSizeX);
   plan.rows = m2dTileVisitCount(area.extent.y + plan.startY.offset, mTileSizeY);
   plan.origin = m2dVector(area.point.x - plan.startX.offset, area.point.y - plan.startY.offset);
   plan.columnStep = m2dVector(mTileSizeX, 0.0f);
   plan.rowStep = m2dVector(0.0f, mTileSizeY);
   return plan;
}

m2dTilePlan m2dTileLayer::planRotated() const
{
   const m2dVector* corners = getWorldCorners();
   const m2dVector across = corners[1] - corners[0];
   const m2dVector down = corners[3] - corners[0];
   m2dTilePlan plan;
   plan.startX = m2dTileAxis(mPan.x, mTileSizeX, mTileCountX);
   plan.startY = m2dTileAxis(mPan.y, mTileSizeY, mTileCountY);
   plan.columns = m2dTileVisitCount(across.len() + plan.startX.offset + 0.5f, mTileSizeX);
   plan.rows = m2dTileVisitCount(down.len() + plan.startY.offset + 0.5f, mTileSizeY);
   plan.columnStep = edgeStep(across, mTileSizeX);
   plan.rowStep = edgeStep(down, mTileSizeY);
   // The steps already have the length of one tile, so they are scaled by the fraction of a tile
   // and not by the offset in units. A fraction of 0.25 on 32-wide tiles moves the origin 8 units
   // back along the edge.
   plan.origin = corners[0] - (plan.columnStep * plan.startX.fraction + plan.rowStep * plan.startY.fraction);
   return plan;
}

m2dTilePlan m2dTileLayer::boundedPlan(const m2dTilePlan& plan)
{
   m2dTilePlan bounded = plan;
   // boundVisits() has to stay first in the condition: it cuts the copy on each call, while the
   // flag only silences repeated warnings. The warning takes the requested counts from plan and
   // the kept rows from bounded.
   if (bounded.boundVisits() && !mVisitsCutWarned)
   {
      mVisitsCutWarned = true;
      Con::warnf("m2dTileLayer - Layer '%s' has more than %u cells to visit (%u x %u, tiles of %g x %g): only the "
                 "first %u rows are drawn and collide.",
                 getIdString(), m2dMaxTileVisits, plan.columns, plan.rows, mTileSizeX, mTileSizeY, bounded.rows);
   }
   return bounded;
}

const char* m2dTileLayer::pickTile(const m2dVector& point) const
{
   if (!hasGrid())
      return "";
   const m2dVector* corners = getWorldCorners();
   const m2dTilePlan plan = planRotated();
   const m2dRotationMatrix& inverse = getPhysics().getInverseRotationMatrix();
   // The point must lie on the layer, measured from its first corner along its edges.
   const m2dVector fromCorner = (point - corners[0]).rotate(inverse);
   const m2dVector& size = getPhysics().getSize();
   // Written as a negated range test so that a NaN coordinate, for which each comparison is false,
   // is refused as well.
   if (!(fromCorner.x >= 0.0f && fromCorner.x < size.x && fromCorner.y >= 0.0f && fromCorner.y < size.y))
      return "";
   const m2dVector local = (point - plan.origin).rotate(inverse);
   // Truncation drops the part of a cell: 70 / 32 = 2.19 gives cell 2. A result rounded slightly
   // below zero still gives 0, where rounding down would give -1.
   const S64 columnOffset = m2dTileIndex(std::trunc(F64(local.x) / F64(mTileSizeX)));
   const S64 rowOffset = m2dTileIndex(std::trunc(F64(local.y) / F64(mTileSizeY)));
   const S64 column = plan.startX.first + columnOffset;
   const S64 row = plan.startY.first + rowOffset;
   if (!mWrapX && (column < 0 || column >= S64(mTileCountX)))
      return "";
   if (!mWrapY && (row < 0 || row >= S64(mTileCountY)))
      return "";
   // The % operator keeps the sign of the index, so negative results are moved up by one count: -1
   // in a layer of 8 gives 7. An index on an axis that does not wrap is already in range here and
   // stays as it is.
   const auto wrapped = [](S64 index, U32 count) {
      const S64 modulo = index % S64(count);
      return S32(modulo < 0 ? modulo + count : modulo);
   };
   // Two S32 values of at most 11 characters, a space and the terminator need 24 bytes, so 32 hold
   // any result.
   char* buffer = Con::getReturnBuffer(32);
   std::snprintf(buffer, 32, "%d %d", wrapped(column, mTileCountX), wrapped(row, mTileCountY));
   return buffer;
}
