#pragma once
// The engine's in-memory image: one of eight pixel formats, level 0 followed by an
// optional chain of smaller mip levels in one buffer (level i is max(width >> i, 1) by
// max(height >> i, 1) pixels, top row first), and a 256-colour palette for paletted
// images. Image files become bitmaps through the readers below; the texture manager
// uploads them and fonts keep their glyph sheets in them.
#include "core/resManager.h"
#include "platform/types.h"

class ColorI;
class GPalette;
class Stream;
struct Point2I;
struct RectI;

class GBitmap : public ResourceInstance
{
public:
   enum BitmapFormat : U32
   {
      Palettized = 0, ///< 1 byte: palette index
      Intensity = 1,  ///< 1 byte: grey used as colour and alpha
      RGB = 2,        ///< 3 bytes: red, green, blue
      RGBA = 3,       ///< 4 bytes: red, green, blue, alpha
      Alpha = 4,      ///< 1 byte: alpha only
      RGB565 = 5,     ///< 2 bytes; declared, no reader makes it
      RGB5551 = 6,    ///< 2 bytes: red 11-15, green 6-10, blue 1-5, alpha bit 0
      Luminance = 7,  ///< 1 byte: grey used as colour
      FormatCount = 8,
   };

   /// Mip levels a bitmap can hold; a longer chain is cut after this many.
   static constexpr U32 MaxMipLevels = 12;
   /// Offset of a level that is not in use.
   static constexpr U32 UnusedLevel = 0xFFFFFFFF;
   /// Largest side an image file may declare; larger images are refused before any
   /// memory is taken for them.
   static constexpr U32 MaxImageSide = 16384;
   /// Largest width x height an image file may declare: a few bytes of a file never
   /// make a reader take much more memory than a real picture needs.
   static constexpr U64 MaxImagePixels = U64(4096) * 4096;

   GBitmap();
   GBitmap(U32 width, U32 height, bool extrudeMips = false, BitmapFormat format = RGB);
   GBitmap(const GBitmap& other);
   GBitmap& operator=(const GBitmap&) = delete;
   ~GBitmap() override;

   /// Lays out the levels of a width x height image (all of them down to 1 x 1 with
   /// extrudeMips, at most MaxMipLevels) in a new buffer filled with 0xFF, keeping as
   /// many leading bytes of the old buffer as fit. The palette is kept. False, with the
   /// bitmap unchanged, when the size does not fit in 32 bits or memory is short.
   bool allocateBitmap(U32 width, U32 height, bool extrudeMips = false, BitmapFormat format = RGB);
   /// Frees the pixels and the palette; the bitmap is empty afterwards.
   void deleteImage();
   /// Builds levels 1 and up from level 0 (allocating the chain when there is none);
   /// clearBorders zeroes the one-pixel border of every smaller level.
   void extrudeMipLevels(bool clearBorders = false);

   BitmapFormat getFormat() const { return mFormat; }
   U32 getWidth(U32 level = 0) const { return levelSide(mWidth, level); }
   U32 getHeight(U32 level = 0) const { return levelSide(mHeight, level); }
   U32 getBytesPerPixel() const { return mBytesPerPixel; }
   U32 getNumMipLevels() const { return mNumMipLevels; }
   U32 getByteSize() const { return mByteSize; }
   /// Byte offset of a level from the start of the pixels (UnusedLevel when absent).
   U32 getMipLevelOffset(U32 level) const { return level < MaxMipLevels ? mMipLevelOffsets[level] : UnusedLevel; }
   /// First byte of a level; null when the level does not exist.
   U8* getBits(U32 level = 0) { return level < mNumMipLevels ? mBits + mMipLevelOffsets[level] : nullptr; }
   const U8* getBits(U32 level = 0) const { return const_cast<GBitmap*>(this)->getBits(level); }
   /// First byte of pixel (x, y) of a level. Unchecked: callers stay inside the level.
   U8* getAddress(S32 x, S32 y, U32 level = 0)
   {
      return mBits + mMipLevelOffsets[level] + (U64(x) + U64(y) * getWidth(level)) * mBytesPerPixel;
   }
   const U8* getAddress(S32 x, S32 y, U32 level = 0) const { return const_cast<GBitmap*>(this)->getAddress(x, y, level); }

   GPalette* getPalette() const { return mPalette; }
   /// Takes ownership of the palette (the old one is deleted).
   void setPalette(GPalette* palette);

   /// Colour of a level-0 pixel; false outside the image, for a paletted image without
   /// a palette and for RGB565. RGB5551 fields come back unscaled (0-31).
   bool getColor(U32 x, U32 y, ColorI& out) const;
   /// Sets a level-0 pixel (RGB5551 takes 5-bit fields; a paletted pixel is left as it
   /// is). False as for getColor.
   bool setColor(U32 x, U32 y, const ColorI& in);
   /// Copies a rectangle of source's level 0 to `destination` on this bitmap's level 0;
   /// copies nothing unless the formats match and both rectangles lie inside.
   void copyRect(const GBitmap& source, const RectI& sourceRect, const Point2I& destination);

   // ---- Readers: each replaces the content on success; on failure it prints a
   // console error and leaves the bitmap as it was.
   /// The engine's bitmap dump (".dbm").
   bool readDBM(Stream& stream);
   /// The engine's paletted dump (".bm8").
   bool readBM8(Stream& stream);
   bool readBMP(Stream& stream);
   bool readJPEG(Stream& stream);
   bool readPNG(Stream& stream);
   /// JNG (and MNG) through libmng.
   bool readMNG(Stream& stream);

   // ---- Writers (level 0).
   /// RGB and alpha bitmaps, fewer than 4096 rows, at the current JPEG quality.
   bool writeJPEG(Stream& stream) const;
   /// RGB, RGBA and alpha bitmaps, fewer than 4096 rows: level 6, default strategy,
   /// all five filters.
   bool writePNG(Stream& stream) const;
   bool writePNGWithSettings(Stream& stream, S32 compressionLevel, S32 strategy, U32 filters) const;

   /// Quality of JPEG writes (90 at start).
   static S32 getJpegQuality();
   static void setJpegQuality(S32 quality);

   // ---- The portable mip filters (see platform/platformBitmap.h).
   static void extrude5551(const U16* source, U16* destination, U32 sourceHeight, U32 sourceWidth);
   static void extrudeRGB(const U8* source, U8* destination, U32 sourceHeight, U32 sourceWidth);
   static void extrudeRGBA(const U8* source, U8* destination, U32 sourceHeight, U32 sourceWidth);
   static void extrudePaletted(const U8* source, U8* destination, U32 sourceHeight, U32 sourceWidth);

   /// Bytes per pixel of a format.
   static U32 bytesPerPixelOf(BitmapFormat format);
   /// The level layout of a width x height image with at most maxLevels levels (the
   /// chain ends at 1 x 1): level count and offsets; the total size, or 0 when it would
   /// not fit in 32 bits.
   static U64 layoutLevels(U32 width, U32 height, U32 maxLevels, BitmapFormat format, U32& levelCount,
                           U32 offsets[MaxMipLevels]);

   /// Exchanges the whole content (pixels, layout, palette) with another bitmap.
   void swap(GBitmap& other);

private:
   /// allocateBitmap with at most maxLevels levels.
   bool allocateLevels(U32 width, U32 height, U32 maxLevels, BitmapFormat format);
   static U32 levelSide(U32 side, U32 level)
   {
      if (level == 0)
         return side;
      return level < 32 && (side >> level) > 0 ? side >> level : 1;
   }

   BitmapFormat mFormat = RGB;
   U8* mBits = nullptr;
   U32 mByteSize = 0;
   U32 mWidth = 0;
   U32 mHeight = 0;
   U32 mBytesPerPixel = 0;
   U32 mNumMipLevels = 0;
   U32 mMipLevelOffsets[MaxMipLevels];
   GPalette* mPalette = nullptr;
};
