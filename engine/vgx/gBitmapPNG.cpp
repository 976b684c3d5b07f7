// PNG files through libpng: reading into RGB, RGBA or alpha bitmaps, writing them.
// libpng's scratch memory comes from the frame allocator and is given back when the
// call ends (within a budget per call, since libpng's frees are not seen until then);
// its errors jump back to the call that started it, which fails cleanly.
#include "vgx/gBitmap.h"

#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/stream.h"
#include "vgx/bitmapStreamIO.h"

#include <png.h>

namespace
{
/// Row limit of a PNG read.
constexpr U32 MaxPngRows = 2048;
/// Writes stop below this many rows.
constexpr U32 MaxWriteRows = 4096;
/// Scratch one read or write may take: many times what the widest rows and zlib need.
constexpr U64 ScratchBudget = 32 * 1024 * 1024;
/// The largest chunk libpng will take, and how many ancillary chunks it may keep.
constexpr png_alloc_size_t MaxChunkBytes = 8 * 1024 * 1024;
constexpr png_uint_32 MaxCachedChunks = 32;

/// What is left of a call's scratch budget (libpng's memory pointer).
struct Scratch
{
   U64 left = ScratchBudget;
};

void pngError(png_structp png, png_const_charp message)
{
   Con::errorf("Error reading PNG file:\n %s", message);
   png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

png_voidp pngAlloc(png_structp png, png_alloc_size_t size)
{
   Scratch* scratch = static_cast<Scratch*>(png_get_mem_ptr(png));
   if (size > scratch->left)
      return nullptr;
   scratch->left -= size;
   return FrameAllocator::alloc(U32(size));
}

// The frame allocator's water mark gives everything back at once.
void pngFree(png_structp, png_voidp) {}

void readData(png_structp png, png_bytep data, size_t length)
{
   Stream* stream = static_cast<Stream*>(png_get_io_ptr(png));
   if (length > U32_MAX || !readExact(*stream, U32(length), data))
      png_error(png, "the file ends early");
}

void writeData(png_structp png, png_bytep data, size_t length)
{
   Stream* stream = static_cast<Stream*>(png_get_io_ptr(png));
   if (length > U32_MAX || !stream->write(U32(length), data))
      png_error(png, "cannot write to the stream");
}

void flushNothing(png_structp) {}

/// Sets libpng's transformations for the file's colour type; the format they produce.
GBitmap::BitmapFormat chooseTransforms(png_structp png, png_infop info)
{
   const int colorType = png_get_color_type(png, info);
   if (png_get_bit_depth(png, info) == 16)
      png_set_strip_16(png);
   const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
   if (transparency)
      png_set_tRNS_to_alpha(png);
   png_set_expand(png);
   switch (colorType)
   {
   case PNG_COLOR_TYPE_GRAY:
      // Grey with a transparent grey value needs a second channel: it becomes RGBA.
      if (!transparency)
         return GBitmap::Alpha;
      png_set_gray_to_rgb(png);
      return GBitmap::RGBA;
   case PNG_COLOR_TYPE_GRAY_ALPHA:
      png_set_gray_to_rgb(png);
      return GBitmap::RGBA;
   case PNG_COLOR_TYPE_RGB_ALPHA:
      return GBitmap::RGBA;
   default: // RGB and paletted
      return transparency ? GBitmap::RGBA : GBitmap::RGB;
   }
}

/// Decodes the image after its signature into `image`. Nothing here may need a
/// destructor: libpng's errors jump back into this function.
bool decodePng(Stream& stream, GBitmap& image)
{
   Scratch scratch;
   png_structp png =
      png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning, &scratch, pngAlloc, pngFree);
   if (!png)
      return false;
   png_infop info = png_create_info_struct(png);
   png_infop endInfo = png_create_info_struct(png);
   if (!info || !endInfo || setjmp(png_jmpbuf(png)))
   {
      png_destroy_read_struct(&png, &info, &endInfo);
      return false;
   }
   png_set_read_fn(png, &stream, readData);
   png_set_sig_bytes(png, 8);
   png_set_user_limits(png, GBitmap::MaxImageSide, GBitmap::MaxImageSide);
   png_set_chunk_malloc_max(png, MaxChunkBytes);
   png_set_chunk_cache_max(png, MaxCachedChunks);
   // Text, colour profiles and the other ancillary chunks are skipped unread (only
   // transparency changes the pixels made here): thousands of compressed text chunks
   // would otherwise each be inflated and kept.
   png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
   png_read_info(png, info);

   const U32 width = png_get_image_width(png, info);
   const U32 height = png_get_image_height(png, info);
   if (height > MaxPngRows)
   {
      Con::errorf("Error, cannot load pngs taller than 2048 pixels!");
      png_destroy_read_struct(&png, &info, &endInfo);
      return false;
   }
   if (!checkImageSize("GBitmap::readPNG()", width, height))
   {
      png_destroy_read_struct(&png, &info, &endInfo);
      return false;
   }
   const GBitmap::BitmapFormat format = chooseTransforms(png, info);
   png_set_interlace_handling(png);
   png_read_update_info(png, info);
   if (png_get_rowbytes(png, info) != U64(width) * GBitmap::bytesPerPixelOf(format))
      png_error(png, "unexpected row size");
   if (!image.allocateBitmap(width, height, false, format))
      png_error(png, "out of memory");

   png_bytep* rows = static_cast<png_bytep*>(FrameAllocator::alloc(height * sizeof(png_bytep)));
   if (!rows)
      png_error(png, "out of memory");
   for (U32 y = 0; y < height; ++y)
      rows[y] = image.getAddress(0, y);
   png_read_image(png, rows);
   png_read_end(png, endInfo);
   png_destroy_read_struct(&png, &info, &endInfo);
   return true;
}

/// Encodes level 0 of `image`; the same rule about destructors as decodePng.
bool encodePng(Stream& stream, const GBitmap& image, S32 compressionLevel, S32 strategy, U32 filters)
{
   Scratch scratch;
   png_structp png =
      png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning, &scratch, pngAlloc, pngFree);
   if (!png)
      return false;
   png_infop info = png_create_info_struct(png);
   if (!info || setjmp(png_jmpbuf(png)))
   {
      png_destroy_write_struct(&png, &info);
      return false;
   }
   png_set_write_fn(png, &stream, writeData, flushNothing);
   png_set_compression_strategy(png, strategy);
   png_set_compression_window_bits(png, 15);
   png_set_compression_level(png, compressionLevel);
   png_set_filter(png, PNG_FILTER_TYPE_BASE, int(filters));
   const int colorType = image.getFormat() == GBitmap::RGB    ? PNG_COLOR_TYPE_RGB
                         : image.getFormat() == GBitmap::RGBA ? PNG_COLOR_TYPE_RGB_ALPHA
                                                              : PNG_COLOR_TYPE_GRAY;
   png_set_IHDR(png, info, image.getWidth(), image.getHeight(), 8, colorType, PNG_INTERLACE_NONE,
                PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
   png_write_info(png, info);
   for (U32 y = 0; y < image.getHeight(); ++y)
      png_write_row(png, image.getAddress(0, y));
   png_write_end(png, nullptr);
   png_destroy_write_struct(&png, &info);
   return true;
}
} // namespace

bool GBitmap::readPNG(Stream& stream)
{
   U8 signature[8];
   if (!readExact(stream, sizeof(signature), signature) || png_sig_cmp(signature, 0, sizeof(signature)) != 0)
      return bitmapReadError("GBitmap::readPNG()", "not a PNG file.");
   FrameAllocatorMarker scratch;
   GBitmap image;
   if (!decodePng(stream, image))
      return false;
   swap(image);
   return true;
}

bool GBitmap::writePNGWithSettings(Stream& stream, S32 compressionLevel, S32 strategy, U32 filters) const
{
   if ((mFormat != RGB && mFormat != RGBA && mFormat != Alpha) || mHeight >= MaxWriteRows || mWidth == 0 ||
       mHeight == 0)
      return false;
   FrameAllocatorMarker scratch;
   return encodePng(stream, *this, compressionLevel, strategy, filters);
}

bool GBitmap::writePNG(Stream& stream) const
{
   return writePNGWithSettings(stream, 6, 0, PNG_ALL_FILTERS);
}
