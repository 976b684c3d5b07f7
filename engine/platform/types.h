/*
 * Gives the engine fixed-width names for integers, floats and text units, with their limits, so
 * that sizes stay the same across compilers.
 */
#pragma once
// Basic sized types used throughout the engine.
#include <cstddef>
#include <cstdint>

typedef int8_t S8;
typedef uint8_t U8;
typedef int16_t S16;
typedef uint16_t U16;
typedef int32_t S32;
typedef uint32_t U32;
typedef int64_t S64;
typedef uint64_t U64;
typedef float F32;
typedef double F64;

typedef char UTF8;
typedef U16 UTF16;
typedef uint32_t UTF32;

typedef size_t dsize_t;

static constexpr U8 U8_MAX = 0xFFu;
static constexpr U16 U16_MAX = 0xFFFFu;
static constexpr S32 S32_MIN = INT32_MIN;
static constexpr S32 S32_MAX = INT32_MAX;
static constexpr U32 U32_MAX = 0xFFFFFFFFu;
static constexpr F32 F32_MAX = 3.402823466e+38F;
// The smallest positive normal value, not the most negative one, which is -F32_MAX.
static constexpr F32 F32_MIN = 1.175494351e-38F;

/// Bit mask with bit n set.
constexpr U32 BIT(U32 n) { return 1u << n; }
