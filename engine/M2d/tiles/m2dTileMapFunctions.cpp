// The tile map's script methods.
#include "M2d/scene/m2dStringElements.h"
#include "M2d/tiles/m2dTileLayer.h"
#include "M2d/tiles/m2dTileMap.h"
#include "console/console.h"
#include "platform/scriptConversions.h"

ConsoleMethod(m2dTileMap, createTileLayer, S32, 3, 3,
              "(tileCountX / tileCountY / tileSizeX / tileSizeY) - Creates a Tile Layer.")
{
   // The four values arrive as elements of one string argument, for example "16 12 32 32" for 16
   // by 12 tiles of 32 by 32. Too few elements return -1, while a grid or scene the map refuses
   // returns 0, so a script has to test for both.
   if (m2dGetStringElementCount(argv[2]) < 4)
   {
      Con::warnf("m2dTileLayer::createTileLayer() - Invalid number of parameters!");
      return -1;
   }
   return object->createTileLayer(scriptAtoi(m2dGetStringElement(argv[2], 0)),
                                  scriptAtoi(m2dGetStringElement(argv[2], 1)), m2dGetStringElementF32(argv[2], 2),
                                  m2dGetStringElementF32(argv[2], 3));
}

ConsoleMethod(m2dTileMap, deleteAllLayers, void, 2, 2, "Deletes all Tile Layer(s).")
{
   object->deleteAllLayers();
}

ConsoleMethod(m2dTileMap, deleteTileLayer, void, 3, 3, "(layerIndex) - Deletes a Tile Layer.")
{
   // A negative number turns into a very large unsigned index, which the map refuses with a
   // warning.
   object->deleteTileLayer(U32(scriptAtoi(argv[2])));
}

ConsoleMethod(m2dTileMap, deleteTileLayerId, void, 3, 3, "(tileLayerID) - Deletes a Tile Layer (by Id).")
{
   // An id that matches none of this map's layers only causes a warning, even if another object
   // has it.
   object->deleteTileLayerId(SimObjectId(scriptAtoi(argv[2])));
}

ConsoleMethod(m2dTileMap, getTileLayerCount, S32, 2, 2, "Returns Tile Layer Count.")
{
   return S32(object->getTileLayerCount());
}

ConsoleMethod(m2dTileMap, getTileLayer, S32, 3, 3, "(layerIndex) - Returns Tile Layer by Index.")
{
   const U32 index = U32(scriptAtoi(argv[2]));
   // Null covers negative script indexes too, since they became large unsigned values above. The
   // script then gets -1, which is no object id.
   m2dTileLayer* layer = object->getTileLayer(index);
   if (!layer)
   {
      Con::warnf("m2dTileMap::getTileLayer() - Invalid Tile Layer '%d'!  Currently '%d' Layers available.",
                 S32(index), S32(object->getTileLayerCount()));
      return -1;
   }
   return S32(layer->getId());
}

ConsoleMethod(m2dTileMap, loadTileMap, bool, 3, 3, "(tileMapFile$) - Loads a Tilemap File.")
{
   // The map's existing layers are deleted before the file is read, so a script that gets false
   // back may hold ids of layers that are gone.
   return object->loadTileMap(argv[2]);
}

ConsoleMethod(m2dTileMap, saveTileMap, bool, 3, 3, "(tileMapFile$) - Saves a Tilemap File.")
{
   return object->saveTileMap(argv[2]);
}

ConsoleMethod(m2dTileMap, loadTileMapDataBlock, bool, 3, 3, "(tileMapDatablock$) - Loads a Tilemap from a Datablock.")
{
   return object->loadTileMapDataBlock(argv[2]);
}
