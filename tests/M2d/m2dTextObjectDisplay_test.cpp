// Text objects on the real window (Mesa under the test display), in the fixture font:
// glyphs are solid 6 x 8 boxes on a pen advance of 7, so drawn text covers known pixels.
#include "M2d/m2dTextObject.h"
#include "m2dSceneDisplayTest.h"

#include <cmath>

using namespace morvel::test;

namespace
{
class M2dTextObjectDisplayTest : public M2dSceneDisplayTest
{
protected:
   /// A red backdrop under a camera of 8 pixels per unit, and "HH" at (50, 37.5):
   /// window pixel (400, 300).
   void openScene(const std::string& textSetup)
   {
      openBoard("Morvel text test", "$Label = new m2dTextObject() { scenegraph = Board; };"
                                    "$Label.setFont(\"Fixture\"); $Label.setText(\"HH\");" +
                                       textSetup);
      m2dTextObject* label = nullptr;
      Sim::findObject(Con::getVariable("$Label"), label);
      ASSERT_NE(label, nullptr);
      label->setPosition(m2dVector(50.0f, 37.5f));
      label->updateSpatialConfig(false);
      m2dSceneStats stats;
      label->updateObject(0.0f, 0.0f, stats);
      // The first frame lays the text out (which sizes the object); the second draws
      // the sized object.
      canvas->renderFrame(false, false);
      label->updateSpatialConfig(false);
      label->updateObject(0.0f, 0.0f, stats);
      canvas->renderFrame(false, false);
   }

   static bool colourNear(S32 x, S32 y, const ColorI& colour)
   {
      for (S32 dy = -1; dy <= 1; ++dy)
         for (S32 dx = -1; dx <= 1; ++dx)
            if (pixel(x + dx, y + dy) == colour)
               return true;
      return false;
   }
};
} // namespace

TEST_F(M2dTextObjectDisplayTest, PlainTextIsOpaqueBlackCentredOnThePosition)
{
   openScene("");
   // 14 pixels wide from x 393; glyph rows 297 to 304.
   const ColorI black(0, 0, 0);
   const ColorI red(255, 0, 0);
   EXPECT_EQ(pixel(395, 300), black) << "left of the anchor";
   EXPECT_EQ(pixel(403, 300), black) << "right of the anchor";
   EXPECT_EQ(pixel(399, 300), red) << "the gap between the glyphs";
   EXPECT_EQ(pixel(385, 300), red);
   EXPECT_EQ(pixel(415, 300), red);
}

TEST_F(M2dTextObjectDisplayTest, ABorderWithoutABannerDrawsOnlyTheOutline)
{
   openScene("$Label.setBannerColor(\"0 0 255 0\"); $Label.setBorderColor(\"0 255 0 255\");");
   // The object covers 393..407 by 293..307.
   const ColorI green(0, 255, 0);
   EXPECT_TRUE(colourNear(400, 293, green));
   EXPECT_TRUE(colourNear(393, 300, green));
   EXPECT_EQ(pixel(399, 295), ColorI(255, 0, 0)) << "inside, off the glyphs";
}
