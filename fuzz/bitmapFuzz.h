#pragma once
// Shared body of the image reader fuzz targets: arbitrary bytes go through one reader;
// a bitmap it accepts must hold every level it claims, so all of them are walked.
#include "core/color.h"
#include "core/memStream.h"
#include "harness/consoleStartup.h"
#include "vgx/gBitmap.h"

#include <cstdint>
#include <vector>

inline int fuzzBitmapReader(bool (GBitmap::*reader)(Stream&), const uint8_t* data, size_t size)
{
   if (size > (1u << 20))
      return 0;
   morvel::test::startConsole();
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   GBitmap bitmap;
   if (!(bitmap.*reader)(stream))
      return 0;
   U32 sum = 0;
   for (U32 level = 0; level < bitmap.getNumMipLevels(); ++level)
   {
      const U64 levelBytes = U64(bitmap.getWidth(level)) * bitmap.getHeight(level) * bitmap.getBytesPerPixel();
      if (bitmap.getMipLevelOffset(level) + levelBytes > bitmap.getByteSize())
         __builtin_trap();
      const U8* bits = bitmap.getBits(level);
      for (U64 i = 0; i < levelBytes; ++i)
         sum += bits[i];
   }
   ColorI color;
   bitmap.getColor(bitmap.getWidth() - 1, bitmap.getHeight() - 1, color);
   return int(sum & 0);
}
