// The aiming guide's drawing on the recording GL table: the two arrow passes and their
// depth mask, the pulses under the EQUAL test, which layer draws what, and the
// single-pulse rule.
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "pool/guide/m2dPoolGuideDrawing.h"
#include "M2d/m2dSpriteTestSupport.h"

#include <algorithm>
#include <cstdio>

using morvel::test::GLCall;

namespace
{
class M2dPoolGuideRenderTest : public M2dSpriteTest
{
protected:
   void SetUp() override
   {
      M2dSpriteTest::SetUp();
      Sim::findObject("Whole", image);
      image->lock();
      // A bent cue path over 2 s and a straight target path over 1 s.
      cuePath.add(Point2F(0, 0), 0.0f);
      cuePath.add(Point2F(10, 0), 1.0f);
      cuePath.add(Point2F(10, 10), 2.0f);
      targetPath.add(Point2F(20, 0), 1.0f);
      targetPath.add(Point2F(20, 10), 2.0f);
      guide.cuePath = &cuePath;
      guide.targetPath = &targetPath;
      guide.arrowColor = ColorF(1.0f, 0.5f, 0.25f, 0.8f);
      guide.cueballLayer = 13;
      guide.targetLayer = 11;
      guide.cueballLayerAlpha = 0.5f;
      guide.targetLayerAlpha = 0.25f;
      guide.arrow = m2dPoolArrowShape{0.5f, 1.0f, 2.4f, 0.1f};
      guide.cuePulseSize = 2.0f;
      guide.cuePulseImage = image;
      guide.targetPulseSize = 3.0f;
      guide.targetPulseImage = image;
   }

   /// The calls of one render after a layer, as "name arg arg ...".
   std::vector<std::string> render(U32 layer, F32 sceneTime)
   {
      gl.clear();
      m2dRenderPoolGuide(guide, layer, sceneTime, starts);
      std::vector<std::string> lines;
      for (const GLCall& call : gl.calls)
      {
         std::string line = call.name;
         for (const double arg : call.args)
         {
            char text[32];
            std::snprintf(text, sizeof(text), " %g", arg);
            line += text;
         }
         lines.push_back(line);
      }
      return lines;
   }
   size_t pulsesDrawn() const
   {
      size_t pulses = 0;
      for (const GLCall& call : gl.calls)
         pulses += call.name == "glDrawArrays" && call.arg(0) == GL_QUADS;
      return pulses;
   }
   static std::vector<std::string> slice(const std::vector<std::string>& lines, size_t from, size_t count)
   {
      return std::vector<std::string>(lines.begin() + std::min(from, lines.size()),
                                      lines.begin() + std::min(from + count, lines.size()));
   }

   void TearDown() override
   {
      image->unlock();
      M2dSpriteTest::TearDown();
   }

   m2dImageMapDatablock* image = nullptr;
   m2dPoolPath cuePath;
   m2dPoolPath targetPath;
   m2dPoolGuideView guide;
   Vector<F32> starts;
};
} // namespace

TEST_F(M2dPoolGuideRenderTest, TheCueArrowClearsAndWritesDepthThenItsPulsesDrawWhereItIs)
{
   const std::vector<std::string> lines = render(13, 0.5f);
   // The bent path: 27 vertices, the head's 5 as a fan.
   EXPECT_EQ(slice(lines, 0, 15), (std::vector<std::string>{
                                     "glEnable 3042", "glBlendFunc 770 771", "glDepthMask 1", "glClear 256",
                                     "glEnable 2929", "glDepthFunc 513", "glColor4f 1 0.5 0.25 0.4",
                                     "glEnableClientState 32884", "glVertexPointer 2 5126 0", "glDrawArrays 6 0 5",
                                     "glDrawArrays 5 5 22", "glDisableClientState 32884", "glDisable 2929",
                                     "glDepthMask 0", "glColor4f 1 1 1 1"}));
   // The first pulse, born now (age 0), stands at the path's start.
   EXPECT_EQ(slice(lines, 15, 2), (std::vector<std::string>{"glEnable 2929", "glDepthFunc 514"}));
   EXPECT_EQ(pulsesDrawn(), 1u);
   const std::vector<std::string> colour = {"glColor4f 1 1 1 0.4"};
   EXPECT_NE(std::search(lines.begin(), lines.end(), colour.begin(), colour.end()), lines.end());
}

TEST_F(M2dPoolGuideRenderTest, TheTargetArrowIsMaskedWithoutClearing)
{
   render(13, 0.5f);
   const std::vector<std::string> lines = render(11, 0.5f);
   EXPECT_EQ(slice(lines, 0, 12), (std::vector<std::string>{
                                     "glEnable 3042", "glBlendFunc 770 771", "glDepthMask 1", "glEnable 2929",
                                     "glDepthFunc 513", "glColor4f 1 0.5 0.25 0.2", "glEnableClientState 32884",
                                     "glVertexPointer 2 5126 0", "glDrawArrays 6 0 5", "glDrawArrays 5 5 4",
                                     "glDisableClientState 32884", "glDepthMask 0"}));
   // The target path starts at 1 s: a pulse of age 0 is not on it yet.
   EXPECT_EQ(pulsesDrawn(), 0u);
   render(11, 1.5f);
   EXPECT_EQ(pulsesDrawn(), 1u) << "a second later it is";
}

TEST_F(M2dPoolGuideRenderTest, WhatEachLayerDraws)
{
   EXPECT_TRUE(render(12, 0.5f).empty());
   EXPECT_EQ(starts.size(), 1u) << "the pulses are kept after any layer";

   // Without a cue path there is no cue arrow pass at all.
   guide.cuePath = nullptr;
   EXPECT_TRUE(render(13, 0.5f).empty());
   // Without the target arrow flag, or a target path, the pass runs but draws nothing.
   guide.drawTargetArrow = false;
   const std::vector<std::string> lines = render(11, 0.5f);
   EXPECT_EQ(std::count(lines.begin(), lines.end(), "glDrawArrays 6 0 5"), 0);
   EXPECT_EQ(std::count(lines.begin(), lines.end(), "glDepthFunc 513"), 1);

   // Both on one layer: the cue ball's first.
   guide.cuePath = &cuePath;
   guide.drawTargetArrow = true;
   guide.targetLayer = 13;
   const std::vector<std::string> both = render(13, 0.5f);
   EXPECT_EQ(std::count(both.begin(), both.end(), "glDrawArrays 6 0 5"), 2);
   EXPECT_EQ(std::count(both.begin(), both.end(), "glClear 256"), 1);
   EXPECT_EQ(both[3], "glClear 256");
}

TEST_F(M2dPoolGuideRenderTest, ASinglePulseStopsAtABallButNotAtACushion)
{
   guide.singlePulse = true;
   guide.cueHitTime = 1.0f;
   // Pulses of ages 1.5 and 0.2.
   starts.push_back(0.0f);
   starts.push_back(1.3f);
   struct Case
   {
      bool ball;
      size_t pulses;
   };
   for (const Case c : {Case{true, 1}, Case{false, 2}})
   {
      guide.hitObjectIsBall = c.ball;
      render(13, 1.5f);
      EXPECT_EQ(pulsesDrawn(), c.pulses) << c.ball;
   }
}

TEST_F(M2dPoolGuideRenderTest, InputPointsShowAsRedPointsWhenDebugging)
{
   guide.debugShowInputPoints = true;
   const std::vector<std::string> lines = render(13, 0.5f);
   const std::vector<std::string> points = {"glColor4f 1 0 0 1", "glDrawArrays 0 0 3"};
   EXPECT_NE(std::search(lines.begin(), lines.end(), points.begin(), points.end()), lines.end());
}
