// Arbitrary bytes read as a whole WAVE file: refused, or samples that really came from
// the file in whole frames, never a crash or a read past the data.
#include "audio/wavReader.h"
#include "core/memStream.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size > (1u << 20))
      return 0;
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   SoundData sound;
   if (!readWavSound(stream, &sound))
      return 0;
   if (sound.size > size || sound.size % sound.frameSize() != 0)
      __builtin_trap();
   U32 sum = 0;
   for (U32 i = 0; i < sound.size; ++i)
      sum += U8(sound.bytes[i]);
   return int(sum & 0);
}
