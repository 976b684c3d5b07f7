// The tile map's level of the object stream ("2DTM"): the number of layers and each
// layer's whole record, in the map's layer order. The layers are read into new layers
// of the map; a failed read keeps the layers made so far.
#include "M2d/tiles/m2dTileLayer.h"
#include "M2d/tiles/m2dTileMap.h"
#include "console/console.h"

namespace
{
/// No layer record is shorter: the object number, two tags with their versions and
/// the layer's header.
constexpr U32 ShortestLayerRecord = 4 + 8 + 8 + 34;
} // namespace

/// Reads and writes the map's level; a friend of m2dTileMap.
struct m2dTileMapStreamBody
{
   static bool load(m2dTileMap& map, Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects,
                    bool copy)
   {
      U32 count = 0;
      if (!m2dFieldReader(stream)(count).ok())
         return false;
      const U32 size = stream.getStreamSize();
      const U32 left = size > stream.getPosition() ? size - stream.getPosition() : 0;
      if (count > left / ShortestLayerRecord)
      {
         Con::warnf("m2dTileMap::loadStream() - Invalid Tile Layer Count '%u'!", count);
         return false;
      }
      for (U32 i = 0; i < count; ++i)
      {
         m2dTileLayer* layer = map.makeLayer();
         if (!layer || !layer->loadStream(stream, graph, objects, copy))
            return false;
      }
      return true;
   }

   static bool save(m2dTileMap& map, Stream& stream, U32 serial, U32 index)
   {
      if (!stream.writeU32(map.mLayers.size()))
         return false;
      // A copy of the list: saving runs no script, but the list is the map's to change.
      const Vector<m2dTileLayer*> layers = map.mLayers;
      for (m2dTileLayer* layer : layers)
         if (!layer->saveStream(stream, serial, index))
            return false;
      return true;
   }
};

namespace
{
const m2dStreamHandler<m2dTileMap> TileMapHandlers[] = {
   {2, false, &m2dTileMapStreamBody::load, &m2dTileMapStreamBody::save},
};
const m2dStreamTable<m2dTileMap> TileMapStreamTable{"m2dTileMap", TileMapHandlers};
} // namespace

bool m2dTileMap::saveStream(Stream& stream, U32 serial, U32 index)
{
   if (!mStreamLevel.startSave(serial))
      return true;
   return Parent::saveStream(stream, serial, index) &&
          m2dSaveStreamLevel(TileMapStreamTable, mStreamLevel, *this, stream, serial, index);
}

bool m2dTileMap::loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy)
{
   return Parent::loadStream(stream, graph, objects, copy) &&
          m2dLoadStreamLevel(TileMapStreamTable, mStreamLevel, *this, stream, graph, objects, copy);
}
