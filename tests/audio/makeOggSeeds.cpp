// Writes the seed corpus of the Ogg fuzz target: the reader tests' kinds of fixtures,
// small. Run by hand when the seeds must change:
//   build-test/tests/audio_ogg_seeds fuzz/corpus/ogg_fuzz
#include "oggFiles.h"

#include <cstdio>
#include <string>

using namespace oggfiles;

int main(int argc, char** argv)
{
   if (argc != 2)
   {
      std::fprintf(stderr, "usage: %s directory\n", argv[0]);
      return 2;
   }
   const std::string first = encode(1, 8000, music(1, 8000, 0.3), 21, 0.0f);
   const std::string second = encode(2, 11025, music(2, 11025, 0.2), 22, 0.0f);
   const struct
   {
      const char* name;
      std::string bytes;
   } seeds[] = {
      {"mono.ogg", encode(1, 11025, music(1, 11025, 0.4), 11, 0.0f)},
      {"stereo.ogg", second},
      {"chain.ogg", first + second},
      {"tiny.ogg", encode(1, 8000, music(1, 8000, 0.05), 31, 0.0f)},
      {"notVorbis.ogg", notVorbis()},
   };
   for (const auto& seed : seeds)
   {
      const std::string path = std::string(argv[1]) + "/" + seed.name;
      FILE* out = std::fopen(path.c_str(), "wb");
      if (!out || std::fwrite(seed.bytes.data(), 1, seed.bytes.size(), out) != seed.bytes.size())
         return 1;
      std::fclose(out);
   }
   return 0;
}
