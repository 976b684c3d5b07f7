// Tile layers on the real window (Mesa under the test display): wrap repeating the
// columns, a flipped tile mirrored, and auto pan moving the tiles. The camera shows
// (0, 0, 100, 75) at 8 pixels per unit; tiles are 5 units (40 pixels) square and each
// frame a solid colour, sampled at tile centres.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "M2d/tiles/m2dTileLayer.h"
#include "m2dSceneDisplayTest.h"
#include "vgx/imageFiles.h"

using namespace morvel::test;

namespace
{
const ColorI Red(255, 0, 0);
const ColorI Green(0, 255, 0);
const ColorI Blue(0, 0, 255);
const ColorI White(255, 255, 255);
const ColorI Backdrop(0, 0, 0);

class M2dTileLayerDisplayTest : public M2dSceneDisplayTest
{
protected:
   /// Writes a bitmap of vertical bands of the colours, each `band` pixels wide.
   void writeBands(const char* name, const std::vector<ColorI>& colours, U32 band)
   {
      GBitmap bitmap(band * U32(colours.size()), 16, false, GBitmap::RGB);
      for (U32 y = 0; y < 16; ++y)
         for (U32 x = 0; x < bitmap.getWidth(); ++x)
         {
            const ColorI& colour = colours[x / band];
            U8* at = bitmap.getAddress(S32(x), S32(y));
            at[0] = colour.red;
            at[1] = colour.green;
            at[2] = colour.blue;
         }
      scratch.writeFile(name, imagefiles::writeWith(bitmap, &GBitmap::writePNG));
   }

   /// A layer of 4 x 4 tiles (column k shows colour k) covering (0, 0) to (width, 20).
   void openScene(F32 width)
   {
      writeBands("columns.png", {Red, Green, Blue, White}, 16);
      writeBands("halves.png", {Red, Blue}, 8);
      ASSERT_NO_FATAL_FAILURE(M2dSceneDisplayTest::openScene("0 0 0 255"));
      script("datablock m2dImageMapDatablock(Columns) { mode = CELL; textureName = \"columns\"; cellWidth = 16;"
             "   cellHeight = 16; };"
             "datablock m2dImageMapDatablock(Halves) { mode = FULL; textureName = \"halves\"; };"
             "new m2dTileMap(Map) { scenegraph = Board; };"
             "$Layer = Map.createTileLayer(\"4 4 5 5\");"
             "for (%x = 0; %x < 4; %x++) for (%y = 0; %y < 4; %y++)"
             "   $Layer.setStaticTile(%x SPC %y, Columns, %x);");
      Sim::findObject(Con::getVariable("$Layer"), layer);
      ASSERT_NE(layer, nullptr);
      layer->setSize(m2dVector(width, 20.0f));
      layer->setPosition(m2dVector(width / 2.0f, 10.0f));
      layer->updateSpatialConfig(false);
   }

   void frame()
   {
      m2dSceneStats stats;
      layer->updateObject(0.0f, 0.0f, stats);
      canvas->renderFrame(false, false);
   }

   /// The colour at the centre of the tile k columns from the left, in row 1.
   static ColorI tileColour(S32 k) { return pixel(20 + 40 * k, 60); }

   m2dTileLayer* layer = nullptr;
};
} // namespace

TEST_F(M2dTileLayerDisplayTest, WrapRepeatsTheColumnsAcrossTheLayer)
{
   openScene(40.0f);
   frame();
   const ColorI unwrapped[] = {Red, Green, Blue, White, Backdrop, Backdrop, Backdrop, Backdrop};
   for (S32 k = 0; k < 8; ++k)
      EXPECT_EQ(tileColour(k), unwrapped[k]) << k;
   EXPECT_EQ(pixel(340, 60), Backdrop) << "right of the layer";

   script("$Layer.setWrap(true, false);");
   frame();
   const ColorI wrapped[] = {Red, Green, Blue, White, Red, Green, Blue, White};
   for (S32 k = 0; k < 8; ++k)
      EXPECT_EQ(tileColour(k), wrapped[k]) << k;
   EXPECT_EQ(pixel(340, 60), Backdrop) << "clipped to the layer";
}

TEST_F(M2dTileLayerDisplayTest, FlipXMirrorsATile)
{
   openScene(20.0f);
   script("$Layer.setStaticTile(\"0 1\", Halves); $Layer.setStaticTile(\"1 1\", Halves);"
          "$Layer.setTileFlip(\"1 1\", true, false);");
   frame();
   EXPECT_EQ(pixel(10, 60), Red);
   EXPECT_EQ(pixel(30, 60), Blue);
   EXPECT_EQ(pixel(50, 60), Blue) << "flipped";
   EXPECT_EQ(pixel(70, 60), Red) << "flipped";
}

TEST_F(M2dTileLayerDisplayTest, AutoPanMovesTwoTilesASecond)
{
   openScene(20.0f);
   script("$Layer.setWrap(true, true); $Layer.setAutoPan(\"10 0\");");
   m2dSceneStats stats;
   const ColorI colours[] = {Red, Green, Blue, White};
   for (S32 second = 0; second < 3; ++second)
   {
      frame();
      for (S32 k = 0; k < 4; ++k)
         EXPECT_EQ(tileColour(k), colours[(k + 2 * second) % 4]) << second << " " << k;
      layer->updateObject(0.0f, 1.0f, stats);
   }
}
