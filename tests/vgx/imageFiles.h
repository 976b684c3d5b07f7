#pragma once
// Builders of small image files for the bitmap tests, written field by field from the
// file formats' own descriptions (not through the engine's writers), and a helper that
// reads bytes through one of GBitmap's readers.
#include "core/memStream.h"
#include "harness/consoleHarness.h"
#include "vgx/gBitmap.h"

#include <png.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace imagefiles
{
/// Little-endian (and, for PNG chunks, big-endian) byte sequences.
struct Bytes
{
   std::string data;

   Bytes& u8(U32 v)
   {
      data += char(v);
      return *this;
   }
   Bytes& u16(U32 v) { return u8(v).u8(v >> 8); }
   Bytes& u32(U32 v) { return u16(v).u16(v >> 16); }
   Bytes& be32(U32 v) { return u8(v >> 24).u8(v >> 16).u8(v >> 8).u8(v); }
   Bytes& raw(const std::string& s)
   {
      data += s;
      return *this;
   }
   Bytes& raw(const std::vector<U8>& v)
   {
      data.append(v.begin(), v.end());
      return *this;
   }
};

using Reader = bool (GBitmap::*)(Stream&);

/// Reads the bytes into `bitmap` with the given reader.
inline bool readInto(GBitmap& bitmap, Reader reader, const std::string& bytes)
{
   std::string copy = bytes;
   MemStream stream(U32(copy.size()), copy.data(), true, false);
   return (bitmap.*reader)(stream);
}

/// Writes level 0 through a writer into a string; empty when it fails.
inline std::string writeWith(const GBitmap& bitmap, bool (GBitmap::*writer)(Stream&) const)
{
   std::vector<char> buffer(1 << 22);
   MemStream stream(U32(buffer.size()), buffer.data(), false, true);
   if (!(bitmap.*writer)(stream))
      return {};
   return std::string(buffer.data(), stream.getPosition());
}

/// The palette stream form: version, type, 256 colours (colour i = (i, 255 - i, i / 2, 255)).
inline Bytes& putPalette(Bytes& out, U32 type = 0)
{
   out.u32(1).u32(type);
   for (U32 i = 0; i < 256; ++i)
      out.u8(i).u8(255 - i).u8(i / 2).u8(255);
   return out;
}

/// A ".dbm" file of the given fields; the pixels are bytes 0, 1, 2, ... .
inline std::string dbmFile(U32 format, U32 width, U32 height, U32 levelCount, const std::vector<U32>& offsets,
                           U32 byteSize, U32 pixelBytesPresent = ~0u)
{
   Bytes out;
   out.u32(7).u32(format).u32(byteSize);
   for (U32 i = 0; i < std::min(byteSize, pixelBytesPresent); ++i)
      out.u8(i * 7 + 3);
   out.u32(width).u32(height).u32(levelCount);
   for (U32 i = 0; i < 12; ++i)
      out.u32(i < offsets.size() ? offsets[i] : 0xFFFFFFFF);
   if (format == 0)
      putPalette(out, 1);
   return out.data;
}

/// A ".bm8" file; pixels as in dbmFile.
inline std::string bm8File(U32 width, U32 height, U32 bytesPerPixel, const std::vector<U32>& offsets, U32 byteSize)
{
   Bytes out;
   out.u32(byteSize).u32(width).u32(height).u32(bytesPerPixel).u32(U32(offsets.size()));
   for (U32 offset : offsets)
      out.u32(offset);
   putPalette(out);
   for (U32 i = 0; i < byteSize; ++i)
      out.u8(i * 7 + 3);
   return out.data;
}

/// Pixel (x, y) of the test pattern, one channel.
inline U8 pattern(U32 x, U32 y, U32 channel)
{
   return U8(x * 37 + y * 11 + channel * 70);
}

/// A BMP of the test pattern. 8 bits: index = pattern(x, y, 0) with a palette of
/// `colors` entries (0 writes 0 in the header and 256 entries); 24 and 32 bits: RGB.
/// Rows bottom-up unless topDown; infoSize above 40 and gap add bytes the reader skips.
inline std::string bmpFile(U32 bitsPerPixel, U32 width, U32 height, bool topDown = false, U32 colors = 0,
                           U32 infoSize = 40, U32 gap = 0, U32 compression = 0)
{
   const U32 paletteEntries = bitsPerPixel == 8 ? (colors ? colors : 256) : 0;
   const U32 rowBytes = (width * bitsPerPixel / 8 + 3) & ~3u;
   const U32 pixelOffset = 14 + infoSize + paletteEntries * 4 + gap;
   Bytes out;
   out.u8('B').u8('M').u32(pixelOffset + rowBytes * height).u16(0).u16(0).u32(pixelOffset);
   out.u32(infoSize).u32(width).u32(topDown ? 0u - height : height).u16(1).u16(bitsPerPixel).u32(compression);
   out.u32(rowBytes * height).u32(2835).u32(2835).u32(colors).u32(0);
   for (U32 i = 40; i < infoSize; ++i)
      out.u8(0);
   for (U32 i = 0; i < paletteEntries; ++i)
      out.u8(i / 2).u8(255 - i).u8(i).u8(0); // blue, green, red, unused
   for (U32 i = 0; i < gap; ++i)
      out.u8(0xEE);
   for (U32 row = 0; row < height; ++row)
   {
      const U32 y = topDown ? row : height - 1 - row;
      U32 written = 0;
      for (U32 x = 0; x < width; ++x)
      {
         if (bitsPerPixel == 8)
            out.u8(pattern(x, y, 0)), written += 1;
         else
         {
            out.u8(pattern(x, y, 2)).u8(pattern(x, y, 1)).u8(pattern(x, y, 0));
            written += 3;
            if (bitsPerPixel == 32)
               out.u8(0x5A), written += 1;
         }
      }
      for (; written < rowBytes; ++written)
         out.u8(0);
   }
   return out.data;
}

/// A PNG written by libpng from raw rows (already packed for the colour type and depth).
struct PngSpec
{
   int colorType = PNG_COLOR_TYPE_RGB;
   int bitDepth = 8;
   U32 width = 1;
   U32 height = 1;
   std::vector<std::vector<U8>> rows;
   std::vector<png_color> palette;
   std::vector<U8> paletteAlpha;  ///< tRNS for paletted images
   int transparentGrey = -1;      ///< tRNS for grey images
   bool interlaced = false;
};

inline std::string pngFile(const PngSpec& spec)
{
   std::string out;
   png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
   png_infop info = png_create_info_struct(png);
   if (setjmp(png_jmpbuf(png)))
   {
      png_destroy_write_struct(&png, &info);
      return {};
   }
   png_set_write_fn(
      png, &out, [](png_structp p, png_bytep data, size_t n) {
         static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
      },
      nullptr);
   png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                PNG_FILTER_TYPE_DEFAULT);
   if (!spec.palette.empty())
      png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
   if (!spec.paletteAlpha.empty())
      png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
   if (spec.transparentGrey >= 0)
   {
      png_color_16 grey = {};
      grey.gray = png_uint_16(spec.transparentGrey);
      png_set_tRNS(png, info, nullptr, 0, &grey);
   }
   std::vector<png_bytep> rows;
   for (const auto& row : spec.rows)
      rows.push_back(const_cast<png_bytep>(row.data()));
   png_set_rows(png, info, rows.data());
   png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
   png_destroy_write_struct(&png, &info);
   return out;
}

/// A JNG holding one JPEG stream: JHDR (colour type 8 grey or 10 colour), JDAT, IEND.
inline std::string jngFile(const std::string& jpeg, U32 width, U32 height, U32 colorType)
{
   auto chunk = [](Bytes& out, const char* type, const std::string& body) {
      out.be32(U32(body.size())).raw(std::string(type, 4)).raw(body);
      std::string crcInput = std::string(type, 4) + body;
      out.be32(U32(crc32(0, reinterpret_cast<const Bytef*>(crcInput.data()), uInt(crcInput.size()))));
   };
   Bytes header;
   header.be32(width).be32(height).u8(colorType).u8(8).u8(8).u8(0).u8(0).u8(0).u8(0).u8(0);
   Bytes out;
   out.raw(std::string("\x8bJNG\r\n\x1a\n", 8));
   chunk(out, "JHDR", header.data);
   chunk(out, "JDAT", jpeg);
   chunk(out, "IEND", "");
   return out.data;
}

/// A JPEG with the width and height of its frame header replaced (the data left as it is).
inline std::string withJpegSize(std::string jpeg, U32 width, U32 height)
{
   const size_t frame = jpeg.find("\xFF\xC0");
   EXPECT_NE(frame, std::string::npos);
   if (frame == std::string::npos)
      return jpeg;
   jpeg[frame + 5] = char(height >> 8);
   jpeg[frame + 6] = char(height);
   jpeg[frame + 7] = char(width >> 8);
   jpeg[frame + 8] = char(width);
   return jpeg;
}

/// Expects the read to fail with a console error and the bitmap to keep its content.
inline void expectRefused(Reader reader, const std::string& file, const char* what,
                          morvel::test::ConsoleCapture& capture)
{
   SCOPED_TRACE(what);
   GBitmap bitmap(2, 1, false, GBitmap::Alpha);
   bitmap.getBits()[0] = 77;
   capture.clear();
   EXPECT_FALSE(readInto(bitmap, reader, file));
   EXPECT_FALSE(capture.messages().empty());
   EXPECT_EQ(bitmap.getFormat(), GBitmap::Alpha);
   EXPECT_EQ(bitmap.getWidth(), 2u);
   EXPECT_EQ(bitmap.getBits()[0], 77);
}

/// An RGB (or, with channels 1, alpha) bitmap of the test pattern.
inline GBitmap patternBitmap(U32 width, U32 height, GBitmap::BitmapFormat format)
{
   GBitmap bitmap(width, height, false, format);
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
         for (U32 c = 0; c < bitmap.getBytesPerPixel(); ++c)
            bitmap.getAddress(x, y)[c] = pattern(x, y, c);
   return bitmap;
}
} // namespace imagefiles
