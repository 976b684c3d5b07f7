// Sprites, a scroller and a chunked sprite on the real window (Mesa under the test
// display), over a red backdrop with a camera of 8 pixels per world unit: the colours of
// the frames shown, the scroller's image after it moved, and a chunked image that shows
// no seam where its chunks meet.
#include "M2d/sprites/m2dAnimatedSprite.h"
#include "M2d/sprites/m2dChunkedSprite.h"
#include "M2d/scene/m2dSceneStats.h"
#include "M2d/sprites/m2dScroller.h"
#include "M2d/sprites/m2dStaticSprite.h"
#include "m2dSceneDisplayTest.h"
#include "vgx/gBitmap.h"

#include <functional>
#include <memory>

using namespace morvel::test;

namespace
{
const ColorI Green(0, 255, 0);
const ColorI Blue(0, 0, 255);
const ColorI Yellow(255, 255, 0);
const ColorI White(255, 255, 255);
const ColorI Magenta(255, 0, 255);
const ColorI Cyan(0, 255, 255);
const ColorI Orange(255, 128, 0);

GBitmap* paint(U32 width, U32 height, const std::function<ColorI(U32, U32)>& colourAt)
{
   auto* bitmap = new GBitmap(width, height);
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
         bitmap->setColor(x, y, colourAt(x, y));
   return bitmap;
}

class M2dSpriteDisplayTest : public M2dSceneDisplayTest
{
protected:
   void SetUp() override
   {
      GuiWindowTest::SetUp();
      if (IsSkipped())
         return;
      ASSERT_NO_FATAL_FAILURE(openScene());
      registerPictures();
      script("datablock m2dImageMapDatablock(Cells) { mode = CELL; textureName = \"m2dcells\"; cellWidth = 16;"
             "   cellHeight = 16; };"
             "datablock m2dImageMapDatablock(Halves) { mode = FULL; textureName = \"m2dhalves\"; };"
             "datablock m2dChunkedImageDatablock(Big) { textureName = \"m2dbig\"; };");
   }
   void TearDown() override
   {
      if (!IsSkipped())
      {
         script("Board.delete();");
         kept.clear();
         keptChunked.reset();
      }
      GuiWindowTest::TearDown();
   }

   /// Four frames of 16 x 16 (green, blue, yellow, white); an image whose left half is
   /// magenta and right half cyan; 600 x 300 orange pixels, 3 x 2 chunks.
   void registerPictures()
   {
      const ColorI frames[] = {Green, Blue, Yellow, White};
      kept.emplace_back(TextureManager::registerTexture(
         "m2dcells", paint(64, 16, [&](U32 x, U32) { return frames[x / 16]; }), BitmapKeepTexture, true));
      kept.emplace_back(TextureManager::registerTexture(
         "m2dhalves", paint(32, 32, [](U32 x, U32) { return x < 16 ? Magenta : Cyan; }), BitmapKeepTexture, true));
      keptChunked = std::make_unique<ChunkedTextureHandle>(
         ChunkedTextureManager::registerTexture("m2dbig", paint(600, 300, [](U32, U32) { return Orange; }), false));
   }

   /// An object of class T made by the script, placed, updated once and drawn.
   template <class T>
   T* place(const char* className, const m2dVector& position, const m2dVector& size, const std::string& setup)
   {
      script(std::string("$M2dNew = new ") + className + "() { scenegraph = Board; };" + setup);
      T* object = nullptr;
      Sim::findObject(Con::getVariable("$M2dNew"), object);
      EXPECT_NE(object, nullptr);
      object->setSize(size);
      object->setPosition(position);
      object->updateSpatialConfig(false);
      update(object, 0.0f);
      return object;
   }

   static void update(m2dSceneObject* object, F32 elapsed)
   {
      m2dSceneStats stats;
      object->updateObject(0.0f, elapsed, stats);
   }

   void frame() { canvas->renderFrame(false, false); }

   std::vector<TextureHandle> kept;
   std::unique_ptr<ChunkedTextureHandle> keptChunked;
};

TEST_F(M2dSpriteDisplayTest, SpritesShowTheirFramesAndTheScrollerMovesItsImage)
{
   // Pixels 40..120 square; 240..320 across; 416..544 across; all from y 16.
   place<m2dStaticSprite>("m2dStaticSprite", m2dVector(10.0f, 10.0f), m2dVector(10.0f, 10.0f),
                          "$M2dNew.setImageMap(Cells, 2);");
   auto* animated = place<m2dAnimatedSprite>("m2dAnimatedSprite", m2dVector(35.0f, 10.0f), m2dVector(10.0f, 10.0f),
                                             "$M2dNew.playDynamicAnimation(Cells, \"1 3\", 1);");
   auto* scroller = place<m2dScroller>("m2dScroller", m2dVector(60.0f, 10.0f), m2dVector(16.0f, 16.0f),
                                       "$M2dNew.setImageMap(Halves); $M2dNew.setScroll(\"8 0\");");
   frame();
   EXPECT_EQ(pixel(80, 80), Yellow);
   EXPECT_EQ(pixel(280, 80), Blue);
   EXPECT_EQ(pixel(448, 80), Magenta) << "the image's left half on the quad's left half";
   EXPECT_EQ(pixel(512, 80), Cyan);
   EXPECT_EQ(pixel(200, 80), ColorI(255, 0, 0)) << "the backdrop between them";

   // Half a pass of the animation; the scroller moves half its width (8 of 16 units).
   update(animated, 0.6f);
   update(scroller, 1.0f);
   frame();
   EXPECT_EQ(pixel(280, 80), White);
   EXPECT_EQ(pixel(448, 80), Cyan);
   EXPECT_EQ(pixel(512, 80), Magenta) << "wrapped around";
}

TEST_F(M2dSpriteDisplayTest, AChunkedImageShowsNoSeamBetweenItsChunks)
{
   // 75 x 37.5 units at (50, 50): one screen pixel per image pixel, from (100, 250).
   place<m2dChunkedSprite>("m2dChunkedSprite", m2dVector(50.0f, 50.0f), m2dVector(75.0f, 37.5f),
                           "$M2dNew.setChunkedImage(Big);");
   frame();
   for (S32 x = 350; x <= 362; ++x)
      EXPECT_EQ(pixel(x, 400), Orange) << "across the first column boundary, x " << x;
   for (S32 y = 500; y <= 512; ++y)
      EXPECT_EQ(pixel(300, y), Orange) << "across the row boundary, y " << y;
   EXPECT_EQ(pixel(690, 400), Orange) << "inside the narrow last column";
   EXPECT_EQ(pixel(705, 400), ColorI(255, 0, 0)) << "past the image";
}
} // namespace
