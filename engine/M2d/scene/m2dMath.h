#pragma once
// The scene engine's float tests and constants. Every value below is single precision
// and used as written, so a scene steps to the same bits in every build.
#include "math/mMathFn.h"
#include "platform/types.h"

#include <cmath>

/// Magnitudes below this count as zero throughout the scene engine.
inline constexpr F32 m2dTolerance = 0.00001f;
inline constexpr F32 m2dSqrt2 = 1.4142135f;

inline bool m2dIsNotZero(F32 x)
{
   return std::fabs(x) >= m2dTolerance;
}

/// a > b by more than the tolerance.
inline bool m2dGreaterThan(F32 a, F32 b)
{
   return a > b && std::fabs(a - b) >= m2dTolerance;
}

inline F32 m2dDegreesToRadians(F32 degrees)
{
   return degrees * M_PI_F * (1.0f / 180.0f);
}

inline F32 m2dRadiansToDegrees(F32 radians)
{
   return radians * 180.0f / M_PI_F;
}
