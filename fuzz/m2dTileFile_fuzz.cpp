// Any bytes read as a tile map file (first byte even) or a tile layer file (odd), with
// the image map, animation and active tile datablock the seeds name present (the
// image map's texture made in memory over a recording GL table): the load
// succeeds or fails with a warning, no grid is larger than a layer holds, and once the
// layers are gone no image map lock is left behind.
#include "M2d/m2dActiveTile.h"
#include "M2d/m2dImageMapDatablock.h"
#include "M2d/m2dSceneGraph.h"
#include "M2d/m2dTileLayer.h"
#include "M2d/m2dTileMap.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "core/memStream.h"
#include "core/resManager.h"
#include "harness/consoleStartup.h"
#include "harness/recordingGL.h"
#include "vgx/bitmapResources.h"
#include "vgx/gBitmap.h"
#include "vgx/gTexManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
struct TileWorld
{
   /// Textures load into it: image maps find their frames in the loaded bitmap.
   morvel::test::RecordingGL* gl = nullptr;
   m2dTileMap* map = nullptr;
   m2dTileMap* layerMap = nullptr;
   m2dImageMapDatablock* whole = nullptr;
};

m2dTileMap* addMap(m2dSceneGraph* graph)
{
   m2dTileMap* map = new m2dTileMap;
   map->registerObject();
   graph->addToScene(map);
   return map;
}

TileWorld startWorld()
{
   morvel::test::startConsole();
   Sim::init();
   TileWorld world;
   world.gl = new morvel::test::RecordingGL;
   ResourceManager::create();
   registerBitmapResourceTypes();
   TextureManager::create();
   // The image map's texture is made in memory and kept, so no file is read for it.
   static TextureHandle image(
      TextureManager::registerTexture("whole", new GBitmap(16, 16, false, GBitmap::RGB), BitmapKeepTexture, true));
   Con::evaluate("datablock m2dImageMapDatablock(Whole) { mode = FULL; textureName = \"whole\"; };"
                 "datablock m2dAnimationDatablock(WholeLoop) { imageMap = Whole; animationFrames = \"0\"; };");
   m2dActiveTileDatablock* spinner = new m2dActiveTileDatablock;
   spinner->assignName("Spinner");
   spinner->registerObject();
   m2dSceneGraph* graph = new m2dSceneGraph;
   graph->registerObject();
   world.map = addMap(graph);
   world.layerMap = addMap(graph);
   world.layerMap->createTileLayer(1, 1, 1.0f, 1.0f);
   Sim::findObject("Whole", world.whole);
   return world;
}

bool gridsFit(const m2dTileMap& map)
{
   for (U32 i = 0; i < map.getTileLayerCount(); ++i)
   {
      const m2dTileLayer* layer = map.getTileLayer(i);
      if (U64(layer->getTileCountX()) * layer->getTileCountY() > U64(m2dMaxTileCells))
         return false;
   }
   return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static TileWorld world = startWorld();
   if (size == 0)
      return 0;
   world.gl->clear();
   std::vector<U8> bytes(data + 1, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   Vector<m2dSceneObject*> none;
   m2dTileMap* map = world.map;
   if (data[0] % 2 == 0)
      map->loadStream(stream, map->getSceneGraph(), none, false);
   else
   {
      map = world.layerMap;
      m2dTileLayer* layer = map->getTileLayer(0);
      layer->clearLayer();
      layer->loadStream(stream, map->getSceneGraph(), none, false);
   }
   if (!gridsFit(*map))
      __builtin_trap();
   world.map->deleteAllLayers();
   world.layerMap->getTileLayer(0)->clearLayer();
   if (world.whole->getLockCount() != 0 || !world.map->getTileNodes().empty() ||
       !world.layerMap->getTileNodes().empty())
      __builtin_trap();
   return 0;
}
