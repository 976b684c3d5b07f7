#pragma once
// m2dTileMap: a scene object that owns tile layers and the content their tiles share.
// Tiles showing the same frame of one image map share one static node, tiles playing
// one animation share one controller (unless asked otherwise), and each active tile
// has a node of its own; a node lives from the first tile that uses it to the release
// of the last. The map advances the shared controllers and active tiles once per
// update and itself never draws, is never picked and never collides. It is saved with
// all its layers ("2DTM"), in scene files and in tile map files of its own.
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/scene/m2dSceneObjectDatablock.h"

#include <memory>

class m2dActiveTile;
class m2dAnimationController;
class m2dAnimationDatablock;
class m2dImageMapDatablock;
class m2dTileLayer;

class m2dTileMapDatablock : public m2dSceneObjectDatablock
{
   typedef m2dSceneObjectDatablock Parent;

public:
   static void initPersistFields();
   const char* getTileMapFile() const { return mTileMapFile; }

   DECLARE_CONOBJECT(m2dTileMapDatablock);

private:
   const char* mTileMapFile = "";
};

class m2dTileMap : public m2dSceneObject
{
   typedef m2dSceneObject Parent;

public:
   enum NodeKind : S32
   {
      StaticKind = 0,
      AnimationKind = 1,
      ActiveKind = 2,
   };

   /// Content that tiles point to, with the number of tiles that do.
   struct cRootTileNode
   {
      explicit cRootTileNode(S32 kind) : kind(kind) {}
      virtual ~cRootTileNode() = default;
      S32 kind;
      U32 users = 0;
   };
   /// A frame of an image map, locked once while the node lives.
   struct cStaticTileNode : cRootTileNode
   {
      cStaticTileNode(m2dImageMapDatablock* imageMap, U32 frame);
      ~cStaticTileNode() override;
      SimObjectPtr<m2dImageMapDatablock> imageMap;
      U32 frame;
   };
   struct cAnimationTileNode : cRootTileNode
   {
      cAnimationTileNode();
      ~cAnimationTileNode() override;
      std::unique_ptr<m2dAnimationController> controller;
   };
   /// Weak: script may delete the object while a tile still shows it.
   struct cActiveTileNode : cRootTileNode
   {
      explicit cActiveTileNode(m2dActiveTile* tile);
      SimObjectPtr<m2dActiveTile> tile;
   };

   m2dTileMap();
   ~m2dTileMap() override;
   /// Loads the tile map file of a valid m2dTileMapDatablock config; fails for an
   /// invalid one.
   bool onAdd() override;
   void onRemove() override;
   static void initPersistFields();
   /// Advances the shared controllers and the active tiles; the map never draws.
   void updateObject(F32 sceneTime, F32 elapsed, m2dSceneStats& stats) override;
   bool loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy) override;
   bool saveStream(Stream& stream, U32 serial, U32 index) override;

   // ---- Layers -------------------------------------------------------------------------
   /// The new layer's id; 0, with a warning, outside a scene or for counts or sizes
   /// that make no grid.
   S32 createTileLayer(S64 countX, S64 countY, F32 sizeX, F32 sizeY);
   void deleteTileLayer(U32 index);
   void deleteTileLayerId(SimObjectId id);
   void deleteAllLayers();
   U32 getTileLayerCount() const { return mLayers.size(); }
   /// Null for an index past the layers.
   m2dTileLayer* getTileLayer(U32 index) const { return index < mLayers.size() ? mLayers[index] : nullptr; }
   /// Takes the layer out of the list (compared by address only); a layer calls it
   /// when it goes away.
   void forgetLayer(m2dTileLayer* layer);

   // ---- Shared content (each acquire counts no user yet: placing a tile does) -------
   cRootTileNode* acquireStaticNode(m2dImageMapDatablock* imageMap, U32 frame);
   /// Null when the controller cannot play the animation.
   cRootTileNode* acquireAnimationNode(m2dAnimationDatablock* animation, bool forceUnique);
   /// Null, with a warning, for a datablock name that is no active tile datablock or a
   /// class that is no active tile; nothing of another class is made.
   cRootTileNode* createActiveTileNode(const char* className, const char* datablockName);
   /// One user less; the last takes the node and its content away.
   void releaseNode(cRootTileNode* node);
   const Vector<cRootTileNode*>& getTileNodes() const { return mTileNodes; }
   const Vector<m2dAnimationController*>& getControllers() const { return mControllers; }
   const Vector<SimObjectPtr<m2dActiveTile>>& getActiveTiles() const { return mActiveTiles; }

   // ---- Files (m2dTileMapFile.cpp) ----------------------------------------------------
   bool loadTileMap(const char* fileName);
   bool saveTileMap(const char* fileName);
   bool loadTileMapDataBlock(const char* datablockName);
   /// A new layer of this map without a grid, registered, in the map's scene and list;
   /// null when it cannot register.
   m2dTileLayer* makeLayer();

   DECLARE_CONOBJECT(m2dTileMap);

private:
   friend struct m2dTileMapStreamBody;

   void deleteLayer(m2dTileLayer* layer);

   Vector<m2dTileLayer*> mLayers;
   Vector<cRootTileNode*> mTileNodes;
   Vector<m2dAnimationController*> mControllers;
   Vector<SimObjectPtr<m2dActiveTile>> mActiveTiles;
   m2dStreamLevel mStreamLevel{m2dStreamTag("2DTM"), 2};
};
