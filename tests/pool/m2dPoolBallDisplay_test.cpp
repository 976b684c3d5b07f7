// Pool balls on the real window (Mesa under the test display) at two canvas sizes: a
// green-skinned ball in the scene window at an offset, its half-transparent black
// shadow cast away from the light above it, on a grey backdrop.
#include "gui/harness/guiWindowTest.h"
#include "m2dPoolDrawSupport.h"
#include "platformSDL/glBinding.h"

using namespace morvel::test;

namespace
{
class M2dPoolBallDisplayTest : public M2dPoolDrawTest<GuiWindowTest>
{
protected:
   /// A 20-unit ball (160 pixels of box, a sphere of radius 32) at (50, 50), window
   /// pixel (400, 400), 50 units below the light: its shadow is 128 pixels long and
   /// pushed 20 pixels down.
   void openScene(const Point2I& canvasSize, const Point2I& offset)
   {
      openWindow(canvasSize);
      writeSolidImage("pool/objects/equipment/balls/green/green.skin.b.png", ColorI(0, 255, 0, 255), 64);
      makeImageMap("ballShadowImageMap", ColorI(0, 0, 0, 255));
      buildScene(canvasSize, offset);
      addBall(m2dVector(50.0f, 50.0f), m2dVector(20.0f, 20.0f));
      script("$PoolDrawBall.setSkin(green, skin);");
      canvas->renderFrame(false, false);
      centre = Point2I(offset.x + 400, offset.y + 400);
   }

   static bool isGreen(const ColorI& c) { return c.green > 200 && c.red < 40 && c.blue < 40; }
   /// Grey darkened by the shadow.
   static bool isShadowed(const ColorI& c) { return c.red < 100 && c.red == c.green && c.green == c.blue; }

   void expectBallAndShadow()
   {
      const Point2I at = centre;
      EXPECT_TRUE(isGreen(pixel(at))) << "centre";
      // Inside half the sphere's radius the skin shows nearly opaque; just outside
      // the rim there is no skin.
      for (const Point2I step : {Point2I(1, 0), Point2I(-1, 0), Point2I(0, 1), Point2I(0, -1)})
      {
         EXPECT_TRUE(isGreen(pixel(at.x + 16 * step.x, at.y + 16 * step.y))) << step.x << "," << step.y;
         EXPECT_FALSE(isGreen(pixel(at.x + 36 * step.x, at.y + 36 * step.y))) << step.x << "," << step.y;
      }
      // The shadow reaches 84 pixels down, away from the light, and only 44 up.
      EXPECT_TRUE(isShadowed(pixel(at.x, at.y + 70)));
      EXPECT_TRUE(isBackdrop(pixel(at.x, at.y - 70)));
      EXPECT_TRUE(isBackdrop(pixel(at.x, at.y + 100)));
   }

   Point2I centre;
};
} // namespace

TEST_F(M2dPoolBallDisplayTest, At800x600TheBallShowsItsSkinAndItsShadowFallsAwayFromTheLight)
{
   openScene(Point2I(800, 600), Point2I(0, 0));
   expectBallAndShadow();
}

TEST_F(M2dPoolBallDisplayTest, At1024x768WithTheWindowAtAnOffsetTheBallStillSitsOnItsPlace)
{
   openScene(Point2I(1024, 768), Point2I(112, 84));
   expectBallAndShadow();
}

TEST_F(M2dPoolBallDisplayTest, TheWindowHasADepthBuffer)
{
   openScene(Point2I(800, 600), Point2I(0, 0));
   GLint depthBits = 0;
   glGetIntegerv(GL_DEPTH_BITS, &depthBits);
   EXPECT_GE(depthBits, 24);
}
