// The tile layer's script methods. A cell is one argument "x y"; a short one warns
// naming the method and fails.
#include "M2d/scene/m2dStringElements.h"
#include "M2d/tiles/m2dTileLayer.h"
#include "console/console.h"
#include "platform/platform.h"
#include "platform/scriptConversions.h"

#include <cstdio>

namespace
{
/// At least `count` elements, else the method's parameter warning.
bool hasElements(const char* method, const char* text, U32 count)
{
   // Surplus elements pass: "3 4 5" satisfies a count of 2, and cellArgument then reads just the 3
   // and the 4.
   if (m2dGetStringElementCount(text) >= count)
      return true;
   Con::warnf("m2dTileLayer::%s() - Invalid number of parameters!", method);
   return false;
}

// Signed and unchecked: a negative index from script reaches the layer's method as it is.
// resizeLayer uses the same pair to carry its two counts.
struct Cell
{
   S32 x = 0;
   S32 y = 0;
};

// On failure the cell keeps its zeros, which look like the valid cell 0 0, so a caller must test
// the result before using it.
bool cellArgument(const char* method, const char* text, Cell& cell)
{
   if (!hasElements(method, text, 2))
      return false;
   cell.x = scriptAtoi(m2dGetStringElement(text, 0));
   cell.y = scriptAtoi(m2dGetStringElement(text, 1));
   return true;
}

// Does not check the count itself: callers run hasElements for 2 first, so a short text has
// already been reported and refused.
m2dVector pairArgument(const char* text)
{
   return m2dVector(m2dGetStringElementF32(text, 0), m2dGetStringElementF32(text, 1));
}
} // namespace

/// A method of one cell argument answering a string ("" for a short cell).
#define M2D_TILE_GETTER(method, usage)                                                  \
   ConsoleMethod(m2dTileLayer, method, const char*, 3, 3, usage)                        \
   {                                                                                    \
      Cell cell;                                                                        \
      return cellArgument(#method, argv[2], cell) ? object->method(cell.x, cell.y) : ""; \
   }

// One token gives the script name, the name in the warning and the layer method that is called, so
// a getter added here needs a member of the same name taking x and y and returning text. The 3, 3
// limits include the two leading entries the console supplies, which is why the first script
// argument is argv[2].
M2D_TILE_GETTER(getTileType, "( x / y ) - Gets a tile type.")
M2D_TILE_GETTER(getTileFlip, "( x / y ) - Gets a tile flip options.")
M2D_TILE_GETTER(getTileCustomData, "( x / y ) - Gets a tile custom-data.")
M2D_TILE_GETTER(getTileCollision, "( x / y ) - Gets a tile collision options.")
M2D_TILE_GETTER(getTileScript, "( x / y ) - Gets a tile script options.")

ConsoleMethod(m2dTileLayer, clearLayer, void, 2, 2, "() - Deletes All Layer Tiles.")
{
   object->clearLayer();
}

ConsoleMethod(m2dTileLayer, resizeLayer, void, 3, 3, "( newTileCountX / newTileCountY ) - Resize Tile Layer.")
{
   // The pair holds counts here: "16 8" asks for 16 by 8 tiles. A short argument leaves the grid
   // untouched.
   Cell counts;
   if (cellArgument("resizeLayer", argv[2], counts))
      object->resizeLayer(counts.x, counts.y);
}

ConsoleMethod(m2dTileLayer, clearTile, void, 3, 3, "( tileX / tileY ) - Clears a Tile.")
{
   Cell cell;
   if (cellArgument("clearTile", argv[2], cell))
      object->clearTile(cell.x, cell.y);
}

ConsoleMethod(m2dTileLayer, setStaticTile, bool, 4, 5, "( tileX / tileY, imageMapName, [frame] ) - Sets a Static Tile.")
{
   Cell cell;
   // The && stops at a short cell, so the layer is not called with the default 0 0 and script gets
   // false. argc is 4 without the optional frame, and argv[4] may be read only when it is 5;
   // otherwise the frame is 0.
   return cellArgument("setStaticTile", argv[2], cell) &&
          object->setStaticTile(cell.x, cell.y, argv[3], argc > 4 ? U32(scriptAtoi(argv[4])) : 0);
}

ConsoleMethod(m2dTileLayer, setAnimatedTile, bool, 4, 5,
              "( tileX / tileY, animationName, [forceUnique]) - Sets an Animated Tile.")
{
   Cell cell;
   // Without the third argument forceUnique is false; argc is tested first because argv[4] is not
   // supplied then.
   return cellArgument("setAnimatedTile", argv[2], cell) &&
          object->setAnimatedTile(cell.x, cell.y, argv[3], argc > 4 && Platform::strToBool(argv[4]));
}

ConsoleMethod(m2dTileLayer, setActiveTile, S32, 4, 5,
              "(tileX / tileY, activeTileClass, [activeTileDatablockName]) - Sets an Active Tile.")
{
   Cell cell;
   // The answer is an object id rather than a bool, so 0 stands for failure; loadContent in the
   // stream code reads it the same way.
   if (!cellArgument("setActiveTile", argv[2], cell))
      return 0;
   return object->setActiveTile(cell.x, cell.y, argv[3], argc > 4 ? argv[4] : "");
}

ConsoleMethod(m2dTileLayer, setTileCustomData, bool, 4, 4, "(tileX / tileY, data) - Sets custom data on a Tile.")
{
   Cell cell;
   return cellArgument("setTileCustomData", argv[2], cell) && object->setTileCustomData(cell.x, cell.y, argv[3]);
}

ConsoleMethod(m2dTileLayer, setTileCollisionActive, bool, 4, 4,
              "(tileX / tileY, receiveCollision) - Sets Tile Receive Collisions.")
{
   Cell cell;
   return cellArgument("setTileCollisionActive", argv[2], cell) &&
          object->setTileCollisionActive(cell.x, cell.y, Platform::strToBool(argv[3]));
}

ConsoleMethod(m2dTileLayer, setTileCollisionPolyPrimitive, bool, 4, 4,
              "(tileX / tileY, poly-count) - Sets Tile Primitive Collision Polygon.")
{
   Cell cell;
   return cellArgument("setTileCollisionPolyPrimitive", argv[2], cell) &&
          object->setTileCollisionPolyPrimitive(cell.x, cell.y, scriptAtoi(argv[3]));
}

ConsoleMethod(m2dTileLayer, setTileCollisionPolyCustom, bool, 5, 5,
              "(tileX / tileY, poly-count, poly-Definition$) - Sets Tile Custom Collision Polygon.")
{
   Cell cell;
   return cellArgument("setTileCollisionPolyCustom", argv[2], cell) &&
          object->setTileCollisionPolyCustom(cell.x, cell.y, scriptAtoi(argv[3]), argv[4]);
}

ConsoleMethod(m2dTileLayer, setTileCollisionScale, bool, 4, 4,
              "(tileX / tileY, widthScale / [heightScale]) - Sets Tile collision scale.")
{
   // Both argument checks name setCollisionScale.
   Cell cell;
   // The || stops at the first failed check, so a bad call warns once; one scale element is
   // enough.
   if (!cellArgument("setCollisionScale", argv[2], cell) || !hasElements("setCollisionScale", argv[3], 1))
      return false;
   const F32 scaleX = m2dGetStringElementF32(argv[3], 0);
   // A lone width scales both axes: "2" gives 2 and 2, while "2 0.5" gives 2 and 0.5.
   const F32 scaleY = m2dGetStringElementCount(argv[3]) > 1 ? m2dGetStringElementF32(argv[3], 1) : scaleX;
   return object->setTileCollisionScale(cell.x, cell.y, scaleX, scaleY);
}

ConsoleMethod(m2dTileLayer, setTileFlip, bool, 5, 5, "(tileX / tileY, flipHorz, flipVert) - Sets Tile Flipping.")
{
   Cell cell;
   return cellArgument("setTileFlip", argv[2], cell) &&
          object->setTileFlip(cell.x, cell.y, Platform::strToBool(argv[3]), Platform::strToBool(argv[4]));
}

ConsoleMethod(m2dTileLayer, setTileScript, bool, 4, 4, "(tileX / tileY, script) - Sets a Script on a Tile.")
{
   Cell cell;
   return cellArgument("setTileScript", argv[2], cell) && object->setTileScript(cell.x, cell.y, argv[3]);
}

ConsoleMethod(m2dTileLayer, setTileSize, void, 3, 3, "(tileSizeX / tileSizeY) - Sets Tile Size.")
{
   // Sizes may be fractional, so the elements are read as F32 instead of through the whole-number
   // Cell.
   if (hasElements("setTileSize", argv[2], 2))
      object->setTileSize(m2dGetStringElementF32(argv[2], 0), m2dGetStringElementF32(argv[2], 1));
}

ConsoleMethod(m2dTileLayer, getTileSize, const char*, 2, 2, "Gets Tile Size.")
{
   // The text must outlive this call, which a local array would not. The size asked for and the
   // limit given to snprintf have to stay equal. A size of 32 by 16 reads "32.000000 16.000000".
   char* buffer = Con::getReturnBuffer(64);
   std::snprintf(buffer, 64, "%f %f", object->getTileSizeX(), object->getTileSizeY());
   return buffer;
}

ConsoleMethod(m2dTileLayer, getTileCount, const char*, 2, 2, "Gets Tile Count.")
{
   char* buffer = Con::getReturnBuffer(32);
   // 32 bytes hold the longest result: two signed 32-bit numbers of up to 11 characters, a space
   // and the terminator make 24.
   std::snprintf(buffer, 32, "%d %d", S32(object->getTileCountX()), S32(object->getTileCountY()));
   return buffer;
}

ConsoleMethod(m2dTileLayer, resetLayer, void, 2, 2, "Resets dynamic properties of the Tile-Layer.")
{
   object->resetLayer();
}

ConsoleMethod(m2dTileLayer, setWrap, void, 4, 4, "(wrapX, wrapY) - Sets Wrap Options.")
{
   object->setWrap(Platform::strToBool(argv[2]), Platform::strToBool(argv[3]));
}

ConsoleMethod(m2dTileLayer, setPanPosition, void, 3, 3, "(panX / panY) - Sets Pan Position.")
{
   if (hasElements("setPanPosition", argv[2], 2))
      object->setPanPosition(pairArgument(argv[2]));
}

ConsoleMethod(m2dTileLayer, setAutoPan, void, 3, 3, "(autoPanX / autoPanY) - Sets Auto-Pan.")
{
   if (hasElements("setAutoPan", argv[2], 2))
      object->setAutoPan(pairArgument(argv[2]));
}

ConsoleMethod(m2dTileLayer, setAutoPanPolar, void, 4, 4, "(angle, panSpeed) - Sets Auto-Pan Polarwise.")
{
   // The angle is in degrees: setAutoPanPolar turns it into a pan rate for each axis, so 90 and 5
   // give about 5 along x and 0 along y.
   object->setAutoPanPolar(F32(scriptAtof(argv[2])), F32(scriptAtof(argv[3])));
}

ConsoleMethod(m2dTileLayer, setGridOn, void, 3, 3, "(status) - Set grid-lines status.")
{
   object->setGridOn(Platform::strToBool(argv[2]));
}

ConsoleMethod(m2dTileLayer, pickTile, const char*, 3, 3, "( x / y ) - Picks Tile from world position.")
{
   // The position is read as fractional coordinates, and a short one answers an empty string as
   // the cell getters do.
   return hasElements("pickTile", argv[2], 2) ? object->pickTile(pairArgument(argv[2])) : "";
}

ConsoleMethod(m2dTileLayer, loadTileLayer, bool, 3, 3, "(tileLayerFile$) - Loads a Tile-Layer File.")
{
   return object->loadTileLayer(argv[2]);
}

ConsoleMethod(m2dTileLayer, saveTileLayer, bool, 3, 3, "(tileLayerFile$) - Saves a Tile-Layer File.")
{
   return object->saveTileLayer(argv[2]);
}
