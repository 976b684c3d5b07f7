#pragma once
// Scalar math helpers and constants shared by the math types and their users.
#include "platform/types.h"

#include <cmath>

static constexpr F32 M_PI_F = 3.14159265358979323846f;
static constexpr F32 M_2PI_F = 6.28318530717958647692f;
static constexpr F32 M_HALFPI_F = 1.57079632679489661923f;
static constexpr F64 M_PI_D = 3.14159265358979323846;

/// True when v lies strictly between -1e-8 and 1e-8: how the solvers decide
/// that a coefficient vanishes.
inline bool mIsZero(F32 v)
{
   return v > -1e-8f && v < 1e-8f;
}

inline F32 mClampF(F32 value, F32 low, F32 high)
{
   return value < low ? low : (value > high ? high : value);
}

inline S32 mClamp(S32 value, S32 low, S32 high)
{
   return value < low ? low : (value > high ? high : value);
}

inline F32 mDegToRad(F32 degrees)
{
   return degrees * M_PI_F * (1.0f / 180.0f);
}

inline F32 mRadToDeg(F32 radians)
{
   return radians * 180.0f * (1.0f / M_PI_F);
}

/// Cube root with the sign kept: -(-x)^(1/3) for negative x.
inline F32 mCubeRoot(F32 x)
{
   return x < 0.0f ? -std::pow(-x, 0.33333334f) : std::pow(x, 0.33333334f);
}

// Fast rounding helpers: round to nearest (the processor's default mode) of a
// value nudged by just under one half, through a 64-bit integer.
inline F32 mFastCeil(F32 x)
{
   return F32(std::llrint(x + 0.49999994f));
}

inline F32 mFastFloor(F32 x)
{
   return F32(std::llrint(x - 0.49999994f));
}

inline F64 mFastCeil(F64 x)
{
   return F64(std::llrint(x + 0.4999999999995));
}

inline F64 mFastFloor(F64 x)
{
   return F64(std::llrint(x - 0.4999999999995));
}

/// |m| * frac(|x| / |m|) with the sign of x.
template <typename T>
inline T mFastMod(T x, T m)
{
   const T ax = std::fabs(x);
   const T am = std::fabs(m);
   const T quotient = ax / am;
   const T result = am * (quotient - mFastFloor(quotient));
   return x < 0 ? -result : result;
}

/// Sine and cosine of one angle in one call.
inline void mSinCos(F32 angle, F32& s, F32& c)
{
   s = std::sin(angle);
   c = std::cos(angle);
}

inline void mSinCos(F64 angle, F64& s, F64& c)
{
   s = std::sin(angle);
   c = std::cos(angle);
}
