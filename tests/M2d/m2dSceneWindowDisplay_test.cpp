// A scene window on the real window (Mesa under the test display): debug boxes land on
// the pixels the camera puts them at, and the debug banner blends over what is below.
#include "m2dSceneDisplayTest.h"

#include <cmath>

using namespace morvel::test;

namespace
{
class M2dSceneWindowDisplayTest : public M2dSceneDisplayTest
{
protected:
   void openBox()
   {
      ASSERT_NO_FATAL_FAILURE(openScene());
      script("$Box = new m2dSceneObject() { scenegraph = Board; };");
      Sim::findObject(Con::getVariable("$Box"), box);
      ASSERT_NE(box, nullptr);
   }

   m2dSceneObject* box = nullptr;
};
} // namespace

TEST_F(M2dSceneWindowDisplayTest, ABoundingBoxLandsWhereTheCameraPutsIt)
{
   openBox();
   // Turned by 45 degrees, so the corners' diamond stands apart from the clip square.
   box->setSize(m2dVector(10, 10));
   box->setPosition(m2dVector(50, 37.5f));
   box->getPhysics().setRotation(45.0f);
   box->updateSpatialConfig(false);
   m2dSceneStats stats;
   box->updateObject(0.0f, 0.0f, stats);
   box->setDebugOn(0x02);
   const ColorI cyan(0, 255, 255);
   const F32 reach = 5.0f * std::sqrt(2.0f);

   const struct
   {
      F32 zoom;
      F32 pixelsPerUnit;
      F32 viewX;
      F32 viewY;
   } views[] = {{1.0f, 8.0f, 0.0f, 0.0f}, {2.0f, 16.0f, 25.0f, 18.75f}};
   for (const auto& view : views)
   {
      script("View.setCurrentCameraZoom(" + std::to_string(view.zoom) + ");");
      canvas->renderFrame(false, false);
      // The middle of the edge from the top corner to the right one.
      const F32 x = (50.0f + reach * 0.5f - view.viewX) * view.pixelsPerUnit;
      const F32 y = (37.5f - reach * 0.5f - view.viewY) * view.pixelsPerUnit;
      EXPECT_TRUE(colourNear(x, y, cyan)) << "zoom " << view.zoom << " at " << x << "," << y;
      EXPECT_EQ(pixel(S32(x) - 20, S32(y)), ColorI(255, 0, 0)) << "the backdrop beside it";
   }
}

TEST_F(M2dSceneWindowDisplayTest, TheBannerBlendsOverWhatLiesBelow)
{
   openBox();
   script("Board.setDebugOn(1);");
   canvas->renderFrame(false, false);
   // Blue at half alpha over red; without a console font the banner is 16 pixels high.
   const ColorI banner = pixel(400, 4);
   EXPECT_NEAR(banner.red, 128, 2);
   EXPECT_EQ(banner.green, 0);
   EXPECT_NEAR(banner.blue, 127, 2);
   EXPECT_EQ(pixel(400, 40), ColorI(255, 0, 0));
}
