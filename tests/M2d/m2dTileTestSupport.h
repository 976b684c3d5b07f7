#pragma once
// Fixture of the tile map tests: the sprite fixture's image maps ("Cells" of four
// frames, "Whole") and scene graph, an animation "Loop" over the cells, and a tile map
// "Map" in the graph with the layers made through its script methods.
#include "M2d/sprites/m2dAnimationController.h"
#include "M2d/tiles/m2dTileLayer.h"
#include "M2d/tiles/m2dTileMap.h"
#include "m2dSpriteTestSupport.h"

class M2dTileTest : public M2dSpriteTest
{
protected:
   void SetUp() override
   {
      M2dSpriteTest::SetUp();
      run("datablock m2dAnimationDatablock(Loop) { imageMap = Cells; animationFrames = \"0 1 2 3\"; };");
      map = makeMap("Map");
   }

   m2dTileMap* makeMap(const char* name)
   {
      m2dTileMap* made = add<m2dTileMap>();
      made->assignName(name);
      return made;
   }

   /// A layer of Map made by createTileLayer with the "countX countY sizeX sizeY" text.
   m2dTileLayer* makeLayer(const std::string& counts, const char* mapName = "Map")
   {
      m2dTileLayer* layer = nullptr;
      Sim::findObject(run(std::string("return ") + mapName + ".createTileLayer(\"" + counts + "\");").c_str(), layer);
      return layer;
   }

   /// Runs a layer method and returns its result: "setStaticTile(\"1 2\", Cells, 3)".
   std::string on(const m2dTileLayer* layer, const std::string& call)
   {
      return run(std::string("return ") + layer->getIdString() + "." + call + ";");
   }
   /// Runs a layer method without a result: "clearTile(\"1 2\")".
   void act(const m2dTileLayer* layer, const std::string& call)
   {
      run(std::string(layer->getIdString()) + "." + call + ";");
   }

   /// How many nodes of the kind the map holds.
   size_t nodesOf(S32 kind) const
   {
      size_t count = 0;
      for (const m2dTileMap::cRootTileNode* node : map->getTileNodes())
         count += node->kind == kind;
      return count;
   }

   m2dImageMapDatablock* imageMap(const char* name) const
   {
      m2dImageMapDatablock* found = nullptr;
      Sim::findObject(name, found);
      return found;
   }

   m2dTileMap* map = nullptr;
};
