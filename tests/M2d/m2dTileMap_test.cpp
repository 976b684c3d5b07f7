// Tile maps and their layers: shared content nodes, the editing methods and their
// refusals, grids too large to make, and active tiles as tile content.
#include "M2d/tiles/m2dActiveTile.h"
#include "m2dTileTestSupport.h"

namespace
{
using M2dTileMapTest = M2dTileTest;

// A node counts the cells that show it in users and holds one lock on its image map, however many
// cells there are. The lock goes with the node, and the node with its last user.
TEST_F(M2dTileMapTest, TilesOfOneFrameShareOneStaticNodeAndOneLock)
{
   m2dTileLayer* layer = makeLayer("12 1 1 1");
   ASSERT_NE(layer, nullptr);
   for (S32 x = 0; x < 10; ++x)
      EXPECT_EQ(on(layer, "setStaticTile(\"" + std::to_string(x) + " 0\", Cells, 2)"), "1");
   ASSERT_EQ(map->getTileNodes().size(), 1u);
   EXPECT_EQ(map->getTileNodes()[0]->users, 10u);
   EXPECT_EQ(imageMap("Cells")->getLockCount(), 1u);
   EXPECT_EQ(on(layer, "getTileType(\"4 0\")"), "static Cells 2");

   // Nine of ten users go; the node and its lock must outlast them for the cell that remains.
   for (S32 x = 0; x < 9; ++x)
      act(layer, "clearTile(\"" + std::to_string(x) + " 0\")");
   ASSERT_EQ(map->getTileNodes().size(), 1u);
   EXPECT_EQ(map->getTileNodes()[0]->users, 1u);
   EXPECT_EQ(imageMap("Cells")->getLockCount(), 1u);
   // The tenth clear takes users to zero, which removes the node and gives the lock back.
   act(layer, "clearTile(\"9 0\")");
   EXPECT_TRUE(map->getTileNodes().empty());
   EXPECT_EQ(imageMap("Cells")->getLockCount(), 0u);
}

// Cells that share a controller show the same animation state. The third argument of
// setAnimatedTile asks for a node and controller of the cell's own.
TEST_F(M2dTileMapTest, AnAnimationSharesItsControllerUnlessForcedUnique)
{
   m2dTileLayer* layer = makeLayer("4 1 1 1");
   on(layer, "setAnimatedTile(\"0 0\", Loop)");
   on(layer, "setAnimatedTile(\"1 0\", Loop)");
   EXPECT_EQ(map->getControllers().size(), 1u);
   // Loop already has a node here, so a second one can only come from the forced flag.
   on(layer, "setAnimatedTile(\"2 0\", Loop, true)");
   EXPECT_EQ(map->getControllers().size(), 2u);
   EXPECT_EQ(nodesOf(m2dTileMap::AnimationKind), 2u);
   // The type text does not tell a unique animation from a shared one; only the node counts do.
   EXPECT_EQ(on(layer, "getTileType(\"2 0\")"), "animated Loop");
   act(layer, "clearLayer()");
   EXPECT_TRUE(map->getControllers().empty());
   EXPECT_TRUE(map->getTileNodes().empty());
}

// Each cell carries its own coordinates as custom data, so a cell that moved or was lost in the
// resize shows by its text.
TEST_F(M2dTileMapTest, ResizeKeepsTheOverlappingBlockAndClearsTheRest)
{
   m2dTileLayer* layer = makeLayer("4 4 1 1");
   for (S32 y = 0; y < 4; ++y)
      for (S32 x = 0; x < 4; ++x)
      {
         const std::string cell = "\"" + std::to_string(x) + " " + std::to_string(y) + "\"";
         // The frame is the column number, so cutting columns takes whole frames out of use.
         on(layer, "setStaticTile(" + cell + ", Cells, " + std::to_string(x) + ")");
         on(layer, "setTileCustomData(" + cell + ", " + cell + ")");
      }
   // Shrinks one axis and grows the other in one call; the overlap is 2 columns by 4 rows.
   act(layer, "resizeLayer(\"2 6\")");
   EXPECT_EQ(on(layer, "getTileCount()"), "2 6");
   for (S32 y = 0; y < 6; ++y)
      for (S32 x = 0; x < 2; ++x)
      {
         const std::string cell = std::to_string(x) + " " + std::to_string(y);
         // Rows 0 to 3 keep their data; rows 4 and 5 are new and must be empty.
         EXPECT_EQ(on(layer, "getTileCustomData(\"" + cell + "\")"), y < 4 ? cell : "") << cell;
      }
   // Frames 2 and 3 were shown by the columns cut off only.
   EXPECT_EQ(nodesOf(m2dTileMap::StaticKind), 2u);
   // Frames 0 and 1 each fill one column of four rows, 4 + 4 = 8. More would mean that cut cells
   // still hold their nodes.
   EXPECT_EQ(map->getTileNodes()[0]->users + map->getTileNodes()[1]->users, 8u);
}

// Setting content releases the old content first, so a refused call does not bring back what the
// cell showed before.
TEST_F(M2dTileMapTest, FailedContentLeavesTheCellEmpty)
{
   m2dTileLayer* layer = makeLayer("2 2 1 1");
   on(layer, "setStaticTile(\"1 1\", Cells, 0)");
   // Cells has frames 0 to 3, so 4 is the first number out of range.
   EXPECT_EQ(on(layer, "setStaticTile(\"1 1\", Cells, 4)"), "0");
   EXPECT_EQ(countMessages("Invalid Frame selected for m2dImageMapDatablock Datablock! (Cells, 4)"), 1u);
   EXPECT_EQ(on(layer, "getTileType(\"1 1\")"), "");
   EXPECT_TRUE(map->getTileNodes().empty());
}

TEST_F(M2dTileMapTest, EditingRefusalsWarnAndChangeNothing)
{
   // "0 0" gets a tile and "1 0" stays empty, so the cases can tell a refused value from an empty
   // cell and from a position outside the grid.
   m2dTileLayer* layer = makeLayer("2 2 1 1");
   on(layer, "setStaticTile(\"0 0\", Cells, 1)");
   // A custom polygon needs two numbers for each vertex, so three vertices expect 6 and five are
   // refused. With six numbers the range of -1 to +1 is checked, and the 2 fails.
   const struct
   {
      const char* call;
      const char* message;
   } cases[] = {
      {"setTileCollisionPolyCustom(\"0 0\", 3, \"0 0 1 1 -1\")",
       "m2dTileLayer::setTileCollisionPolyCustom() - Invalid Custom Polygon Items '5'; expected '6'!"},
      {"setTileCollisionPolyCustom(\"0 0\", 3, \"0 0 1 1 -1 2\")",
       "m2dTileLayer::setTileCollisionPolyCustom() - Invalid Polygon Coordinate range; Must be -1 to +1! "
       "'(-1.000000,2.000000)'"},
      {"setTileCollisionPolyPrimitive(\"0 0\", 65)",
       "m2dTileLayer::setTileCollisionPolyPrimitive() - Cannot generate a 65 edged collision polygon.  Maximum is 64!"},
      {"setTileCollisionScale(\"0 0\", \"0.5 1.5\")",
       "m2dTileLayer::setTileCollisionScale() - Collision Scales cannot be greater than one! '0.500000,1.500000'."},
      {"setTileCollisionScale(\"0\", \"0.5\")", "m2dTileLayer::setCollisionScale() - Invalid number of parameters!"},
      {"setTileFlip(\"1 0\", true, false)", "m2dTileLayer::setTileCollision() - Empty Tile Position! (1, 0)"},
      {"setTileFlip(\"-1 0\", true, false)", "m2dTileLayer::setTileFlip() - Invalid Tile Position! (-1, 0)"},
      {"getTileFlip(\"0\")", "m2dTileLayer::getTileFlip() - Invalid number of parameters!"},
   };
   for (const auto& c : cases)
   {
      capture.clear();
      // A refused getter gives empty text and a refused setter "0"; the first letter of the call
      // tells which.
      EXPECT_EQ(on(layer, c.call), c.call[0] == 'g' ? "" : "0") << c.call;
      EXPECT_EQ(countMessages(c.message), 1u) << c.call;
   }
   // The shape is still the default one, scale 1 by 1 and four corners of a square, so no refused
   // call stored part of its values before it failed.
   EXPECT_EQ(on(layer, "getTileCollision(\"0 0\")"),
             "0 1.000000 1.000000 4 -1.000000 -1.000000 1.000000 -1.000000 1.000000 1.000000 -1.000000 1.000000 ");
   EXPECT_EQ(on(layer, "getTileFlip(\"0 0\")"), "0 0");
}

TEST_F(M2dTileMapTest, GridsThatCannotBeMadeAreRefusedBeforeAnythingIsAllocated)
{
   // 70000 * 70000 is 4,900,000,000, more than 32 bits hold: the product would wrap to 605,032,704
   // and look like a possible grid. Each count passes on its own, so the check has to consider the
   // product.
   const struct
   {
      const char* counts;
      const char* message;
   } cases[] = {
      {"-1 2 1 1", "m2dTileMap::createTileLayer() - Invalid Tile Count [-1/2]"},
      {"70000 70000 1 1", "m2dTileMap::createTileLayer() - Invalid Tile Count [70000/70000]"},
      {"0 2 1 1", "m2dTileMap::createTileLayer() - Invalid Tile Count [0/2]"},
      {"2 2 0 1", "m2dTileMap::createTileLayer() - Invalid Tile Size [0.000000/1.000000]"},
   };
   for (const auto& c : cases)
   {
      EXPECT_EQ(run(std::string("return Map.createTileLayer(\"") + c.counts + "\");"), "0") << c.counts;
      EXPECT_EQ(countMessages(c.message), 1u) << c.counts;
   }
   // A text without four elements gives "-1", while four elements with bad values give "0".
   EXPECT_EQ(run("return Map.createTileLayer(\"1 2 3\");"), "-1");
   // No refused call may leave a half-made layer in the map.
   EXPECT_EQ(map->getTileLayerCount(), 0u);

   m2dTileLayer* layer = makeLayer("2 2 1 1");
   // The two resizes fail with different messages: a negative or oversized grid is an invalid
   // count, a zero axis is a missing tile.
   act(layer, "resizeLayer(\"-3 70000\")");
   act(layer, "resizeLayer(\"0 1\")");
   EXPECT_EQ(countMessages("m2dTileLayer::resizeLayer() - Invalid Tile Count [-3/70000]"), 1u);
   EXPECT_EQ(countMessages("m2dTileLayer::resizeLayer() - There must be at least a single tile in each axis!"), 1u);
   EXPECT_EQ(on(layer, "getTileCount()"), "2 2");
}

// Indices are positions in the list and move down when an earlier layer goes; ids stay with their
// layer.
TEST_F(M2dTileMapTest, LayersDeletedByIndexOrIdKeepTheOrderOfTheRest)
{
   m2dTileLayer* first = makeLayer("1 1 1 1");
   makeLayer("1 1 1 1");
   m2dTileLayer* third = makeLayer("1 1 1 1");
   // The third layer moves from index 2 to 1.
   run("Map.deleteTileLayer(1);");
   ASSERT_EQ(map->getTileLayerCount(), 2u);
   EXPECT_EQ(map->getTileLayer(0), first);
   EXPECT_EQ(map->getTileLayer(1), third);
   // The graph's id belongs to a real object that is no layer of this map, so finding an object by
   // the id is not enough to delete it.
   run("Map.deleteTileLayerId(" + std::string(graph->getIdString()) + ");");
   EXPECT_EQ(countMessages("m2dTileMap::deleteTileLayer() - Invalid TileLayer ID! (" +
                           std::string(graph->getIdString()) + ")"),
             1u);
   run("Map.deleteTileLayerId(" + std::string(first->getIdString()) + ");");
   EXPECT_EQ(run("return Map.getTileLayer(0);"), third->getIdString());
   // One layer is left, so index 1 is past the end and gives "-1".
   EXPECT_EQ(run("return Map.getTileLayer(1);"), "-1");
}

TEST_F(M2dTileMapTest, ActiveTilesAreMadeOnlyOfActiveTileClasses)
{
   run("datablock m2dActiveTileDatablock(Spinner) { speed = 1; };");
   m2dTileLayer* layer = makeLayer("3 1 1 1");
   const S32 id = std::stoi(on(layer, "setActiveTile(\"0 0\", m2dActiveTile)"));
   m2dActiveTile* tile = nullptr;
   ASSERT_TRUE(Sim::findObject(SimObjectId(id), tile));
   // A SimObjectPtr turns null when its object is deleted. The raw pointer is reused below and
   // could not show that.
   const SimObjectPtr<m2dActiveTile> first = tile;
   EXPECT_EQ(tile->getDatablock(), nullptr);
   EXPECT_EQ(on(layer, "getTileType(\"0 0\")"), "active m2dActiveTile");
   const S32 configured = std::stoi(on(layer, "setActiveTile(\"1 0\", m2dActiveTile, Spinner)"));
   ASSERT_TRUE(Sim::findObject(SimObjectId(configured), tile));
   const SimObjectPtr<m2dActiveTile> second = tile;
   EXPECT_STREQ(tile->getDatablock()->getName(), "Spinner");

   // Object ids are handed out in order: nothing registered in between leaves no gap.
   const auto probeId = [this] {
      run("$Probe = new ScriptObject();");
      return std::stoi(Con::getVariable("$Probe"));
   };
   const S32 before = probeId();
   // Cells exists but is an image map, and the other two classes can be created but are no active
   // tiles: the name alone is not enough, the type is checked.
   const struct
   {
      const char* call;
      const char* message;
   } refusals[] = {
      {"setActiveTile(\"1 0\", m2dActiveTile, Cells)",
       "m2dTileMap::createActiveTileNode() - Couldn't find ActiveTile datablock (Cells)"},
      {"setActiveTile(\"1 0\", ScriptObject)", "m2dTileMap::createActiveTileNode() - Couldn't create m2dActiveTile class (ScriptObject)"},
      {"setActiveTile(\"1 0\", m2dSceneObject)",
       "m2dTileMap::createActiveTileNode() - Couldn't create m2dActiveTile class (m2dSceneObject)"},
   };
   // The first refusal already empties the cell and deletes the tile with Spinner; the later ones
   // start from an empty cell.
   for (const auto& r : refusals)
   {
      capture.clear();
      EXPECT_EQ(on(layer, r.call), "0") << r.call;
      EXPECT_EQ(countMessages(r.message), 1u) << r.call;
      EXPECT_EQ(countMessages("m2dTileLayer::setActiveTile() - Couldn't find create ActiveTile!"), 1u);
      EXPECT_EQ(on(layer, "getTileType(\"1 0\")"), "");
   }
   // The configured tile went with its cell; nothing else was registered.
   EXPECT_EQ(probeId(), before + 1);
   EXPECT_TRUE(second.isNull());
   EXPECT_EQ(map->getActiveTiles().size(), 1u);

   act(layer, "clearTile(\"0 0\")");
   EXPECT_TRUE(first.isNull());
   EXPECT_TRUE(map->getActiveTiles().empty());
   EXPECT_TRUE(map->getTileNodes().empty());
}

TEST_F(M2dTileMapTest, DeletingTheMapTakesItsLayersAndContentAway)
{
   // Weak pointers, because the map deletes both objects and the checks below must still be able
   // to ask about them.
   SimObjectPtr<m2dTileLayer> layer = makeLayer("2 1 1 1");
   on(layer, "setStaticTile(\"0 0\", Cells, 0)");
   on(layer, "setActiveTile(\"1 0\", m2dActiveTile)");
   SimObjectPtr<m2dActiveTile> active = map->getActiveTiles()[0];
   // The map member dangles from here on; what follows reads only the weak pointers and the image
   // map.
   map->deleteObject();
   EXPECT_TRUE(layer.isNull());
   EXPECT_TRUE(active.isNull());
   EXPECT_EQ(imageMap("Cells")->getLockCount(), 0u);
}
} // namespace
