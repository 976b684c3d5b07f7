// Text objects on the real window (Mesa under the test display), in the fixture font:
// glyphs are solid 6 x 8 boxes on a pen advance of 7, so drawn text covers known pixels.
#include "M2d/text/m2dTextObject.h"
#include "m2dSceneDisplayTest.h"

using namespace morvel::test;

namespace
{
class M2dTextObjectDisplayTest : public M2dSceneDisplayTest
{
protected:
   /// "HH" at (50, 37.5) unless the set-up moves the camera and the label alike: window
   /// pixel (400, 300).
   void openLabel(const std::string& textSetup, const m2dVector& at = m2dVector(50.0f, 37.5f))
   {
      ASSERT_NO_FATAL_FAILURE(openScene());
      script("$Label = new m2dTextObject() { scenegraph = Board; };"
             "$Label.setFont(\"Fixture\"); $Label.setText(\"HH\");" +
             textSetup);
      label = textObjectIn("$Label");
      ASSERT_NE(label, nullptr);
      show(label, at);
   }

   /// The text object a script global names, or null.
   static m2dTextObject* textObjectIn(const char* global)
   {
      m2dTextObject* object = nullptr;
      Sim::findObject(Con::getVariable(global), object);
      return object;
   }

   m2dTextObject* label = nullptr;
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

TEST_F(M2dTextObjectDisplayTest, TheShadowLiesUnderTheTextAtItsOffset)
{
   openLabel("$Label.setShadowColor(\"0 0 255 255\"); $Label.setShadowOffset(\"2 2\");");
   // Text glyphs cover 393..398 and 400..405 by 297..304; the shadow's lie 2 pixels
   // right and down.
   const ColorI black(0, 0, 0);
   const ColorI blue(0, 0, 255);
   EXPECT_EQ(pixel(396, 300), black) << "the text over its shadow";
   EXPECT_EQ(pixel(393, 297), black) << "the text alone";
   EXPECT_EQ(pixel(399, 300), blue) << "the shadow in the text's gap";
   EXPECT_EQ(pixel(396, 306), blue) << "the shadow below the text";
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

TEST_F(M2dTextObjectDisplayTest, AnEmptiedTextIsDrawnAndSizedAgainWhenGivenAText)
{
   // Far from the origin, where the empty text's minimal width is below the float spacing.
   const m2dVector at(1050.0f, 1037.5f);
   openLabel("View.setCurrentCameraArea(\"1000 1000 100 75\");", at);
   const ColorI black(0, 0, 0);
   ASSERT_EQ(pixel(395, 300), black);
   label->setText("");
   show(label, at);
   EXPECT_EQ(pixel(395, 300), ColorI(255, 0, 0));
   label->setText("abc");
   show(label, at);
   // 21 pixels wide from x 390: the middle glyph covers the anchor.
   EXPECT_EQ(pixel(400, 300), black);
   EXPECT_FLOAT_EQ(label->getPhysics().getSize().x, 21.0f / 8.0f);
}

TEST_F(M2dTextObjectDisplayTest, LabelsOverEachOtherKeepTheirOrderWhateverTheirFonts)
{
   // Three labels two pixels apart, each over the one before: the first and the last on
   // one font, the middle one on another.
   openLabel("");
   script("$Middle = new m2dTextObject() { scenegraph = Board; }; $Middle.setFont(\"Fixture\");"
          "$Middle.setSize(16); $Middle.setText(\"HH\"); $Middle.setFontColor(\"0 0 255 255\");"
          "$Top = new m2dTextObject() { scenegraph = Board; }; $Top.setFont(\"Fixture\");"
          "$Top.setText(\"HH\"); $Top.setFontColor(\"0 255 0 255\");");
   m2dTextObject* middle = textObjectIn("$Middle");
   m2dTextObject* top = textObjectIn("$Top");
   ASSERT_TRUE(middle && top);
   show(middle, m2dVector(50.25f, 37.5f));
   show(top, m2dVector(50.5f, 37.5f));
   // Glyph columns: the first label's 393..398, the middle one's 395..400, the top
   // one's 397..402.
   EXPECT_EQ(pixel(394, 300), ColorI(0, 0, 0)) << "the first label alone";
   EXPECT_EQ(pixel(396, 300), ColorI(0, 0, 255)) << "the middle label over the first";
   EXPECT_EQ(pixel(397, 300), ColorI(0, 255, 0)) << "the top label over both";
}

TEST_F(M2dTextObjectDisplayTest, ATextGrownOverALabelDrawnAfterItStaysOverIt)
{
   // The first label and the last share a font, the middle one has another. The last
   // one, left-aligned, is first apart from the middle one, then grows over it.
   openLabel("");
   script("$Middle = new m2dTextObject() { scenegraph = Board; }; $Middle.setFont(\"Fixture\");"
          "$Middle.setSize(16); $Middle.setText(\"H\"); $Middle.setFontColor(\"0 0 255 255\");"
          "$Last = new m2dTextObject() { scenegraph = Board; alignment = \"left\"; };"
          "$Last.setFont(\"Fixture\"); $Last.setText(\"H\"); $Last.setFontColor(\"0 255 0 255\");");
   m2dTextObject* middle = textObjectIn("$Middle");
   m2dTextObject* last = textObjectIn("$Last");
   ASSERT_TRUE(middle && last);
   // Glyph columns: the first label's 393..405, the middle one's 417..422, the last
   // one's 408..413, and after it grows 408..427.
   show(middle, m2dVector(52.5f, 37.5f));
   show(last, m2dVector(51.0f, 37.5f));
   ASSERT_EQ(pixel(418, 300), ColorI(0, 0, 255)) << "the middle label";
   ASSERT_EQ(pixel(410, 300), ColorI(0, 255, 0)) << "the last label";
   last->setText("HHH");
   show(last, m2dVector(51.0f, 37.5f));
   EXPECT_EQ(pixel(418, 300), ColorI(0, 255, 0)) << "the last label over the middle one";
}
