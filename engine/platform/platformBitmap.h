#pragma once
// The box filters that make a bitmap's next mip level from the one above it. The
// graphics library owns the table and its portable filters; once the processor is
// known, the platform layer puts faster filters in place.
#include "platform/types.h"

namespace Bitmap
{
/// Every filter reads a source level of sourceWidth x sourceHeight pixels and writes
/// the level below it, max(sourceWidth / 2, 1) x max(sourceHeight / 2, 1) pixels.
typedef void (*Filter16)(const U16* source, U16* destination, U32 sourceHeight, U32 sourceWidth);
typedef void (*Filter8)(const U8* source, U8* destination, U32 sourceHeight, U32 sourceWidth);

struct FilterTable
{
   Filter16 rgb5551;
   Filter8 rgb;
   Filter8 rgba;
   Filter8 paletted;
};

/// The filters in use (defined by the graphics library, which calls them).
extern FilterTable gFilters;
/// The graphics library's portable filters, the table's starting values.
extern const FilterTable gPortableFilters;

/// Fills gFilters for the processor described by gProcessor: the platform's
/// RGB5551 filter always, its MMX RGB filter when the processor has MMX.
void installBlitFunctions();
} // namespace Bitmap

/// RGB5551 box filter; the same results as the portable one.
void extrude5551Platform(const U16* source, U16* destination, U32 sourceHeight, U32 sourceWidth);
/// RGB box filter that truncates the mean of each 2 x 2 block instead of rounding it,
/// so a channel may come out one lower than the portable filter's.
void extrudeRGBWithMMX(const U8* source, U8* destination, U32 sourceHeight, U32 sourceWidth);
