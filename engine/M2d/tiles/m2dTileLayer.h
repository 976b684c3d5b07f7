#pragma once
// m2dTileLayer: a rectangle of a scene that shows a grid of tiles, owned by a tile map.
// The grid is anchored at the layer's first corner, shifted by the pan (which auto pan
// advances every update), repeats endlessly along an axis that wraps and is clipped to
// the layer. Each occupied cell holds a tile: shared content of its map, its own
// collision shape, flips, a script text and custom data. Tiles receive collisions
// but never start them. A layer made with `new` rather than by its map has no grid:
// it draws nothing and refuses every tile operation.
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/tiles/m2dTileGrid.h"
#include "M2d/tiles/m2dTileMap.h"

#include <memory>
#include <vector>

/// One occupied cell.
struct m2dTile
{
   /// The physics step in which the collision shape was last placed.
   U32 updateStamp = 0;
   /// The layer's collision query that last offered the shape (once per query, however
   /// often a wrapping grid repeats the tile).
   U32 queryStamp = 0;
   m2dTileMap::cRootTileNode* node = nullptr;
   m2dPhysics shape;
   bool receiveCollision = false;
   bool flipX = false;
   bool flipY = false;
   bool scriptTriggered = false;
   StringTableEntry script;
   StringTableEntry customData;
};

class m2dTileLayer : public m2dSceneObject
{
   typedef m2dSceneObject Parent;

public:
   m2dTileLayer();
   ~m2dTileLayer() override;
   /// Releases the tiles: their map may be gone by the time the object is freed.
   void onRemove() override;

   // ---- Grid ---------------------------------------------------------------------------
   /// Makes an all-empty grid of those counts (releasing any tiles); false, changing
   /// nothing, for counts that make no grid (m2dTileCountsAllowed).
   bool createGrid(S64 countX, S64 countY);
   /// A layer of a map belongs to it: the map saves and deletes it, scene files skip it.
   void setTileMap(m2dTileMap* map)
   {
      mTileMap = map;
      setChild(map != nullptr);
   }
   m2dTileMap* getTileMap() const { return mTileMap; }
   bool hasGrid() const { return !mTiles.empty(); }
   U32 getTileCountX() const { return mTileCountX; }
   U32 getTileCountY() const { return mTileCountY; }
   F32 getTileSizeX() const { return mTileSizeX; }
   F32 getTileSizeY() const { return mTileSizeY; }
   /// The tile of a cell, null when it is empty or outside the grid.
   m2dTile* getTile(S32 x, S32 y) const;

   // ---- Editing (each warns naming its method and fails on a bad or empty cell) -------
   void clearTile(S32 x, S32 y);
   void clearLayer();
   void resizeLayer(S32 countX, S32 countY);
   bool setStaticTile(S32 x, S32 y, const char* imageMapName, U32 frame);
   bool setAnimatedTile(S32 x, S32 y, const char* animationName, bool forceUnique);
   /// The active tile object's id, 0 on failure.
   S32 setActiveTile(S32 x, S32 y, const char* className, const char* datablockName);
   bool setTileCustomData(S32 x, S32 y, const char* data);
   bool setTileCollisionActive(S32 x, S32 y, bool receive);
   bool setTileCollisionPolyPrimitive(S32 x, S32 y, S32 edges);
   bool setTileCollisionPolyCustom(S32 x, S32 y, S32 edges, const char* points);
   bool setTileCollisionScale(S32 x, S32 y, F32 scaleX, F32 scaleY);
   bool setTileFlip(S32 x, S32 y, bool flipX, bool flipY);
   bool setTileScript(S32 x, S32 y, const char* script);
   /// False, with a warning and nothing changed, for sizes m2dTileSizeAllowed refuses.
   bool setTileSize(F32 sizeX, F32 sizeY);
   const char* getTileType(S32 x, S32 y) const;
   const char* getTileFlip(S32 x, S32 y) const;
   const char* getTileCustomData(S32 x, S32 y) const;
   const char* getTileCollision(S32 x, S32 y) const;
   const char* getTileScript(S32 x, S32 y) const;
   /// Rearms the scripts and restarts animated and active content, tile by tile.
   void resetLayer();

   // ---- Panning and display -------------------------------------------------------------
   void setWrap(bool wrapX, bool wrapY)
   {
      mWrapX = wrapX;
      mWrapY = wrapY;
   }
   bool getWrapX() const { return mWrapX; }
   bool getWrapY() const { return mWrapY; }
   void setPanPosition(const m2dVector& pan) { mPan = pan; }
   const m2dVector& getPanPosition() const { return mPan; }
   void setAutoPan(const m2dVector& speed) { mAutoPan = speed; }
   /// Degrees clockwise from up.
   void setAutoPanPolar(F32 angle, F32 speed);
   const m2dVector& getAutoPan() const { return mAutoPan; }
   void setGridOn(bool on) { mGridOn = on; }
   /// "column row" of the tile under a world point, "" when there is none.
   const char* pickTile(const m2dVector& point) const;

   // ---- Walks over the visited cells (m2dTileLayerWalk.cpp) ----------------------------
   /// The cells covering an area of an unturned layer (the grid shifted by the area's
   /// place from corner 0 and the pan).
   m2dTilePlan planAxisAligned(const RectF& area) const;
   /// The cells along the edges of a turned layer.
   m2dTilePlan planRotated() const;
   /// Calls visit(tile, column, row, quad) for every occupied cell the plan visits that
   /// is inside the grid or repeated by wrap, row by row, at most m2dMaxTileVisits cells
   /// (a warning, once per layer, when the plan had more). The tile is looked up afresh
   /// for each cell (a visit may run script that changes the grid); the walk ends when
   /// the layer is removed.
   template <class Visit>
   void walk(const m2dTilePlan& plan, Visit&& visit);

   // ---- Files (m2dTileMapFiles.cpp) -------------------------------------------------------
   bool saveTileLayer(const char* fileName);
   bool loadTileLayer(const char* fileName);

   // ---- Scene object operations (m2dTileLayerRender.cpp, m2dTileLayerCollision.cpp) ----
   /// The shapes of the receiving tiles under the swept rectangle, each placed once per
   /// physics step.
   Vector<m2dPhysics*>& getCollisionPhysicsList(const RectF& sweptRect) override;
   /// The layer never moves into anything.
   bool checkCollisions(F32 elapsed, m2dCollisionStatus& status, m2dSceneStats& stats) override;
   void updateObject(F32 sceneTime, F32 elapsed, m2dSceneStats& stats) override;
   void renderObject(const RectF& view, const RectF& clip) override;
   bool loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy) override;
   bool saveStream(Stream& stream, U32 serial, U32 index) override;
   /// The version of the "2DTL" level saveStream writes: 3, or 2 for older readers.
   void setLayerStreamVersion(U32 version) { mStreamLevel.version = version; }

   DECLARE_CONOBJECT(m2dTileLayer);

private:
   friend struct m2dTileLayerStreamBody;
   friend struct m2dTileWalk;

   /// The cell's tile slot, or null (with the position warning of `method`) for a
   /// cell outside the grid.
   std::unique_ptr<m2dTile>* slotAt(const char* method, S32 x, S32 y);
   /// The tile of a cell for a setter: warns with the position or the empty-cell
   /// message (emptyMethod names the latter) and answers null.
   m2dTile* tileFor(const char* method, const char* emptyMethod, S32 x, S32 y);
   /// A tile on the node (one user more) in the cell, replacing any there.
   m2dTile* placeTile(S32 x, S32 y, m2dTileMap::cRootTileNode* node);
   void releaseTile(std::unique_ptr<m2dTile>& slot);
   void releaseGrid();
   /// Calls the map's "onTileScript" once per arming; false when that removed the layer.
   bool fireTileScript(m2dTile& tile, U32 column, U32 row);
   /// Draws one visited tile (content, script, debug shape).
   void renderTile(m2dTile& tile, U32 column, U32 row, const m2dVector quad[4], const RectF& view, const RectF& clip,
                   bool debug, bool rotated);
   /// Places the tile's shape on its quad once per physics step.
   void placeShape(m2dTile& tile, const m2dVector quad[4], bool rotated);
   void renderGrid(const m2dTilePlan& plan) const;
   /// The plan cut to m2dMaxTileVisits cells, warning the first time one is cut.
   m2dTilePlan boundedPlan(const m2dTilePlan& plan);
   void renderDebugShapes();

   U32 mTileCountX = 0;
   U32 mTileCountY = 0;
   F32 mTileSizeX = 0.0f;
   F32 mTileSizeY = 0.0f;
   std::vector<std::unique_ptr<m2dTile>> mTiles;
   m2dTileMap* mTileMap = nullptr;
   bool mWrapX = false;
   bool mWrapY = false;
   m2dVector mPan;
   m2dVector mAutoPan;
   bool mGridOn = false;
   bool mVisitsCutWarned = false;
   /// Counts collision queries: a tile offered to the current one carries its number.
   U32 mCollisionQuery = 0;
   Vector<m2dPhysics*> mDebugCollisionList;
   m2dStreamLevel mStreamLevel{m2dStreamTag("2DTL"), 3};
};

template <class Visit>
void m2dTileLayer::walk(const m2dTilePlan& unbounded, Visit&& visit)
{
   const m2dTilePlan plan = boundedPlan(unbounded);
   m2dTileAxisWalk rowWalk(plan.startY, mTileCountY, mWrapY);
   for (U32 row = 0; row < plan.rows; ++row, rowWalk.step())
   {
      if (!rowWalk.shows())
         continue;
      m2dTileAxisWalk columnWalk(plan.startX, mTileCountX, mWrapX);
      for (U32 column = 0; column < plan.columns; ++column, columnWalk.step())
      {
         if (isRemoved())
            return;
         if (!columnWalk.shows())
            continue;
         m2dTile* tile = getTile(S32(columnWalk.index), S32(rowWalk.index));
         if (!tile)
            continue;
         m2dVector quad[4];
         plan.quad(column, row, quad);
         visit(*tile, columnWalk.index, rowWalk.index, quad);
      }
   }
}
