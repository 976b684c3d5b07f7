#include "audio/oggReader.h"

#include "audio/oggVorbisFile.h"
#include "console/console.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr U32 ReadPiece = 4096;
} // namespace

bool readOggSound(Stream& stream, SoundData* sound)
{
   OggVorbisFile file;
   if (file.open(&stream) < 0)
      return false;
   const vorbis_info* info = file.info(-1);
   const S64 samples = file.pcmTotal(-1);
   if (!info || info->channels < 1 || info->channels > 2)
      return false;
   sound->format = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
   sound->rate = U32(info->rate);
   const S64 limit = std::max<S64>(Con::getIntVariable("$pref::Audio::maxDecodedBytes", S32(DefaultMaxDecodedBytes)), 0);
   if (samples <= 0 || samples > limit / sound->frameSize())
      return false;
   sound->size = U32(samples * sound->frameSize());
   sound->bytes = static_cast<char*>(Platform::malloc(sound->size));
   if (!sound->bytes)
      return false;
   U32 filled = 0;
   while (filled < sound->size)
   {
      const long got = file.read(sound->bytes + filled, int(std::min(sound->size - filled, ReadPiece)), nullptr);
      if (got <= 0)
         break;
      filled += U32(got);
   }
   std::memset(sound->bytes + filled, 0, sound->size - filled);
   return true;
}
