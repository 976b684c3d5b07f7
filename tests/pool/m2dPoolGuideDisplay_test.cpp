// The aiming guide's drawing on the real window (Mesa under the test display): white
// arrows over the grey backdrop, the cue ball's at half alpha drawn after layer 13 and
// the struck ball's opaque after layer 11, with a blue pulse; 8 pixels a unit.
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "pool/guide/m2dPoolGuideDrawing.h"
#include "gui/harness/guiWindowTest.h"
#include "m2dPoolDrawSupport.h"

using namespace morvel::test;

namespace
{
/// What the probe graph draws after each layer.
m2dPoolGuideView gGuide;
Vector<F32> gPulseStarts;
F32 gSceneTime = 0.0f;
} // namespace

/// A scene graph that draws the guide after each layer, as the pool scene graph does.
class m2dGuideProbeGraph : public m2dSceneGraph
{
   typedef m2dSceneGraph Parent;

public:
   void onLayerRendered(const RectF&, U32 layer, m2dSceneStats&) override
   {
      m2dRenderPoolGuide(gGuide, layer, gSceneTime, gPulseStarts);
   }
   DECLARE_CONOBJECT(m2dGuideProbeGraph);
};
IMPLEMENT_CONOBJECT(m2dGuideProbeGraph);

namespace
{
class M2dPoolGuideDisplayTest : public M2dPoolDrawTest<GuiWindowTest>
{
protected:
   void SetUp() override
   {
      M2dPoolDrawTest<GuiWindowTest>::SetUp();
      gGuide = m2dPoolGuideView();
      gGuide.cueballLayer = 13;
      gGuide.targetLayer = 11;
      gGuide.cueballLayerAlpha = 0.5f;
      gGuide.arrow = m2dPoolArrowShape{1.0f, 2.0f, 2.4f, 0.1f};
      gPulseStarts.clear();
      gSceneTime = 0.0f;
   }

   void openScene(const Point2I& canvasSize = Point2I(800, 600))
   {
      openWindow(canvasSize);
      buildScene(canvasSize, Point2I(0, 0), "m2dGuideProbeGraph");
      // The layers are drawn (and the guide after them) only when the view holds an
      // object: an invisible one in a corner.
      script("$Anchor = new m2dSceneObject() { scenegraph = Board; };");
      m2dSceneObject* anchor = nullptr;
      Sim::findObject(Con::getVariable("$Anchor"), anchor);
      ASSERT_NE(anchor, nullptr);
      anchor->setSize(m2dVector(1.0f, 1.0f));
      anchor->setPosition(m2dVector(99.0f, 74.0f));
      anchor->updateSpatialConfig(false);
      m2dSceneStats stats;
      anchor->updateObject(0.0f, 0.0f, stats);
   }
   void frame() { canvas->renderFrame(false, false); }

   /// The cue arrow across the window at y 30 (pixel row 240), the target arrow down it
   /// at x 50 (column 400): the crossing shows the cue arrow alone.
   void expectCueArrowOnTop(const Point2I& canvasSize)
   {
      cuePath.add(Point2F(10, 30), 0.0f);
      cuePath.add(Point2F(90, 30), 0.0f);
      targetPath.add(Point2F(50, 10), 0.0f);
      targetPath.add(Point2F(50, 70), 0.0f);
      gGuide.cuePath = &cuePath;
      gGuide.targetPath = &targetPath;
      openScene(canvasSize);
      frame();
      EXPECT_TRUE(isCueArrow(pixel(160, 240)));
      EXPECT_TRUE(isTargetArrow(pixel(400, 400)));
      EXPECT_TRUE(isCueArrow(pixel(400, 240))) << "the crossing";
      EXPECT_TRUE(isBackdrop(pixel(300, 300)));
   }

   /// White at half alpha over the grey.
   static bool isCueArrow(const ColorI& c) { return c.red >= 190 && c.red <= 192 && c.red == c.blue; }
   static bool isTargetArrow(const ColorI& c) { return c.red == 255 && c.green == 255 && c.blue == 255; }

   m2dPoolPath cuePath;
   m2dPoolPath targetPath;
};
} // namespace

TEST_F(M2dPoolGuideDisplayTest, At800x600WhereTheArrowsOverlapOnlyTheCueBallsShows)
{
   expectCueArrowOnTop(Point2I(800, 600));
}

TEST_F(M2dPoolGuideDisplayTest, At1024x768WhereTheArrowsOverlapOnlyTheCueBallsShows)
{
   expectCueArrowOnTop(Point2I(1024, 768));
}

TEST_F(M2dPoolGuideDisplayTest, PulsesShowOnlyOnArrowPixels)
{
   openScene();
   makeImageMap("BluePulse", ColorI(0, 0, 255, 255));
   m2dImageMapDatablock* pulse = nullptr;
   Sim::findObject("BluePulse", pulse);
   ASSERT_TRUE(pulse && pulse->lock());
   // A pulse half a second old on a path one second long: at (50, 30), 32 pixels
   // each way; the arrow is 8 pixels each way.
   cuePath.add(Point2F(10, 30), 0.0f);
   cuePath.add(Point2F(90, 30), 1.0f);
   gGuide.cuePath = &cuePath;
   gGuide.cuePulseImage = pulse;
   gGuide.cuePulseSize = 4.0f;
   gSceneTime = 5.0f;
   gPulseStarts.push_back(4.5f);
   frame();
   const ColorI onArrow = pixel(400, 240);
   EXPECT_GT(onArrow.blue, onArrow.red + 60) << "blue over the arrow";
   EXPECT_TRUE(isBackdrop(pixel(400, 240 + 20))) << "inside the pulse, off the arrow";
   EXPECT_TRUE(isCueArrow(pixel(360, 240))) << "the arrow beside the pulse";
   pulse->unlock();
}

TEST_F(M2dPoolGuideDisplayTest, ARoundedBendIsBlendedOnceThroughout)
{
   openScene();
   // East then south: a rounded bend at (50, 30), pixel (400, 240); 16 pixels wide.
   cuePath.add(Point2F(10, 30), 0.0f);
   cuePath.add(Point2F(50, 30), 0.0f);
   cuePath.add(Point2F(50, 70), 0.0f);
   gGuide.cuePath = &cuePath;
   frame();
   U32 arrowPixels = 0;
   for (S32 y = 216; y <= 264; ++y)
      for (S32 x = 376; x <= 424; ++x)
      {
         const ColorI c = pixel(x, y);
         ASSERT_TRUE(isBackdrop(c) || isCueArrow(c)) << x << "," << y << ": " << S32(c.red);
         arrowPixels += isCueArrow(c);
      }
   EXPECT_GT(arrowPixels, 600u) << "both legs and the bend";
}
