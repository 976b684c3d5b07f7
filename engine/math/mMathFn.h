#pragma once
// Scalar math helpers and constants shared by the math types and their users.
#include "platform/types.h"

#include <cmath>

static constexpr F32 M_PI_F = 3.14159265358979323846f;
static constexpr F32 M_HALFPI_F = 1.57079632679489661923f;
static constexpr F64 M_PI_D = 3.14159265358979323846;

inline F32 mClampF(F32 value, F32 low, F32 high)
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
