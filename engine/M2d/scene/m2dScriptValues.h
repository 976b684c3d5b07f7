#pragma once
// Values the scene classes' script methods read from one element-list argument and
// the texts they return.
#include "M2d/scene/m2dVector.h"

/// The first two elements of the text; with fewer, warns "<place> - Invalid number of
/// parameters!" and gives false.
bool m2dPointArgument(const char* place, const char* text, m2dVector& point);
/// "%f %f" in the console's return buffer.
const char* m2dPointResult(const m2dVector& point);
/// "%d %d" in the console's return buffer.
const char* m2dFlagPairResult(bool first, bool second);
