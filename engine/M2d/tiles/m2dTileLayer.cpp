// The tile layer's grid and its editing: placing, clearing and changing tiles, resizing
// the grid and the texts that describe a tile to script.
#include "M2d/tiles/m2dTileLayer.h"

#include "M2d/tiles/m2dActiveTile.h"
#include "M2d/sprites/m2dAnimationController.h"
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "M2d/scene/m2dStringElements.h"
#include "console/console.h"
#include "console/objects/simBase.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

IMPLEMENT_CONOBJECT(m2dTileLayer);

namespace
{
/// Room for the texts the getters return; the collision text has its own size.
constexpr U32 ReturnBufferSize = 512;
constexpr U32 CollisionBufferSize = 4096;

// Formats into a buffer obtained from the console, so callers return the pointer without freeing
// it. A text longer than size is cut and still terminated.
char* formatReturn(U32 size, const char* format, ...)
{
   char* buffer = Con::getReturnBuffer(size);
   va_list args;
   va_start(args, format);
   std::vsnprintf(buffer, size, format, args);
   va_end(args);
   return buffer;
}
} // namespace

m2dTileLayer::m2dTileLayer()
{
   // The layer takes part in collisions as the receiving side only.
   setCollisionAllowed(false, true);
}

// Also covers a layer that never went through onRemove. After onRemove this finds an empty grid
// and a null map, so nothing is released twice.
m2dTileLayer::~m2dTileLayer()
{
   releaseGrid();
   if (mTileMap)
      mTileMap->forgetLayer(this);
}

void m2dTileLayer::onRemove()
{
   // The tiles go first because releaseTile needs mTileMap to give their nodes back. Clearing the
   // pointer afterwards keeps the destructor from reaching for the map again.
   releaseGrid();
   if (mTileMap)
      mTileMap->forgetLayer(this);
   mTileMap = nullptr;
   Parent::onRemove();
}

//------------------------------------------------------------------------------
// Grid

bool m2dTileLayer::createGrid(S64 countX, S64 countY)
{
   // The counts are checked before anything is released, so a refused call leaves the old grid
   // intact.
   if (!m2dTileCountsAllowed(countX, countY))
      return false;
   releaseGrid();
   // releaseGrid has left the vector empty, so every slot made here is null, which means an empty
   // cell.
   mTiles.resize(size_t(countX * countY));
   mTileCountX = U32(countX);
   mTileCountY = U32(countY);
   return true;
}

void m2dTileLayer::releaseGrid()
{
   for (std::unique_ptr<m2dTile>& slot : mTiles)
      releaseTile(slot);
   mTiles.clear();
   mTileCountX = 0;
   mTileCountY = 0;
}

void m2dTileLayer::releaseTile(std::unique_ptr<m2dTile>& slot)
{
   if (!slot)
      return;
   // The tile is moved out first, so the cell already reads as empty while the map releases the
   // node. The tile itself, with its shape, is freed when this function returns.
   std::unique_ptr<m2dTile> tile = std::move(slot);
   if (mTileMap)
      mTileMap->releaseNode(tile->node);
}

m2dTile* m2dTileLayer::getTile(S32 x, S32 y) const
{
   // The casts to U32 also reject negative positions: -1 becomes 4294967295, which is beyond any
   // count.
   if (mTiles.empty() || U32(x) >= mTileCountX || U32(y) >= mTileCountY)
      return nullptr;
   // Cells are stored row by row: in a grid 10 columns wide, column 2 of row 3 is slot 2 + 3 * 10
   // = 32.
   return mTiles[size_t(x) + size_t(y) * mTileCountX].get();
}

// A null method asks for a silent lookup. The pointer goes into mTiles, so it must not be kept
// across createGrid, resizeLayer or releaseGrid.
std::unique_ptr<m2dTile>* m2dTileLayer::slotAt(const char* method, S32 x, S32 y)
{
   if (mTiles.empty() || U32(x) >= mTileCountX || U32(y) >= mTileCountY)
   {
      if (method)
         Con::warnf("m2dTileLayer::%s() - Invalid Tile Position! (%d, %d)", method, x, y);
      return nullptr;
   }
   return &mTiles[size_t(x) + size_t(y) * mTileCountX];
}

m2dTile* m2dTileLayer::tileFor(const char* method, const char* emptyMethod, S32 x, S32 y)
{
   std::unique_ptr<m2dTile>* slot = slotAt(method, x, y);
   if (!slot)
      return nullptr;
   if (!*slot)
      Con::warnf("m2dTileLayer::%s() - Empty Tile Position! (%d, %d)", emptyMethod, x, y);
   return slot->get();
}

// The position must already be checked, because the slot is used without a null test. The tile's
// defaults are a four-sided polygon the size of a cell, immovable, with collisions not received
// until setTileCollisionActive turns them on.
m2dTile* m2dTileLayer::placeTile(S32 x, S32 y, m2dTileMap::cRootTileNode* node)
{
   std::unique_ptr<m2dTile>* slot = slotAt(nullptr, x, y);
   releaseTile(*slot);
   auto tile = std::make_unique<m2dTile>();
   char name[32];
   std::snprintf(name, sizeof(name), "%d %d", x, y);
   tile->shape.initialise(getId(), StringTable->insert(name));
   tile->shape.setAutoMassInertia(false);
   tile->shape.setImmovable(true);
   tile->shape.setSize(m2dVector(mTileSizeX, mTileSizeY));
   tile->shape.setCollisionPolyPrimitive(4);
   tile->shape.setCollisionDetection(m2dCollisionDetection::Polygon);
   // Both texts start as the empty string and not as null, since getTileScript reads the first
   // character without a null test.
   tile->script = StringTable->insert("");
   tile->customData = StringTable->insert("");
   tile->node = node;
   // Each placed tile counts as one user of its node; releaseTile gives that use back through
   // releaseNode.
   ++node->users;
   *slot = std::move(tile);
   return slot->get();
}

//------------------------------------------------------------------------------
// Editing

void m2dTileLayer::clearTile(S32 x, S32 y)
{
   if (std::unique_ptr<m2dTile>* slot = slotAt(nullptr, x, y))
      releaseTile(*slot);
}

void m2dTileLayer::clearLayer()
{
   for (std::unique_ptr<m2dTile>& slot : mTiles)
      releaseTile(slot);
}

// Keeps the tiles both sizes have in common at their column and row. Refused counts change
// nothing.
void m2dTileLayer::resizeLayer(S32 countX, S32 countY)
{
   if (countX == 0 || countY == 0)
   {
      Con::warnf("m2dTileLayer::resizeLayer() - There must be at least a single tile in each axis!");
      return;
   }
   if (!m2dTileCountsAllowed(countX, countY))
   {
      Con::warnf("m2dTileLayer::resizeLayer() - Invalid Tile Count [%d/%d]", countX, countY);
      return;
   }
   // A layer without a grid does not gain one here; createGrid does that.
   if (mTiles.empty() || (U32(countX) == mTileCountX && U32(countY) == mTileCountY))
      return;
   std::vector<std::unique_ptr<m2dTile>> resized(size_t(countX) * size_t(countY));
   const U32 keepX = std::min(mTileCountX, U32(countX));
   const U32 keepY = std::min(mTileCountY, U32(countY));
   // The slot number changes with the width even though the cell does not. Going from 4 by 3 to 6
   // by 2, cell (1, 1) moves from slot 5 to slot 7.
   for (U32 y = 0; y < keepY; ++y)
      for (U32 x = 0; x < keepX; ++x)
         resized[x + size_t(y) * U32(countX)] = std::move(mTiles[x + size_t(y) * mTileCountX]);
   // The moved slots are null by now, so this releases only the tiles that fall outside the new
   // size, such as row 2 in that example. Without it their nodes would keep a user after the old
   // vector is gone.
   clearLayer();
   mTiles = std::move(resized);
   mTileCountX = U32(countX);
   mTileCountY = U32(countY);
}

bool m2dTileLayer::setStaticTile(S32 x, S32 y, const char* imageMapName, U32 frame)
{
   // Nodes come from the map, so a layer without one cannot take content.
   if (!slotAt("setStaticTile", x, y) || !mTileMap)
      return false;
   // The cell is cleared before the datablock and frame are checked, so a call that fails after
   // this point leaves it empty. setAnimatedTile and setActiveTile do the same.
   clearTile(x, y);
   m2dImageMapDatablock* imageMap = m2dUsableDatablock<m2dImageMapDatablock>(Sim::findObject(imageMapName));
   if (!imageMap)
   {
      Con::warnf("m2dTileLayer::setStaticTile() - m2dImageMapDatablock Datablock is invalid! (%s)", imageMapName);
      return false;
   }
   // Frames count from 0: with 8 frames the last one accepted is 7.
   if (frame >= imageMap->getImageMapFrameCount())
   {
      Con::warnf("m2dTileLayer::setStaticTile() - Invalid Frame selected for m2dImageMapDatablock Datablock! (%s, %d)",
                 imageMapName, S32(frame));
      return false;
   }
   placeTile(x, y, mTileMap->acquireStaticNode(imageMap, frame));
   return true;
}

bool m2dTileLayer::setAnimatedTile(S32 x, S32 y, const char* animationName, bool forceUnique)
{
   if (!slotAt("setAnimatedTile", x, y) || !mTileMap)
      return false;
   clearTile(x, y);
   m2dAnimationDatablock* animation = m2dUsableDatablock<m2dAnimationDatablock>(Sim::findObject(animationName));
   if (!animation)
   {
      Con::warnf("m2dTileLayer::setAnimatedTile() - Invalid m2dAnimationDatablock datablock (%s)", animationName);
      return false;
   }
   m2dTileMap::cRootTileNode* node = mTileMap->acquireAnimationNode(animation, forceUnique);
   // The map may refuse the animation; the cell has been cleared already and stays empty.
   if (!node)
      return false;
   placeTile(x, y, node);
   return true;
}

S32 m2dTileLayer::setActiveTile(S32 x, S32 y, const char* className, const char* datablockName)
{
   if (!slotAt("setActiveTile", x, y) || !mTileMap)
      return 0;
   clearTile(x, y);
   m2dTileMap::cRootTileNode* node = mTileMap->createActiveTileNode(className, datablockName);
   // The reset hook of a new object runs script, which may have taken the cell away.
   if (!node || !slotAt(nullptr, x, y))
   {
      if (node)
      {
         // No tile took this node, so it is given the one user placeTile would have added, and
         // releaseNode then finds the same count as for a placed tile.
         ++node->users;
         mTileMap->releaseNode(node);
      }
      Con::warnf("m2dTileLayer::setActiveTile() - Couldn't find create ActiveTile!");
      return 0;
   }
   placeTile(x, y, node);
   // The cast relies on createActiveTileNode having made the node. The tile pointer is still
   // tested, and an id of 0 is returned when the object is gone.
   m2dActiveTile* tile = static_cast<m2dTileMap::cActiveTileNode*>(node)->tile;
   return tile ? S32(tile->getId()) : 0;
}

bool m2dTileLayer::setTileCustomData(S32 x, S32 y, const char* data)
{
   m2dTile* tile = tileFor("setTileCustomData", "setTileCustomData", x, y);
   if (!tile)
      return false;
   tile->customData = StringTable->insert(data);
   return true;
}

bool m2dTileLayer::setTileCollisionActive(S32 x, S32 y, bool receive)
{
   m2dTile* tile = tileFor("setTileCollisionActive", "setTileCollisionActive", x, y);
   if (!tile)
      return false;
   tile->receiveCollision = receive;
   return true;
}

namespace
{
/// The edge count checks the two polygon setters share.
bool edgeCountAllowed(const char* method, S32 edges)
{
   if (edges == 0)
   {
      Con::warnf("m2dTileLayer::%s() - Invalid Polygon Edge Count '%d' (>1).", method, edges);
      return false;
   }
   // A negative count becomes a huge unsigned number and is refused here as well.
   if (U32(edges) > m2dPhysics::MaxPolygonVertices)
   {
      Con::warnf("m2dTileLayer::%s() - Cannot generate a %d edged collision polygon.  Maximum is %d!", method, edges,
                 S32(m2dPhysics::MaxPolygonVertices));
      return false;
   }
   return true;
}
} // namespace

bool m2dTileLayer::setTileCollisionPolyPrimitive(S32 x, S32 y, S32 edges)
{
   m2dTile* tile = tileFor("setTileCollisionPolyPrimitive", "setTileCollisionPolyPrimitive", x, y);
   if (!tile || !edgeCountAllowed("setTileCollisionPolyPrimitive", edges))
      return false;
   tile->shape.setCollisionPolyPrimitive(U32(edges));
   return true;
}

bool m2dTileLayer::setTileCollisionPolyCustom(S32 x, S32 y, S32 edges, const char* points)
{
   const char* method = "setTileCollisionPolyCustom";
   m2dTile* tile = tileFor(method, method, x, y);
   if (!tile || !edgeCountAllowed(method, edges))
      return false;
   // The text holds an x and a y for every edge, so 3 edges need exactly 6 numbers.
   const U32 found = m2dGetStringElementCount(points);
   if (found != U32(edges) * 2)
   {
      Con::warnf("m2dTileLayer::%s() - Invalid Custom Polygon Items '%d'; expected '%d'!", method, S32(found),
                 edges * 2);
      return false;
   }
   // Every point is checked before the shape is touched, so a bad one leaves the old polygon in
   // place.
   for (U32 i = 0; i < found; i += 2)
   {
      const F32 px = m2dGetStringElementF32(points, i);
      const F32 py = m2dGetStringElementF32(points, i + 1);
      // Asking for the valid range and negating it also refuses NaN, which fails every comparison.
      if (!(px >= -1.0f && px <= 1.0f && py >= -1.0f && py <= 1.0f))
      {
         Con::warnf("m2dTileLayer::%s() - Invalid Polygon Coordinate range; Must be -1 to +1! '(%f,%f)'", method, px,
                    py);
         return false;
      }
   }
   tile->shape.setCollisionPolyCustom(U32(edges), points);
   return true;
}

bool m2dTileLayer::setTileCollisionScale(S32 x, S32 y, F32 scaleX, F32 scaleY)
{
   m2dTile* tile = tileFor("setTileCollisionScale", "setTileCollisionScale", x, y);
   if (!tile)
      return false;
   // The negated test refuses NaN along with zero and negative scales, so the next check sees only
   // positive numbers. Accepted scales are above 0 and up to 1.
   if (!(scaleX > 0.0f) || !(scaleY > 0.0f))
   {
      Con::warnf("m2dTileLayer::setTileCollisionScale() - Collision Scales must be greater than zero! '%f,%f'.",
                 scaleX, scaleY);
      return false;
   }
   if (scaleX > 1.0f || scaleY > 1.0f)
   {
      Con::warnf("m2dTileLayer::setTileCollisionScale() - Collision Scales cannot be greater than one! '%f,%f'.",
                 scaleX, scaleY);
      return false;
   }
   tile->shape.setCollisionPolyScale(m2dVector(scaleX, scaleY));
   return true;
}

bool m2dTileLayer::setTileFlip(S32 x, S32 y, bool flipX, bool flipY)
{
   m2dTile* tile = tileFor("setTileFlip", "setTileCollision", x, y);
   if (!tile)
      return false;
   tile->flipX = flipX;
   tile->flipY = flipY;
   return true;
}

bool m2dTileLayer::setTileScript(S32 x, S32 y, const char* script)
{
   m2dTile* tile = tileFor("setTileScript", "setTileScript", x, y);
   if (!tile)
      return false;
   tile->script = StringTable->insert(script);
   // A new script is armed at once, even if the previous one had already fired.
   tile->scriptTriggered = false;
   return true;
}

bool m2dTileLayer::setTileSize(F32 sizeX, F32 sizeY)
{
   if (!m2dTileSizeAllowed(sizeX, sizeY))
   {
      m2dWarnTileSize("m2dTileLayer::setTileSize()", sizeX, sizeY);
      return false;
   }
   mTileSizeX = sizeX;
   mTileSizeY = sizeY;
   // Existing shapes are resized here and placeTile gives new ones the current size, so all shapes
   // follow the layer's tile size.
   for (std::unique_ptr<m2dTile>& tile : mTiles)
      if (tile)
         tile->shape.setSize(m2dVector(sizeX, sizeY));
   return true;
}

void m2dTileLayer::resetLayer()
{
   for (std::unique_ptr<m2dTile>& tile : mTiles)
   {
      if (!tile)
         continue;
      tile->scriptTriggered = false;
      // The time belongs to the node's controller, so tiles sharing a node restart together.
      if (tile->node->kind == m2dTileMap::AnimationKind)
         static_cast<m2dTileMap::cAnimationTileNode*>(tile->node)->controller->setCurrentTime(0.0f);
      else if (tile->node->kind == m2dTileMap::ActiveKind)
      {
         if (m2dActiveTile* active = static_cast<m2dTileMap::cActiveTileNode*>(tile->node)->tile)
            active->resetTile();
      }
   }
}

//------------------------------------------------------------------------------
// Describing tiles

const char* m2dTileLayer::getTileType(S32 x, S32 y) const
{
   const m2dTile* tile = getTile(x, y);
   if (!tile)
      return "";
   // The node's kind decides which node type the pointer is cast to, so a new kind needs its own
   // case; anything unlisted is treated as active.
   switch (tile->node->kind)
   {
   case m2dTileMap::StaticKind:
   {
      const auto* node = static_cast<const m2dTileMap::cStaticTileNode*>(tile->node);
      return formatReturn(ReturnBufferSize, "static %s %d", node->imageMap ? node->imageMap->getName() : "",
                          S32(node->frame));
   }
   case m2dTileMap::AnimationKind:
      return formatReturn(ReturnBufferSize, "animated %s",
                          static_cast<const m2dTileMap::cAnimationTileNode*>(tile->node)
                             ->controller->getCurrentAnimationName());
   default:
   {
      const m2dActiveTile* active = static_cast<const m2dTileMap::cActiveTileNode*>(tile->node)->tile;
      return formatReturn(ReturnBufferSize, "active %s", active ? active->getClassName() : "");
   }
   }
}

const char* m2dTileLayer::getTileFlip(S32 x, S32 y) const
{
   const m2dTile* tile = getTile(x, y);
   return tile ? formatReturn(ReturnBufferSize, "%d %d", S32(tile->flipX), S32(tile->flipY)) : "";
}

const char* m2dTileLayer::getTileCustomData(S32 x, S32 y) const
{
   const m2dTile* tile = getTile(x, y);
   return tile ? tile->customData : "";
}

const char* m2dTileLayer::getTileScript(S32 x, S32 y) const
{
   const m2dTile* tile = getTile(x, y);
   // An empty script counts as none, so the result is an empty text without the trigger flag.
   if (!tile || !*tile->script)
      return "";
   // The buffer grows with the script, leaving the fixed part for the flag and the terminator, so
   // a long script is not cut.
   return formatReturn(ReturnBufferSize + std::strlen(tile->script), "%s %d", tile->script,
                       S32(tile->scriptTriggered));
}

// The text is the receive flag, the two scales and the point count, followed by an x and y pair
// for each point.
const char* m2dTileLayer::getTileCollision(S32 x, S32 y) const
{
   const m2dTile* tile = getTile(x, y);
   if (!tile)
      return "";
   char* buffer = Con::getReturnBuffer(CollisionBufferSize);
   const Vector<m2dVector>& points = tile->shape.getCollisionPolyBasis();
   const m2dVector& scale = tile->shape.getCollisionPolyScale();
   S32 used = std::snprintf(buffer, CollisionBufferSize, "%d %f %f %d ", S32(tile->receiveCollision), scale.x,
                            scale.y, S32(points.size()));
   for (const m2dVector& point : points)
   {
      const S32 left = S32(CollisionBufferSize) - used;
      const S32 wrote = std::snprintf(buffer + used, size_t(left), "%f %f ", point.x, point.y);
      // snprintf returns the length the text would have needed. With 6 bytes left, the 18
      // characters of "0.500000 0.500000 " do not fit, so the loop stops. The buffer stays
      // terminated, but holds fewer points than the count at its start says.
      if (wrote >= left)
      {
         Con::warnf("m2dTileLayer::getTileCollision() - Too many collision-points to return to scripts!");
         break;
      }
      // The terminator is not counted, so the next point overwrites it and the text stays in one
      // piece.
      used += wrote;
   }
   return buffer;
}
