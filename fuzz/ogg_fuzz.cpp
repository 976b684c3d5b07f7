// Arbitrary bytes opened as an Ogg Vorbis file, read whole, then a seek and a read
// again: result codes or samples, never a crash, a hang or a read past the data. Then
// decoded as a whole sound: never more bytes than really decode, whatever length the
// file claims.
#include "audio/oggReader.h"
#include "audio/oggVorbisFile.h"
#include "core/memStream.h"
#include "harness/consoleStartup.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   // The whole-sound decode reads its limit from the console.
   [[maybe_unused]] static const bool started = [] {
      morvel::test::startConsole();
      return true;
   }();
   if (size > (1u << 20))
      return 0;
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   OggVorbisFile file;
   if (file.open(&stream) < 0)
      return 0;
   char buffer[4096];
   // The bytes of samples read from the start, and whether the file ended meanwhile.
   U64 decoded = 0;
   bool ended = false;
   auto readAll = [&] {
      for (U32 reads = 0; reads < 100000; ++reads)
      {
         const long got = file.read(buffer, sizeof(buffer), nullptr);
         if (got > long(sizeof(buffer)))
            __builtin_trap();
         if (got > 0)
            decoded += U64(got);
         if (got <= 0 && got != OV_HOLE)
         {
            ended = true;
            return;
         }
      }
   };
   readAll();
   const bool wholeFileRead = ended;
   const U64 wholeDecoded = decoded;
   const S64 total = file.pcmTotal(-1);
   if (total > 0 && file.pcmSeek(total / 3) == 0)
      readAll();

   MemStream again(U32(bytes.size()), bytes.data(), true, false);
   SoundData sound;
   if (readOggSound(again, &sound) && wholeFileRead && sound.size > wholeDecoded)
      __builtin_trap();
   return 0;
}
