#pragma once
// The aiming guide's pulses: small images born once per pulse second that slide along
// a predicted path by the times recorded at its points. Their bookkeeping (births and
// deaths) and where one of a given age stands are worked out here, apart from drawing.
#include "pool/guide/m2dPoolPath.h"
#include "M2d/scene/m2dVector.h"
#include "core/tVector.h"

/// Births and deaths at pulse time t (seconds × the pulse time scale), given the time
/// at the end of the longer path. The starts are oldest first. Every pulse but the
/// youngest dies 0.1 after it passed that end; a pulse is born when there is none or
/// one second after the last birth. Time standing still changes nothing.
void m2dAdvancePoolPulses(Vector<F32>& starts, F32 t, F32 longestPathTime);

/// The quad of a pulse of that age on the path, its first edge along the path: false
/// when it is not on the path (not started, run off its end, a path of fewer than two
/// points, or one whose times are all 0).
bool m2dPlacePoolPulse(const m2dPoolPath& path, F32 age, F32 size, F32 arrowHalfThickness, m2dVector quad[4]);

/// With a single pulse asked for, the cue ball's pulses stop at its first contact
/// with a ball (not with a cushion).
bool m2dIsCuePulseShown(bool singlePulse, F32 age, F32 cueHitTime, bool hitObjectIsBall);
