// The tile map: its layers and the content nodes its tiles share.
#include "M2d/tiles/m2dTileMap.h"

#include "M2d/tiles/m2dActiveTile.h"
#include "M2d/sprites/m2dAnimationController.h"
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/tiles/m2dTileLayer.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"

IMPLEMENT_CO_DATABLOCK_V1(m2dTileMapDatablock);
IMPLEMENT_CONOBJECT(m2dTileMap);

void m2dTileMapDatablock::initPersistFields()
{
   Parent::initPersistFields();
   addField("tilemapFile", TypeFilename, Offset(mTileMapFile, m2dTileMapDatablock));
}

//------------------------------------------------------------------------------
// Nodes

m2dTileMap::cStaticTileNode::cStaticTileNode(m2dImageMapDatablock* imageMap, U32 frame)
   : cRootTileNode(StaticKind), imageMap(imageMap), frame(frame)
{
   // Pairs with the unlock in the destructor.
   imageMap->lock();
}

m2dTileMap::cStaticTileNode::~cStaticTileNode()
{
   // The pointer is weak and reads null once the datablock is gone. The count is tested so that
   // unlock() is not called on a datablock that holds no lock.
   if (imageMap && imageMap->getLockCount())
      imageMap->unlock();
}

m2dTileMap::cAnimationTileNode::cAnimationTileNode()
   : cRootTileNode(AnimationKind), controller(std::make_unique<m2dAnimationController>())
{
}

// Defined here and not in the header, because the unique_ptr needs the complete controller type to
// destroy it and the header only declares that type.
m2dTileMap::cAnimationTileNode::~cAnimationTileNode() = default;

m2dTileMap::cActiveTileNode::cActiveTileNode(m2dActiveTile* tile) : cRootTileNode(ActiveKind), tile(tile) {}

namespace
{
/// Removes the element by moving the last one into its place.
template <class T, class U>
void eraseUnordered(Vector<T>& list, const U& element)
{
   // Removes the first match only and does not keep the order, so it suits lists whose indexes
   // mean nothing to others. For the last element the move is a self-assignment and pop_back()
   // does the work.
   for (U32 i = 0; i < list.size(); ++i)
   {
      if (list[i] == element)
      {
         list[i] = list.last();
         list.pop_back();
         return;
      }
   }
}
} // namespace

// Searches all nodes for the same image map and frame before making one. A new node starts with
// users at 0; it goes away through releaseNode() once its tiles have been counted and released.
m2dTileMap::cRootTileNode* m2dTileMap::acquireStaticNode(m2dImageMapDatablock* imageMap, U32 frame)
{
   for (cRootTileNode* node : mTileNodes)
   {
      if (node->kind != StaticKind)
         continue;
      cStaticTileNode* shown = static_cast<cStaticTileNode*>(node);
      if (shown->imageMap == imageMap && shown->frame == frame)
         return node;
   }
   cStaticTileNode* node = new cStaticTileNode(imageMap, frame);
   mTileNodes.push_back(node);
   return node;
}

m2dTileMap::cRootTileNode* m2dTileMap::acquireAnimationNode(m2dAnimationDatablock* animation, bool forceUnique)
{
   if (!forceUnique)
   {
      for (cRootTileNode* node : mTileNodes)
         if (node->kind == AnimationKind &&
             static_cast<cAnimationTileNode*>(node)->controller->getAnimationDatablock() == animation)
            return node;
   }
   // The unique_ptr owns the node until the animation plays, so the early return frees node and
   // controller before either list has seen them. After release() the node belongs to the map
   // through mTileNodes, while mControllers only borrows the controller.
   std::unique_ptr<cAnimationTileNode> node = std::make_unique<cAnimationTileNode>();
   if (!node->controller->playAnimation(animation->getName(), false))
      return nullptr;
   mControllers.push_back(node->controller.get());
   mTileNodes.push_back(node.get());
   return node.release();
}

m2dTileMap::cRootTileNode* m2dTileMap::createActiveTileNode(const char* className, const char* datablockName)
{
   m2dActiveTileDatablock* datablock = nullptr;
   // A null or empty name is allowed and leaves the tile with a null datablock; only a name that
   // does not resolve is an error.
   if (datablockName && *datablockName)
   {
      datablock = m2dUsableDatablock<m2dActiveTileDatablock>(Sim::findObject(datablockName));
      if (!datablock)
      {
         Con::warnf("m2dTileMap::createActiveTileNode() - Couldn't find ActiveTile datablock (%s)", datablockName);
         return nullptr;
      }
   }
   // The class is checked before anything is made: constructors may have effects.
   const AbstractClassRep* rep = AbstractClassRep::findClassRep(className);
   m2dActiveTile* tile = nullptr;
   if (rep && rep->isCreatable() && rep->isClass(m2dActiveTile::getStaticClassRep()))
   {
      ConsoleObject* made = rep->create();
      // The class was checked by its console representation; the cast confirms it for the C++
      // object, and an object that does not fit is deleted at once.
      tile = dynamic_cast<m2dActiveTile*>(made);
      if (!tile)
         delete made;
   }
   if (!tile)
   {
      Con::warnf("m2dTileMap::createActiveTileNode() - Couldn't create m2dActiveTile class (%s)", className);
      return nullptr;
   }
   // Set before registration, so the datablock is already in place when the object is added and
   // when resetTile() runs.
   tile->setDatablock(datablock);
   if (!tile->registerObject())
   {
      delete tile;
      return nullptr;
   }
   tile->resetTile();
   // The reset hook of a derived class may have deleted the object.
   if (tile->isRemoved())
      return nullptr;
   cActiveTileNode* node = new cActiveTileNode(tile);
   mActiveTiles.push_back(tile);
   mTileNodes.push_back(node);
   return node;
}

// Drops one user and dismantles the node at zero: 2 users become 1 and the node stays, 1 becomes 0
// and it goes. The user must have been counted before, because the counter is unsigned and a
// release at 0 would wrap to a huge number and keep the node.
void m2dTileMap::releaseNode(cRootTileNode* node)
{
   if (!node || --node->users > 0)
      return;
   // The borrowed controller pointer has to leave mControllers before the node is deleted, since
   // the node destroys the controller and updateObject() would otherwise call a dead one.
   if (node->kind == AnimationKind)
      eraseUnordered(mControllers, static_cast<cAnimationTileNode*>(node)->controller.get());
   else if (node->kind == ActiveKind)
   {
      m2dActiveTile* tile = static_cast<cActiveTileNode*>(node)->tile;
      // The entry goes before the object does. If script has already deleted the tile, the pointer
      // is null and the first null entry is removed; such entries are interchangeable.
      eraseUnordered(mActiveTiles, tile);
      if (tile)
         tile->deleteObject();
   }
   eraseUnordered(mTileNodes, node);
   delete node;
}

//------------------------------------------------------------------------------
// The map as a scene object

m2dTileMap::m2dTileMap()
{
   // The map is only the owner of its layers: its own body takes no part in picks,
   // collision checks or casts.
   setPickable(false);
   setCollisionAllowed(false, false);
   setCollisionSuppress(true);
}

m2dTileMap::~m2dTileMap()
{
   // Covers a map that is destroyed without onRemove(); after onRemove() the list is empty and
   // this does nothing.
   deleteAllLayers();
}

void m2dTileMap::initPersistFields()
{
   Parent::initPersistFields();
}

bool m2dTileMap::onAdd()
{
   if (!Parent::onAdd())
      return false;
   m2dBaseDatablock* config = getConfigDatablock();
   m2dTileMapDatablock* datablock = dynamic_cast<m2dTileMapDatablock*>(config);
   // A map without a config, or with one of another datablock type, is still added and simply
   // starts without layers.
   if (!datablock)
      return true;
   if (!datablock->isValid())
   {
      Con::warnf("m2dTileMap::onAdd() - m2dTileMap Datablock is invalid! (%s)", getIdString());
      return false;
   }
   // The result is not passed on: a file that cannot be loaded gives a warning, but the map is
   // added all the same.
   loadTileMap(datablock->getTileMapFile());
   return true;
}

void m2dTileMap::onRemove()
{
   // Comes before the parent's removal, so the layers go while the map is still intact.
   deleteAllLayers();
   Parent::onRemove();
}

void m2dTileMap::updateObject(F32 sceneTime, F32 elapsed, m2dSceneStats& stats)
{
   // Repeated on each update, so a visibility switched on elsewhere lasts only until the next one.
   setVisible(false);
   for (m2dAnimationController* controller : mControllers)
      controller->updateAnimation(elapsed);
   // Over a copy: a hook may delete active tiles (and with them their entries).
   const Vector<SimObjectPtr<m2dActiveTile>> activeTiles = mActiveTiles;
   // The copied pointers are weak, so a tile deleted by the hook of an earlier tile reads null
   // here and is skipped.
   for (const SimObjectPtr<m2dActiveTile>& tile : activeTiles)
      if (tile)
         tile->updateTile(sceneTime, elapsed, stats);
   // A tile's hook may also have removed the map itself, in which case the parent's update must
   // not run.
   if (!isRemoved())
      Parent::updateObject(sceneTime, elapsed, stats);
}

//------------------------------------------------------------------------------
// Layers

m2dTileLayer* m2dTileMap::makeLayer()
{
   m2dTileLayer* layer = new m2dTileLayer;
   // The layer knows its map before it registers. It enters mLayers only after registration
   // succeeded, so a failed layer can be deleted directly.
   layer->setTileMap(this);
   if (!layer->registerObject())
   {
      delete layer;
      return nullptr;
   }
   // A map outside a scene still gets its layer, which then belongs to no scene either.
   if (m2dSceneGraph* graph = getSceneGraph())
      graph->addToScene(layer);
   layer->setLayer(getLayer());
   mLayers.push_back(layer);
   return layer;
}

S32 m2dTileMap::createTileLayer(S64 countX, S64 countY, F32 sizeX, F32 sizeY)
{
   if (!getSceneGraph())
   {
      Con::warnf("m2dTileMap::createTileLayer() - Cannot process without SceneGraph!");
      return 0;
   }
   // The grid is refused before anything is made: a count of 0 or below, or more
   // cells than a layer holds.
   if (!m2dTileCountsAllowed(countX, countY))
   {
      Con::warnf("m2dTileMap::createTileLayer() - Invalid Tile Count [%d/%d]", S32(countX), S32(countY));
      return 0;
   }
   if (!m2dTileSizeAllowed(sizeX, sizeY))
   {
      m2dWarnTileSize("m2dTileMap::createTileLayer()", sizeX, sizeY);
      return 0;
   }
   m2dTileLayer* layer = makeLayer();
   if (!layer)
      return 0;
   layer->createGrid(countX, countY);
   layer->setTileSize(sizeX, sizeY);
   return S32(layer->getId());
}

// Uses erase() and not eraseUnordered(), because the position in mLayers is the index scripts use
// and the order in which layers are saved.
void m2dTileMap::forgetLayer(m2dTileLayer* layer)
{
   for (U32 i = 0; i < mLayers.size(); ++i)
   {
      if (mLayers[i] == layer)
      {
         mLayers.erase(i);
         return;
      }
   }
}

void m2dTileMap::deleteTileLayer(U32 index)
{
   // The index is unsigned, so -1 from a script arrives as 4294967295 and is refused here; the
   // cast in the warning shows it as -1 again.
   if (index >= mLayers.size())
   {
      Con::warnf("m2dTileMap::deleteTileLayer() - Invalid Tile Layer '%d'!  Currently '%d' Layers available.",
                 S32(index), S32(mLayers.size()));
      return;
   }
   deleteLayer(mLayers[index]);
}

void m2dTileMap::deleteLayer(m2dTileLayer* layer)
{
   // The layer releases its tiles while it still knows its map and leaves the list
   // itself; the list forgets it in any case, by address only.
   if (layer->isProperlyAdded())
      layer->deleteObject();
   else
      delete layer;
   forgetLayer(layer);
}

void m2dTileMap::deleteTileLayerId(SimObjectId id)
{
   for (U32 i = 0; i < mLayers.size(); ++i)
   {
      if (mLayers[i]->getId() == id)
      {
         deleteTileLayer(i);
         // Must leave the loop: the deletion has changed the list being walked.
         return;
      }
   }
   Con::warnf("m2dTileMap::deleteTileLayer() - Invalid TileLayer ID! (%d)", S32(id));
}

void m2dTileMap::deleteAllLayers()
{
   // Ends because deleteLayer() takes the layer out of mLayers in any case. Working from the back
   // avoids moving the remaining entries.
   while (!mLayers.empty())
      deleteLayer(mLayers.last());
}
