// Text objects laid out through a scene window whose camera sets the world units per
// pixel, in the fixture font (fixed pitch: every character advances the pen alike).
#include "M2d/text/m2dTextObject.h"
#include "m2dSceneWindowTest.h"
#include "platformSDL/videoManager.h"

#include <gtest/gtest.h>

namespace
{
class M2dTextObjectTest : public M2dSceneWindowTest
{
protected:
   void SetUp() override
   {
      M2dSceneWindowTest::SetUp();
      Video::setCurrentResolution(Resolution{800, 600, 32});
      script("$M2dText = new m2dTextObject() { scenegraph = Board; };");
      Sim::findObject(Con::getVariable("$M2dText"), text);
      text->setFont("Fixture");
      text->setFontSize(14);
      // The default camera shows 100 x 75 units in 800 x 600 pixels.
      graph->setCurrentRenderWindow(window);
      window->calculateCurrentView();
   }
   void TearDown() override
   {
      graph->setCurrentRenderWindow(nullptr);
      Video::setCurrentResolution(Resolution{});
      M2dSceneWindowTest::TearDown();
   }
   /// The world width of a text in the current font.
   F32 worldWidth(const char* sample) { return F32(fontWidth(sample)) * window->getCurrentCamera().scaleX; }
   U32 fontWidth(const char* sample) { return GFont::create("Fixture", 14, Con::getVariable("$GUI::fontCacheDirectory"))->getStrWidth(sample); }
   void setMaxWidth(F32 width)
   {
      script(std::string("$M2dText.hasMaxWidth = true; $M2dText.maxWidth = ") + std::to_string(width) + ";");
   }

   m2dTextObject* text = nullptr;
};

TEST(M2dTextObjectFontSize, FollowsTheResolution)
{
   struct Case
   {
      S32 requested;
      Resolution resolution;
      S32 loaded;
   };
   const Case cases[] = {
      {14, {1024, 768, 32}, 18}, {14, {1280, 1024, 32}, 20}, {14, {800, 600, 32}, 14}, {15, {800, 600, 32}, 16},
      {10, {1024, 768, 16}, 12},
      // Sizes at the ends of the range stay even and in range.
      {S32_MAX, {800, 600, 32}, S32_MAX - 1}, {S32_MAX, {1024, 768, 32}, S32_MAX - 1},
      {S32_MIN, {1280, 1024, 32}, S32_MIN}, {-3, {800, 600, 32}, -2},
   };
   for (const Case& c : cases)
      EXPECT_EQ(m2dFittedFontSize(c.requested, c.resolution), c.loaded) << c.requested << " at " << c.resolution.w;
}

TEST_F(M2dTextObjectTest, SetSizeLoadsTheFittedFaceAndAResolutionChangeRefitsAtTheNextDraw)
{
   Video::setCurrentResolution(Resolution{1024, 768, 32});
   text->setFontSize(14);
   EXPECT_EQ(text->getFontSizeInUse(), 18);
   ASSERT_TRUE(text->hasFont());
   text->setText("score");
   Video::setCurrentResolution(Resolution{1280, 1024, 32});
   text->renderObject(RectF(), RectF());
   EXPECT_EQ(text->getFontSizeInUse(), 20);
   EXPECT_EQ(text->getTextHeight(), 20);
}

TEST_F(M2dTextObjectTest, TheLargestSizeIsLaidOutAndDrawn)
{
   script("$M2dText.setSize(2147483647); $M2dText.setText(\"score\");");
   EXPECT_EQ(text->getFontSizeInUse(), S32_MAX - 1);
   text->setPosition(m2dVector(1e30f, -1e30f));
   text->renderObject(RectF(), RectF());
}

TEST_F(M2dTextObjectTest, LayoutSizesTheObjectToTheTextInWorldUnits)
{
   text->setText("Hello");
   text->layout();
   EXPECT_FALSE(text->isLayoutDirty());
   EXPECT_STREQ(text->getDisplayText(), "Hello");
   EXPECT_FLOAT_EQ(text->getPhysics().getSize().x, worldWidth("Hello"));
   EXPECT_FLOAT_EQ(text->getPhysics().getSize().y, 14.0f * window->getCurrentCamera().scaleY);
   EXPECT_FLOAT_EQ(text->getTextSizeX(), worldWidth("Hello"));
   EXPECT_FLOAT_EQ(text->getCanvasSizeX(), F32(fontWidth("Hello")));
}

TEST_F(M2dTextObjectTest, WithoutAWindowTheLayoutWaits)
{
   graph->setCurrentRenderWindow(nullptr);
   text->setText("Hello");
   text->layout();
   EXPECT_TRUE(text->isLayoutDirty());
   EXPECT_EQ(text->getTextSizeX(), 0.0f);
   EXPECT_EQ(text->getTextSizeY(), 0.0f);
   EXPECT_EQ(text->getCanvasSizeX(), 0.0f);
}

TEST_F(M2dTextObjectTest, ShortensOnlyWithAMaximumWidth)
{
   const std::string longText(300, 'W');
   text->setText(longText.c_str());
   text->layout();
   EXPECT_EQ(text->getDisplayText(), longText);

   // Four characters are dropped whole.
   setMaxWidth(worldWidth("abc"));
   text->setText("abcd");
   text->layout();
   EXPECT_STREQ(text->getDisplayText(), "");
   EXPECT_EQ(text->getTextWidth(), 0);

   setMaxWidth(worldWidth("abcd..."));
   text->setText("abcdefghij");
   text->layout();
   EXPECT_STREQ(text->getDisplayText(), "abcd...");
   EXPECT_EQ(text->getTextWidth(), S32(fontWidth("abcd...")));
}

TEST_F(M2dTextObjectTest, ShortensLongTextsOfTwoByteCharactersAtCharacterBoundaries)
{
   std::string longText;
   for (U32 i = 0; i < 600; i++)
      longText += "\xC3\xA4"; // a with diaeresis
   setMaxWidth(worldWidth("abcdefghijklmnopqrst..."));
   text->setText(longText.c_str());
   text->layout();
   std::string expected;
   for (U32 i = 0; i < 20; i++)
      expected += "\xC3\xA4";
   EXPECT_EQ(std::string(text->getDisplayText()), expected + "...");
}

TEST_F(M2dTextObjectTest, ColourAndOffsetArguments)
{
   script("$M2dText.setFontColor(\"256 0 0 255\");");
   EXPECT_EQ(text->getFontColor().red, 0.0f);
   EXPECT_EQ(text->getFontColor().alpha, 1.0f);

   script("$M2dText.setFontColor(\"1 2 3\");");
   EXPECT_TRUE(capture.contains("m2dTextObject::setFontColor - Color should be in this format: \"R G B A\"."));
   EXPECT_EQ(text->getFontColor().alpha, 1.0f);
   script("$M2dText.setShadowOffset(\"4\");");
   EXPECT_TRUE(capture.contains("m2dTextObject::setShadowOffset - Offset should be in this format: \"X Y\"."));
   EXPECT_EQ(text->getShadowOffset().x, 0);
}

TEST(M2dTextObjectOrigin, AlignmentTruncatesAsIntegerHalving)
{
   struct Case
   {
      m2dTextObject::Alignment alignment;
      Point2F anchor;
      S32 width;
      Point2I origin;
   };
   const Case cases[] = {
      {m2dTextObject::AlignLeft, {10.7f, 20.9f}, 35, {10, 13}},
      {m2dTextObject::AlignRight, {10.7f, 20.9f}, 35, {-24, 13}},
      {m2dTextObject::AlignCenter, {10.7f, 20.9f}, 35, {-6, 13}},
      {m2dTextObject::AlignCenter, {-10.7f, -3.5f}, 35, {-27, -10}},
      {m2dTextObject::AlignRight, {1e30f, -1e30f}, 35, {S32_MAX, S32_MIN}},
   };
   for (const Case& c : cases)
   {
      const Point2I origin = m2dTextObject::textOrigin(c.alignment, c.anchor, c.width, 14);
      EXPECT_EQ(origin.x, c.origin.x) << S32(c.alignment);
      EXPECT_EQ(origin.y, c.origin.y) << S32(c.alignment);
   }
}
} // namespace
