/*
 * Keeps an image as one buffer of consecutive mip levels, and lays it out, shrinks it and reads or
 * changes its pixels. layoutLevels works out sizes and offsets; allocateLevels takes the memory
 * and changes the fields only once that has succeeded, so a failed call leaves the bitmap as it
 * was. extrudeMipLevels then builds each level from the one before it through a replaceable table
 * of filters. The bitmap owns its pixels and its palette: copies duplicate both, and swap
 * exchanges them without copying. Single-pixel access and copyRect work on level 0.
 */
#include "vgx/gBitmap.h"

#include "console/console.h"
#include "core/color.h"
#include "math/mRect.h"
#include "platform/platform.h"
#include "platform/platformBitmap.h"
#include "vgx/gPalette.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Bitmap
{
// The entries are matched by position, so their order must follow the members of FilterTable. The
// RGB and RGBA filters have the same type, and exchanging them would still compile.
const FilterTable gPortableFilters = {
   GBitmap::extrude5551,
   GBitmap::extrudeRGB,
   GBitmap::extrudeRGBA,
   GBitmap::extrudePaletted,
};
// extrudeMipLevels calls through this table. It is not const, so entries can be replaced at run
// time while gPortableFilters keeps the plain versions.
FilterTable gFilters = gPortableFilters;
} // namespace Bitmap

namespace
{
/// Side of the level below one of `side` pixels.
inline U32 halfSide(U32 side)
{
   // An odd side loses its last row or column, and no side drops below 1. Repeated halving agrees
   // with levelSide, which shifts the full side: 13 gives 6, 3, 1 both ways.
   return side > 1 ? side / 2 : 1;
}

/// The 2 x 2 box filter of byte channels, rounding to nearest. A source side of 1
/// pairs the row or column with itself, which makes the mean of two.
template <U32 Channels>
void boxFilterBytes(const U8* source, U8* destination, U32 sourceHeight, U32 sourceWidth)
{
   // A step of 0 keeps a one-pixel side from being read past its edge. For a single column with 10
   // above 20 the sum is 10 + 10 + 20 + 20 + 2 = 62, and 62 >> 2 gives 15.
   const U32 nextColumn = sourceWidth > 1 ? Channels : 0;
   const U64 nextRow = sourceHeight > 1 ? U64(sourceWidth) * Channels : 0;
   for (U32 y = 0; y < halfSide(sourceHeight); ++y)
   {
      const U8* top = source + U64(2 * y) * sourceWidth * Channels;
      for (U32 x = 0; x < halfSide(sourceWidth); ++x)
      {
         const U8* block = top + U64(2 * x) * Channels;
         // The added 2 does the rounding: 1, 2, 2, 2 sum to 7, and 9 >> 2 is 2 where 7 >> 2 would
         // be 1. Four times 255 gives 1022 >> 2 = 255, so the result fits a byte.
         for (U32 c = 0; c < Channels; ++c)
            *destination++ =
               U8((block[c] + block[c + nextColumn] + block[c + nextRow] + block[c + nextRow + nextColumn] + 2) >> 2);
      }
   }
}
} // namespace

// ---- Construction and layout -------------------------------------------------------

GBitmap::GBitmap()
{
   // The offsets have no initialiser in the class, so this fill gives them their first value. The
   // other constructors delegate here and start from the same empty state.
   std::fill(mMipLevelOffsets, mMipLevelOffsets + MaxMipLevels, UnusedLevel);
}

GBitmap::GBitmap(U32 width, U32 height, bool extrudeMips, BitmapFormat format) : GBitmap()
{
   // A constructor returns no result: after a failure the bitmap stays empty and getBits() is
   // null.
   allocateBitmap(width, height, extrudeMips, format);
}

GBitmap::GBitmap(const GBitmap& other) : GBitmap()
{
   // At least one byte is requested, so null can only mean that memory was short. The fields are
   // still at their defaults then, which leaves a valid empty bitmap.
   mBits = static_cast<U8*>(Platform::malloc(other.mByteSize ? other.mByteSize : 1));
   if (!mBits)
   {
      Con::errorf("GBitmap: out of memory copying a %ux%u bitmap.", other.mWidth, other.mHeight);
      return;
   }
   if (other.mByteSize)
      std::memcpy(mBits, other.mBits, other.mByteSize);
   mFormat = other.mFormat;
   mByteSize = other.mByteSize;
   mWidth = other.mWidth;
   mHeight = other.mHeight;
   mBytesPerPixel = other.mBytesPerPixel;
   mNumMipLevels = other.mNumMipLevels;
   std::copy(other.mMipLevelOffsets, other.mMipLevelOffsets + MaxMipLevels, mMipLevelOffsets);
   // Each bitmap deletes its own palette, so a shared pointer would be deleted twice.
   if (other.mPalette)
      mPalette = new GPalette(*other.mPalette);
}

GBitmap::~GBitmap()
{
   deleteImage();
}

U32 GBitmap::bytesPerPixelOf(BitmapFormat format)
{
   switch (format)
   {
   case RGB:
      return 3;
   case RGBA:
      return 4;
   case RGB565:
   case RGB5551:
      return 2;
   // Palettized, Intensity, Alpha and Luminance end here. A new format with wider pixels needs its
   // own case, or the buffers sized from this value come out too small.
   default:
      return 1;
   }
}

U64 GBitmap::layoutLevels(U32 width, U32 height, U32 maxLevels, BitmapFormat format, U32& levelCount,
                          U32 offsets[MaxMipLevels])
{
   const U64 bpp = bytesPerPixelOf(format);
   std::fill(offsets, offsets + MaxMipLevels, UnusedLevel);
   levelCount = 1;
   offsets[0] = 0;
   // Computed in 64 bits so that a huge image shows as too large instead of wrapping to a small
   // size: 40000 x 40000 RGBA is 6400000000 bytes and gives 0.
   U64 size = U64(width) * height * bpp;
   // The offsets array ends the chain: a longer one is cut after MaxMipLevels levels.
   maxLevels = std::min(maxLevels, MaxMipLevels);
   // A full chain for 4 x 2 RGB has levels of 24, 6 and 3 bytes at offsets 0, 24 and 30, 33 bytes
   // in all. A 4096 x 4096 image would need 13 levels, so its chain stops at 2 x 2.
   while ((width != 1 || height != 1) && levelCount < maxLevels)
   {
      if (size > U32_MAX)
         return 0;
      offsets[levelCount] = U32(size);
      width = halfSide(width);
      height = halfSide(height);
      ++levelCount;
      size += U64(width) * height * bpp;
   }
   return size > U32_MAX ? 0 : size;
}

bool GBitmap::allocateBitmap(U32 width, U32 height, bool extrudeMips, BitmapFormat format)
{
   return allocateLevels(width, height, extrudeMips ? MaxMipLevels : 1, format);
}

bool GBitmap::allocateLevels(U32 width, U32 height, U32 maxLevels, BitmapFormat format)
{
   U32 levelCount;
   U32 offsets[MaxMipLevels];
   const U64 size = layoutLevels(width, height, maxLevels, format, levelCount, offsets);
   // A size of 0 can mean too large or a single level without pixels. The product tells them
   // apart, and the second case gets a one-byte buffer.
   const bool empty = U64(width) * height == 0;
   U8* bits = (size || empty) ? static_cast<U8*>(Platform::malloc(size ? size : 1)) : nullptr;
   if (!bits)
   {
      Con::errorf("GBitmap::allocateBitmap() - cannot allocate a %ux%u bitmap.", width, height);
      return false;
   }
   // Must come before the copy below, so that just the bytes the old buffer does not cover stay
   // 0xFF.
   std::memset(bits, 0xFF, size);
   if (mBits)
   {
      // Raw leading bytes are kept, whatever the old width or format. extrudeMipLevels relies on
      // this: with the same size and format, level 0 sits at offset 0 in both buffers and
      // survives.
      std::memcpy(bits, mBits, std::min<U64>(mByteSize, size));
      Platform::free(mBits);
   }
   mBits = bits;
   mByteSize = U32(size);
   mFormat = format;
   mWidth = width;
   mHeight = height;
   mBytesPerPixel = bytesPerPixelOf(format);
   mNumMipLevels = levelCount;
   std::copy(offsets, offsets + MaxMipLevels, mMipLevelOffsets);
   return true;
}

void GBitmap::deleteImage()
{
   Platform::free(mBits);
   delete mPalette;
   // Cleared pointers keep a later call or the destructor from freeing the same memory again, and
   // a level count of 0 makes getBits return null.
   mBits = nullptr;
   mPalette = nullptr;
   mByteSize = 0;
   mWidth = 0;
   mHeight = 0;
   mNumMipLevels = 0;
}

void GBitmap::setPalette(GPalette* palette)
{
   // Setting the palette already held must not delete it, or mPalette would point at freed memory.
   // Null just drops the old one.
   if (palette != mPalette)
      delete mPalette;
   mPalette = palette;
}

// A field added to the class must be added here and in the copy constructor too.
void GBitmap::swap(GBitmap& other)
{
   std::swap(mFormat, other.mFormat);
   std::swap(mBits, other.mBits);
   std::swap(mByteSize, other.mByteSize);
   std::swap(mWidth, other.mWidth);
   std::swap(mHeight, other.mHeight);
   std::swap(mBytesPerPixel, other.mBytesPerPixel);
   std::swap(mNumMipLevels, other.mNumMipLevels);
   std::swap(mMipLevelOffsets, other.mMipLevelOffsets);
   std::swap(mPalette, other.mPalette);
}

// ---- Mip levels ----------------------------------------------------------------------

void GBitmap::extrude5551(const U16* source, U16* destination, U32 sourceHeight, U32 sourceWidth)
{
   // These steps count U16 pixels, not bytes as in boxFilterBytes.
   const U32 nextColumn = sourceWidth > 1 ? 1 : 0;
   const U64 nextRow = sourceHeight > 1 ? sourceWidth : 0;
   for (U32 y = 0; y < halfSide(sourceHeight); ++y)
   {
      const U16* top = source + U64(2 * y) * sourceWidth;
      for (U32 x = 0; x < halfSide(sourceWidth); ++x)
      {
         const U16* block = top + 2 * x;
         const U16 pixels[4] = {block[0], block[nextColumn], block[nextRow], block[nextRow + nextColumn]};
         U32 red = 0, green = 0, blue = 0;
         // Fields are summed apart, since adding packed values would carry from one field into the
         // next. The means round down: reds 1, 2, 2, 2 give 7 >> 2 = 1.
         for (U16 pixel : pixels)
         {
            red += pixel >> 11;
            green += (pixel >> 6) & 0x1F;
            blue += (pixel >> 1) & 0x1F;
         }
         *destination++ = U16(((red >> 2) << 11) | ((green >> 2) << 6) | ((blue >> 2) << 1));
      }
   }
}

void GBitmap::extrudeRGB(const U8* source, U8* destination, U32 sourceHeight, U32 sourceWidth)
{
   boxFilterBytes<3>(source, destination, sourceHeight, sourceWidth);
}

void GBitmap::extrudeRGBA(const U8* source, U8* destination, U32 sourceHeight, U32 sourceWidth)
{
   boxFilterBytes<4>(source, destination, sourceHeight, sourceWidth);
}

void GBitmap::extrudePaletted(const U8*, U8* destination, U32 sourceHeight, U32 sourceWidth)
{
   // Averaging indices means nothing; smaller paletted levels show colour 0.
   std::memset(destination, 0, U64(halfSide(sourceWidth)) * halfSide(sourceHeight));
}

void GBitmap::extrudeMipLevels(bool clearBorders)
{
   // Done before any level pointer is taken, because the buffer moves. An empty bitmap has 0
   // levels, so it skips this and both loops.
   if (mNumMipLevels == 1 && !allocateBitmap(std::max(mWidth, 1u), std::max(mHeight, 1u), true, mFormat))
      return;

   for (U32 level = 0; level + 1 < mNumMipLevels; ++level)
   {
      const U8* source = getBits(level);
      U8* destination = getBits(level + 1);
      // The filters take height before width, the reverse of allocateBitmap.
      const U32 width = getWidth(level), height = getHeight(level);
      switch (mFormat)
      {
      case RGB5551:
         Bitmap::gFilters.rgb5551(reinterpret_cast<const U16*>(source), reinterpret_cast<U16*>(destination), height,
                                  width);
         break;
      case RGB:
         Bitmap::gFilters.rgb(source, destination, height, width);
         break;
      case RGBA:
         Bitmap::gFilters.rgba(source, destination, height, width);
         break;
      case Palettized:
         Bitmap::gFilters.paletted(source, destination, height, width);
         break;
      default:
         // No filter: the level keeps what allocation left in it.
         break;
      }
   }

   if (!clearBorders)
      return;
   for (U32 level = 1; level < mNumMipLevels; ++level)
   {
      const U32 width = getWidth(level), height = getHeight(level);
      const U32 rowBytes = width * mBytesPerPixel;
      U8* bits = getBits(level);
      // With a side under three pixels every pixel belongs to the border.
      if (width < 3 || height < 3)
      {
         std::memset(bits, 0, U64(rowBytes) * height);
         continue;
      }
      std::memset(bits, 0, rowBytes);
      std::memset(bits + U64(height - 1) * rowBytes, 0, rowBytes);
      // The corners went with the first and last rows; in a 4 x 4 level just rows 1 and 2 remain.
      for (U32 y = 1; y + 1 < height; ++y)
      {
         std::memset(getAddress(0, y, level), 0, mBytesPerPixel);
         std::memset(getAddress(width - 1, y, level), 0, mBytesPerPixel);
      }
   }
}

// ---- Pixels ------------------------------------------------------------------------------

bool GBitmap::getColor(U32 x, U32 y, ColorI& out) const
{
   if (x >= mWidth || y >= mHeight || (mFormat == Palettized && !mPalette))
      return false;
   const U8* pixel = getAddress(x, y);
   switch (mFormat)
   {
   case Palettized:
      out = mPalette->getColor(pixel[0]);
      return true;
   case Intensity:
   case Alpha:
   case Luminance:
      out = ColorI(pixel[0], pixel[0], pixel[0], pixel[0]);
      return true;
   case RGB:
      out = ColorI(pixel[0], pixel[1], pixel[2], 255);
      return true;
   case RGBA:
      out = ColorI(pixel[0], pixel[1], pixel[2], pixel[3]);
      return true;
   case RGB5551:
   {
      U16 value;
      std::memcpy(&value, pixel, 2);
      // For example 0xF801 gives red 31, green 0, blue 0 and alpha 255.
      out = ColorI(value >> 11, (value >> 6) & 0x1F, (value >> 1) & 0x1F, (value & 1) ? 255 : 0);
      return true;
   }
   default:
      return false;
   }
}

bool GBitmap::setColor(U32 x, U32 y, const ColorI& in)
{
   if (x >= mWidth || y >= mHeight || (mFormat == Palettized && !mPalette))
      return false;
   U8* pixel = getAddress(x, y);
   switch (mFormat)
   {
   case Palettized:
      // No rule picks an index for a colour: the pixel stays as it is.
      return true;
   case Intensity:
   case Alpha:
   case Luminance:
      pixel[0] = in.alpha;
      return true;
   case RGB:
      pixel[0] = in.red;
      pixel[1] = in.green;
      pixel[2] = in.blue;
      return true;
   case RGBA:
      pixel[0] = in.red;
      pixel[1] = in.green;
      pixel[2] = in.blue;
      pixel[3] = in.alpha;
      return true;
   case RGB5551:
   {
      // Each colour field must be 0 to 31, or it runs into its neighbour. Red 31, green 0, blue 1
      // with a nonzero alpha packs to 0xF803.
      const U16 value = U16((((U32(in.red) << 5 | in.green) << 5 | in.blue) << 1) | (in.alpha ? 1 : 0));
      std::memcpy(pixel, &value, 2);
      return true;
   }
   default:
      return false;
   }
}

void GBitmap::copyRect(const GBitmap& source, const RectI& sourceRect, const Point2I& destination)
{
   if (source.mFormat != mFormat || !source.mBits || !mBits)
      return;
   // In 64 bits x + width cannot overflow, whatever the rectangle holds.
   const S64 x = sourceRect.point.x, y = sourceRect.point.y;
   const S64 width = sourceRect.extent.x, height = sourceRect.extent.y;
   if (x < 0 || y < 0 || destination.x < 0 || destination.y < 0 || width < 0 || height <= 0)
      return;
   if (x + width > source.mWidth || y + height > source.mHeight || destination.x + width > mWidth ||
       destination.y + height > mHeight)
      return;
   const U64 rowBytes = U64(width) * mBytesPerPixel;
   // Copied row by row because the two bitmaps may differ in width.
   for (S64 row = 0; row < height; ++row)
      std::memmove(getAddress(destination.x, S32(destination.y + row)), source.getAddress(S32(x), S32(y + row)),
                   rowBytes);
}
