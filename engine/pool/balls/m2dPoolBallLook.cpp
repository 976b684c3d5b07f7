/*
 * Computes a ball's appearance in functions that keep nothing between calls.
 * m2dComputeBallLighting comes first, because its result feeds both the quad and the alpha of an
 * overlay layer. That alpha is then an input to m2dIsBallLayerDrawn, while m2dScaleBallQuad
 * changes finished corners in place. The sphere's vertex colour and placement need no lighting and
 * can be computed on their own.
 */
#include "pool/balls/m2dPoolBallLook.h"

#include "pool/balls/m2dPoolBall.h"
#include "M2d/scene/m2dSceneObject.h"
#include "math/mMathFn.h"

#include <algorithm>
#include <cmath>

namespace
{
/// The single-precision quarter turn the light curve is built on.
constexpr F32 QuarterTurn = 1.5707964f;

/// 0 at the light and 1 at its radius, as (1 − cos πt²) / (1 − cos πt) of the
/// distance ratio t; at the light itself (t = 0) the curve is taken as 0.
F32 lightFactor(F32 distance, F32 radius)
{
   // Written as a negated test so that a not-a-number radius is refused along with zero and
   // negative ones.
   if (!(radius > 0.0f))
      return 0.0f;
   F32 t = distance / radius;
   const double a = double(t) * M_PI - M_PI / 2.0;
   // Close to the light both halves of the fraction go to zero. The division is skipped there and
   // the tiny ratio itself is returned.
   if (std::fabs(double(-QuarterTurn) - a) >= 0.00001)
   {
      const double g0 = (std::sin(-1.57079637051) + 1.0) * 0.5;
      // At half the radius, t = 0.5 gives (1 − cos 45°) / (1 − cos 90°), about 0.29; at the full
      // radius both halves are equal and the result is 1.
      t = F32(((std::sin((a + double(QuarterTurn)) * double(t) - double(QuarterTurn)) + 1.0) * 0.5 - g0) /
              ((std::sin(a) + 1.0) * 0.5 - g0));
   }
   return std::isfinite(t) ? t : 0.0f;
}

/// The light factor as an alpha within bounds given on a 0-255 scale: the factor
/// itself while it is inside them, else the bound.
F32 boundedLightAlpha(F32 factor, S32 maxAlpha, S32 minAlpha, F32 blendAlpha)
{
   // Truncated toward zero; a factor far outside the bounds saturates instead of
   // overflowing.
   const double scaled = std::clamp(double(factor * 255.0f), double(S32_MIN), double(S32_MAX));
   const S32 alpha = S32(scaled);
   // The minimum is applied last, so it wins if the two bounds cross.
   const S32 bounded = std::max(std::min(alpha, maxAlpha), minAlpha);
   // Inside the bounds the unrounded factor is used, so the alpha changes smoothly rather than in
   // steps of 1/255. With bounds 50 to 200, a factor of 0.5 stays 0.5, while 0.9 (229) is held at
   // 200/255, about 0.78.
   return bounded == alpha ? factor * blendAlpha : F32(bounded) * blendAlpha * (1.0f / 255.0f);
}
} // namespace

m2dPoolBallLighting m2dComputeBallLighting(const m2dPoolBallDatablock& config, const m2dVector& drawPosition,
                                           F32 ballWidth, F32 lightRadius)
{
   m2dPoolBallLighting lighting;
   lighting.drawPosition = drawPosition;
   lighting.lightVector = drawPosition - m2dVector(config.mLightSource);
   lighting.lightDistance = lighting.lightVector.len();
   lighting.sizeScale = config.mBallSize > 0.0f ? ballWidth / config.mBallSize : 0.0f;
   // The y is negated because it grows down the screen. A ball straight above the light gets 0,
   // one to its right 90 and one below it 180.
   lighting.lightAngle = std::atan2(lighting.lightVector.x, -lighting.lightVector.y) * 180.0f * (1.0f / M_PI_F);
   lighting.lightFactor = lightFactor(lighting.lightDistance, lightRadius);
   return lighting;
}

void m2dGetBallLayerQuad(const m2dPoolBallDatablock& config, const m2dPoolBallLighting& lighting, U32 layer,
                         m2dVector corners[4])
{
   const F32 scale = lighting.sizeScale;
   m2dVector centre = lighting.drawPosition;
   F32 width = 0.0f;
   F32 height = 0.0f;
   F32 angle = 0.0f;
   // Square quads of a configured size, at the given angle.
   auto square = [&](F32 size, F32 degrees) {
      width = height = size * scale;
      angle = degrees;
   };
   switch (layer)
   {
   case m2dPoolBall::ShadowLayer:
   {
      // Stretched and pushed away from the light as the ball gets farther from it.
      const F32 stretched = config.mShadowSize * (1.0f + lighting.lightFactor);
      // The limit is applied before the scale, so it is in the configuration's units. A shadow
      // size of 40 at factor 0.5 stretches to 60, and a limit of 50 holds it at 50.
      width = std::min(std::max(stretched, config.mShadowSize), config.mShadowMaxStretch) * scale;
      height = config.mShadowSize * scale;
      // The quarter turn lays the quad's width, the side that stretches, along the light vector.
      angle = lighting.lightAngle + 90.0f;
      const F32 heading = lighting.lightAngle * (M_PI_F / 180.0f);
      const F32 offset = lighting.lightFactor * config.mShadowSize * 0.5f;
      // Light angles start at up the screen but cosine and sine start at the x axis, hence the
      // quarter turn taken off: angle 0 gives (0, -1), which is up.
      centre += m2dVector(std::cos(heading - M_PI_F / 2.0f), std::sin(heading - M_PI_F / 2.0f)) * offset;
      break;
   }
   case m2dPoolBall::ShadingLayer: square(config.mShadingSize, lighting.lightAngle + 180.0f); break;
   case m2dPoolBall::EnvOverlayLayer: square(config.mEnvOverlaySize, 0.0f); break;
   case m2dPoolBall::SpecularLayer: square(config.mSpecularSize, lighting.lightAngle); break;
   case m2dPoolBall::PocketingShadowLayer: square(config.mPocketingSize, 0.0f); break;
   case m2dPoolBall::NumberLayer: square(config.mNumberOverlaySize, 0.0f); break;
   default: break;
   }
   // Corners go round from (min x, min y) by way of (max x, min y), the order
   // m2dDrawFootprint::ofInk expects of a quad.
   const m2dVector local[4] = {
      m2dVector(-width * 0.5f, -height * 0.5f),
      m2dVector(width * 0.5f, -height * 0.5f),
      m2dVector(width * 0.5f, height * 0.5f),
      m2dVector(-width * 0.5f, height * 0.5f),
   };
   const F32 theta = -angle * M_PI_F / 180.0f;
   m2dRotationMatrix rotation;
   rotation.m0 = std::cos(theta);
   rotation.m1 = std::sin(theta);
   rotation.m2 = -std::sin(theta);
   rotation.m3 = std::cos(theta);
   m2dSceneObject::transformRectPoints(rotation, local, centre, corners);
}

F32 m2dGetBallLayerAlpha(const m2dPoolBallDatablock& config, const m2dPoolBallLighting& lighting, U32 layer,
                         const m2dPoolBallFade& fade)
{
   switch (layer)
   {
   case m2dPoolBall::ShadowLayer:
      return boundedLightAlpha(lighting.lightFactor, config.mShadowAlphaMax, config.mShadowAlphaMin, fade.blendAlpha);
   case m2dPoolBall::ShadingLayer:
      return boundedLightAlpha(lighting.lightFactor, config.mShadingAlphaMax, config.mShadingAlphaMin,
                               fade.blendAlpha);
   case m2dPoolBall::EnvOverlayLayer:
   case m2dPoolBall::SpecularLayer: return fade.blendAlpha;
   case m2dPoolBall::PocketingShadowLayer:
      // The shadow appears as the ball sinks: a draw scale of 1 gives 0, 0.75 gives half the blend
      // alpha and 0 gives all of it. The clamp keeps a scale above 1 from putting a negative
      // number under the root.
      return fade.pocketing ? fade.blendAlpha * std::sqrt(std::clamp(1.0f - fade.pocketDrawScale, 0.0f, 1.0f)) : 0.0f;
   // The number layer takes no part in the fade: neither the blend alpha nor the pocketing state
   // changes it.
   case m2dPoolBall::NumberLayer: return m2dPoolBallDatablock::smNumberOverlayAlpha;
   default: return 1.0f;
   }
}

bool m2dIsBallLayerDrawn(U32 layer, F32 alpha, bool enabled, bool hasImageMap)
{
   return alpha > 0.001f && layer < m2dPoolBall::LayerCount && hasImageMap && enabled;
}

void m2dScaleBallQuad(m2dVector corners[4], F32 drawFactor)
{
   // A factor of 1 or more, or not a number, leaves the corners alone, so the quad is never
   // enlarged.
   if (!(drawFactor < 1.0f))
      return;
   const m2dVector centroid = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
   for (U32 i = 0; i < 4; ++i)
      corners[i] = centroid + (corners[i] - centroid) * drawFactor;
}

ColorF m2dSphereVertexColour(const Point3F& turned, F32 rampConstant, F32 blendAlpha, bool debugRamp)
{
   const F32 radius = std::sqrt(turned.x * turned.x + turned.z * turned.z);
   // The ramp reaches zero at radius 0.4. With a ramp constant of 2, radius 0.2 gives 1 − 0.5² =
   // 0.75.
   const F32 ramp = 1.0f - std::pow(2.5f * radius, rampConstant);
   const F32 alpha = ramp > 1.0f ? 1.0f : std::max(ramp, 0.2f);
   ColorF colour(1.0f, 1.0f, 1.0f, 1.0f);
   if (debugRamp)
      colour.red = alpha;
   else
      colour.alpha = alpha * blendAlpha;
   return colour;
}

m2dPoolBallPlacement m2dPlaceBallSphere(const Point2F& canvasPoint, F32 dx, F32 dy, const Point2I& canvasSize)
{
   m2dPoolBallPlacement placement;
   // Returns before the divisions below, which an empty canvas would turn into divisions by zero.
   if (canvasSize.x <= 0 || canvasSize.y <= 0)
      return placement;
   const F32 width = F32(canvasSize.x);
   const F32 height = F32(canvasSize.y);
   // On a canvas 800 wide, x = 0 maps to -1, 400 to 0 and 800 to 1. The vertical term is negated
   // because pixels count downwards, so the top edge maps to 1.
   placement.translation = Point3F((canvasPoint.x - width * 0.5f) * (2.0f / width), 0.0f,
                                   -(canvasPoint.y - height * 0.5f) * (2.0f / height));
   placement.scale = Point3F(dx * (1.0f / width), 0.0f, dy * (1.0f / height));
   return placement;
}
