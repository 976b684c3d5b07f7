// The processor-specific mip filters and their installation into the graphics
// library's filter table.
#include "platform/platformBitmap.h"

#include "platform/platformCPU.h"

#include <cstring>
#include <mmintrin.h>

namespace
{
/// The three colour fields of an RGB5551 pixel spread into one word with room for
/// the sum of four pixels in each field: blue at bit 0, green at 11, red at 22.
inline U32 spreadFields(U16 pixel)
{
   return ((pixel >> 1) & 0x1F) | (U32((pixel >> 6) & 0x1F) << 11) | (U32((pixel >> 11) & 0x1F) << 22);
}

/// Packs spread field sums divided by 4 back into a pixel with a clear alpha bit.
inline U16 packQuarterFields(U32 sums)
{
   const U32 blue = (sums >> 2) & 0x1F;
   const U32 green = (sums >> 13) & 0x1F;
   const U32 red = (sums >> 24) & 0x1F;
   return U16((red << 11) | (green << 6) | (blue << 1));
}

inline __m64 loadRGBWords(const U8* pixel)
{
   U32 bytes = 0;
   std::memcpy(&bytes, pixel, 3);
   return _mm_unpacklo_pi8(_mm_cvtsi32_si64(S32(bytes)), _mm_setzero_si64());
}
} // namespace

void extrude5551Platform(const U16* source, U16* destination, U32 sourceHeight, U32 sourceWidth)
{
   const U32 width = sourceWidth > 1 ? sourceWidth / 2 : 1;
   const U32 height = sourceHeight > 1 ? sourceHeight / 2 : 1;
   // A side of 1 pairs a row or column with itself, which halves the pair's sum.
   const U32 nextColumn = sourceWidth > 1 ? 1 : 0;
   const U32 nextRow = sourceHeight > 1 ? sourceWidth : 0;
   for (U32 y = 0; y < height; ++y)
   {
      const U16* top = source + U64(2 * y) * sourceWidth;
      for (U32 x = 0; x < width; ++x)
      {
         const U16* block = top + 2 * x;
         const U32 sums = spreadFields(block[0]) + spreadFields(block[nextColumn]) + spreadFields(block[nextRow]) +
                          spreadFields(block[nextRow + nextColumn]);
         *destination++ = packQuarterFields(sums);
      }
   }
}

void extrudeRGBWithMMX(const U8* source, U8* destination, U32 sourceHeight, U32 sourceWidth)
{
   if (sourceWidth == 1 || sourceHeight == 1 || sourceWidth < 4)
   {
      Bitmap::gPortableFilters.rgb(source, destination, sourceHeight, sourceWidth);
      return;
   }
   const U32 rowBytes = sourceWidth * 3;
   for (U32 y = 0; y < sourceHeight / 2; ++y)
   {
      const U8* top = source + U64(2 * y) * rowBytes;
      for (U32 x = 0; x < sourceWidth / 2; ++x)
      {
         const U8* block = top + 6 * x;
         __m64 sum = _mm_add_pi16(_mm_add_pi16(loadRGBWords(block), loadRGBWords(block + 3)),
                                  _mm_add_pi16(loadRGBWords(block + rowBytes), loadRGBWords(block + rowBytes + 3)));
         const U32 packed = U32(_mm_cvtsi64_si32(_mm_packs_pu16(_mm_srli_pi16(sum, 2), _mm_setzero_si64())));
         std::memcpy(destination, &packed, 3);
         destination += 3;
      }
   }
   _mm_empty();
}

namespace Bitmap
{
void installBlitFunctions()
{
   gFilters.rgb5551 = extrude5551Platform;
   gFilters.rgb = (gProcessor.properties & Processor::PropertyMMX) ? extrudeRGBWithMMX : gPortableFilters.rgb;
}
} // namespace Bitmap
