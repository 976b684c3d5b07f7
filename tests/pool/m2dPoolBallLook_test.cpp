// What a pool ball looks like before anything is drawn: the light factor, the overlay
// quads and alphas, which layers draw, the sphere's vertex colours and its place on
// canvases of any size.
#include "pool/balls/m2dPoolBall.h"
#include "pool/balls/m2dPoolBallLook.h"
#include "M2d/m2dSceneTestSupport.h"

#include <cmath>

namespace
{
class M2dPoolBallLookTest : public M2dSceneTest
{
protected:
   void SetUp() override
   {
      M2dSceneTest::SetUp();
      config.mLightSource = Point2F(0.0f, 0.0f);
      config.mBallSize = 2.0f;
      config.mShadowSize = 3.0f;
      config.mShadowMaxStretch = 4.0f;
      config.mShadowAlphaMin = 40;
      config.mShadowAlphaMax = 200;
      config.mShadingSize = 2.5f;
      config.mSpecularSize = 1.5f;
      config.mNumberOverlaySize = 1.0f;
   }
   /// A ball of width 4 (scale 2) at that position under a light of radius 20.
   m2dPoolBallLighting lightingAt(const m2dVector& position) const
   {
      return m2dComputeBallLighting(config, position, 4.0f, 20.0f);
   }
   static m2dVector centroid(const m2dVector corners[4])
   {
      return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
   }
   static F32 width(const m2dVector corners[4]) { return (corners[1] - corners[0]).len(); }
   static F32 height(const m2dVector corners[4]) { return (corners[3] - corners[0]).len(); }

   m2dPoolBallDatablock config;
};
} // namespace

TEST_F(M2dPoolBallLookTest, TheLightFactorIsZeroAtTheLightAndOneAtItsRadius)
{
   struct Case
   {
      F32 distance;
      F32 factor;
   };
   // (1 − cos πt²) / (1 − cos πt) of the distance ratio t.
   // Past the radius the curve is not monotonic: at 1.5 radii it is back to 0.29289.
   const Case cases[] = {{0.0f, 0.0f}, {10.0f, 0.29289f}, {20.0f, 1.0f}, {30.0f, 0.29289f}};
   for (const Case& c : cases)
   {
      const m2dPoolBallLighting lighting = lightingAt(m2dVector(0.0f, c.distance));
      EXPECT_NEAR(lighting.lightFactor, c.factor, 1e-4) << c.distance;
      EXPECT_FLOAT_EQ(lighting.sizeScale, 2.0f);
   }
   // Straight below the light the ball's light angle is 180° (0 is up the screen).
   EXPECT_FLOAT_EQ(lightingAt(m2dVector(0.0f, 5.0f)).lightAngle, 180.0f);
   EXPECT_FLOAT_EQ(lightingAt(m2dVector(5.0f, 0.0f)).lightAngle, 90.0f);
}

TEST_F(M2dPoolBallLookTest, AnUnsetLightOrBallSizeGivesNoFactorAndNoScaleRatherThanInfinities)
{
   m2dPoolBallDatablock unset;
   const m2dPoolBallLighting lighting = m2dComputeBallLighting(unset, m2dVector(3.0f, 4.0f), 2.25f, 0.0f);
   EXPECT_EQ(lighting.lightFactor, 0.0f);
   EXPECT_EQ(lighting.sizeScale, 0.0f);
   m2dPoolBallFade fade;
   EXPECT_EQ(m2dGetBallLayerAlpha(unset, lighting, m2dPoolBall::ShadowLayer, fade), 0.0f);
   // Two light radii away the curve's denominator vanishes: the alpha stays bounded.
   config.mShadowAlphaMin = 0;
   const m2dPoolBallLighting far = lightingAt(m2dVector(0.0f, 40.0f));
   const F32 alpha = m2dGetBallLayerAlpha(config, far, m2dPoolBall::ShadowLayer, fade);
   EXPECT_TRUE(std::isfinite(alpha));
   EXPECT_LE(std::fabs(alpha), 1.0f);
}

TEST_F(M2dPoolBallLookTest, TheShadowStretchesAndMovesAwayFromTheLightWithinItsBounds)
{
   struct Case
   {
      const char* name;
      m2dVector position;
      F32 width;
      F32 offset;
      F32 alpha;
   };
   const F32 blend = 0.5f;
   const Case cases[] = {
      // At the light: no offset, the plain size, the minimum alpha.
      {"at the light", m2dVector(0.0f, 0.0f), 3.0f * 2.0f, 0.0f, 40.0f / 255.0f * blend},
      // L = 0.29289: width 3 × 1.29289, offset L × 3 / 2, alpha L inside the bounds.
      {"half the radius", m2dVector(0.0f, 10.0f), 3.0f * 1.29289f * 2.0f, 0.29289f * 1.5f, 0.29289f * blend},
      // L = 1 would stretch it to 6: held at the maximum stretch, alpha at its maximum.
      {"at the radius", m2dVector(0.0f, 20.0f), 4.0f * 2.0f, 1.5f, 200.0f / 255.0f * blend},
   };
   m2dPoolBallFade fade;
   fade.blendAlpha = blend;
   for (const Case& c : cases)
   {
      const m2dPoolBallLighting lighting = lightingAt(c.position);
      m2dVector corners[4];
      m2dGetBallLayerQuad(config, lighting, m2dPoolBall::ShadowLayer, corners);
      EXPECT_NEAR(width(corners), c.width, 1e-3) << c.name;
      EXPECT_NEAR(height(corners), 3.0f * 2.0f, 1e-3) << c.name;
      // The ball is below the light: the shadow moves further down.
      const m2dVector shift = centroid(corners) - c.position;
      EXPECT_NEAR(shift.x, 0.0f, 1e-4) << c.name;
      EXPECT_NEAR(shift.y, c.offset, 1e-4) << c.name;
      EXPECT_NEAR(m2dGetBallLayerAlpha(config, lighting, m2dPoolBall::ShadowLayer, fade), c.alpha, 1e-5) << c.name;
   }
}

TEST_F(M2dPoolBallLookTest, OverlayQuadsAreSquaresOfTheirSizeTurnedByTheLight)
{
   // A ball to the right of the light: light angle 90°.
   const m2dPoolBallLighting lighting = lightingAt(m2dVector(10.0f, 0.0f));
   struct Case
   {
      U32 layer;
      F32 size;
      /// Direction of the quad's first edge, in degrees from +x toward +y.
      F32 edgeAngle;
   };
   const Case cases[] = {
      {m2dPoolBall::ShadingLayer, 2.5f, 270.0f},
      {m2dPoolBall::SpecularLayer, 1.5f, 90.0f},
      {m2dPoolBall::NumberLayer, 1.0f, 0.0f},
      {m2dPoolBall::EnvOverlayLayer, 0.0f, 0.0f},
   };
   for (const Case& c : cases)
   {
      m2dVector corners[4];
      m2dGetBallLayerQuad(config, lighting, c.layer, corners);
      EXPECT_NEAR(width(corners), c.size * 2.0f, 1e-4) << c.layer;
      EXPECT_NEAR(height(corners), c.size * 2.0f, 1e-4) << c.layer;
      EXPECT_NEAR(centroid(corners).x, 10.0f, 1e-4) << c.layer;
      if (c.size > 0.0f)
      {
         const m2dVector edge = corners[1] - corners[0];
         const F32 degrees = std::fmod(std::atan2(edge.y, edge.x) * 180.0f / M_PI_F + 360.0f, 360.0f);
         EXPECT_NEAR(degrees, c.edgeAngle, 1e-3) << c.layer;
      }
   }
}

TEST_F(M2dPoolBallLookTest, LayerAlphasAndWhichLayersDraw)
{
   const m2dPoolBallLighting lighting = lightingAt(m2dVector(0.0f, 10.0f));
   m2dPoolBallFade fade;
   fade.blendAlpha = 0.8f;
   EXPECT_FLOAT_EQ(m2dGetBallLayerAlpha(config, lighting, m2dPoolBall::SpecularLayer, fade), 0.8f);
   EXPECT_FLOAT_EQ(m2dGetBallLayerAlpha(config, lighting, m2dPoolBall::EnvOverlayLayer, fade), 0.8f);
   EXPECT_FLOAT_EQ(m2dGetBallLayerAlpha(config, lighting, 9, fade), 1.0f);
   // Shading with bounds 0..255 follows the light factor.
   EXPECT_NEAR(m2dGetBallLayerAlpha(config, lighting, m2dPoolBall::ShadingLayer, fade), 0.29289f * 0.8f, 1e-5);
   // The pocketing shadow shows only while pocketing, growing as the ball sinks.
   EXPECT_EQ(m2dGetBallLayerAlpha(config, lighting, m2dPoolBall::PocketingShadowLayer, fade), 0.0f);
   fade.pocketing = true;
   fade.pocketDrawScale = 0.75f;
   EXPECT_FLOAT_EQ(m2dGetBallLayerAlpha(config, lighting, m2dPoolBall::PocketingShadowLayer, fade), 0.8f * 0.5f);
   // The number layer follows $Game::ballNumberOverlayAlpha, 0 at start.
   EXPECT_EQ(m2dGetBallLayerAlpha(config, lighting, m2dPoolBall::NumberLayer, fade), 0.0f);
   eval("$Game::ballNumberOverlayAlpha = 0.6;");
   EXPECT_FLOAT_EQ(m2dGetBallLayerAlpha(config, lighting, m2dPoolBall::NumberLayer, fade), 0.6f);
   eval("$Game::ballNumberOverlayAlpha = 0;");

   struct Case
   {
      const char* name;
      U32 layer;
      F32 alpha;
      bool enabled;
      bool hasImage;
      bool drawn;
   };
   const Case cases[] = {
      {"visible", 1, 0.5f, true, true, true},
      {"alpha 0.001", 1, 0.001f, true, true, false},
      {"alpha 0 (the number layer at start)", 5, 0.0f, true, true, false},
      {"flag clear", 1, 0.5f, false, true, false},
      {"no image map", 1, 0.5f, true, false, false},
      {"no such layer", 6, 0.5f, true, true, false},
   };
   for (const Case& c : cases)
      EXPECT_EQ(m2dIsBallLayerDrawn(c.layer, c.alpha, c.enabled, c.hasImage), c.drawn) << c.name;
}

TEST_F(M2dPoolBallLookTest, ADrawFactorBelowOneShrinksAQuadAboutItsCentroid)
{
   m2dVector corners[4] = {m2dVector(0, 0), m2dVector(4, 0), m2dVector(4, 2), m2dVector(0, 2)};
   m2dScaleBallQuad(corners, 1.0f);
   EXPECT_EQ(corners[1], m2dVector(4, 0));
   m2dScaleBallQuad(corners, 0.5f);
   const m2dVector halved[4] = {m2dVector(1, 0.5f), m2dVector(3, 0.5f), m2dVector(3, 1.5f), m2dVector(1, 1.5f)};
   for (U32 i = 0; i < 4; ++i)
      EXPECT_EQ(corners[i], halved[i]) << i;
}

TEST_F(M2dPoolBallLookTest, SphereVerticesFadeTowardTheRim)
{
   struct Case
   {
      const char* name;
      Point3F turned;
      F32 rampConstant;
      F32 alpha;
   };
   const F32 blend = 0.5f;
   const Case cases[] = {
      {"centre", Point3F(0.0f, 0.4f, 0.0f), 6.0f, blend},
      {"rim", Point3F(0.4f, 0.0f, 0.0f), 6.0f, 0.2f * blend},
      {"rim along z", Point3F(0.0f, 0.0f, -0.4f), 6.0f, 0.2f * blend},
      // Half way out: 1 − 0.5⁶.
      {"half way", Point3F(0.12f, 0.0f, 0.16f), 6.0f, (1.0f - 1.0f / 64.0f) * blend},
      {"half way, ramp 2", Point3F(0.2f, 0.0f, 0.0f), 2.0f, 0.75f * blend},
   };
   for (const Case& c : cases)
   {
      const ColorF colour = m2dSphereVertexColour(c.turned, c.rampConstant, blend, false);
      EXPECT_NEAR(colour.alpha, c.alpha, 1e-5) << c.name;
      EXPECT_EQ(colour.red, 1.0f) << c.name;
      // Debugging the ramp: opaque, the ramp in red, without the blend alpha.
      const ColorF debug = m2dSphereVertexColour(c.turned, c.rampConstant, blend, true);
      EXPECT_NEAR(debug.red, c.alpha / blend, 1e-5) << c.name;
      EXPECT_EQ(debug.alpha, 1.0f) << c.name;
      EXPECT_EQ(debug.green, 1.0f) << c.name;
   }
}

TEST_F(M2dPoolBallLookTest, TheSphereIsPlacedOnTheRealCanvas)
{
   struct Case
   {
      Point2I canvas;
      Point2F point;
      Point3F translation;
      Point3F scale;
   };
   const Case cases[] = {
      // 800 x 600: the long-standing constants.
      {Point2I(800, 600), Point2F(400, 300), Point3F(0, 0, 0), Point3F(40 * 0.00125f, 0, 30 * 0.0016666667f)},
      {Point2I(800, 600), Point2F(600, 150), Point3F(200 * 0.0025f, 0, 150 * 0.0033333334f),
       Point3F(40 * 0.00125f, 0, 30 * 0.0016666667f)},
      // 1024 x 768: the canvas's own centre and scale.
      {Point2I(1024, 768), Point2F(512, 384), Point3F(0, 0, 0), Point3F(40.0f / 1024, 0, 30.0f / 768)},
      {Point2I(1024, 768), Point2F(0, 768), Point3F(-1, 0, -1), Point3F(40.0f / 1024, 0, 30.0f / 768)},
   };
   for (const Case& c : cases)
   {
      const m2dPoolBallPlacement placement = m2dPlaceBallSphere(c.point, 40.0f, 30.0f, c.canvas);
      EXPECT_NEAR(placement.translation.x, c.translation.x, 1e-6) << c.canvas.x;
      EXPECT_EQ(placement.translation.y, 0.0f);
      EXPECT_NEAR(placement.translation.z, c.translation.z, 1e-6) << c.canvas.x;
      EXPECT_NEAR(placement.scale.x, c.scale.x, 1e-7) << c.canvas.x;
      EXPECT_EQ(placement.scale.y, 0.0f);
      EXPECT_NEAR(placement.scale.z, c.scale.z, 1e-7) << c.canvas.x;
   }
}
