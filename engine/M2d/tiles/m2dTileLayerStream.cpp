// The tile layer's level of the object stream ("2DTL"): the grid's counts, sizes, wrap
// and pan, then every cell column by column with its content, collision shape, texts
// and flags. Version 2 has no custom data. Tiles are made again through the setters,
// so content is shared on reading as it is when tiles are set by script.
#include "M2d/tiles/m2dActiveTile.h"
#include "M2d/sprites/m2dAnimationController.h"
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "M2d/tiles/m2dTileLayer.h"
#include "console/console.h"
#include "console/objects/simBase.h"

namespace
{
/// The bytes of the body before the cells; each cell takes at least one more.
struct LayerHeader
{
   U32 countX = 0;
   U32 countY = 0;
   F32 sizeX = 0.0f;
   F32 sizeY = 0.0f;
   bool wrapX = false;
   bool wrapY = false;
   m2dVector pan;
   m2dVector autoPan;
};

template <class Transfer, class Header>
void transferHeader(Transfer& io, Header& h)
{
   io(h.countX)(h.countY)(h.sizeX)(h.sizeY)(h.wrapX)(h.wrapY)(h.pan)(h.autoPan);
}

U32 bytesLeft(Stream& stream)
{
   const U32 size = stream.getStreamSize();
   const U32 position = stream.getPosition();
   return size > position ? size - position : 0;
}
} // namespace

/// Reads and writes the layer's level; a friend of m2dTileLayer.
struct m2dTileLayerStreamBody
{
   template <U32 Version>
   static bool load(m2dTileLayer& layer, Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects,
                    bool copy)
   {
      LayerHeader h;
      m2dFieldReader in(stream);
      transferHeader(in, h);
      if (!in.ok())
         return false;
      // Every cell takes a byte: counts that promise more cells than bytes are left,
      // or more than a layer holds, fail before any grid is made.
      if (!m2dTileCountsAllowed(h.countX, h.countY) || U64(h.countX) * h.countY > bytesLeft(stream))
      {
         Con::warnf("m2dTileLayer::loadStream() - Invalid Tile Count [%u/%u]", h.countX, h.countY);
         return false;
      }
      if (!m2dTileSizeAllowed(h.sizeX, h.sizeY))
      {
         m2dWarnTileSize("m2dTileLayer::loadStream()", h.sizeX, h.sizeY);
         return false;
      }
      layer.createGrid(h.countX, h.countY);
      layer.setTileSize(h.sizeX, h.sizeY);
      layer.setWrap(h.wrapX, h.wrapY);
      layer.setPanPosition(h.pan);
      layer.setAutoPan(h.autoPan);
      for (U32 x = 0; x < h.countX; ++x)
         for (U32 y = 0; y < h.countY; ++y)
            if (!loadCell(layer, S32(x), S32(y), Version, stream, graph, objects, copy))
               return false;
      return true;
   }

   static bool loadCell(m2dTileLayer& layer, S32 x, S32 y, U32 version, Stream& stream, m2dSceneGraph* graph,
                        Vector<m2dSceneObject*>& objects, bool copy)
   {
      m2dFieldReader in(stream);
      bool occupied = false;
      U32 kind = 0;
      if (!in(occupied).ok())
         return false;
      if (!occupied)
         return true;
      if (!in(kind).ok() || !loadContent(layer, x, y, kind, stream, graph, objects, copy))
         return false;
      // Script run by the content (an active tile's hooks) may have emptied the cell.
      m2dTile* tile = layer.getTile(x, y);
      if (!tile || !tile->shape.loadStream(stream, graph, objects, copy))
         return false;
      if (version >= 3)
         in.name(tile->customData);
      in.name(tile->script)(tile->scriptTriggered)(tile->receiveCollision)(tile->flipX)(tile->flipY);
      return in.ok();
   }

   static bool loadContent(m2dTileLayer& layer, S32 x, S32 y, U32 kind, Stream& stream, m2dSceneGraph* graph,
                           Vector<m2dSceneObject*>& objects, bool copy)
   {
      m2dFieldReader in(stream);
      char name[256];
      switch (kind)
      {
      case m2dTileMap::StaticKind:
      {
         U32 frame = 0;
         return in.text(name)(frame).ok() && layer.setStaticTile(x, y, name, frame);
      }
      case m2dTileMap::AnimationKind:
      {
         bool unique = false;
         return in.text(name)(unique).ok() && layer.setAnimatedTile(x, y, name, unique);
      }
      case m2dTileMap::ActiveKind:
      {
         char datablock[256];
         if (!in.text(name).text(datablock).ok())
            return false;
         const S32 id = layer.setActiveTile(x, y, name, datablock);
         m2dActiveTile* tile = nullptr;
         return id && Sim::findObject(SimObjectId(id), tile) && tile->loadStream(stream, graph, objects, copy);
      }
      default:
         Con::warnf("m2dTileLayer::loadStream() - Invalid Tile Type '%u'!", kind);
         return false;
      }
   }

   template <U32 Version>
   static bool save(m2dTileLayer& layer, Stream& stream, U32 serial, U32 index)
   {
      const LayerHeader h{layer.mTileCountX, layer.mTileCountY, layer.mTileSizeX, layer.mTileSizeY,
                          layer.mWrapX,      layer.mWrapY,      layer.mPan,       layer.mAutoPan};
      m2dFieldWriter out(stream);
      transferHeader(out, h);
      for (U32 x = 0; x < h.countX && out.ok(); ++x)
      {
         for (U32 y = 0; y < h.countY && out.ok(); ++y)
         {
            m2dTile* tile = layer.getTile(S32(x), S32(y));
            out(tile != nullptr);
            if (tile && !(out.ok() && saveCell(*tile, Version, stream, serial, index)))
               return false;
         }
      }
      return out.ok();
   }

   static bool saveCell(m2dTile& tile, U32 version, Stream& stream, U32 serial, U32 index)
   {
      m2dFieldWriter out(stream);
      out(U32(tile.node->kind));
      switch (tile.node->kind)
      {
      case m2dTileMap::StaticKind:
      {
         const auto* node = static_cast<const m2dTileMap::cStaticTileNode*>(tile.node);
         out.name(node->imageMap ? node->imageMap->getName() : "")(node->frame);
         break;
      }
      case m2dTileMap::AnimationKind:
      {
         const auto* node = static_cast<const m2dTileMap::cAnimationTileNode*>(tile.node);
         out.name(node->controller->getCurrentAnimationName())(node->users < 2);
         break;
      }
      default:
      {
         // No datablock is written as an empty name, which reads back as none.
         m2dActiveTile* active = static_cast<const m2dTileMap::cActiveTileNode*>(tile.node)->tile;
         m2dActiveTileDatablock* datablock = active ? active->getDatablock() : nullptr;
         out.name(active ? active->getClassName() : "").name(datablock ? datablock->getName() : "");
         if (!out.ok() || !active || !active->saveStream(stream, serial, index))
            return false;
      }
      }
      if (!out.ok() || !tile.shape.saveStream(stream, serial, index))
         return false;
      if (version >= 3)
         out.name(tile.customData);
      out.name(tile.script)(tile.scriptTriggered)(tile.receiveCollision)(tile.flipX)(tile.flipY);
      return out.ok();
   }
};

namespace
{
const m2dStreamHandler<m2dTileLayer> TileLayerHandlers[] = {
   {2, true, &m2dTileLayerStreamBody::load<2>, &m2dTileLayerStreamBody::save<2>},
   {3, false, &m2dTileLayerStreamBody::load<3>, &m2dTileLayerStreamBody::save<3>},
};
const m2dStreamTable<m2dTileLayer> TileLayerStreamTable{"m2dTileLayer", TileLayerHandlers};
} // namespace

bool m2dTileLayer::saveStream(Stream& stream, U32 serial, U32 index)
{
   // Only a layer of a map has a record.
   if (!mTileMap)
      return false;
   if (!mStreamLevel.startSave(serial))
      return true;
   return Parent::saveStream(stream, serial, index) &&
          m2dSaveStreamLevel(TileLayerStreamTable, mStreamLevel, *this, stream, serial, index);
}

bool m2dTileLayer::loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy)
{
   return mTileMap && Parent::loadStream(stream, graph, objects, copy) &&
          m2dLoadStreamLevel(TileLayerStreamTable, mStreamLevel, *this, stream, graph, objects, copy);
}
