// Any bytes as the stream of a static sprite, animated sprite, scroller or chunked
// sprite (the first byte picks the class) in a scene with image maps, an animation and
// a chunked image: the load succeeds or fails, and once the object is gone no lock on
// any of them is left.
#include "M2d/sprites/m2dAnimatedSprite.h"
#include "M2d/sprites/m2dChunkedSprite.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/sprites/m2dScroller.h"
#include "M2d/sprites/m2dStaticSprite.h"
#include "console/console.h"
#include "console/objects/simBase.h"
#include "core/memStream.h"
#include "harness/consoleStartup.h"
#include "vgx/gBitmap.h"
#include "vgx/gTexManager.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
struct Scene
{
   m2dSceneGraph* graph = nullptr;
   m2dImageMapDatablock* cells = nullptr;
   m2dImageMapDatablock* whole = nullptr;
   m2dChunkedImageDatablock* big = nullptr;
};

/// The pictures live in the texture manager (without GL work) for the whole run.
void registerPictures()
{
   static TextureHandle cells(TextureManager::registerTexture("cells", new GBitmap(64, 16), BitmapKeepTexture, true));
   static TextureHandle whole(TextureManager::registerTexture("whole", new GBitmap(32, 32), BitmapKeepTexture, true));
   static ChunkedTextureHandle big(ChunkedTextureManager::registerTexture("big", new GBitmap(600, 300), false));
}

Scene start()
{
   morvel::test::startConsole();
   Sim::init();
   TextureManager::create();
   TextureManager::setDisplayActiveQuery([] { return false; });
   registerPictures();
   Con::evaluate("datablock m2dImageMapDatablock(Cells) { mode = CELL; textureName = \"cells\"; cellWidth = 16; "
                 "cellHeight = 16; };"
                 "datablock m2dImageMapDatablock(Whole) { mode = FULL; textureName = \"whole\"; };"
                 "datablock m2dAnimationDatablock(Loop) { imageMap = Cells; };"
                 "datablock m2dChunkedImageDatablock(Big) { textureName = \"big\"; };");
   Scene scene;
   scene.graph = new m2dSceneGraph;
   scene.graph->registerObject();
   Sim::findObject("Cells", scene.cells);
   Sim::findObject("Whole", scene.whole);
   Sim::findObject("Big", scene.big);
   if (!scene.cells || !scene.whole || !scene.big)
      std::abort();
   return scene;
}

m2dSceneObject* makeObject(U8 kind)
{
   switch (kind % 4)
   {
   case 0:
      return new m2dStaticSprite;
   case 1:
      return new m2dAnimatedSprite;
   case 2:
      return new m2dScroller;
   default:
      return new m2dChunkedSprite;
   }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const Scene scene = start();
   if (size == 0)
      return 0;
   m2dSceneObject* object = makeObject(data[0]);
   if (!object->registerObject())
   {
      delete object;
      return 0;
   }
   scene.graph->addToScene(object);
   std::vector<U8> bytes(data + 1, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   Vector<m2dSceneObject*> objects;
   object->loadStream(stream, scene.graph, objects, false);
   object->deleteObject();
   if (scene.cells->getLockCount() != 0 || scene.whole->getLockCount() != 0 || scene.big->getLockCount() != 0)
      __builtin_trap();
   return 0;
}
