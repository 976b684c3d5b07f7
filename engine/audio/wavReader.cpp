#include "audio/wavReader.h"

#include "core/stream.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr U16 PCMFormatTag = 1;
/// The fields of a "fmt " chunk that describe PCM.
constexpr U32 PCMFormatSize = 16;

struct ChunkHeader
{
   char id[4] = {};
   U32 size = 0;

   bool is(const char* name) const { return std::memcmp(id, name, 4) == 0; }
   /// The chunk's bytes with the pad byte that keeps chunks at even offsets.
   S64 paddedSize() const { return S64(size) + (size & 1); }
};

void readChunkHeader(Stream& stream, ChunkHeader* header)
{
   *header = ChunkHeader();
   stream.read(4, header->id);
   stream.readU32(&header->size);
}

/// Reads the PCM description; false for a format that cannot be played.
bool readFormat(Stream& stream, PcmFormat* pcm)
{
   U16 formatTag = 0, channels = 0, blockAlign = 0, bitsPerSample = 0;
   U32 samplesPerSecond = 0, bytesPerSecond = 0;
   stream.readU16(&formatTag);
   stream.readU16(&channels);
   stream.readU32(&samplesPerSecond);
   stream.readU32(&bytesPerSecond);
   stream.readU16(&blockAlign);
   stream.readU16(&bitsPerSample);
   if (formatTag != PCMFormatTag || channels < 1 || channels > 2 || (bitsPerSample != 8 && bitsPerSample != 16))
      return false;
   pcm->rate = samplesPerSecond;
   pcm->format = (channels == 1 ? AL_FORMAT_MONO8 : AL_FORMAT_STEREO8) + (bitsPerSample == 8 ? 0 : 1);
   return true;
}

/// Skips bytes in small reads, stopping at the first read that comes up short.
void skip(Stream& stream, S64 count)
{
   char scratch[1024];
   while (count > 0)
   {
      const U32 piece = U32(std::min<S64>(count, sizeof(scratch)));
      if (readAvailable(stream, piece, scratch) != piece)
         return;
      count -= piece;
   }
}
} // namespace

bool findWavData(Stream& stream, PcmFormat* pcm, U32* dataSize)
{
   char tag[4];
   U32 riffSize = 0;
   stream.read(4, tag);
   stream.readU32(&riffSize);
   stream.read(4, tag);
   // What the RIFF chunk holds after its "WAVE" tag, in whole padded chunks.
   S64 remaining = S64((U64(riffSize) + 1) & ~U64(1)) - 4;

   ChunkHeader chunk;
   readChunkHeader(stream, &chunk);
   bool havePCMFormat = false;
   while (remaining > 0 && stream.getStatus() == Stream::Ok)
   {
      S64 rest = chunk.paddedSize();
      if (chunk.is("fmt "))
      {
         if (chunk.size < PCMFormatSize || !readFormat(stream, pcm))
            return false;
         havePCMFormat = true;
         rest -= PCMFormatSize;
      }
      else if (chunk.is("data") && havePCMFormat)
      {
         *dataSize = chunk.size;
         return true;
      }
      skip(stream, rest);
      remaining -= chunk.paddedSize() + 8;
      readChunkHeader(stream, &chunk);
   }
   return false;
}

bool readWavSound(Stream& stream, SoundData* sound)
{
   U32 dataSize = 0;
   if (!findWavData(stream, sound, &dataSize))
      return false;
   U32 arrived = 0;
   sound->bytes = readStreamBytes(stream, dataSize, &arrived);
   if (!sound->bytes)
      return false;
   // A file cut short ends inside a frame; OpenAL takes whole frames only.
   sound->size = arrived - arrived % sound->frameSize();
   return true;
}
