// Tile layers drawn, picked and collided with: the cell arithmetic under pans, wrap,
// flips, tile scripts, grid lines, turned layers and the collision shapes offered.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/tiles/m2dTileGrid.h"
#include "m2dTileTestSupport.h"

#include <cmath>

using namespace morvel::test;

namespace
{
/// Corner 0 of a drawn quad and the s coordinates at corners 0 and 1.
struct DrawnQuad
{
   F32 x;
   F32 y;
   F32 s0;
   F32 s1;
};

class M2dTileLayerRenderTest : public M2dTileTest
{
protected:
   /// A layer of Map with its first corner at the origin, covering the grid once.
   m2dTileLayer* placedLayer(const std::string& counts, F32 width, F32 height)
   {
      m2dTileLayer* layer = makeLayer(counts);
      layer->setSize(m2dVector(width, height));
      layer->setPosition(m2dVector(width / 2.0f, height / 2.0f));
      layer->updateSpatialConfig(false);
      return layer;
   }

   /// Draws the layer with the whole layer in view and returns the quads drawn.
   std::vector<DrawnQuad> draw(m2dTileLayer* layer, const RectF& view)
   {
      gl.clear();
      layer->renderObject(view, view);
      std::vector<DrawnQuad> quads;
      std::vector<GLCall> open;
      for (const GLCall& call : gl.calls)
      {
         if (call.name == "glBegin")
            open.clear();
         else if (call.name == "glTexCoord2f" || call.name == "glVertex2f")
            open.push_back(call);
         else if (call.name == "glEnd" && open.size() == 8)
            quads.push_back({F32(open[1].arg(0)), F32(open[1].arg(1)), F32(open[0].arg(0)), F32(open[2].arg(0))});
      }
      return quads;
   }

   static RectF rectOf(const m2dTileLayer* layer)
   {
      return RectF(layer->getWorldMinX(), layer->getWorldMinY(), layer->getWorldMaxX() - layer->getWorldMinX(),
                   layer->getWorldMaxY() - layer->getWorldMinY());
   }

   /// Each column shows the frame of its number.
   void framePerColumn(m2dTileLayer* layer)
   {
      for (U32 x = 0; x < layer->getTileCountX(); ++x)
         for (U32 y = 0; y < layer->getTileCountY(); ++y)
            on(layer, "setStaticTile(\"" + std::to_string(x) + " " + std::to_string(y) + "\", Cells, " +
                         std::to_string(x) + ")");
   }

   static S32 frameOf(F32 s) { return S32(std::floor(s * 4.0f + 0.01f)); }
};

TEST_F(M2dTileLayerRenderTest, CellArithmeticStartsAtTheFlooredCell)
{
   const struct
   {
      F32 d;
      S64 first;
      U32 index;
      F32 offset;
   } cases[] = {{-37.5f, -8, 0, 2.5f}, {0.0f, 0, 0, 0.0f}, {12.5f, 2, 2, 2.5f}, {-1.0f, -1, 3, 4.0f}, {-20.0f, -4, 0, 0.0f}};
   for (const auto& c : cases)
   {
      const m2dTileAxisStart start = m2dTileAxis(c.d, 5.0f, 4);
      EXPECT_EQ(start.first, c.first) << c.d;
      EXPECT_EQ(start.index, c.index) << c.d;
      EXPECT_FLOAT_EQ(start.offset, c.offset) << c.d;
   }
}

TEST_F(M2dTileLayerRenderTest, PansShiftTheGridAndWrapRepeatsIt)
{
   m2dTileLayer* layer = placedLayer("4 1 5 5", 20.0f, 5.0f);
   framePerColumn(layer);
   const struct
   {
      F32 pan;
      bool wrap;
      std::vector<std::pair<F32, S32>> quads; ///< corner 0 x and frame
   } cases[] = {
      {0.0f, false, {{0.0f, 0}, {5.0f, 1}, {10.0f, 2}, {15.0f, 3}}},
      {-7.5f, false, {{7.5f, 0}, {12.5f, 1}, {17.5f, 2}}},
      {-7.5f, true, {{-2.5f, 2}, {2.5f, 3}, {7.5f, 0}, {12.5f, 1}, {17.5f, 2}}},
      {12.5f, false, {{-2.5f, 2}, {2.5f, 3}}},
      {12.5f, true, {{-2.5f, 2}, {2.5f, 3}, {7.5f, 0}, {12.5f, 1}, {17.5f, 2}}},
      {-37.5f, true, {{-2.5f, 0}, {2.5f, 1}, {7.5f, 2}, {12.5f, 3}, {17.5f, 0}}},
   };
   for (const auto& c : cases)
   {
      layer->setPanPosition(m2dVector(c.pan, 0.0f));
      layer->setWrap(c.wrap, false);
      const std::vector<DrawnQuad> quads = draw(layer, rectOf(layer));
      ASSERT_EQ(quads.size(), c.quads.size()) << c.pan << " " << c.wrap;
      for (size_t i = 0; i < quads.size(); ++i)
      {
         EXPECT_FLOAT_EQ(quads[i].x, c.quads[i].first) << c.pan << " " << c.wrap << " " << i;
         EXPECT_EQ(frameOf(quads[i].s0), c.quads[i].second) << c.pan << " " << c.wrap << " " << i;
      }
   }
}

TEST_F(M2dTileLayerRenderTest, FlipXMirrorsTheFrame)
{
   m2dTileLayer* layer = placedLayer("1 1 5 5", 5.0f, 5.0f);
   on(layer, "setStaticTile(\"0 0\", Cells, 1)");
   const DrawnQuad plain = draw(layer, rectOf(layer)).at(0);
   on(layer, "setTileFlip(\"0 0\", true, false)");
   const DrawnQuad flipped = draw(layer, rectOf(layer)).at(0);
   EXPECT_LT(plain.s0, plain.s1);
   EXPECT_FLOAT_EQ(flipped.s0, plain.s1);
   EXPECT_FLOAT_EQ(flipped.s1, plain.s0);
}

TEST_F(M2dTileLayerRenderTest, ATileScriptFiresOnceWithTheWrappedCellUntilReset)
{
   run("function m2dTileMap::onTileScript(%this, %layer, %cell, %script)"
       "{ $TileCalls = $TileCalls @ (%layer == " +
       std::string("$TileLayer") + ") @ \"[\" @ %cell @ \"]\" @ %script @ \";\"; }");
   m2dTileLayer* layer = placedLayer("4 4 5 5", 20.0f, 20.0f);
   run(std::string("$TileLayer = ") + layer->getIdString() + ";");
   on(layer, "setActiveTile(\"2 3\", m2dActiveTile)");
   on(layer, "setTileScript(\"2 3\", \"spawnCoin\")");
   // Panned by a whole grid width the cell is drawn at the same place.
   layer->setWrap(true, true);
   layer->setPanPosition(m2dVector(-20.0f, 0.0f));
   for (int frame = 0; frame < 3; ++frame)
      EXPECT_TRUE(draw(layer, rectOf(layer)).empty()) << "an active tile draws nothing itself";
   EXPECT_EQ(Con::getVariable("$TileCalls"), std::string("1[2 3]spawnCoin;"));
   EXPECT_EQ(on(layer, "getTileScript(\"2 3\")"), "spawnCoin 1");
   act(layer, "resetLayer()");
   EXPECT_EQ(on(layer, "getTileScript(\"2 3\")"), "spawnCoin 0");
   draw(layer, rectOf(layer));
   EXPECT_EQ(Con::getVariable("$TileCalls"), std::string("1[2 3]spawnCoin;1[2 3]spawnCoin;"));
}

TEST_F(M2dTileLayerRenderTest, GridLinesFollowTheVisitedColumnsAndRows)
{
   m2dTileLayer* layer = placedLayer("3 2 5 5", 15.0f, 10.0f);
   act(layer, "setGridOn(true)");
   draw(layer, rectOf(layer));
   std::vector<std::pair<F32, F32>> lines;
   bool inLines = false;
   for (const GLCall& call : gl.calls)
   {
      if (call.name == "glBegin")
         inLines = call.arg(0) == GL_LINES;
      else if (inLines && call.name == "glVertex2f")
         lines.emplace_back(F32(call.arg(0)), F32(call.arg(1)));
   }
   const std::vector<std::pair<F32, F32>> expected = {
      {0, 0}, {0, 10}, {5, 0}, {5, 10}, {10, 0}, {10, 10}, // one vertical line per column
      {0, 0}, {15, 0}, {0, 5}, {15, 5},                    // one horizontal line per row
   };
   EXPECT_EQ(lines, expected);
}

TEST_F(M2dTileLayerRenderTest, PickingFindsTheCellUnderAPoint)
{
   m2dTileLayer* layer = placedLayer("4 4 5 5", 20.0f, 20.0f);
   const struct
   {
      F32 panX;
      bool wrap;
      const char* point;
      const char* cell;
   } cases[] = {
      {0.0f, false, "7 12", "1 2"},     {0.0f, false, "21 3", ""},  {0.0f, false, "-1 3", ""},
      {-7.5f, false, "3 3", ""},        {-7.5f, false, "8 3", "0 0"}, {-7.5f, true, "3 3", "3 0"},
      {-1000.0f, true, "1 19", "0 3"},
   };
   for (const auto& c : cases)
   {
      layer->setPanPosition(m2dVector(c.panX, 0.0f));
      layer->setWrap(c.wrap, c.wrap);
      EXPECT_EQ(on(layer, std::string("pickTile(\"") + c.point + "\")"), c.cell) << c.panX << " " << c.point;
   }
}

TEST_F(M2dTileLayerRenderTest, ATurnedLayerDrawsPicksAndCollidesAlongItsEdges)
{
   m2dTileLayer* layer = placedLayer("4 4 5 5", 20.0f, 20.0f);
   layer->getPhysics().setRotation(30.0f);
   layer->updateSpatialConfig(false);
   const m2dVector* corners = layer->getWorldCorners();
   const m2dVector across = (corners[1] - corners[0]) * (1.0f / 20.0f);
   const m2dVector down = (corners[3] - corners[0]) * (1.0f / 20.0f);
   const m2dVector centre = corners[0] + across * 12.5f + down * 7.5f;
   const std::string point = std::to_string(centre.x) + " " + std::to_string(centre.y);
   EXPECT_EQ(on(layer, "pickTile(\"" + point + "\")"), "2 1");

   on(layer, "setStaticTile(\"2 1\", Cells, 0)");
   on(layer, "setTileCollisionActive(\"2 1\", true)");
   const std::vector<DrawnQuad> quads = draw(layer, rectOf(layer));
   ASSERT_EQ(quads.size(), 1u);
   const m2dVector corner = corners[0] + across * 10.0f + down * 5.0f;
   EXPECT_NEAR(quads[0].x, corner.x, 1e-3f);
   EXPECT_NEAR(quads[0].y, corner.y, 1e-3f);

   Vector<m2dPhysics*>& shapes =
      layer->getCollisionPhysicsList(RectF(centre.x - 0.5f, centre.y - 0.5f, 1.0f, 1.0f));
   ASSERT_EQ(shapes.size(), 1u);
   EXPECT_NEAR(shapes[0]->getPosition().x, centre.x, 1e-3f);
   EXPECT_NEAR(shapes[0]->getPosition().y, centre.y, 1e-3f);
   EXPECT_FLOAT_EQ(shapes[0]->getRotation(), 30.0f);
}

TEST_F(M2dTileLayerRenderTest, OnlyReceivingTilesAreOfferedEachPlacedOncePerStep)
{
   m2dTileLayer* layer = placedLayer("4 1 5 5", 20.0f, 5.0f);
   framePerColumn(layer);
   on(layer, "setTileCollisionActive(\"1 0\", true)");
   on(layer, "setTileCollisionActive(\"3 0\", true)");
   Vector<m2dPhysics*>& shapes = layer->getCollisionPhysicsList(RectF(4.0f, 1.0f, 16.0f, 2.0f));
   ASSERT_EQ(shapes.size(), 2u);
   EXPECT_EQ(shapes[0]->getPosition(), m2dVector(7.5f, 2.5f));
   EXPECT_EQ(shapes[1]->getPosition(), m2dVector(17.5f, 2.5f));
   EXPECT_EQ(shapes[0]->getOwnerId(), layer->getId());
   EXPECT_EQ(layer->getTile(1, 0)->updateStamp, graph->getStepCounter());

   // A second query in the same step offers the shape where it was placed.
   shapes[0]->setPosition(m2dVector(100.0f, 100.0f));
   EXPECT_EQ(layer->getCollisionPhysicsList(RectF(5.0f, 0.0f, 5.0f, 5.0f)).size(), 1u);
   EXPECT_EQ(layer->getTile(1, 0)->shape.getPosition(), m2dVector(100.0f, 100.0f));
   EXPECT_TRUE(layer->getCollisionPhysicsList(RectF(30.0f, 0.0f, 5.0f, 5.0f)).empty());
}

TEST_F(M2dTileLayerRenderTest, AnObjectMovingOverTheLayerMeetsTheFirstReceivingTile)
{
   m2dTileLayer* layer = placedLayer("4 1 5 5", 20.0f, 5.0f);
   framePerColumn(layer);
   on(layer, "setTileCollisionActive(\"2 0\", true)");
   m2dSceneObject* mover = add<m2dSceneObject>();
   mover->setSize(m2dVector(2.0f, 2.0f));
   mover->setPosition(m2dVector(-3.0f, 2.5f));
   mover->updateSpatialConfig(false);
   mover->setCollisionActive(true, false);
   mover->getPhysics().setLinearVelocity(m2dVector(100.0f, 0.0f));
   m2dCollisionStatus status;
   ASSERT_TRUE(mover->castCollision(0.2f, status));
   EXPECT_EQ(status.targetObject, layer);
   EXPECT_EQ(status.targetPhysics, &layer->getTile(2, 0)->shape);
   // Its front edge travels 12 units to the tile at x = 10: 0.12 s at 100 units/s.
   EXPECT_NEAR(status.time, 0.12f, 1e-4f);
}

TEST_F(M2dTileLayerRenderTest, TilesTooSmallToWalkAreRefusedFromEverySetter)
{
   for (const char* counts : {"1 1 0.002 0.002", "1 1 0 0", "1 1 1 0.009"})
   {
      capture.clear();
      EXPECT_EQ(run(std::string("return Map.createTileLayer(\"") + counts + "\");"), "0") << counts;
      EXPECT_EQ(countMessages("m2dTileMap::createTileLayer() - Invalid Tile Size ["), 1u) << counts;
   }
   m2dTileLayer* layer = makeLayer("1 1 1 1");
   for (const char* sizes : {"0 0", "0.0005 1", "1 -1", "1 nan"})
   {
      capture.clear();
      act(layer, std::string("setTileSize(\"") + sizes + "\")");
      EXPECT_EQ(countMessages("m2dTileLayer::setTileSize() - Invalid Tile Size ["), 1u) << sizes;
   }
   EXPECT_EQ(on(layer, "getTileSize()"), "1.000000 1.000000");
   act(layer, "setTileSize(\"0.01 0.01\")");
   EXPECT_EQ(on(layer, "getTileSize()"), "0.010000 0.010000");
}

TEST_F(M2dTileLayerRenderTest, AWrappedLayerOfTinyTilesVisitsABoundedNumberOfCells)
{
   // One receiving cell repeated over a 100 x 75 layer: 75 million cells at the smallest size.
   m2dTileLayer* layer = placedLayer("1 1 0.01 0.01", 100.0f, 75.0f);
   on(layer, "setStaticTile(\"0 0\", Cells, 0)");
   on(layer, "setTileCollisionActive(\"0 0\", true)");
   layer->setWrap(true, true);
   capture.clear();

   U32 visits = 0;
   layer->walk(layer->planAxisAligned(rectOf(layer)), [&](m2dTile&, U32, U32, const m2dVector*) { ++visits; });
   // Whole rows of 10,000 cells, as many as the bound takes.
   EXPECT_LE(visits, m2dMaxTileVisits);
   EXPECT_GT(visits, m2dMaxTileVisits - 10002);
   EXPECT_EQ(countMessages("has more than 65536 cells to visit"), 1u);
   // The repeats of one tile are offered once per query.
   EXPECT_EQ(layer->getCollisionPhysicsList(rectOf(layer)).size(), 1u);

   // An object moving over it, a cast and the scene's step all end.
   m2dSceneObject* mover = add<m2dSceneObject>();
   mover->setSize(m2dVector(10.0f, 10.0f));
   mover->setPosition(m2dVector(50.0f, 30.0f));
   mover->updateSpatialConfig(false);
   mover->setCollisionActive(true, false);
   mover->getPhysics().setLinearVelocity(m2dVector(100.0f, 0.0f));
   m2dCollisionStatus status;
   mover->castCollision(0.1f, status);
   for (U32 i = 0; i < 3; ++i)
      graph->onUpdateScene(0.016f);
   EXPECT_EQ(countMessages("has more than 65536 cells to visit"), 1u);
}

TEST_F(M2dTileLayerRenderTest, AutoPanAdvancesThePanEveryUpdate)
{
   m2dTileLayer* layer = placedLayer("4 1 5 5", 20.0f, 5.0f);
   act(layer, "setAutoPan(\"10 0\")");
   m2dSceneStats stats;
   layer->updateObject(0.0f, 0.5f, stats);
   EXPECT_EQ(layer->getPanPosition(), m2dVector(5.0f, 0.0f));
   act(layer, "setAutoPanPolar(90, 4)");
   EXPECT_NEAR(layer->getAutoPan().x, 4.0f, 1e-5f);
   EXPECT_NEAR(layer->getAutoPan().y, 0.0f, 1e-5f);
}
} // namespace
