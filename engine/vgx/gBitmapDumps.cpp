// The engine's own bitmap dumps: ".dbm" (any format, all levels) and ".bm8" (paletted).
// Both store their level layout; it must be the one the engine lays out for the
// declared size, so every level read lies inside the pixel bytes.
#include "vgx/gBitmap.h"

#include "vgx/bitmapStreamIO.h"
#include "vgx/gPalette.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Recomputes the layout with layoutLevels and accepts the stored one only if the level count,
// total size and offsets all agree. The caller must have filled at least levelCount offsets.
bool checkLayout(const char* reader, U32 format, U32 width, U32 height, U32 levelCount, const U32* offsets,
                 U32 byteSize)
{
   if (format >= GBitmap::FormatCount)
      return bitmapReadError(reader, "unknown bitmap format %u.", format);
   if (!checkImageSize(reader, width, height))
      return false;
   // This must come before the layout call, because expected has room for MaxMipLevels offsets
   // only.
   if (levelCount == 0 || levelCount > GBitmap::MaxMipLevels)
      return bitmapReadError(reader, "bad mip level count %u.", levelCount);
   U32 count;
   U32 expected[GBitmap::MaxMipLevels];
   const U64 size = GBitmap::layoutLevels(width, height, levelCount, GBitmap::BitmapFormat(format), count, expected);
   // Comparing count first keeps std::equal within the offsets the caller filled. The size stays
   // 64 bits wide, so a layout over 4 GB cannot wrap round to match byteSize.
   if (count != levelCount || size != byteSize || !std::equal(offsets, offsets + count, expected))
      return bitmapReadError(reader, "mip levels do not match the %ux%u image size.", width, height);
   return true;
}

/// A palette in its stream form, or null (with an error) when the stream ends first.
std::unique_ptr<GPalette> readPalette(const char* reader, Stream& stream)
{
   std::unique_ptr<GPalette> palette(new GPalette());
   if (!palette->read(stream))
   {
      bitmapReadError(reader, "the file ends inside the palette.");
      return nullptr;
   }
   return palette;
}
} // namespace

bool GBitmap::readDBM(Stream& stream)
{
   const char* reader = "GBitmap::readDBM()";
   U32 version, format, byteSize;
   if (!readExactU32(stream, version) || !readExactU32(stream, format) || !readExactU32(stream, byteSize))
      return bitmapReadError(reader, "the file ends inside its header.");
   // Checked before the buffer is allocated, so a corrupt size cannot demand memory for bytes the
   // stream does not have.
   if (byteSize > bytesLeft(stream))
      return bitmapReadError(reader, "the file holds fewer than the %u pixel bytes it declares.", byteSize);
   // In this format the pixels come before the dimensions, so they wait here until the layout can
   // be checked.
   std::vector<U8> bits(byteSize);
   U32 width, height, levelCount;
   U32 offsets[MaxMipLevels];
   bool complete = readExact(stream, byteSize, bits.data()) && readExactU32(stream, width) &&
                   readExactU32(stream, height) && readExactU32(stream, levelCount);
   // The file stores all MaxMipLevels offsets whatever levelCount says; each must be consumed to
   // reach the palette behind them.
   for (U32 i = 0; complete && i < MaxMipLevels; ++i)
      complete = readExactU32(stream, offsets[i]);
   if (!complete)
      return bitmapReadError(reader, "the file ends early.");
   if (!checkLayout(reader, format, width, height, levelCount, offsets, byteSize))
      return false;

   GBitmap image;
   if (format == Palettized)
   {
      // The image takes over the palette; a null one means readPalette has already reported the
      // error.
      image.setPalette(readPalette(reader, stream).release());
      if (!image.getPalette())
         return false;
   }
   if (!image.allocateLevels(width, height, levelCount, BitmapFormat(format)))
      return false;
   // checkLayout matched byteSize to the layout of these same arguments.
   std::memcpy(image.mBits, bits.data(), byteSize);
   // Swapping last leaves this bitmap untouched when any earlier step fails.
   swap(image);
   return true;
}

bool GBitmap::readBM8(Stream& stream)
{
   const char* reader = "GBitmap::readBM8()";
   U32 byteSize, width, height, bytesPerPixel, levelCount;
   if (!readExactU32(stream, byteSize) || !readExactU32(stream, width) || !readExactU32(stream, height) ||
       !readExactU32(stream, bytesPerPixel) || !readExactU32(stream, levelCount))
      return bitmapReadError(reader, "the file ends inside its header.");
   if (bytesPerPixel != 1)
      return bitmapReadError(reader, "%u bytes per pixel in a paletted bitmap.", bytesPerPixel);
   // Needed here as well as in checkLayout, since the loop below writes levelCount entries into a
   // fixed array.
   if (levelCount == 0 || levelCount > MaxMipLevels)
      return bitmapReadError(reader, "bad mip level count %u.", levelCount);
   U32 offsets[MaxMipLevels];
   // Unlike readDBM, only the levels in use have an offset in the file.
   for (U32 i = 0; i < levelCount; ++i)
      if (!readExactU32(stream, offsets[i]))
         return bitmapReadError(reader, "the file ends inside its header.");
   if (!checkLayout(reader, Palettized, width, height, levelCount, offsets, byteSize))
      return false;

   GBitmap image;
   image.setPalette(readPalette(reader, stream).release());
   if (!image.getPalette())
      return false;
   // Here the palette precedes the pixels, so the remaining bytes are measured only after it has
   // been read.
   if (byteSize > bytesLeft(stream))
      return bitmapReadError(reader, "the file holds fewer than the %u pixel bytes it declares.", byteSize);
   if (!image.allocateLevels(width, height, levelCount, Palettized) || !readExact(stream, byteSize, image.mBits))
      return bitmapReadError(reader, "cannot read the pixels.");
   swap(image);
   return true;
}
