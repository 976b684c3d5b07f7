// Any bytes read as a tile map file (first byte even) or a tile layer file (odd), with
// the image map, animation and active tile datablock the seeds name present (the
// image map's texture made in memory over a recording GL table): the load
// succeeds or fails with a warning, no grid is larger than a layer holds, the scene
// steps with an object moving over the layers and every object casts its collision
// within the walk's bound (m2dSceneRun), and once the layers are gone no image map lock
// is left behind.
#include "M2d/tiles/m2dActiveTile.h"
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/tiles/m2dTileLayer.h"
#include "M2d/tiles/m2dTileMap.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "core/memStream.h"
#include "core/resManager.h"
#include "harness/consoleStartup.h"
#include "harness/recordingGL.h"
#include "m2dSceneRun.h"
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
   m2dSceneGraph* graph = nullptr;
   m2dImageMapDatablock* whole = nullptr;
   /// Moves across the layers in every run.
   m2dSceneObject* mover = nullptr;
};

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
   world.graph = new m2dSceneGraph;
   world.graph->registerObject();
   world.mover = new m2dSceneObject;
   world.mover->registerObject();
   world.graph->addToScene(world.mover);
   world.mover->setSize(m2dVector(5.0f, 5.0f));
   world.mover->setCollisionActive(true, false);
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
   // A fresh map each run: what a file sets (a lifetime) may delete it during the step.
   m2dTileMap* made = new m2dTileMap;
   made->registerObject();
   world.graph->addToScene(made);
   SimObjectPtr<m2dTileMap> map = made;
   if (data[0] % 2 == 0)
      map->loadStream(stream, world.graph, none, false);
   else
   {
      map->createTileLayer(1, 1, 1.0f, 1.0f);
      map->getTileLayer(0)->loadStream(stream, world.graph, none, false);
   }
   if (!gridsFit(*map))
      __builtin_trap();
   world.mover->setPosition(m2dVector(-40.0f, -30.0f));
   world.mover->getPhysics().setLinearVelocity(m2dVector(300.0f, 200.0f));
   world.mover->updateSpatialConfig(false);
   m2dSceneRun::run(*world.graph, {0.016f, 0.1f});
   if (map)
   {
      map->deleteAllLayers();
      if (!map->getTileNodes().empty())
         __builtin_trap();
      map->deleteObject();
   }
   if (world.whole->getLockCount() != 0)
      __builtin_trap();
   return 0;
}
