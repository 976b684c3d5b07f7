/*
 * Computes CRC-32 values one byte at a time through a 256-entry table built on first use. The
 * stream version feeds its pieces through the buffer version and carries the running value along,
 * so the piece size does not affect the result.
 */
#include "core/crc.h"

#include "core/stream.h"
#include "platform/platform.h"

namespace
{
U32 gCrcTable[256];
bool gCrcTableBuilt = false;
}

void initCrc32Table()
{
   if (gCrcTableBuilt)
      return;
   for (U32 i = 0; i < 256; ++i)
   {
      // Each entry is its index after eight single-bit steps, which lets computeCrc32 replace them
      // with one lookup.
      U32 value = i;
      for (U32 bit = 0; bit < 8; ++bit)
         value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
      gCrcTable[i] = value;
   }
   gCrcTableBuilt = true;
}

U32 computeCrc32(const void* buffer, S32 length, U32 crc)
{
   initCrc32Table();
   const U8* bytes = static_cast<const U8*>(buffer);
   for (S32 i = 0; i < length; ++i)
      crc = gCrcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
   return crc;
}

U32 computeCrc32OfStream(Stream* stream, U32 crc)
{
   constexpr U32 PieceSize = 4096;
   U8 piece[PieceSize];
   stream->setPosition(0);
   const U32 size = stream->getStreamSize();
   for (U32 done = 0; done < size;)
   {
      const U32 n = size - done < PieceSize ? size - done : PieceSize;
      if (!stream->read(n, piece))
         Platform::memset(piece, 0, n);
      crc = computeCrc32(piece, S32(n), crc);
      done += n;
   }
   stream->setPosition(0);
   return crc;
}
