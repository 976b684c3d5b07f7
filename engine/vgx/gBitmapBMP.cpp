// Windows BMP files: uncompressed 8-bit paletted, 24-bit and 32-bit images.
#include "vgx/gBitmap.h"

#include "core/stream.h"
#include "vgx/bitmapStreamIO.h"
#include "vgx/gPalette.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr U32 FileHeaderSize = 14;
constexpr U32 InfoHeaderSize = 40;

// Puts the lowest byte first whatever the machine's own byte order: 0x18, 0x00 gives 24.
U16 u16At(const U8* bytes)
{
   return U16(bytes[0] | bytes[1] << 8);
}

U32 u32At(const U8* bytes)
{
   return U32(bytes[0]) | U32(bytes[1]) << 8 | U32(bytes[2]) << 16 | U32(bytes[3]) << 24;
}
} // namespace

bool GBitmap::readBMP(Stream& stream)
{
   const char* reader = "GBitmap::readBMP()";
   // Offsets in the file count from here, which need not be the start of the stream.
   const U32 start = stream.getPosition();
   U8 header[FileHeaderSize + InfoHeaderSize];
   if (!readExact(stream, sizeof(header), header))
      return bitmapReadError(reader, "the file ends inside its header.");
   const U32 pixelOffset = u32At(header + 10);
   const U32 infoSize = u32At(header + 14);
   const S32 width = S32(u32At(header + 18));
   const S32 signedHeight = S32(u32At(header + 22));
   const U32 bitsPerPixel = u16At(header + 28);
   const U32 compression = u32At(header + 30);
   const U32 colorsUsed = u32At(header + 46);

   // Later header versions add fields after the first 40 bytes; the palette follows them.
   if (infoSize < InfoHeaderSize || !skipExact(stream, infoSize - InfoHeaderSize))
      return bitmapReadError(reader, "unsupported information header of %u bytes.", infoSize);
   if (compression != 0)
      return bitmapReadError(reader, "compressed bitmaps are not supported.");
   if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32)
      return bitmapReadError(reader, "%u bits per pixel are not supported.", bitsPerPixel);
   // A negative height stores the rows top-down.
   const U32 height = signedHeight < 0 ? 0u - U32(signedHeight) : U32(signedHeight);
   // Comes before the row sizes below, which are computed in 32 bits.
   if (!checkImageSize(reader, width, height))
      return false;

   GBitmap image;
   if (bitsPerPixel == 8)
   {
      const U32 colorCount = colorsUsed ? colorsUsed : GPalette::ColorCount;
      // Keeps the read below inside quads, which has room for 256 entries of four bytes.
      if (colorCount > GPalette::ColorCount)
         return bitmapReadError(reader, "%u palette colours do not fit a palette of 256.", colorCount);
      U8 quads[GPalette::ColorCount * 4];
      if (!readExact(stream, colorCount * 4, quads))
         return bitmapReadError(reader, "the file ends inside the palette.");
      GPalette* palette = new GPalette();
      for (U32 i = 0; i < colorCount; ++i)
         palette->getColors()[i] = ColorI(quads[4 * i + 2], quads[4 * i + 1], quads[4 * i], 255);
      // From here image owns the palette, so the early returns below free it.
      image.setPalette(palette);
   }
   // Writers that leave a gap before the pixels say so through the pixel offset.
   const U32 consumed = stream.getPosition() - start;
   if (pixelOffset > consumed && !skipExact(stream, pixelOffset - consumed))
      return bitmapReadError(reader, "the pixels lie past the end of the file.");

   const U32 fileBytesPerPixel = bitsPerPixel / 8;
   const U32 rowPixelBytes = U32(width) * fileBytesPerPixel;
   // Rows are padded to a multiple of four bytes: five 24-bit pixels take 15 bytes, and (15 + 3) &
   // ~3 = 16.
   const U32 rowBytes = (rowPixelBytes + 3) & ~3u;
   // Tested before the pixels are allocated, so a short file that declares a large size fails
   // without taking that memory.
   if (U64(rowBytes) * height > bytesLeft(stream))
      return bitmapReadError(reader, "the file holds fewer rows than its %ux%u size.", U32(width), height);
   if (!image.allocateBitmap(U32(width), height, false, bitsPerPixel == 8 ? Palettized : RGB))
      return false;

   std::vector<U8> row(rowBytes);
   for (U32 r = 0; r < height; ++r)
   {
      if (!readExact(stream, rowBytes, row.data()))
         return bitmapReadError(reader, "cannot read the pixels.");
      // Bitmaps keep the top row first, so bottom-up files are turned over: in a 3-row image the
      // first row read goes to row 2.
      U8* out = image.getAddress(0, signedHeight < 0 ? r : height - 1 - r);
      if (bitsPerPixel == 8)
      {
         // Leaves out the padding, which would run into the next row or past the end of the
         // buffer.
         std::copy(row.begin(), row.begin() + rowPixelBytes, out);
         continue;
      }
      // Blue, green, red (and an unused fourth byte) become red, green, blue.
      for (const U8* in = row.data(); in < row.data() + rowPixelBytes; in += fileBytesPerPixel, out += 3)
      {
         out[0] = in[2];
         out[1] = in[1];
         out[2] = in[0];
      }
   }
   // The last step, so each failure above leaves this bitmap unchanged. The old content moves to
   // image and is freed on return.
   swap(image);
   return true;
}
