// Particles on the real window (Mesa under the test display): single particles of a
// solid texture stacked on one spot of a black backdrop, so the blending shows in the
// pixel under them.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "m2dSceneDisplayTest.h"
#include "vgx/imageFiles.h"

using namespace morvel::test;

namespace
{
class M2dParticleDisplayTest : public M2dSceneDisplayTest
{
protected:
   /// A black backdrop under a camera of 8 pixels per unit, and the image map Solid: a
   /// 4 x 4 texture of one colour.
   void openScene(const ColorI& colour, GBitmap::BitmapFormat format)
   {
      GBitmap solid(4, 4, false, format);
      for (U32 y = 0; y < 4; ++y)
         for (U32 x = 0; x < 4; ++x)
         {
            U8* texel = solid.getAddress(x, y);
            texel[0] = colour.red;
            texel[1] = colour.green;
            texel[2] = colour.blue;
            if (format == GBitmap::RGBA)
               texel[3] = colour.alpha;
         }
      scratch.writeFile("solid.png", imagefiles::writeWith(solid, &GBitmap::writePNG));

      ASSERT_NO_FATAL_FAILURE(M2dSceneDisplayTest::openScene("0 0 0 255"));
      script("datablock m2dImageMapDatablock(Solid) { mode = FULL; textureName = \"solid\"; };");
      ASSERT_TRUE(Sim::findObject("Board", board));
   }

   /// The pixel under an effect at the window's centre, (400, 300), with that many
   /// single-particle emitters of Solid, after one update and frame. The effect of the
   /// call before is deleted first.
   ColorI centreWith(U32 emitters, bool intense)
   {
      script("if (isObject($Fx)) $Fx.delete();"
             "$Fx = new m2dParticleEffect() { scenegraph = Board; }; $Fx.setPosition(\"50 37.5\");");
      for (U32 i = 0; i < emitters; i++)
         script("%e = $Fx.addEmitter(); %e.setSingleParticle(true); %e.setImageMap(Solid);"
                "%e.setIntenseParticles(" + std::string(intense ? "true" : "false") + ");");
      script("$Fx.playEffect();");
      board->onUpdateScene(0.1f);
      canvas->renderFrame(false, false);
      return pixel(400, 300);
   }

   m2dSceneGraph* board = nullptr;
};

TEST_F(M2dParticleDisplayTest, IntenseParticlesAddUpTowardWhite)
{
   struct Case
   {
      U32 emitters;
      U8 expected;
   };
   openScene(ColorI(90, 90, 90), GBitmap::RGB);
   for (const Case& c : {Case{1, 90}, Case{2, 180}, Case{3, 255}})
   {
      const ColorI seen = centreWith(c.emitters, true);
      EXPECT_NEAR(seen.red, c.expected, 3) << c.emitters << " particles";
      EXPECT_NEAR(seen.blue, c.expected, 3) << c.emitters << " particles";
   }
}

TEST_F(M2dParticleDisplayTest, AnRgbaTextureBlendsNormally)
{
   struct Case
   {
      U32 emitters;
      bool intense;
      U8 expectedRed;
   };
   // Half-transparent red: each layer covers half of what is below it, unless intense.
   openScene(ColorI(200, 0, 0, 128), GBitmap::RGBA);
   for (const Case& c : {Case{1, false, 100}, Case{2, false, 150}, Case{2, true, 200}})
   {
      const ColorI seen = centreWith(c.emitters, c.intense);
      EXPECT_NEAR(seen.red, c.expectedRed, 3) << c.emitters << " particles, intense " << c.intense;
      EXPECT_EQ(seen.green, 0);
   }
}
} // namespace
