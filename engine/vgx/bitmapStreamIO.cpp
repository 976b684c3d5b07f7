/*
 * Wraps stream reads so that image readers learn how much really arrived. The helpers compare the
 * stream's position before and after a read instead of relying on its result alone. readExact is
 * the strict form, on which readExactU32 and skipExact build, while readUpTo accepts less. The
 * last two functions report errors and return false, so a reader can return their result directly.
 */
#include "vgx/bitmapStreamIO.h"

#include "console/console.h"
#include "core/stream.h"
#include "vgx/gBitmap.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

U32 bytesLeft(Stream& stream)
{
   const U32 size = stream.getStreamSize();
   const U32 position = stream.getPosition();
   // A position past the end gives 0; the plain subtraction would wrap to a huge count.
   return position < size ? size - position : 0;
}

bool readExact(Stream& stream, U32 size, void* buffer)
{
   if (size == 0)
      return true;
   // Checked before reading, so a file that is too short leaves position and buffer untouched.
   if (size > bytesLeft(stream))
      return false;
   const U32 start = stream.getPosition();
   return stream.read(size, buffer) && stream.getStatus() != Stream::IOError &&
          stream.getStatus() != Stream::OtherError && stream.getPosition() - start == size;
}

bool readExactU32(Stream& stream, U32& value)
{
   U8 bytes[4];
   if (!readExact(stream, 4, bytes))
      return false;
   // Built byte by byte, so the host's byte order does not matter: bytes 1, 2, 0, 0 give 513.
   value = U32(bytes[0]) | U32(bytes[1]) << 8 | U32(bytes[2]) << 16 | U32(bytes[3]) << 24;
   return true;
}

bool skipExact(Stream& stream, U32 count)
{
   U8 scratch[1024];
   while (count > 0)
   {
      // Skipping 2500 bytes takes pieces of 1024, 1024 and 452. A failure midway leaves the
      // earlier pieces consumed.
      const U32 piece = std::min<U32>(count, sizeof(scratch));
      if (!readExact(stream, piece, scratch))
         return false;
      count -= piece;
   }
   return true;
}

U32 readUpTo(Stream& stream, U32 size, void* buffer)
{
   const U32 count = std::min(size, bytesLeft(stream));
   if (count == 0)
      return 0;
   const U32 start = stream.getPosition();
   // The result is ignored on purpose: the distance the position moved tells how many bytes came.
   stream.read(count, buffer);
   const U32 end = stream.getPosition();
   return end > start ? std::min(end - start, count) : 0;
}

bool checkImageSize(const char* reader, S64 width, S64 height)
{
   // The sides are tested first, so negative values never reach the unsigned multiplication.
   if (width < 1 || height < 1 || width > GBitmap::MaxImageSide || height > GBitmap::MaxImageSide ||
       U64(width) * U64(height) > GBitmap::MaxImagePixels)
      return bitmapReadError(reader, "unsupported size %lldx%lld.", (long long)width, (long long)height);
   return true;
}

bool bitmapReadError(const char* reader, const char* format, ...)
{
   char message[512];
   va_list args;
   va_start(args, format);
   // Longer messages are cut to 511 characters.
   std::vsnprintf(message, sizeof(message), format, args);
   va_end(args);
   Con::errorf("%s - %s", reader, message);
   return false;
}
