// Tile map and tile layer files: a map read back into another map, the column-major
// cell order, version 2 layers, refusals, damaged files and tile maps in scene files.
#include "core/memStream.h"
#include "m2dStreamTestSupport.h"
#include "m2dTileTestSupport.h"

#include <bit>
#include <fstream>

namespace
{
// Adds to the tile fixture what the file tests share: buildTwoLayers fills Map with one of each
// kind of content, describe turns a map into text so that two maps compare as strings, and
// loadMapFrom reads a record straight from memory, which lets a test damage bytes without writing
// a file for each variant.
class M2dTileMapFileTest : public M2dTileTest
{
protected:
   void SetUp() override
   {
      M2dTileTest::SetUp();
      // The tests save under game/, so the directory is there before any of them runs.
      tempDir.makeDir("game");
   }

   /// Two layers: frames shared across cells, a shared and a unique animation, flips,
   /// scripts (one already run), custom data, collision shapes and an active tile.
   void buildTwoLayers()
   {
      // Spinner has to exist before setActiveTile names it below; an unknown datablock would be
      // refused and the cell left empty.
      run("datablock m2dActiveTileDatablock(Spinner) { speed = 1; };");
      m2dTileLayer* ground = makeLayer("3 2 4 4");
      on(ground, "setStaticTile(\"0 0\", Cells, 1)");
      on(ground, "setStaticTile(\"2 1\", Cells, 1)");
      on(ground, "setStaticTile(\"1 1\", Whole)");
      on(ground, "setTileFlip(\"2 1\", true, true)");
      on(ground, "setTileCustomData(\"0 0\", \"gold 5\")");
      on(ground, "setTileScript(\"0 0\", \"spawn\")");
      on(ground, "setTileCollisionActive(\"1 1\", true)");
      on(ground, "setTileCollisionPolyPrimitive(\"1 1\", 6)");
      on(ground, "setTileCollisionScale(\"1 1\", \"0.5 0.25\")");
      ground->setWrap(true, false);
      ground->setPanPosition(m2dVector(-3.5f, 2.0f));
      m2dTileLayer* above = makeLayer("2 2 8 8");
      on(above, "setAnimatedTile(\"0 0\", Loop)");
      on(above, "setAnimatedTile(\"1 1\", Loop)");
      on(above, "setAnimatedTile(\"0 1\", Loop, true)");
      on(above, "setActiveTile(\"1 0\", m2dActiveTile, Spinner)");
      on(above, "setTileScript(\"1 1\", \"trap\")");
      // Set by hand, as no layer is drawn here. It makes getTileScript report "trap 1", so that a
      // load which rearms scripts shows a difference.
      above->getTile(1, 1)->scriptTriggered = true;
   }

   /// Every cell of every layer of a map, as the getters describe it.
   std::string describe(const char* mapName)
   {
      // Only comparable between maps of the same layer order: each layer gives a line of counts
      // and sizes, then one line per cell, row by row.
      std::string text;
      m2dTileMap* described = nullptr;
      Sim::findObject(mapName, described);
      for (U32 i = 0; i < described->getTileLayerCount(); ++i)
      {
         const m2dTileLayer* layer = described->getTileLayer(i);
         text += on(layer, "getTileCount()") + " " + on(layer, "getTileSize()") + "\n";
         for (S32 y = 0; y < S32(layer->getTileCountY()); ++y)
            for (S32 x = 0; x < S32(layer->getTileCountX()); ++x)
            {
               const std::string cell = "(\"" + std::to_string(x) + " " + std::to_string(y) + "\")";
               for (const char* getter : {"getTileType", "getTileFlip", "getTileCustomData", "getTileCollision",
                                          "getTileScript"})
                  text += on(layer, std::string(getter) + cell) + "|";
               text += "\n";
            }
      }
      return text;
   }

   // Binary mode keeps line-end bytes as they are, so offsets found in the string are offsets in
   // the file.
   static std::string fileBytes(const char* name)
   {
      std::ifstream in(name, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
   }

   /// Reads the bytes as Map's record into Map, from memory.
   bool loadMapFrom(std::string bytes)
   {
      // Starts from an empty map, so a layer count taken after the load speaks of that load alone.
      map->deleteAllLayers();
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      Vector<m2dSceneObject*> objects;
      return map->loadStream(stream, graph, objects, false);
   }
};

TEST_F(M2dTileMapFileTest, AMapReadIntoAnotherMapHasTheSameTilesAndSharing)
{
   buildTwoLayers();
   ASSERT_EQ(run("return Map.saveTileMap(\"game/two.map\");"), "1");
   const std::string saved = describe("Map");
   makeMap("Other");
   ASSERT_EQ(run("return Other.loadTileMap(\"game/two.map\");"), "1");

   // The load rearms every script.
   std::string expected = saved;
   // Only the flag of the "trap" script may differ. If the text were missing, find would give npos
   // and replace would throw, so the test cannot pass by accident.
   expected.replace(expected.find("trap 1"), 6, "trap 0");
   EXPECT_EQ(describe("Other"), expected);
   m2dTileMap* other = nullptr;
   Sim::findObject("Other", other);
   // Seven occupied cells come back as five nodes: frame 1 of Cells (two cells), Whole, the shared
   // Loop (two cells), the unique Loop and the active tile. A load that made a node for each cell
   // would give seven.
   EXPECT_EQ(other->getTileNodes().size(), 5u);
   // The shared Loop and the forced unique one; merging them on load would leave one.
   EXPECT_EQ(other->getControllers().size(), 2u);
   EXPECT_EQ(other->getActiveTiles().size(), 1u);
   EXPECT_TRUE(other->getTileLayer(0)->getWrapX());
   EXPECT_EQ(other->getTileLayer(0)->getPanPosition(), m2dVector(-3.5f, 2.0f));
}

// In a grid of 3 by 2 the cell (x, y) comes after x * 2 + y others, so "1 0" has two before it.
// Written row by row it would have one.
TEST_F(M2dTileMapFileTest, CellsAreWrittenColumnByColumn)
{
   // The occupied flag of a cell follows the empty flags of the cells written before it.
   const struct
   {
      const char* cell;
      size_t before;
   } cases[] = {{"0 1", 1}, {"1 0", 2}, {"1 1", 3}, {"2 0", 4}, {"2 1", 5}};
   m2dTileLayer* layer = makeLayer("3 2 1 1");
   for (const auto& c : cases)
   {
      // Leaves exactly one occupied cell for each case, so every cell before it is a single zero
      // byte.
      act(layer, "clearLayer()");
      on(layer, std::string("setStaticTile(\"") + c.cell + "\", Cells, 3)");
      ASSERT_EQ(on(layer, "saveTileLayer(\"game/one.layer\")"), "1");
      const std::string bytes = fileBytes("game/one.layer");
      // Past the four tag characters and four more bytes lie 34 bytes of layer fields, starting
      // with the two counts and two sizes; the cells follow. A change to the layer header moves
      // this offset and those in the damage test.
      const size_t cells = bytes.find("2DTL") + 8 + 34;
      // A file too short stops here, before substr reads at a position past its end.
      ASSERT_LT(cells + c.before + 5, bytes.size());
      // For "1 1" that is three zero bytes, the occupied flag 1 and the four bytes of kind 0,
      // static. The name follows with its length in front.
      EXPECT_EQ(bytes.substr(cells, c.before + 5),
                std::string(c.before, '\0') + '\1' + m2dTest::u32Bytes(0)) << c.cell;
      EXPECT_EQ(bytes.substr(cells + c.before + 5, 6), std::string("\5Cells")) << c.cell;
   }
}

TEST_F(M2dTileMapFileTest, AVersion2LayerHasNoCustomData)
{
   m2dTileLayer* layer = makeLayer("2 1 1 1");
   on(layer, "setStaticTile(\"1 0\", Cells, 2)");
   // Set although it will not be written, so its absence after the load comes from the version and
   // not from an empty cell.
   on(layer, "setTileCustomData(\"1 0\", \"kept only by version 3\")");
   on(layer, "setTileScript(\"1 0\", \"door\")");
   layer->setLayerStreamVersion(2);
   ASSERT_EQ(on(layer, "saveTileLayer(\"game/old.layer\")"), "1");

   // Turned on before the load, whose deprecation message is counted below.
   run("$pref::M2D::warnFileDeprecated = true;");
   // Made with another grid on purpose: the load has to replace 5 by 5 with the 2 by 1 of the
   // file.
   m2dTileLayer* other = makeLayer("5 5 1 1");
   ASSERT_EQ(on(other, "loadTileLayer(\"game/old.layer\")"), "1");
   EXPECT_EQ(on(other, "getTileCount()"), "2 1");
   EXPECT_EQ(on(other, "getTileType(\"1 0\")"), "static Cells 2");
   EXPECT_EQ(on(other, "getTileCustomData(\"1 0\")"), "");
   // The script is still read correctly with the custom data absent, so the reader skips that
   // field by version instead of reading the script in its place.
   EXPECT_EQ(on(other, "getTileScript(\"1 0\")"), "door 0");
   EXPECT_EQ(countMessages("m2dTileLayer::loadStream() - Loading Deprecated Version 2! (Save as higher version!)"),
             1u);
}

TEST_F(M2dTileMapFileTest, SavingWithoutLayersWritesNoFile)
{
   EXPECT_EQ(run("return Map.saveTileMap(\"game/empty.map\");"), "0");
   EXPECT_EQ(countMessages("m2dTileMap::saveTileMap() - Cannot Save without at least a single Tile Layer!"), 1u);
   // The refusal must come before the file is opened for writing, or an empty one would be left
   // behind.
   EXPECT_FALSE(std::ifstream("game/empty.map").good());
   EXPECT_EQ(run("return Map.loadTileMap(\"game/missing.map\");"), "0");
   EXPECT_EQ(countMessages("m2dTileMap::loadTileMap() - Could not Open File 'game/missing.map' for TileMap Load."), 1u);
}

TEST_F(M2dTileMapFileTest, DamagedFilesFailCleanly)
{
   buildTwoLayers();
   ASSERT_EQ(run("return Map.saveTileMap(\"game/two.map\");"), "1");
   const std::string bytes = fileBytes("game/two.map");
   // The undamaged bytes must load first; otherwise the failures below would prove nothing about
   // the damage.
   ASSERT_TRUE(loadMapFrom(bytes));
   // Every shorter length is tried, from nothing to one byte missing, so a read that fails
   // anywhere in the record has to fail the load.
   for (size_t cut = 0; cut < bytes.size(); ++cut)
      EXPECT_FALSE(loadMapFrom(bytes.substr(0, cut))) << cut;

   // Counts that promise more than the file holds are refused before anything is made.
   const size_t layerCount = bytes.find("2DTM") + 8;
   // The first layer tag belongs to the 3 by 2 layer, which is why the messages below keep a 3 or
   // a 2 for the undamaged count.
   const size_t tileCountX = bytes.find("2DTL") + 8;
   // So are tiles too small to walk (a wrapped layer of them would visit millions of cells).
   const struct
   {
      size_t at;
      U32 value;
      const char* message;
   } counts[] = {
      {layerCount, 0xFFFFFFFF, "m2dTileMap::loadStream() - Invalid Tile Layer Count '4294967295'!"},
      {tileCountX, 0xFFFFFFFF, "m2dTileLayer::loadStream() - Invalid Tile Count [4294967295/2]"},
      {tileCountX + 4, 0xFFFFFFFF, "m2dTileLayer::loadStream() - Invalid Tile Count [3/4294967295]"},
      {tileCountX + 8, std::bit_cast<U32>(0.002f), "m2dTileLayer::loadStream() - Invalid Tile Size [0.002000/4.000000]"},
      {tileCountX + 12, 0, "m2dTileLayer::loadStream() - Invalid Tile Size [4.000000/0.000000]"},
   };
   for (const auto& c : counts)
   {
      std::string damaged = bytes;
      damaged.replace(c.at, 4, m2dTest::u32Bytes(c.value));
      capture.clear();
      EXPECT_FALSE(loadMapFrom(damaged)) << c.message;
      EXPECT_EQ(countMessages(c.message), 1u) << c.message;
   }
   std::string badKind = bytes;
   // The first cell starts 34 bytes after the counts begin; one more skips its occupied flag and
   // lands on the kind.
   badKind.replace(tileCountX + 34 + 1, 4, m2dTest::u32Bytes(3));
   EXPECT_FALSE(loadMapFrom(badKind));
   EXPECT_EQ(countMessages("m2dTileLayer::loadStream() - Invalid Tile Type '3'!"), 1u);
   // A failed load keeps the layers it made.
   EXPECT_EQ(map->getTileLayerCount(), 1u);
}

// Layers are scene objects themselves, so a scene could write them twice: within their map and
// again on their own.
TEST_F(M2dTileMapFileTest, ASceneWritesTheLayersOnceInsideTheMap)
{
   buildTwoLayers();
   ASSERT_TRUE(graph->saveScene("game/tiles.scene"));
   const std::string bytes = fileBytes("game/tiles.scene");
   size_t layers = 0;
   // Resumes one byte after each match, so no tag is counted twice.
   for (size_t at = bytes.find("2DTL"); at != std::string::npos; at = bytes.find("2DTL", at + 1))
      ++layers;
   EXPECT_EQ(layers, 2u);
   EXPECT_LT(bytes.find("2DTM"), bytes.find("2DTL"));

   m2dSceneGraph* loaded = new m2dSceneGraph;
   ASSERT_TRUE(loaded->registerObject());
   ASSERT_TRUE(loaded->loadScene("game/tiles.scene"));
   Vector<m2dSceneObject*> objects;
   loaded->getProcessList(objects);
   // The map and its two layers, all in the scene again although only the map's record held the
   // layers.
   ASSERT_EQ(objects.size(), 3u);
   m2dTileMap* copy = nullptr;
   // The list may hold the map at any place, so it is found by type.
   for (m2dSceneObject* object : objects)
      if (!copy)
         copy = dynamic_cast<m2dTileMap*>(object);
   ASSERT_NE(copy, nullptr);
   EXPECT_EQ(copy->getTileLayerCount(), 2u);
   EXPECT_EQ(copy->getTileNodes().size(), 5u);
   loaded->deleteObject();
}
} // namespace
