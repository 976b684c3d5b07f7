#include "audio/oggReader.h"

#include "audio/oggVorbisFile.h"
#include "console/console.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr U32 ReadPiece = 4096;
} // namespace

bool readOggLayout(OggVorbisFile& file, PcmFormat* pcm, S64* frames)
{
   const vorbis_info* info = file.info(-1);
   if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0)
      return false;
   *frames = file.pcmTotal(-1);
   if (*frames < 0)
      return false;
   pcm->format = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
   pcm->rate = U32(info->rate);
   return true;
}

U32 readOggPCM(OggVorbisFile& file, char* dest, U32 size)
{
   U32 filled = 0;
   while (filled < size)
   {
      const long got = file.read(dest + filled, int(std::min(size - filled, ReadPiece)), nullptr);
      // A hole is where pages went missing: decoding goes on after it.
      if (got == OV_HOLE)
         continue;
      if (got <= 0)
         break;
      filled += U32(got);
   }
   return filled;
}

bool readOggSound(Stream& stream, SoundData* sound)
{
   OggVorbisFile file;
   S64 frames = 0;
   if (file.open(&stream) < 0 || !readOggLayout(file, sound, &frames))
      return false;
   const S64 limit = std::max<S64>(Con::getIntVariable("$pref::Audio::maxDecodedBytes", S32(DefaultMaxDecodedBytes)), 0);
   if (frames <= 0 || frames > limit / sound->frameSize())
      return false;
   sound->size = U32(frames * sound->frameSize());
   sound->bytes = static_cast<char*>(Platform::malloc(sound->size));
   if (!sound->bytes)
      return false;
   const U32 filled = readOggPCM(file, sound->bytes, sound->size);
   std::memset(sound->bytes + filled, 0, sound->size - filled);
   return true;
}
