#pragma once
// The arithmetic of a tile grid that is panned and may repeat: which cell a world
// offset falls in and how far into it, and the walk from one cell to the next along
// an axis. Drawing, collision lists and picking share it.
#include "M2d/scene/m2dVector.h"
#include "platform/types.h"

/// The largest grid a layer holds: counts whose product is larger are refused.
constexpr S64 m2dMaxTileCells = 4194304;

/// Both counts at least 1 and their product within m2dMaxTileCells.
bool m2dTileCountsAllowed(S64 countX, S64 countY);

/// The smallest tile edge a layer takes, in world units: smaller cells only make every
/// draw and collision query visit more of them.
constexpr F32 m2dMinTileSize = 0.01f;

/// Both sizes finite and at least m2dMinTileSize.
bool m2dTileSizeAllowed(F32 sizeX, F32 sizeY);

/// Prints "<caller> - Invalid Tile Size [x/y]" and what a size must be.
void m2dWarnTileSize(const char* caller, F32 sizeX, F32 sizeY);

/// The most cells one walk (a draw, a collision query) visits, the repeats of a wrapping
/// axis included: a layer much larger than its tiles shows only that many.
constexpr U32 m2dMaxTileVisits = 65536;

/// Where an axis of the grid starts for a world offset d into it.
struct m2dTileAxisStart
{
   /// The absolute cell index, floor(d / size); may lie outside the grid.
   S64 first = 0;
   /// first taken into 0 .. count - 1.
   U32 index = 0;
   /// How far into the first cell d lies: world units and a fraction of the cell.
   F32 offset = 0.0f;
   F32 fraction = 0.0f;
};

m2dTileAxisStart m2dTileAxis(F32 d, F32 size, U32 count);

/// A whole cell index from a float: out-of-range values are held far outside any grid,
/// and what is not a number becomes 0.
S64 m2dTileIndex(F64 value);

/// Whole cells needed to cover an extent (rounded up), held to m2dMaxTileVisits for
/// extents or sizes that are not sane.
U32 m2dTileVisitCount(F32 extent, F32 size);

/// One axis of a walk over visited cells.
struct m2dTileAxisWalk
{
   m2dTileAxisWalk(const m2dTileAxisStart& start, U32 count, bool wrap)
      : absolute(start.first), index(start.index), count(count), wrap(wrap)
   {
   }
   /// Inside the grid, or repeated along a wrapping axis.
   bool shows() const { return wrap || (absolute >= 0 && absolute < S64(count)); }
   void step()
   {
      ++absolute;
      index = index + 1 >= count ? 0 : index + 1;
   }

   S64 absolute;
   U32 index;
   U32 count;
   bool wrap;
};

/// Which cells a walk visits and where their quads lie: the first cell of each axis,
/// how many cells along each, corner 0 of the first quad and the steps to the next
/// column and row.
struct m2dTilePlan
{
   m2dTileAxisStart startX;
   m2dTileAxisStart startY;
   U32 columns = 0;
   U32 rows = 0;
   m2dVector origin;
   m2dVector columnStep;
   m2dVector rowStep;

   /// Cuts the rows so that the walk visits at most m2dMaxTileVisits cells; true when
   /// something was cut.
   bool boundVisits()
   {
      if (columns == 0 || U64(columns) * rows <= m2dMaxTileVisits)
         return false;
      rows = m2dMaxTileVisits / columns;
      return true;
   }

   /// The quad of the cell `column` columns and `row` rows from the first.
   void quad(U32 column, U32 row, m2dVector corners[4]) const
   {
      corners[0] = origin + columnStep * F32(column) + rowStep * F32(row);
      corners[1] = corners[0] + columnStep;
      corners[2] = corners[1] + rowStep;
      corners[3] = corners[0] + rowStep;
   }
};

/// Whether a convex quad (four corners in order) meets the box: an edge of the quad
/// meets it, or a corner of the box lies inside the quad.
bool m2dQuadMeetsBox(const m2dVector quad[4], const m2dVector& boxMin, const m2dVector& boxMax);
