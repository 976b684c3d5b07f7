// A tile layer drawn by a scene window: its own viewport and projection clip the tiles
// to the layer's rectangle and are put back afterwards. The window (800 x 600) shows the
// default camera (-50, -37.5, 100, 75): 8 pixels per unit, the origin at (400, 300).
#include "M2d/tiles/m2dTileLayer.h"
#include "m2dSceneWindowTest.h"

using namespace morvel::test;

namespace
{
using M2dTileLayerWindowTest = M2dSceneWindowTest;

TEST_F(M2dTileLayerWindowTest, TheLayerClipsToItsRectangleAndRestoresTheView)
{
   script("function m2dTileMap::onTileScript(%this, %layer, %cell, %script) { $TileCells = $TileCells @ %cell @ \";\"; }"
          "new m2dTileMap(Map) { scenegraph = Board; };"
          "$Layer = Map.createTileLayer(\"4 4 5 5\");"
          "$Layer.setActiveTile(\"1 2\", m2dActiveTile); $Layer.setTileScript(\"1 2\", \"here\");");
   m2dTileLayer* layer = nullptr;
   ASSERT_TRUE(Sim::findObject(Con::getVariable("$Layer"), layer));
   layer->setSize(m2dVector(20.0f, 20.0f));
   layer->setPosition(m2dVector(10.0f, 10.0f));
   layer->updateSpatialConfig(false);
   m2dSceneStats stats;
   layer->updateObject(0.0f, 0.0f, stats);

   draw.clear();
   frame();
   EXPECT_EQ(Con::getVariable("$TileCells"), std::string("1 2;"));
   const std::vector<GLCall>& calls = draw.gl.calls;
   const auto ortho = std::find_if(calls.begin(), calls.end(), [](const GLCall& call) {
      return call.name == "glOrtho" && call.arg(1) == 20.0;
   });
   ASSERT_NE(ortho, calls.end());
   // Window pixels (400, 300) to (560, 460), in GL's bottom-up rows.
   EXPECT_EQ(ortho->args, (std::vector<double>{0, 20, 20, 0, 0, 32}));
   const auto viewport = std::find_if(std::reverse_iterator(ortho), calls.rend(),
                                      [](const GLCall& call) { return call.name == "glViewport"; });
   ASSERT_NE(viewport, calls.rend());
   EXPECT_EQ(viewport->args, (std::vector<double>{400, 140, 160, 160}));
   const auto push = std::find_if(std::reverse_iterator(ortho), calls.rend(),
                                  [](const GLCall& call) { return call.name == "glPushMatrix"; });
   ASSERT_NE(push, calls.rend());
   // After the tiles: the projection popped and the window's viewport back.
   const auto pop = std::find_if(ortho, calls.end(), [](const GLCall& call) { return call.name == "glPopMatrix"; });
   ASSERT_NE(pop, calls.end());
   const auto restored = std::find_if(pop, calls.end(), [](const GLCall& call) { return call.name == "glViewport"; });
   ASSERT_NE(restored, calls.end());
   EXPECT_EQ(restored->args, (std::vector<double>{0, 0, 800, 600}));
}
} // namespace
