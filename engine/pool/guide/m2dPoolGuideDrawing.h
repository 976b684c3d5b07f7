#pragma once
// Drawing the aiming guide's prediction after a scene layer: flat arrows along the
// predicted paths and pulses sliding along them. The depth buffer is the mask: an
// arrow writes depth under a LESS test, so its overlapping triangles blend once and
// the struck ball's arrow (drawn later) stays off the cue ball's; a pulse draws under
// an EQUAL test, so it shows only on an arrow. Everything lies in the plane z = 0.
#include "pool/guide/m2dPoolArrow.h"
#include "core/color.h"
#include "core/tVector.h"

class m2dImageMapDatablock;

/// What one call of the guide's drawing reads of the guide and its configuration.
struct m2dPoolGuideView
{
   /// The paths drawn; null when not set.
   m2dPoolPath* cuePath = nullptr;
   m2dPoolPath* targetPath = nullptr;
   bool drawCueArrow = true;
   bool drawTargetArrow = true;
   ColorF arrowColor = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   U32 cueballLayer = 0;
   U32 targetLayer = 0;
   F32 cueballLayerAlpha = 1.0f;
   F32 targetLayerAlpha = 1.0f;
   m2dPoolArrowShape arrow;
   /// Marks the first arrow vertices (as many as the path has points) in red.
   bool debugShowInputPoints = false;
   /// Cue pulses stop at the cue ball's first contact with a ball.
   bool singlePulse = false;
   F32 pulseTimeScale = 1.0f;
   F32 cuePulseSize = 0.0f;
   m2dImageMapDatablock* cuePulseImage = nullptr;
   F32 targetPulseSize = 0.0f;
   m2dImageMapDatablock* targetPulseImage = nullptr;
   bool hitObjectIsBall = false;
   F32 cueHitTime = 0.0f;
};

/// After scene layer `layer` at that scene time: the pulses' births and deaths, then,
/// on the cue ball's layer, its arrow and pulses, and on the struck ball's layer, its.
void m2dRenderPoolGuide(const m2dPoolGuideView& guide, U32 layer, F32 sceneTime, Vector<F32>& pulseStarts);

/// The cue ball's arrow pass: blending on, the depth buffer cleared, depth written
/// under LESS; afterwards depth off and the colour back to white.
void m2dDrawPoolCueArrow(const m2dPoolGuideView& guide);
/// The struck ball's arrow pass, masked by the cue ball's arrow.
void m2dDrawPoolTargetArrow(const m2dPoolGuideView& guide);
/// The arrow of one path in the current colour; nothing when the path has none.
void m2dDrawPoolArrow(m2dPoolPath& path, const m2dPoolArrowShape& shape, bool showInputPoints);
/// A pulse of that age on the path, textured with the image's first frame, where an
/// arrow was drawn.
void m2dDrawPoolPulse(const m2dPoolPath* path, F32 age, m2dImageMapDatablock* image, F32 size,
                      F32 arrowHalfThickness, F32 arrowAlpha);
