// The aiming guide's render method on the fixture table, into the recording GL table:
// a prediction's arrow on the cue ball's layer only, and nothing from a guide whose
// configuration is unusable.
#include "pool/guide/m2dPoolPrediction.h"
#include "harness/recordingGL.h"
#include "platformSDL/glConstants.h"
#include "m2dPoolTestSupport.h"

namespace
{
class M2dPoolPredictionRenderTest : public M2dPoolTest
{
protected:
   void SetUp() override
   {
      M2dPoolTest::SetUp();
      loadTable();
      runFixture("guide.cs");
      guide = dynamic_cast<m2dPoolPrediction*>(Sim::findObject("Guide"));
      ASSERT_NE(guide, nullptr);
      // A linear prediction along -y with nothing ahead: a cue path 8 units long.
      Con::setVariable("$Guide::shot", "0 -10");
      guide->setLinear(true);
      guide->update();
      ASSERT_NE(guide->getDrawnCuePath(), nullptr);
   }
   /// Arrow heads drawn after that layer.
   size_t headsAfter(U32 layer)
   {
      gl.clear();
      guide->render(RectF(-50, -50, 100, 100), layer, stats, 1.0f);
      size_t heads = 0;
      for (const morvel::test::GLCall& call : gl.calls)
         heads += call.name == "glDrawArrays" && call.arg(0) == GL_TRIANGLE_FAN;
      return heads;
   }

   morvel::test::RecordingGL gl;
   m2dPoolPrediction* guide = nullptr;
};
} // namespace

TEST_F(M2dPoolPredictionRenderTest, ThePredictionsArrowIsDrawnAfterTheCueBallsLayer)
{
   // The default layers: the cue ball's 13, the struck ball's 11.
   EXPECT_EQ(headsAfter(13), 1u);
   EXPECT_EQ(headsAfter(12), 0u);
   EXPECT_TRUE(gl.calls.empty());
   EXPECT_EQ(headsAfter(11), 0u) << "no struck ball";
   EXPECT_EQ(guide->getCuePath().vertexCount, 9) << "head, base pair and start pair";
   EXPECT_EQ(guide->getPulseStartTimes().size(), 1u) << "born, though a linear path shows none";
}

TEST_F(M2dPoolPredictionRenderTest, AGuideWithoutAUsableConfigurationDrawsNothing)
{
   eval("Guide.config = \"\";");
   EXPECT_EQ(headsAfter(13), 0u);
   EXPECT_TRUE(gl.calls.empty());
}
