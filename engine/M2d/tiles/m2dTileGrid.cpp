/*
 * Turns world offsets, sizes and counts into bounded cell numbers, and tests quads against boxes,
 * without keeping any state. Callers check counts and sizes first, then take a start cell from
 * m2dTileAxis and a length from m2dTileVisitCount. Values that are not finite or are huge are
 * caught before a float becomes an integer, since that conversion is undefined out of range.
 */
#include "M2d/tiles/m2dTileGrid.h"

#include "M2d/scene/m2dSceneObject.h"
#include "console/console.h"

#include <algorithm>
#include <cmath>

namespace
{
/// Floors beyond this are treated as this: no pan is that far.
constexpr F64 FarthestCell = 1e15;
} // namespace

bool m2dTileCountsAllowed(S64 countX, S64 countY)
{
   // Each count is limited before the multiplication, so the product is at most 2^44 and fits S64.
   // 2048 by 2048 just passes.
   return countX >= 1 && countY >= 1 && countX <= m2dMaxTileCells && countY <= m2dMaxTileCells &&
          countX * countY <= m2dMaxTileCells;
}

bool m2dTileSizeAllowed(F32 sizeX, F32 sizeY)
{
   return std::isfinite(sizeX) && std::isfinite(sizeY) && sizeX >= m2dMinTileSize && sizeY >= m2dMinTileSize;
}

void m2dWarnTileSize(const char* caller, F32 sizeX, F32 sizeY)
{
   Con::warnf("%s - Invalid Tile Size [%f/%f]: a tile is at least %g units wide and high.", caller, sizeX, sizeY,
              m2dMinTileSize);
}

m2dTileAxisStart m2dTileAxis(F32 d, F32 size, U32 count)
{
   m2dTileAxisStart start;
   const F32 t = d / size;
   if (!std::isfinite(t) || count == 0)
      return start;
   // Floor, not truncation, keeps the fraction from going negative. For d = -25, size 10 and count
   // 4, t is -2.5, first is -3, fraction 0.5 and offset 5; the remainder -3 is lifted to index 1.
   const F32 floored = std::floor(t);
   start.first = m2dTileIndex(F64(floored));
   start.fraction = t - floored;
   start.offset = start.fraction * size;
   const S64 modulo = start.first % S64(count);
   start.index = U32(modulo < 0 ? modulo + S64(count) : modulo);
   return start;
}

S64 m2dTileIndex(F64 value)
{
   return std::isfinite(value) ? S64(std::clamp(value, -FarthestCell, FarthestCell)) : 0;
}

U32 m2dTileVisitCount(F32 extent, F32 size)
{
   const F64 cells = std::ceil(F64(extent) / F64(size));
   // Written as a negation so that NaN gives 0 too. An extent of 100 over cells of 32 gives 3.125,
   // so 4 cells.
   if (!(cells > 0.0))
      return 0;
   return U32(std::min(cells, F64(m2dMaxTileVisits)));
}

bool m2dQuadMeetsBox(const m2dVector quad[4], const m2dVector& boxMin, const m2dVector& boxMax)
{
   for (U32 i = 0; i < 4; ++i)
      if (m2dSceneObject::clipLineToBox(quad[i], quad[(i + 1) % 4], boxMin, boxMax, nullptr))
         return true;
   // The box may lie wholly inside the quad: then its corner is on the inner side of
   // every edge (either winding).
   const m2dVector corner = boxMin;
   // One corner is enough, because no edge meets the box here. The sum reaches 4 or -4 only when
   // all four edges agree.
   S32 sides = 0;
   for (U32 i = 0; i < 4; ++i)
   {
      const m2dVector edge = quad[(i + 1) % 4] - quad[i];
      const m2dVector to = corner - quad[i];
      const F32 cross = edge.x * to.y - edge.y * to.x;
      sides += cross > 0.0f ? 1 : (cross < 0.0f ? -1 : 0);
   }
   return sides == 4 || sides == -4;
}
