#include "audio/oggReader.h"

#include "audio/oggVorbisFile.h"
#include "console/console.h"

#include <algorithm>

namespace
{
constexpr U32 ReadPiece = 4096;
/// Where a decoded sound's buffer starts: about a second and a half of mono 22 kHz.
constexpr U32 FirstCapacity = 64u << 10;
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

U64 oggDecodedByteLimit()
{
   return U64(std::max<S64>(Con::getIntVariable("$pref::Audio::maxDecodedBytes", S32(DefaultMaxDecodedBytes)), 0));
}

bool readOggSound(Stream& stream, SoundData* sound)
{
   OggVorbisFile file;
   S64 frames = 0;
   if (file.open(&stream) < 0 || !readOggLayout(file, sound, &frames))
      return false;
   const U64 limit = oggDecodedByteLimit();
   const U32 frameSize = sound->frameSize();
   if (frames <= 0 || U64(frames) > limit / frameSize)
      return false;
   // The last granule position claims the length, and a damaged or hostile file may claim
   // far more than it holds: the buffer doubles only as samples arrive.
   const U32 claimed = U32(frames) * frameSize;
   U32 capacity = std::min(claimed, FirstCapacity);
   char* bytes = static_cast<char*>(Platform::malloc(capacity));
   U32 filled = 0;
   while (bytes)
   {
      filled += readOggPCM(file, bytes + filled, capacity - filled);
      if (filled < capacity || capacity == claimed)
         break;
      capacity = capacity > claimed / 2 ? claimed : capacity * 2;
      char* grown = static_cast<char*>(Platform::realloc(bytes, capacity));
      if (!grown)
         Platform::free(bytes);
      bytes = grown;
   }
   if (!bytes || filled == 0)
   {
      Platform::free(bytes);
      return false;
   }
   sound->bytes = bytes;
   sound->size = filled;
   return true;
}
