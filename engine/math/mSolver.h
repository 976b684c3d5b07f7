#pragma once
// Polynomial equation solvers. A coefficient counts as zero when it lies
// strictly between -1e-8 and 1e-8; roots come back sorted ascending.
#include "platform/types.h"

namespace Math
{
/// a x^2 + b x + c = 0; returns the number of roots (0 to 2).
U32 solveQuadratic(F32 a, F32 b, F32 c, F32 x[2]);
/// a x^3 + b x^2 + c x + d = 0; returns the number of roots (0 to 3).
U32 solveCubic(F32 a, F32 b, F32 c, F32 d, F32 x[3]);
/// a x^4 + b x^3 + c x^2 + d x + e = 0; returns the number of roots (0 to 4).
U32 solveQuartic(F32 a, F32 b, F32 c, F32 d, F32 e, F32 x[4]);
/// Real cube root, negative for negative x.
F32 cubeRoot(F32 x);
}
