// The aiming guide's arrows and pulses.
#include "M2d/m2dPoolPrediction.h"

void m2dPoolPrediction::render(const RectF&, U32, m2dSceneStats&, F32) {}
