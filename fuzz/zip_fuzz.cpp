// Feeds arbitrary bytes to the zip directory reader and reads every member it
// accepts through the member streams; the bytes are also inflated as raw deflate data.
#include "core/memStream.h"
#include "core/resizeStream.h"
#include "core/stringTable.h"
#include "core/zipArchive.h"
#include "core/zipSubStream.h"

#include <cstddef>
#include <cstdint>

namespace
{
/// Reads a stream to its end in small pieces; stops at the first failure.
void drain(Stream& stream, U32 limit)
{
   U8 piece[1024];
   for (U32 total = 0; total < limit; total += sizeof(piece))
      if (!stream.read(sizeof(piece), piece) || stream.getStatus() != Stream::Ok)
         break;
}

void inflateRaw(Stream& source)
{
   ZipSubRStream inflater;
   if (!inflater.attachStream(&source))
      return;
   inflater.setUncompressedSize(1 << 16);
   drain(inflater, 1 << 16);
   // A backward move restarts the inflation.
   if (inflater.setPosition(1))
      drain(inflater, 4096);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size > (1u << 20))
      return 0;
   // A fresh string table per input keeps interned member names from piling up.
   StringTableClass::destroy();
   StringTableClass::create();

   MemStream stream((U32)size, const_cast<uint8_t*>(data), true, false);
   ZipDirectory directory;
   if (directory.read(&stream, "fuzz/archive.zip"))
   {
      for (const ZipEntry& entry : directory.getEntries())
      {
         ZipLocalFileHeader header;
         if (!stream.setPosition(entry.localHeaderOffset) || !header.read(&stream))
            continue;
         if (entry.method == ZipEntry::Stored)
         {
            ResizeFilterStream window;
            window.attachStream(&stream);
            if (window.setStreamOffset(stream.getPosition(), entry.uncompressedSize))
               drain(window, entry.uncompressedSize);
         }
         else
            inflateRaw(stream);
      }
   }

   MemStream raw((U32)size, const_cast<uint8_t*>(data), true, false);
   inflateRaw(raw);
   return 0;
}
