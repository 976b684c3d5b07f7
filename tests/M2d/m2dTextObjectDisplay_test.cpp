// Text objects on the real window (Mesa under the test display), in the fixture font:
// glyphs are solid 6 x 8 boxes on a pen advance of 7, so drawn text covers known pixels.
#include "M2d/m2dTextObject.h"
#include "m2dSceneDisplayTest.h"

using namespace morvel::test;

namespace
{
class M2dTextObjectDisplayTest : public M2dSceneDisplayTest
{
protected:
   /// "HH" at (50, 37.5): window pixel (400, 300).
   void openLabel(const std::string& textSetup)
   {
      ASSERT_NO_FATAL_FAILURE(openScene());
      script("$Label = new m2dTextObject() { scenegraph = Board; };"
             "$Label.setFont(\"Fixture\"); $Label.setText(\"HH\");" +
             textSetup);
      m2dTextObject* label = nullptr;
      Sim::findObject(Con::getVariable("$Label"), label);
      ASSERT_NE(label, nullptr);
      show(label, m2dVector(50.0f, 37.5f));
   }
};
} // namespace

TEST_F(M2dTextObjectDisplayTest, PlainTextIsOpaqueBlackCentredOnThePosition)
{
   openLabel("");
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
   openLabel("$Label.setBannerColor(\"0 0 255 0\"); $Label.setBorderColor(\"0 255 0 255\");");
   // The object covers 393..407 by 293..307.
   const ColorI green(0, 255, 0);
   EXPECT_TRUE(colourNear(400, 293, green));
   EXPECT_TRUE(colourNear(393, 300, green));
   EXPECT_EQ(pixel(399, 295), ColorI(255, 0, 0)) << "inside, off the glyphs";
}
