// Arbitrary bytes opened as an Ogg Vorbis file, read whole, then a seek and a read
// again: result codes or samples, never a crash, a hang or a read past the data.
#include "audio/oggVorbisFile.h"
#include "core/memStream.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size > (1u << 20))
      return 0;
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   OggVorbisFile file;
   if (file.open(&stream) < 0)
      return 0;
   char buffer[4096];
   auto readAll = [&] {
      for (U32 reads = 0; reads < 100000; ++reads)
      {
         const long got = file.read(buffer, sizeof(buffer), nullptr);
         if (got > long(sizeof(buffer)))
            __builtin_trap();
         if (got <= 0 && got != OV_HOLE)
            return;
      }
   };
   readAll();
   const S64 total = file.pcmTotal(-1);
   if (total > 0 && file.pcmSeek(total / 3) == 0)
      readAll();
   return 0;
}
