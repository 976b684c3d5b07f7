#pragma once
// What a pool ball looks like, worked out without drawing: the light's effect on the
// ball (m2dPoolBallLighting), the place, size, angle and alpha of each overlay layer,
// the colour of each vertex of the sphere and where the sphere sits on the canvas.
// The ball's renderer (m2dPoolBallRender.cpp) hands these to GL.
#include "pool/balls/m2dPoolBallDatablock.h"
#include "M2d/scene/m2dVector.h"
#include "core/color.h"
#include "math/mPoint.h"

/// The light's effect on a ball at its draw position.
struct m2dPoolBallLighting
{
   m2dVector drawPosition;
   /// From the light to the ball.
   m2dVector lightVector;
   F32 lightDistance = 0.0f;
   /// The ball's width over the configuration's ball size: how the overlays scale.
   F32 sizeScale = 0.0f;
   /// Degrees, 0 up the screen and growing clockwise, of the light vector.
   F32 lightAngle = 0.0f;
   /// 0 at the light, 1 at the light radius, growing faster beyond it.
   F32 lightFactor = 0.0f;
};

/// What fades a ball's overlays: the blend colour's alpha and the pocketing state.
struct m2dPoolBallFade
{
   F32 blendAlpha = 1.0f;
   bool pocketing = false;
   /// The pocketing animation's draw scale (1 on the table, 0 fallen in).
   F32 pocketDrawScale = 1.0f;
};

/// Where the sphere goes in the canvas's normalised space (−1 .. 1 on each axis): the
/// model is translated, then scaled (its y, the viewing axis, flattened to 0).
struct m2dPoolBallPlacement
{
   Point3F translation;
   Point3F scale;
};

/// The lighting of a ball of that width at that position. A light radius or ball size
/// of 0 (an unset configuration) gives factor 0 and scale 0 rather than infinities.
m2dPoolBallLighting m2dComputeBallLighting(const m2dPoolBallDatablock& config, const m2dVector& drawPosition,
                                           F32 ballWidth, F32 lightRadius);

/// The four corners of a layer's quad (any other layer: a point at the ball).
void m2dGetBallLayerQuad(const m2dPoolBallDatablock& config, const m2dPoolBallLighting& lighting, U32 layer,
                         m2dVector corners[4]);

/// The alpha a layer is drawn with (the number layer's is $Game::ballNumberOverlayAlpha).
F32 m2dGetBallLayerAlpha(const m2dPoolBallDatablock& config, const m2dPoolBallLighting& lighting, U32 layer,
                         const m2dPoolBallFade& fade);

/// A layer is drawn only when visible enough, known, enabled and with an image.
bool m2dIsBallLayerDrawn(U32 layer, F32 alpha, bool enabled, bool hasImageMap);

/// Below 1, the quad shrinks about the mean of its corners.
void m2dScaleBallQuad(m2dVector corners[4], F32 drawFactor);

/// The colour of a sphere vertex already turned by the ball's orientation: its alpha
/// falls from the blend alpha at the disc's centre to a fifth of it at the rim (the
/// ramp shown in red instead when debugging it).
ColorF m2dSphereVertexColour(const Point3F& turned, F32 rampConstant, F32 blendAlpha, bool debugRamp);

/// The sphere's placement for a ball drawn at canvasPoint (canvas pixels) whose box is
/// dx by dy pixels on a canvas of canvasSize.
m2dPoolBallPlacement m2dPlaceBallSphere(const Point2F& canvasPoint, F32 dx, F32 dy, const Point2I& canvasSize);
